#pragma once
// What the file reader takes for the start of a record and for a file of
// segments, judged from the octets alone.
#include <cstddef>
#include <string_view>

namespace tamsel::iso2709 {

// True when `text` begins like a leader: five digits of record length that
// leave room for more than a leader, five digits of base address, and
// leader/05-09 not all digits (there a run of digits is not a leader).
bool LooksLikeLeader(std::string_view text);

// The base address when `text` begins with a whole leader, directory and
// directory terminator: a leader as above whose base address lies behind it
// and inside the record, whole directory entries (a tag and digits) up to
// it, and no record terminator in any of it. 0 otherwise, also when `text`
// ends before the base address.
std::size_t RecordStartBase(std::string_view text);

// True when `head`, the start of a file, reads as segments: after separators, each a code "0" to "3" and four digits
// of length, the codes in the order records are cut, the first record's
// data beginning with its length and base address, and every record whose
// data states a length holding that many octets. At least one segment must
// be whole; where `head` ends, what it held decides.
bool LooksLikeSegments(std::string_view head);

// Line ends, blanks, tabs and zero octets, which may stand between records.
inline bool IsSeparator(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0'; }

}  // namespace tamsel::iso2709
