#pragma once
// The ISO 2709 record structure as the record reader and writer see it: the
// structural check with its messages, the leader repair, and the numbers held
// in leader and directory.
#include <string>
#include <string_view>

namespace tamsel::iso2709 {

inline constexpr char kDelimiter = '\x1f';
inline constexpr char kEndOfField = '\x1e';
inline constexpr char kEndOfRecord = '\x1d';
inline constexpr std::size_t kLeaderLength = 24;
inline constexpr std::size_t kEntryLength = 12;

// The numeric value of a number text of the record (record length, base
// address, field length, starting position); a text without a number is 0.
long NumberOf(std::string_view text);

// Tests the text against the record structure. Returns "" when it passes,
// else the message of the first test that fails.
std::string StructureError(std::string_view text);

// Puts back octets lost from the leader before its entry map: when the last
// "45" of the first 24 octets starts before leader/20, blanks are inserted in
// front of it so that it starts there. Returns true when it changed the text.
bool RepairLeader(std::string& text);

// Where the first field or record terminator of the text is; npos if none.
// Two scans rather than find_first_of, which tests each octet against the set.
std::size_t FindTerminator(std::string_view text);

// A number written as `width` decimal digits padded on the left with "0".
void AppendPadded(std::string& out, long value, int width);

}  // namespace tamsel::iso2709
