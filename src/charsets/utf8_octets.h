#pragma once
// Small UTF-8 helpers for the hot translation paths: append a code point,
// read the character at a position. Malformed input never reads past the end.
#include <cstddef>
#include <string>
#include <string_view>

#include "chardata/utf8_append.h"

namespace tamsel::utf8 {

inline void AppendCodePoint(std::string& out, char32_t cp) { AppendUtf8(out, cp); }

inline std::string FromCodePoint(char32_t cp) {
  std::string s;
  AppendCodePoint(s, cp);
  return s;
}

// Octets that a lead octet announces: 2 for 110xxxxx, 3 for 1110xxxx, 4 for
// 11110xxx and above, 1 for anything else (ASCII and stray continuations).
inline std::size_t LeadLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// The octets of the character starting at pos (fewer when the text ends).
inline std::string_view CharAt(std::string_view text, std::size_t pos) {
  std::size_t n = LeadLength(static_cast<unsigned char>(text[pos]));
  return text.substr(pos, n);
}

// Code point of the octets of one character; the octets are taken as they
// stand (the payload bits of each), so a damaged sequence gives some value
// but never reads beyond the view.
inline char32_t DecodeChar(std::string_view ch) {
  if (ch.empty()) return 0;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
  unsigned char c = b(0);
  if (c < 0x80 || ch.size() == 1) return c;
  if (ch.size() == 2) return ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  if (ch.size() == 3) return ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  return ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

// Upper-case hexadecimal digits of every octet.
inline std::string HexOctets(std::string_view octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(octets.size() * 2);
  for (char ch : octets) {
    auto c = static_cast<unsigned char>(ch);
    s.push_back(kDigits[c >> 4]);
    s.push_back(kDigits[c & 0xF]);
  }
  return s;
}

}  // namespace tamsel::utf8
