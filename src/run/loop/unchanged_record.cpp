#include "run/loop/unchanged_record.h"

#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"

namespace tamsel {
namespace {

using iso2709::DirectoryField;
using iso2709::DirectoryWalk;
using iso2709::kLeaderLength;

// The next field that is not the 005; false at the end of the walk.
bool NextBut005(DirectoryWalk& fields, DirectoryField& field) {
  while (fields.Next(field)) {
    if (field.Tag != "005") return true;
  }
  return false;
}

// The leader without its record length (00-04) and base address (12-16).
bool SameLeader(std::string_view a, std::string_view b) {
  return a.substr(5, 7) == b.substr(5, 7) && a.substr(17, kLeaderLength - 17) == b.substr(17, kLeaderLength - 17);
}

}  // namespace

bool SameRecordApartFrom005(std::string_view written, std::string_view read) {
  if (!iso2709::StructureError(written).empty() || !iso2709::StructureError(read).empty()) return false;
  if (!SameLeader(written, read)) return false;
  DirectoryWalk a(written);
  DirectoryWalk b(read);
  DirectoryField fieldA;
  DirectoryField fieldB;
  for (;;) {
    const bool moreA = NextBut005(a, fieldA);
    const bool moreB = NextBut005(b, fieldB);
    if (!a.Sound() || !b.Sound()) return false;
    if (moreA != moreB) return false;
    if (!moreA) return true;
    if (fieldA.Tag != fieldB.Tag || fieldA.Data != fieldB.Data) return false;
  }
}

}  // namespace tamsel
