#include "marc/iso2709_place.h"

#include <algorithm>

#include "marc/iso2709_directory.h"
#include "marc/iso2709_structure.h"
#include "platform/hex_digits.h"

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
  for (DirectoryField field; fields.Next(field);) {
    if (offset >= field.Offset && offset - field.Offset < field.Data.size()) {
      return PlaceInField(field.Tag, field.Data, offset - field.Offset);
    }
  }
  return {};
}

std::string PlacedOctet(std::string_view record, std::size_t offset) {
  std::string text = PlaceOfOctet(record, offset);
  if (!text.empty()) text.append(": ");
  text.append("octet 0x");
  AppendHexOctets(text, record.substr(std::min(offset, record.size()), 1));
  return text;
}

}  // namespace tamsel::iso2709
