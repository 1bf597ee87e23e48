#pragma once
// Small octet-string helpers shared by the call-number and sorting forms, on
// top of the platform's string basics: collapsing, upper case that spares
// subfield codes, and the leading-number reading and rounding those forms are
// defined by. Positions are octet positions, 1-based, 0 meaning "not found".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/string_basics.h"

namespace tamsel::sorting_text {

inline bool IsDigit09(char c) { return c >= '0' && c <= '9'; }
inline bool IsDigit19(char c) { return c >= '1' && c <= '9'; }
inline bool IsUpperAZ(char c) { return c >= 'A' && c <= 'Z'; }

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
inline bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
inline bool Contains(std::string_view s, std::string_view find) {
  return s.find(find) != std::string_view::npos;
}
inline bool BeginsWithDigit09(std::string_view s) { return !s.empty() && IsDigit09(s.front()); }
inline bool BeginsWithDigit19(std::string_view s) { return !s.empty() && IsDigit19(s.front()); }

// Every occurrence of find replaced, left to right, without rescanning.
void ReplaceAll(std::string& s, std::string_view find, std::string_view replacement);
// Every run of two or more copies of unit reduced to one copy.
std::string RemoveRepeated(std::string_view s, std::string_view unit);
// Trimmed text with runs of blanks collapsed to one.
std::string CollapseAndTrim(std::string_view s);
// The text without any blank.
std::string RemoveSpaces(std::string_view s);

// Upper case with each subfield delimiter and its code copied unchanged:
// per character in UTF-8 text, only a-z in 8-bit text.
std::string SafeUCase(std::string_view s, bool utf8);

// 1-based octet position of the first difference; 0 when the two texts agree
// over the length of the shorter; with an empty text, 1 if a is not empty.
std::size_t Clcl(std::string_view a, std::string_view b);

// The decimal number at the start of the text: blanks skipped (also between
// digits), an optional sign, digits and an optional fraction; 0 without one.
// Unlike the platform's Val no exponent is read: in "5D" or "1E" of a date
// the letter ends the number.
double NumericValue(std::string_view s);
// Nearest whole number, halves to even; empty when outside the type's range.
std::optional<std::int16_t> RoundToInt16(double value);
std::optional<std::int32_t> RoundToInt32(double value);
// Plain decimal form: "-" for negative values, no blanks, no exponent.
std::string NumberText(double value);
std::string NumberText(long long value);

// The last n octets of prefix followed by middle and suffix joined.
std::string LastOf(std::string_view prefix, std::string_view middle, std::string_view suffix,
                   std::size_t n);

}  // namespace tamsel::sorting_text
