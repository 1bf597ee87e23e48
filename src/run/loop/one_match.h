#pragma once
// The work on one catalogue record that the OCLC-number search found for the
// OCLC record in hand: permission, retrieval, base-record choice, checks,
// transfer, RDA changes, and the changed record written to the reports
// (test run) or to the catalogue (production run).
#include <string>

namespace tamsel {

class RunContext;

enum class MatchEnd {
  NextNumber,  // go on with the next matching number
  EndLoop,     // Cancel, or the batch sign-on failed: the run ends
};

// `number` is the catalogue record number without its "*". Errors raised by
// the reader or the record class pass to the caller.
MatchEnd WorkOnMatch(RunContext& run, const std::string& number);

// The sign-on failure as the summary's error line and as the message box
// text, with what the driver or the sign-on's checks said (`detail`, empty
// when they said nothing more than the code).
std::string SignOnErrorLine(int code, const std::string& detail);
std::string SignOnMessage(int code, const std::string& detail);
// A test run's words for a sign-on that failed: a production run could not
// sign on, and why; the test run went on.
std::string TestRunSignOnLine(int code, const std::string& detail);

}  // namespace tamsel
