#pragma once
// The summary report written at the end of every run: its times and
// settings, the tallies and lists, counts by record format and by owning
// library. Lines end in CR LF.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "run/state/run_counters.h"
#include "run/state/run_values.h"

namespace tamsel {

// Writes one count line: the count right-aligned in 8 characters (its last 8
// digits when longer), a blank and the label, every "(s)" dropped for a count
// of 1 and made "s" otherwise. Nothing when the count is 0 or less and not
// forced, or when there is no file.
void PrintCountLine(std::ostream* file, std::int32_t count, std::string_view label, bool force = false);

// What the summary report prints besides the counters.
struct SummaryValues {
  const RunSettings& Settings;
  std::string_view ReportFilePrefix;
  std::string_view RunStamp;
};

// The summary report's file name: reports folder, prefix, ".", stamp, ".Report.txt".
std::string SummaryReportFileName(const SummaryValues& values);

// Writes the whole report to `out`.
void WriteSummaryReport(std::ostream& out, const SummaryValues& values, const RunCounters& counters,
                        std::string_view startText, std::string_view endText);

}  // namespace tamsel
