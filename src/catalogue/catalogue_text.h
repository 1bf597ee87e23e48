#pragma once
// Text helpers of the catalogue reader.
#include <string>
#include <string_view>

namespace tamsel {

// The value with every apostrophe doubled, so that between apostrophes in
// SQL it stays one literal whatever it holds.
std::string SqlQuoted(std::string_view value);

// True when the text holds at least one character and only the digits 0-9.
bool IsAllDigits(std::string_view text);

// Whether a SUPPRESS_IN_OPAC value keeps the record from the public
// catalogue: anything but "N" (either case) does, an empty value too.
bool SuppressedByFlag(std::string_view flag);

// The first `count` characters of a UTF-8 text, never part of one (a stray
// continuation octet counts as a character of its own).
std::string_view FirstUtf8Characters(std::string_view text, std::size_t count);

// An amount held as a whole number of minor units, shown with `decimals`
// digits after `delimiter`: "1250" as "12,50", "5" as "0,05", "-5" as
// "-0,05". Without decimals the text comes back as it is.
std::string AmountFromMinorUnits(std::string_view units, int decimals, std::string_view delimiter);

}  // namespace tamsel
