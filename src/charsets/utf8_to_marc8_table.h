#pragma once
// The UTF-8 to MARC-8 main table: every character above U+007F of the Latin,
// subscript, superscript, Hebrew, Cyrillic, Arabic and Greek sets, with its
// MARC-8 octet and short set code.
#include <cstdint>

namespace tamsel::utf8_to_marc8_detail {

struct Entry {
  std::uint32_t codePoint;
  std::uint8_t octet;
  char setCode;
};

extern const Entry kMainTable[];
extern const int kMainTableCount;

}  // namespace tamsel::utf8_to_marc8_detail
