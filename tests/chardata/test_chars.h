#pragma once
// Helpers for the character tests: UTF-8 of a code point, and a character
// object made current from one.
#include <cstdint>
#include <string>

#include "chardata/utf8_char.h"

namespace tamsel::test_chars {

inline std::string U(std::int32_t cp) { return Utf8CharClass::UcsNumericToUtf8(cp); }

inline Utf8CharClass Current(std::string_view utf8) {
  Utf8CharClass c;
  c.SetUtf8Char(utf8);
  return c;
}

}  // namespace tamsel::test_chars
