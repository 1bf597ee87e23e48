/*
 * Turns the run's tallies into the counts and texts given at its end. RecordsLeftAlone counts the
 * records the tallies hold as not replaced, and RecordsNotReplaced passes that count on only in a
 * production run. The texts build on one another: RecordsInQuestionText joins the not-replaced
 * text and the maybe-replaced text, either of which may be empty.
 */
#include "run/loop/run_end.h"

#include "run/state/counted_text.h"

namespace tamsel {

std::int32_t RecordsLeftAlone(const RunState& state) { return RecordsNotReplacedCount(state.Counters.Tallies); }

std::int32_t RecordsNotReplaced(const RunState& state) {
  // A test run replaces nothing, so the records it would leave alone are a forecast and count as 0
  // here.
  return state.Settings.Options.ProductionRun ? RecordsLeftAlone(state) : 0;
}

std::string RecordsNotReplacedText(const RunState& state) {
  const std::int32_t count = RecordsLeftAlone(state);
  if (count == 0) return {};
  const RunTallies& tallies = state.Counters.Tallies;
  // The Zerudid-error and not-allowed counts always appear, even at 0. The three catalogue causes
  // appear only when nonzero, e.g. "(2 due to Zerudid errors, 0 not allowed to the operator)".
  std::string text = Counted(count, "record") +
                     (state.Settings.Options.ProductionRun ? " could not be updated (" : " would not be updated (") +
                     std::to_string(tallies.FailedUpdate.Count()) + " due to Zerudid errors, ";
  // Named only when there are any: the catalogue did not refuse them.
  if (tallies.IllFormedCatalogue.Count() > 0) {
    text += std::to_string(tallies.IllFormedCatalogue.Count()) + " not well-formed UTF-8 in the catalogue, ";
  }
  if (tallies.NotHeldCatalogue.Count() > 0) {
    text += std::to_string(tallies.NotHeldCatalogue.Count()) + " not held as read in the catalogue, ";
  }
  if (tallies.HistoryAhead.Count() > 0) {
    text += std::to_string(tallies.HistoryAhead.Count()) + " with a history row dated ahead of the clock, ";
  }
  return text + std::to_string(tallies.NotAllowed.Count()) + " not allowed to the operator)";
}

std::string RunCountsText(const RunState& state) {
  const RunTallies& tallies = state.Counters.Tallies;
  std::string text = Counted(tallies.RecordsRead, "record") + " read, " + Counted(tallies.Changed.Count(), "record") +
                     (state.Settings.Options.ProductionRun ? " updated" : " would have been updated");
  // Each 880 part is added only when its tally is non-empty, so a run with none gives just the
  // read and updated counts.
  if (!tallies.Unplaced880.Empty()) {
    text += ", " + Counted(tallies.Unplaced880.Count(), "record") + " with 880 fields not placed";
  }
  if (!tallies.Gone880.Empty()) {
    text += ", " + Counted(tallies.Gone880.Count(), "record") + " with 880 fields gone with their fields";
  }
  if (!tallies.Unchanged880.Empty()) {
    text += ", " + Counted(tallies.Unchanged880.Count(), "record") + " with 880 fields not changed as their fields";
  }
  return text;
}

std::string RecordsMaybeReplacedText(const RunState& state) {
  const std::int32_t count = state.Counters.Tallies.MaybeReplaced.Count();
  if (count == 0) return {};
  // With a count of 1 this reads "its commit", otherwise "their commits".
  return Counted(count, "record") + " may have been replaced: the connection was lost before the answer to " +
         (count == 1 ? "its commit" : "their commits") + " came";
}

std::string RecordsInQuestionText(const RunState& state) {
  std::string text = RecordsNotReplacedText(state);
  const std::string maybe = RecordsMaybeReplacedText(state);
  // The "; " goes in only when both texts are present, so neither text is left with a stray
  // separator.
  if (!maybe.empty()) text += (text.empty() ? "" : "; ") + maybe;
  return text;
}

}  // namespace tamsel
