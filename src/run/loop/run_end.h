#pragma once
// What a run says when it ends, the same from the window and the runner: a
// production run that meant to replace records and could not must not end
// like a success, and a test run says what a production run would leave
// alone. Records are counted, not the OCLC records that met them.
#include <cstdint>
#include <string>

#include "run/state/run_state.h"

namespace tamsel {

// The catalogue records the run meant to replace and did not (or, in a test
// run, would not): refused by the catalogue (each listed in the summary with
// its reason), left as they are because their own text in the catalogue is
// not well-formed UTF-8 or cannot be held as read or their history is dated
// ahead of the clock, or not allowed to the operator. Each record counts
// once.
std::int32_t RecordsLeftAlone(const RunState& state);

// RecordsLeftAlone of a production run; 0 after a test run, which replaces
// nothing and so fails at nothing.
std::int32_t RecordsNotReplaced(const RunState& state);

// "3 records could not be updated (2 due to Zerudid errors, 1 not allowed
// to the operator)", in a test run "... would not be updated (...)", with
// "1 not well-formed UTF-8 in the catalogue, ", "1 not held as read in the
// catalogue, " and "1 with a history row dated ahead of the clock, " before
// the last part when there are such records; empty when RecordsLeftAlone is
// 0.
std::string RecordsNotReplacedText(const RunState& state);

// "22 records read, 1 record updated", in a test run "... would have been
// updated"; then ", 2 records with 880 fields not placed" when the summary
// lists such records.
std::string RunCountsText(const RunState& state);

// "1 record may have been replaced: the connection was lost before the
// answer to its commit came" (their commits, for more than one): replacements whose
// outcome the catalogue did not tell; empty when there are none.
std::string RecordsMaybeReplacedText(const RunState& state);

// What the run's last line and the window say of the records:
// RecordsNotReplacedText and RecordsMaybeReplacedText joined by "; ",
// either alone, or empty.
std::string RecordsInQuestionText(const RunState& state);

}  // namespace tamsel
