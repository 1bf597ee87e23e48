#include "run/loop/unchanged_record.h"

#include <cstddef>

#include "marc/iso2709_structure.h"

namespace tamsel {
namespace {

using iso2709::kEntryLength;
using iso2709::kLeaderLength;

// Steps through a sound record's fields in directory order, the 005 left out.
class FieldsBut005 {
 public:
  explicit FieldsBut005(std::string_view record) {
    const auto base = static_cast<std::size_t>(iso2709::NumberOf(record.substr(12, 5)));
    if (base <= kLeaderLength || base > record.size()) return;
    directory_ = record.substr(kLeaderLength, base - kLeaderLength - 1);
    data_ = record.substr(base);
    sound_ = true;
  }

  bool Sound() const { return sound_; }

  // The next field's tag and data (with its terminator); false at the end
  // or at an entry that points outside the data (then Sound() is false).
  bool Next(std::string_view& tag, std::string_view& data) {
    while (sound_ && at_ + kEntryLength <= directory_.size()) {
      const std::string_view entry = directory_.substr(at_, kEntryLength);
      at_ += kEntryLength;
      if (entry.substr(0, 3) == "005") continue;
      const long length = iso2709::NumberOf(entry.substr(3, 4));
      const long start = iso2709::NumberOf(entry.substr(7, 5));
      if (length < 0 || start < 0 ||
          static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > data_.size()) {
        sound_ = false;
        return false;
      }
      tag = entry.substr(0, 3);
      data = data_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
      return true;
    }
    return false;
  }

 private:
  std::string_view directory_;
  std::string_view data_;
  std::size_t at_ = 0;
  bool sound_ = false;
};

// The leader without its record length (00-04) and base address (12-16).
bool SameLeader(std::string_view a, std::string_view b) {
  return a.substr(5, 7) == b.substr(5, 7) && a.substr(17, kLeaderLength - 17) == b.substr(17, kLeaderLength - 17);
}

}  // namespace

bool SameRecordApartFrom005(std::string_view written, std::string_view read) {
  if (!iso2709::StructureError(written).empty() || !iso2709::StructureError(read).empty()) return false;
  if (!SameLeader(written, read)) return false;
  FieldsBut005 a(written);
  FieldsBut005 b(read);
  std::string_view tagA, dataA, tagB, dataB;
  for (;;) {
    const bool moreA = a.Next(tagA, dataA);
    const bool moreB = b.Next(tagB, dataB);
    if (!a.Sound() || !b.Sound()) return false;
    if (moreA != moreB) return false;
    if (!moreA) return true;
    if (tagA != tagB || dataA != dataB) return false;
  }
}

}  // namespace tamsel
