/*
 * Walks an ISO 2709 directory in place. The constructor reads the base address strictly and splits
 * the text into the directory (its terminator left out) and the data (from the base to the end,
 * record terminator included). Next ends the walk at the first bad entry. NextPlaced passes over
 * bad entries and clips lengths that run past the data. Both advance the same position, so mixed
 * calls go on from where the last one stopped.
 */
#include "marc/iso2709_directory.h"

#include <algorithm>

#include "marc/iso2709_structure.h"

namespace tamsel::iso2709 {
namespace {

// A number of the leader or directory, read strictly: digits only, else -1.
long Digits(std::string_view text) {
  // Example: "00123" gives 123, while " 123" and "" give -1.
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? -1 : value;
}

}  // namespace

DirectoryWalk::DirectoryWalk(std::string_view record) {
  if (record.size() <= kLeaderLength) return;
  const long base = Digits(record.substr(12, 5));
  // A base above 24 keeps the directory length base-25 from going negative; a base equal to the
  // text size leaves empty data.
  if (base <= static_cast<long>(kLeaderLength) || static_cast<std::size_t>(base) > record.size()) return;
  base_ = static_cast<std::size_t>(base);
  // The entries end with a field terminator just before the data.
  directory_ = record.substr(kLeaderLength, base_ - kLeaderLength - 1);
  data_ = record.substr(base_);
  sound_ = true;
}

bool DirectoryWalk::Next(DirectoryField& field) {
  if (!sound_ || at_ + kEntryLength > directory_.size()) return false;
  const std::string_view entry = directory_.substr(at_, kEntryLength);
  at_ += kEntryLength;
  const long length = Digits(entry.substr(3, 4));
  const long start = Digits(entry.substr(7, 5));
  // Written as length > size - start so that start + length cannot overflow.
  if (length < 0 || start < 0 || static_cast<std::size_t>(start) > data_.size() ||
      static_cast<std::size_t>(length) > data_.size() - static_cast<std::size_t>(start)) {
    sound_ = false;
    return false;
  }
  field.Tag = entry.substr(0, 3);
  field.Data = data_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  field.Offset = base_ + static_cast<std::size_t>(start);
  return true;
}

bool DirectoryWalk::NextPlaced(DirectoryField& field) {
  // Tests base_ rather than sound_, so it goes on after a damaged entry has turned sound_ false.
  if (base_ == 0) return false;
  while (at_ + kEntryLength <= directory_.size()) {
    const std::string_view entry = directory_.substr(at_, kEntryLength);
    at_ += kEntryLength;
    const long length = Digits(entry.substr(3, 4));
    const long start = Digits(entry.substr(7, 5));
    // A start equal to the data size places nothing here, though Next accepts an empty field
    // there.
    if (length < 0 || start < 0 || static_cast<std::size_t>(start) >= data_.size()) {
      sound_ = false;
      continue;
    }
    const std::size_t room = data_.size() - static_cast<std::size_t>(start);
    if (static_cast<std::size_t>(length) > room) sound_ = false;
    field.Tag = entry.substr(0, 3);
    // Example: data of 100 octets, start 90, length 20 gives 10 octets of Data and turns sound_
    // false.
    field.Data = data_.substr(static_cast<std::size_t>(start), std::min(static_cast<std::size_t>(length), room));
    field.Offset = base_ + static_cast<std::size_t>(start);
    return true;
  }
  return false;
}

}  // namespace tamsel::iso2709
