#pragma once
// How far a UTF-8 sequence really goes: text that is partly broken must
// never lose the octet that cuts a sequence short.
#include <cstddef>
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

}  // namespace tamsel
