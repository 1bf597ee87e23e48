#pragma once
// The checks a record text must pass before it may replace a catalogue
// record: a whole ISO 2709 record in well-formed UTF-8 whose directory and
// fields are sound, of a bibliographic type, with exactly one 001 and a 245 $a.
#include <string>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// kBatchSuccess when the text passes, else the code of the first check it
// fails (BatchReturnCode) with what was wrong in `detail`. `loaded` is set up
// for the check and, when the text passes, holds the record exactly as given.
int CheckBibRecordText(std::string_view record, Utf8MarcRecordClass& loaded, std::string& detail);

// "" when the text is well-formed UTF-8, else where it is not ("octet 0xF8
// at offset 914").
std::string IllFormedUtf8Detail(std::string_view text);

}  // namespace tamsel
