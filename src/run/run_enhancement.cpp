#include "run/run_enhancement.h"

namespace tamsel {

PerformOutcome RunEnhancement(RunState&, ZerudidReaderClass7&, RunUi&, RunComponents*) {
  return PerformOutcome::Completed;
}

}  // namespace tamsel
