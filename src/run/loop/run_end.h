#pragma once
// What a run says when it ends, the same from the window and the runner: a
// production run that meant to replace records and could not must not end
// like a success.
#include <cstdint>
#include <string>

#include "run/state/run_state.h"

namespace tamsel {

// The records a production run meant to replace and could not: refused by
// the catalogue (each listed in the summary with its reason), left as they
// are because their own text in the catalogue is not well-formed UTF-8 or
// cannot be held as read, or not allowed to the operator. 0 after a test
// run.
std::int32_t RecordsNotReplaced(const RunState& state);

// "3 records could not be updated (2 due to Zerudid errors, 1 not allowed
// to the operator)", with "1 not well-formed UTF-8 in the catalogue, " and
// "1 not held as read in the catalogue, " before the last part when there
// are such records; empty when
// RecordsNotReplaced is 0.
std::string RecordsNotReplacedText(const RunState& state);

}  // namespace tamsel
