#pragma once
// Whether a full stop at the end of a word, heading or field text is part of
// the text (an initial or abbreviation) or punctuation that may go: by rules
// of thumb first, then by how the last word stands elsewhere in the record.
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace final_full_stop {
inline constexpr int kIntegral = 1;     // keep it (or there is no final full stop)
inline constexpr int kPunctuation = 2;  // it may go
inline constexpr int kUndecided = 3;
}  // namespace final_full_stop

// The record's fields are searched through the read-only walk; the cursor
// does not move.
int IsTheFullStopAtTheEndProbablyIntegral(const Utf8MarcRecordClass& record, std::string_view sHeadingOrWordToTest);

}  // namespace tamsel
