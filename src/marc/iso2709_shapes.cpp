/*
 * Raw-octet tests that decide where an ISO 2709 record may begin and whether a record found holds
 * together. LooksLikeLeader and RecordStartBase judge text that holds a whole leader.
 * CouldBeginRecord and CouldBeginLeader judge as much of a leader as the text holds, so joining
 * segments can stop early. The last two tests walk a whole record with DirectoryWalk.
 */
#include "marc/iso2709_shapes.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"

namespace tamsel::iso2709 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of `count` digits at `at`; false when one is not a digit.
bool DigitsAt(std::string_view text, std::size_t at, std::size_t count, std::size_t& value) {
  // On a non-digit, `value` is left partly built; callers use it only when true is returned.
  if (text.size() < at + count) return false;
  value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (!IsDigit(text[k])) return false;
    value = value * 10 + static_cast<std::size_t>(text[k] - '0');
  }
  return true;
}

// Leader/05-09 (status, type, level, control, coding scheme) are letters
// and blanks in a record: five digits there are a run of digits.
bool CodesAreDigits(std::string_view leader) {
  // Reads leader/05-09 without a size check; every caller first ensures at least ten octets.
  for (std::size_t k = 5; k < 10; ++k) {
    if (!IsDigit(leader[k])) return false;
  }
  return true;
}

}  // namespace

bool IsDirectoryEntry(std::string_view entry) {
  if (entry.size() < kEntryLength) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    // The tag may be any octets but the record terminator; the nine octets after it must be
    // digits.
    if (entry[k] == kEndOfRecord) return false;
  }
  for (std::size_t k = 3; k < kEntryLength; ++k) {
    if (!IsDigit(entry[k])) return false;
  }
  return true;
}

bool LooksLikeLeader(std::string_view text) {
  std::size_t length = 0;
  std::size_t base = 0;
  // The short-circuit matters: digits at 12-16 prove 17 octets before CodesAreDigits reads
  // leader/05-09.
  return DigitsAt(text, 0, 5, length) && DigitsAt(text, 12, 5, base) && length > kLeaderLength &&
         !CodesAreDigits(text);
}

std::size_t RecordStartBase(std::string_view text) {
  // Runs at every octet of a stretch that is passed over: the cheap tests
  // come first, the directory's entries last.
  std::size_t length = 0;
  std::size_t base = 0;
  if (!DigitsAt(text, 0, 5, length) || !DigitsAt(text, 12, 5, base)) return 0;
  // The directory between leader and terminator must be whole 12-octet entries. For example, base
  // 49 leaves 24 octets (two entries), and base 40 fails.
  if (base <= kLeaderLength || base >= length || (base - kLeaderLength - 1) % kEntryLength != 0) return 0;
  // A text that stops before the base address gives 0, as does a missing directory terminator at
  // base - 1.
  if (text.size() < base || text[base - 1] != kEndOfField || CodesAreDigits(text)) return 0;
  if (std::memchr(text.data(), kEndOfRecord, kLeaderLength) != nullptr) return 0;
  // Entries run up to base - 1, where the terminator stands.
  for (std::size_t at = kLeaderLength; at + 1 < base; at += kEntryLength) {
    if (!IsDirectoryEntry(text.substr(at, kEntryLength))) return 0;
  }
  return base;
}

bool CouldBeginRecord(std::string_view text) {
  // Runs at many places of a stretch that is passed over: a run of digits
  // fails at leader/05-09.
  const std::size_t held = text.size() < kLeaderLength ? text.size() : kLeaderLength;
  std::size_t length = 0;
  if (!DigitsAt(text, 0, held < 5 ? held : 5, length)) return false;
  // With under five octets only the digits held are checked.
  if (held < 5) return true;
  if (length <= kLeaderLength || (held >= 10 && CodesAreDigits(text))) return false;
  std::size_t base = 0;
  // A partial base is checked for digits only; its value is used only once all five are held.
  if (held > 12 && !DigitsAt(text, 12, held < 17 ? held - 12 : 5, base)) return false;
  if (std::memchr(text.data(), kEndOfRecord, held) != nullptr) return false;
  if (held < 17) return true;
  // The same base tests as RecordStartBase, without the directory entries or their terminator.
  return base > kLeaderLength && base < length && (base - kLeaderLength - 1) % kEntryLength == 0;
}

bool CouldBeginLeader(std::string_view text) {
  const std::size_t held = text.size() < kLeaderLength ? text.size() : kLeaderLength;
  std::size_t length = 0;
  if (!DigitsAt(text, 0, held < 5 ? held : 5, length)) return false;
  // Unlike CouldBeginRecord, nothing is asked of the base against the record length, so a leader
  // with an impossible base still passes.
  if (held >= 5 && length <= kLeaderLength) return false;
  if (held >= 10 && CodesAreDigits(text)) return false;
  std::size_t base = 0;
  if (held > 12 && !DigitsAt(text, 12, held < 17 ? held - 12 : 5, base)) return false;
  return std::memchr(text.data(), kEndOfRecord, held) == nullptr;
}

bool FieldsEndWhereTheDirectorySays(std::string_view record) {
  // A record terminator may stand only as the last octet; an empty text fails.
  if (record.empty() || std::memchr(record.data(), kEndOfRecord, record.size() - 1) != nullptr) return false;
  DirectoryWalk walk(record);
  DirectoryField field;
  std::size_t fields = 0;
  while (walk.Next(field)) {
    if (field.Data.empty() || field.Data.back() != kEndOfField) return false;
    ++fields;
  }
  if (!walk.Sound()) return false;
  const std::string_view data = record.substr(walk.Base());
  // Each field already ends with a field terminator, so an equal count means no others stand in
  // the data. Example: two fields with three terminators fails.
  return static_cast<std::size_t>(std::count(data.begin(), data.end(), kEndOfField)) == fields;
}

bool DirectoryAccountsForEveryOctet(std::string_view record) {
  if (record.empty() || record.back() != kEndOfRecord) return false;
  DirectoryWalk walk(record);
  DirectoryField field;
  std::vector<std::pair<std::size_t, std::size_t>> fields;  // (start, length)
  while (walk.Next(field)) {
    if (field.Data.empty() || field.Data.back() != kEndOfField) return false;
    fields.emplace_back(field.Offset, field.Data.size());
  }
  if (!walk.Sound()) return false;
  // Sorted by start, each field must begin where the previous ended, so an overlap or gap fails.
  std::sort(fields.begin(), fields.end());
  std::size_t at = walk.Base();
  for (const auto& [start, length] : fields) {
    if (start != at) return false;
    at += length;
  }
  // Example: base 37 and fields of 5 and 10 octets end at 52, so the record must be 53 octets, its
  // terminator last.
  return at + 1 == record.size();
}

}  // namespace tamsel::iso2709
