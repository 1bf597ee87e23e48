#pragma once
// The work on one OCLC record of the input file: conversion to UTF-8, the
// clean-up, the RDA changes, the OCLC-number search, each match, and the
// record's block in the reports.
#include <string>

namespace tamsel {

class RunContext;

enum class RecordEnd {
  Done,     // the record is finished, with its report block
  EndLoop,  // a match ended the run (Cancel, failed sign-on); no block
};

// `recordText` is the record as read from the file. Errors raised by the
// reader or the record class pass to the caller.
RecordEnd ProcessOclcRecord(RunContext& run, std::string recordText);

}  // namespace tamsel
