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
// are because their own text in the catalogue is not well-formed UTF-8, or
// not allowed to the operator. 0 after a test run.
std::int32_t RecordsNotReplaced(const RunState& state);

// "3 records could not be updated (2 due to Zerudid errors, 1 not allowed
// to the operator)", with "1 not well-formed UTF-8 in the catalogue, "
// before the last part when there are such records; empty when
// RecordsNotReplaced is 0.
std::string RecordsNotReplacedText(const RunState& state);

// "1 record may have been replaced: the connection was lost while the
// catalogue committed it" (them, for more than one): replacements whose
// outcome the catalogue did not tell; empty when there are none.
std::string RecordsMaybeReplacedText(const RunState& state);

// What the run's last line and the window say of the records: the two
// texts above, joined by "; ", either alone, or empty.
std::string RecordsInQuestionText(const RunState& state);

}  // namespace tamsel
