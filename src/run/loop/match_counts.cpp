/*
 * Snapshots all format counter rows and one library row at construction and writes them back on
 * Restore. A library id outside the rows keeps no library row, and Restore then leaves the library
 * counts alone.
 */
#include "run/loop/match_counts.h"

#include "run/loop/library_counters_setup.h"

namespace tamsel {

MatchCounts::MatchCounts(const RunCounters& counters, long libraryId)
    : formats_(counters.FormatCounters), libraryId_(libraryId) {
  if (libraryId >= 0 && static_cast<unsigned long>(libraryId) < counters.LibraryCounters.size()) {
    library_ = counters.LibraryCounters[static_cast<std::size_t>(libraryId)];
  }
}

void MatchCounts::Restore(RunCounters& counters) const {
  counters.FormatCounters = formats_;
  if (library_) {
    if (RunCounterRow* row = LibraryRow(counters, libraryId_)) *row = *library_;
  }
}

}  // namespace tamsel
