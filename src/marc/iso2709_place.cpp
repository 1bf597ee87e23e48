#include "marc/iso2709_place.h"

#include "marc/iso2709_structure.h"

namespace tamsel::iso2709 {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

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
  if (!AllDigits(record.substr(12, 5))) return {};
  const auto base = static_cast<std::size_t>(NumberOf(record.substr(12, 5)));
  if (base <= kLeaderLength || base > record.size()) return {};
  if (offset < base) return "the directory";
  const std::size_t dataAt = offset - base;
  for (std::size_t entry = kLeaderLength; entry + kEntryLength < base; entry += kEntryLength) {
    const std::string_view numbers = record.substr(entry + 3, 9);
    if (!AllDigits(numbers)) return {};
    const auto length = static_cast<std::size_t>(NumberOf(numbers.substr(0, 4)));
    const auto start = static_cast<std::size_t>(NumberOf(numbers.substr(4, 5)));
    if (dataAt < start || dataAt - start >= length) continue;
    if (base + start + length > record.size()) return {};
    return PlaceInField(record.substr(entry, 3), record.substr(base + start, length), dataAt - start);
  }
  return {};
}

}  // namespace tamsel::iso2709
