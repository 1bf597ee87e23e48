#pragma once
// What the file reader takes for the start of a record, judged from the
// octets alone.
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

// True when the leader at the start of `text` is, as far as `text` holds
// it, what RecordStartBase asks of a leader: digits of record length and
// base address, leader/05-09 not all digits, no record terminator, a base
// address behind the leader, inside the record and after whole directory
// entries. Lets a record joined from segments be given up after its first
// octets, before the rest is joined.
bool CouldBeginRecord(std::string_view text);

// True when the leader at the start of `text` is, as far as `text` holds it,
// what LooksLikeLeader asks of one, with no record terminator: a record whose
// directory is damaged may still be one of the input.
bool CouldBeginLeader(std::string_view text);

// True when the 12 octets at the start of `entry` are what RecordStartBase
// asks of a directory entry: a tag of anything but a record terminator, then
// a length and a start of digits. Lets a directory joined from segments be
// given up at its first entry that is none.
bool IsDirectoryEntry(std::string_view entry);

// True when each field of `record` ends with a field terminator where its
// directory says, no other field terminator stands among its data, and no
// record terminator stands before its last octet. The segments of a record
// cut short that ran on into other records may hold together by chance; the
// record they give fails here.
bool FieldsEndWhereTheDirectorySays(std::string_view record);

// True when the directory of `record` accounts for every octet of its data:
// each field ends with a field terminator where its entry says, and the
// fields, in the order of their starts, follow one another from the base
// address with nothing between them up to the record terminator, the
// record's last octet.
bool DirectoryAccountsForEveryOctet(std::string_view record);

// Line ends, blanks, tabs and zero octets, which may stand between records.
inline bool IsSeparator(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0'; }

}  // namespace tamsel::iso2709
