#pragma once
// Roman numerals in series numbering: the value of a string of numeral
// letters, and whether a text is a numeral written in an accepted form
// (standard, or additive in any of its places: "IIII", "VIIII", "XXXX"...).
#include <cstdint>
#include <string_view>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// The value of upper-case numeral letters, blanks passed over; a letter is
// subtracted when a greater one stands anywhere to its right ("IIX" is 8).
// 0 for an empty text or one holding any other octet. The sum is 64-bit:
// each letter adds at most 1000, so no text that fits in memory overflows
// it (a 32-bit sum would wrap after about two million "M" letters).
std::int64_t RomanNumberValue(const Utf8MarcRecordClass& record, std::string_view sNormalizedPutativeRomanNumeral);

// The value is read from the catalogue form of the text, but the text itself
// must equal the numeral written back in one of its forms, letter case,
// blanks and punctuation included: "XIV" and "MMMMM" are numerals, "xiv",
// "IC", "X V" and "V." are not.
bool IsThisARomanNumeral(const Utf8MarcRecordClass& record, std::string_view sPotentialRomanNumeral);

}  // namespace tamsel
