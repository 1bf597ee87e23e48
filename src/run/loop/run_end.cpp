#include "run/loop/run_end.h"

namespace tamsel {

std::string RecordsText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::int32_t RecordsLeftAlone(const RunState& state) {
  return RecordsListed(state.Counters.Tallies, kNotReplacedLists);
}

std::int32_t RecordsNotReplaced(const RunState& state) {
  return state.Settings.Options.ProductionRun ? RecordsLeftAlone(state) : 0;
}

std::string RecordsNotReplacedText(const RunState& state) {
  const std::int32_t count = RecordsLeftAlone(state);
  if (count == 0) return {};
  const RunTallies& tallies = state.Counters.Tallies;
  std::string text = RecordsText(count) +
                     (state.Settings.Options.ProductionRun ? " could not be updated (" : " would not be updated (") +
                     std::to_string(tallies.FailedUpdateCount) + " due to Zerudid errors, ";
  // Named only when there are any: the catalogue did not refuse them.
  if (tallies.IllFormedCatalogueCount > 0) {
    text += std::to_string(tallies.IllFormedCatalogueCount) + " not well-formed UTF-8 in the catalogue, ";
  }
  if (tallies.NotHeldCatalogueCount > 0) {
    text += std::to_string(tallies.NotHeldCatalogueCount) + " not held as read in the catalogue, ";
  }
  if (tallies.HistoryAheadCount > 0) {
    text += std::to_string(tallies.HistoryAheadCount) + " with a history row dated ahead of the clock, ";
  }
  return text + std::to_string(tallies.NotAllowedCount) + " not allowed to the operator)";
}

std::string RunCountsText(const RunState& state) {
  const RunTallies& tallies = state.Counters.Tallies;
  return RecordsText(tallies.RecordsRead) + " read, " + RecordsText(tallies.ChangedRecordCount) +
         (state.Settings.Options.ProductionRun ? " updated" : " would have been updated");
}

std::string RecordsMaybeReplacedText(const RunState& state) {
  const std::int32_t count = state.Counters.Tallies.MaybeReplacedCount;
  if (count == 0) return {};
  return RecordsText(count) + " may have been replaced: the connection was lost while the catalogue committed " +
         (count == 1 ? "it" : "them");
}

std::string RecordsInQuestionText(const RunState& state) {
  std::string text = RecordsNotReplacedText(state);
  const std::string maybe = RecordsMaybeReplacedText(state);
  if (!maybe.empty()) text += (text.empty() ? "" : "; ") + maybe;
  return text;
}

}  // namespace tamsel
