#pragma once
// The enhancement run: one pass over the input file of OCLC records, from the
// progress display and the set-up to the summary report.
#include "run/loop/perform.h"

namespace tamsel {

// Runs with the settings, prefix and options already in `state` (Perform has
// saved them). The outcome says how the run ended.
PerformOutcome RunEnhancement(RunState& state, ZerudidReaderClass7& reader, RunUi& ui,
                              RunComponents* components = nullptr);

}  // namespace tamsel
