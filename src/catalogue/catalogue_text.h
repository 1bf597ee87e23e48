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

}  // namespace tamsel
