#pragma once
// The counts of a match that stand only when its changed record is written:
// kept before the transfer and put back when the record is not written after
// all (Cancel, a failed sign-on, a refused update).
#include <array>
#include <optional>

#include "run/state/run_counters.h"

namespace tamsel {

class MatchCounts {
 public:
  // Keeps the format rows and the library row `libraryId` (when it is one).
  MatchCounts(const RunCounters& counters, long libraryId);
  void Restore(RunCounters& counters) const;

 private:
  std::array<RunCounterRow, kFormatCount + 1> formats_;
  long libraryId_;
  std::optional<RunCounterRow> library_;
};

}  // namespace tamsel
