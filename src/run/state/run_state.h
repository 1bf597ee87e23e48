#pragma once
// The state of one run: the settings it reads, the tables built at start-up,
// the counters it fills and the values of the record in hand. Owned by the
// application (or the command-line runner) and passed by reference.
#include <string>

#include "run/state/report_elements.h"
#include "run/state/rule_kinds.h"
#include "run/state/run_counters.h"
#include "run/state/run_values.h"

namespace tamsel {

struct RunState {
  RunSettings Settings;
  RuleKindDictionary RuleKindByCode = BuildRuleKindTable();
  ReportElementTables Elements = BuildReportElementTable();
  ReportByElement ElementUse;

  // Every output file name begins with the reports folder, this prefix, "."
  // and the stamp of the run's start ("20240102.030405").
  std::string ReportFilePrefix = "TAMSEL";
  std::string RunStamp;

  RunCounters Counters;
  // The summary report the last run wrote; empty when it could not write one
  // (the run said so in a message).
  std::string SummaryReportPath;
  // The last run could not even create its summary report, and so stopped
  // before it read or changed anything; `SummaryReportNameTaken` when its
  // name was there already (the report of another run with the same names,
  // started in the same second, or another file).
  bool SummaryReportNotCreated = false;
  bool SummaryReportNameTaken = false;

  // The OCLC record in hand as read, as the run currently holds it, and the
  // catalogue record number of the match being worked on ("" while none is).
  std::string OclcRecordText;
  std::string CurrentOclcRecordText;
  std::string CurrentZerudidBibId;

  // The match in hand, set by the run once the base record is chosen: the
  // chosen direction's transfer options (a copy of its row of
  // Settings.Directions), whether the catalogue record is the base record,
  // and the owning library of the catalogue record (its LibraryCounters
  // row; -1 while none is known).
  DirectionOptionSet TransferOptions;
  bool CatalogueIsBase = false;
  int CurrentLibraryId = -1;
};

}  // namespace tamsel
