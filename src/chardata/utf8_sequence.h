#pragma once
// How far a UTF-8 sequence really goes: text that is partly broken must
// never lose the octet that cuts a sequence short.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "chardata/octets.h"

namespace tamsel {

// Octets of the character at pos that belong to it: all that its lead
// octet announces when they follow it, else the lead octet and the
// continuation octets that do follow it (0 when pos is at or past the end).
// The character is whole when this equals Utf8LeadLength of its lead octet.
inline std::size_t Utf8CharOctetsPresent(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) return 0;
  const std::size_t want = static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(text[pos])));
  std::size_t n = 1;
  while (n < want && pos + n < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[pos + n]))) ++n;
  return n;
}

// Octets of the well-formed UTF-8 character at pos, or 0 when the octets
// there are none: a stray continuation octet, C0, C1 or F5 to FF, a
// sequence cut short, an overlong form, a surrogate or a value above
// U+10FFFF.
inline std::size_t Utf8WellFormedLength(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) return 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t want = static_cast<std::size_t>(Utf8LeadLength(lead));
  if (text.size() - pos < want) return 0;
  // The second octet's range narrows after E0, ED, F0 and F4.
  const unsigned char second = at(1);
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < want; ++k)
    if (!IsUtf8Continuation(at(k))) return 0;
  return want;
}

// Where the first octet is that does not begin a well-formed character (by
// Utf8WellFormedLength), or npos when the whole text is well-formed UTF-8.
inline std::size_t FirstIllFormedUtf8(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Eight ASCII octets at a time, as most of a record's text is.
    std::uint64_t eight = 0;
    while (text.size() - pos >= sizeof eight) {
      std::memcpy(&eight, text.data() + pos, sizeof eight);
      if ((eight & 0x8080808080808080ULL) != 0) break;
      pos += sizeof eight;
    }
    if (pos >= text.size()) break;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t n = Utf8WellFormedLength(text, pos);
    if (n == 0) return pos;
    pos += n;
  }
  return std::string_view::npos;
}

}  // namespace tamsel
