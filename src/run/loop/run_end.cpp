#include "run/loop/run_end.h"

namespace tamsel {
namespace {

std::string Records(std::int32_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

std::int32_t RecordsNotReplaced(const RunState& state) {
  if (!state.Settings.Options.ProductionRun) return 0;
  const RunTallies& tallies = state.Counters.Tallies;
  return tallies.FailedUpdateCount + tallies.IllFormedCatalogueCount + tallies.NotHeldCatalogueCount +
         tallies.NotAllowedCount;
}

std::string RecordsNotReplacedText(const RunState& state) {
  const std::int32_t count = RecordsNotReplaced(state);
  if (count == 0) return {};
  const RunTallies& tallies = state.Counters.Tallies;
  std::string text = Records(count) + " could not be updated (" + std::to_string(tallies.FailedUpdateCount) +
                     " due to Zerudid errors, ";
  // Named only when there are any: the catalogue did not refuse them.
  if (tallies.IllFormedCatalogueCount > 0) {
    text += std::to_string(tallies.IllFormedCatalogueCount) + " not well-formed UTF-8 in the catalogue, ";
  }
  if (tallies.NotHeldCatalogueCount > 0) {
    text += std::to_string(tallies.NotHeldCatalogueCount) + " not held as read in the catalogue, ";
  }
  return text + std::to_string(tallies.NotAllowedCount) + " not allowed to the operator)";
}

}  // namespace tamsel
