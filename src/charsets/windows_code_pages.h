#pragma once
// The Windows code pages 1252 (Western) and 1256 (Arabic): the code point of
// every octet, 0 where the code page assigns nothing. Both pages are ASCII
// below 0x80, so the tables, generated from the C library's iconv tables
// (tools/gen_code_page_tables.py), hold only the octets from 0x80 on.
#include <array>
#include <cstddef>

namespace tamsel {

extern const std::array<char32_t, 128> kWindows1252UpperHalf;
extern const std::array<char32_t, 128> kWindows1256UpperHalf;

inline char32_t Windows1252CodePointOf(unsigned char octet) {
  return octet < 0x80 ? char32_t{octet} : kWindows1252UpperHalf[octet - 0x80u];
}

// The octet of a code point in code page 1252, or 0 when the page lacks it.
// From 0xA0 on the page is Latin-1, which the first test reads off the table.
inline unsigned char Windows1252OctetOf(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0xA0 && cp <= 0xFF && kWindows1252UpperHalf[cp - 0x80u] == cp) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kWindows1252UpperHalf.size(); ++i)
    if (kWindows1252UpperHalf[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

inline char32_t Windows1256CodePointOf(unsigned char octet) {
  return octet < 0x80 ? char32_t{octet} : kWindows1256UpperHalf[octet - 0x80u];
}

}  // namespace tamsel
