#pragma once
// Small text helpers with the platform's string semantics: octet texts,
// 1-based positions with 0 for "not found", blanks-only trimming and ASCII-only
// case mapping (octets above 0x7F are left alone).
#include <string>
#include <string_view>

namespace tamsel {

// Blanks (0x20 only) removed at the start, the end, or both.
std::string_view LTrimView(std::string_view text);
std::string_view RTrimView(std::string_view text);
std::string_view TrimView(std::string_view text);
inline std::string LTrim(std::string_view text) { return std::string(LTrimView(text)); }
inline std::string RTrim(std::string_view text) { return std::string(RTrimView(text)); }
inline std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

// ASCII letters mapped; every other octet unchanged.
inline char UCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LCaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
void UCaseInPlace(std::string& text);

// Equal when the texts differ at most in the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// 1-based position of the first occurrence of `find` at or after position
// `start1`; 0 when absent. An empty `find` gives start1 when start1 is within
// length + 1, as the platform's search does; start1 < 1 counts as 1.
std::size_t InStr(std::size_t start1, std::string_view text, std::string_view find);
inline std::size_t InStr(std::string_view text, std::string_view find) { return InStr(1, text, find); }

// 1-based position of the last occurrence of `find`; 0 when absent or when
// `find` is empty.
std::size_t InStrRev(std::string_view text, std::string_view find);

// The first / last `count` octets (the whole text when shorter).
std::string_view LeftView(std::string_view text, std::size_t count);
std::string_view RightView(std::string_view text, std::size_t count);
inline std::string Left(std::string_view text, std::size_t count) { return std::string(LeftView(text, count)); }
inline std::string Right(std::string_view text, std::size_t count) { return std::string(RightView(text, count)); }

// `length` octets from 1-based `start1` (to the end when npos or past the
// end); empty when start1 is beyond the text. start1 < 1 counts as 1.
std::string_view MidView(std::string_view text, std::size_t start1,
                         std::size_t length = std::string_view::npos);
inline std::string Mid(std::string_view text, std::size_t start1,
                       std::size_t length = std::string_view::npos) {
  return std::string(MidView(text, start1, length));
}

// Every occurrence of `find` replaced, scanning left to right without
// rescanning replaced text; an empty `find` changes nothing.
std::string Replace(std::string_view text, std::string_view find, std::string_view with);

// `count` blanks.
inline std::string Space(std::size_t count) { return std::string(count, ' '); }

}  // namespace tamsel
