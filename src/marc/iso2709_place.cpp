#include "marc/iso2709_place.h"

#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"

namespace tamsel::iso2709 {
namespace {

// The place inside one field's data, `at` octets from its start.
std::string PlaceInField(std::string_view tag, std::string_view data, std::size_t at) {
  std::string place(tag);
  // Control fields (00X) have neither indicators nor subfields.
  if (tag.size() == 3 && tag[0] == '0' && tag[1] == '0') return place;
  if (at < 2) return place + " indicators";
  const std::size_t delimiter = data.rfind(kDelimiter, at);
  if (delimiter == std::string_view::npos || delimiter < 2) return place + ", before its first subfield";
  if (delimiter == at) return place + ", a subfield delimiter";
  if (delimiter + 1 == at) return place + ", a subfield code";
  const char code = data[delimiter + 1];
  if (code <= ' ' || code >= '\x7F') return place + ", a subfield with an odd code";
  return place.append(" $").append(1, code);
}

}  // namespace

std::string PlaceOfOctet(std::string_view record, std::size_t offset) {
  if (offset >= record.size()) return {};
  if (offset < kLeaderLength) return "the leader";
  DirectoryWalk fields(record);
  if (!fields.Sound()) return {};
  if (offset < fields.Base()) return "the directory";
  // An entry that is damaged places nothing, but those after it still do.
  // As a record is loaded, a field's data ends at its first terminator: an
  // octet that a wrong length carries past it is the field's only when no
  // entry places it before a terminator.
  std::string carried;
  for (DirectoryField field; fields.NextPlaced(field);) {
    if (offset < field.Offset || offset - field.Offset >= field.Data.size()) continue;
    const std::size_t at = offset - field.Offset;
    const std::size_t end = FindTerminator(field.Data);
    if (end == std::string_view::npos || at <= end) return PlaceInField(field.Tag, field.Data, at);
    if (carried.empty()) carried = PlaceInField(field.Tag, field.Data, at);
  }
  return carried;
}

}  // namespace tamsel::iso2709
