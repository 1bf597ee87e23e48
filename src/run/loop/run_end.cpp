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
  return tallies.FailedUpdateCount + tallies.IllFormedCatalogueCount + tallies.NotAllowedCount;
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
  return text + std::to_string(tallies.NotAllowedCount) + " not allowed to the operator)";
}

std::string RecordsMaybeReplacedText(const RunState& state) {
  const std::int32_t count = state.Counters.Tallies.MaybeReplacedCount;
  if (count == 0) return {};
  return Records(count) + " may have been replaced: the connection was lost while the catalogue committed " +
         (count == 1 ? "it" : "them");
}

std::string RecordsInQuestionText(const RunState& state) {
  std::string text = RecordsNotReplacedText(state);
  const std::string maybe = RecordsMaybeReplacedText(state);
  if (!maybe.empty()) text += (text.empty() ? "" : "; ") + maybe;
  return text;
}

}  // namespace tamsel
