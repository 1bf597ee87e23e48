#pragma once
// The Windows code pages 1252 (Western) and 1256 (Arabic): the code point of
// every octet, 0 where the code page assigns nothing. Both pages are ASCII
// below 0x80, so the tables, generated from the C library's iconv tables
// (tools/gen_code_page_tables.py), hold only the octets from 0x80 on.
#include <array>

namespace tamsel {

extern const std::array<char32_t, 128> kWindows1252UpperHalf;
extern const std::array<char32_t, 128> kWindows1256UpperHalf;

inline char32_t Windows1252CodePointOf(unsigned char octet) {
  return octet < 0x80 ? char32_t{octet} : kWindows1252UpperHalf[octet - 0x80u];
}

inline char32_t Windows1256CodePointOf(unsigned char octet) {
  return octet < 0x80 ? char32_t{octet} : kWindows1256UpperHalf[octet - 0x80u];
}

}  // namespace tamsel
