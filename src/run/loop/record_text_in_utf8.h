#pragma once
// A record text as the run works on it: UTF-8. A record held in MARC-8 (or
// one of its variants) is translated into UTF-8 text once, so that loading
// that text gives it what every UTF-8 record gets when it is read (its
// letters decomposed, its typographic characters given their substitutes),
// and the record is written as a UTF-8 record of the same text is.
#include <string>

namespace tamsel {

class RunContext;

// `text` itself when its leader/09 is "a"; else its UTF-8 translation made
// through the run's conversion object, or `text` when that gives nothing.
std::string RecordTextInUtf8(RunContext& run, const std::string& text);

}  // namespace tamsel
