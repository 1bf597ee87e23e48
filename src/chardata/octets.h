#pragma once
// The one home of UTF-8 octet handling, shared by every layer from here up;
// hexadecimal digits live one layer down (platform/hex_digits.h, included
// here) so that the platform layer reads them the same way.
//
// Policy on bad input: nothing here fails or reads outside the text it is
// given. UTF-8: a lead octet announces its length by its high bits alone
// (0xC0-0xDF two octets, 0xE0-0xEF three, 0xF0-0xFF four, anything else one,
// stray continuation octets included); a character cut short by the end of
// the text is what is left of it; decoding takes the payload bits as they
// stand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/hex_digits.h"

namespace tamsel {

// ------------------------------------------------------------------ UTF-8

// Octets that a UTF-8 sequence beginning with this octet announces (1 to 4).
constexpr int Utf8LeadLength(unsigned char lead) noexcept {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

constexpr bool IsUtf8Continuation(unsigned char octet) noexcept { return (octet & 0xC0) == 0x80; }

// The octets of the character starting at pos (fewer when the text ends
// first; empty when pos is at or past the end).
inline std::string_view Utf8CharAt(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) return {};
  return text.substr(pos, static_cast<std::size_t>(Utf8LeadLength(static_cast<unsigned char>(text[pos]))));
}

// Calls visit(character) for each character of the text in order.
template <class Visit>
void ForEachUtf8Char(std::string_view text, Visit&& visit) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string_view ch = Utf8CharAt(text, pos);
    visit(ch);
    pos += ch.size();
  }
}

// Code point of the octets of one character, the payload bits of each taken
// as they stand.
constexpr char32_t Utf8Decode(std::string_view ch) noexcept {
  if (ch.empty()) return 0;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
  const unsigned char c = b(0);
  if (c < 0x80 || ch.size() == 1) return c;
  if (ch.size() == 2) return ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  if (ch.size() == 3) return ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  return ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

// The character's octets read as one big-endian number: the key of the
// Unicode tables (unicode_tables.h).
constexpr std::uint32_t Utf8OctetKey(std::string_view ch) noexcept {
  std::uint32_t key = 0;
  for (char c : ch) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// Appends the UTF-8 octets of any code point up to 0x1FFFFF (no checks:
// callers decide what is a code point).
inline void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// ------------------------------------------------------ eight at a time
// Tests over eight octets at once, for scans that pass over plain text. The
// answers are exact for the word as a whole (which octet matched is not told).

// The eight octets at `at`; the caller keeps them readable.
inline std::uint64_t LoadOctetWord(const char* at) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline constexpr std::uint64_t kOctetWordOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kOctetWordHighBits = 0x8080808080808080ULL;

// One of the octets is DEL (0x7F) or from 0x80 up.
constexpr bool OctetWordHasDelOrHigh(std::uint64_t word) noexcept {
  const std::uint64_t high = word & kOctetWordHighBits;
  const std::uint64_t del = ((word & ~kOctetWordHighBits) + kOctetWordOnes) & kOctetWordHighBits;
  return (high | del) != 0;
}

// One of the octets is below `limit` (at most 0x80).
constexpr bool OctetWordHasBelow(std::uint64_t word, unsigned limit) noexcept {
  return ((word - kOctetWordOnes * limit) & ~word & kOctetWordHighBits) != 0;
}

// One of the octets is `octet`.
constexpr bool OctetWordHas(std::uint64_t word, unsigned char octet) noexcept {
  const std::uint64_t x = word ^ (kOctetWordOnes * octet);
  return ((x - kOctetWordOnes) & ~x & kOctetWordHighBits) != 0;
}

}  // namespace tamsel
