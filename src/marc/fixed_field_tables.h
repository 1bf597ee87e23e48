#pragma once
// Value tables of the leader, the 007 and the 008: the record format letter
// of a leader, the serial test, the 008 length of each format and the blank
// 007 of each category of material.
#include <string>
#include <string_view>

namespace tamsel::fixed_fields {

inline constexpr char kFill = '|';

// The format letter ("B", "S", "M", "P", "F", "D", "U", "H", "A", "Q", "W"
// or "?") of a record type (leader/06); `serial` decides "S" against "B"
// for type "a".
std::string FormatLetterOfType(char recordType, bool serial);

// True when a leader's type and bibliographic level pair (leader/06-07) is
// "a" followed by one of "b", "i", "s". A pair needs both characters.
bool IsSerialPair(std::string_view pair);

// The length of the 008 of a record format: 32 for holdings ("H"), 15 for
// "Q", 14 for "W", 40 for every other format.
std::size_t Length008Of(std::string_view formatLetter);

// The blank 007 of a category of material (the whole value compared
// exactly); 14 blanks for anything unknown.
std::string Blank007Template(std::string_view category);

}  // namespace tamsel::fixed_fields
