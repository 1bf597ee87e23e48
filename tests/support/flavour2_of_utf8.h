#pragma once
// What flavour 2 of the Windows-1252 display shows for a record held in
// UTF-8 where the same record held in MARC-8 shows the 1252 text `shown`:
// the same characters in UTF-8, the ligatures spelled, the marker of an
// unmatched character the same octet.
#include <string>
#include <string_view>

#include "chardata/utf8_append.h"
#include "charsets/windows_code_pages.h"
#include "encodings/windows1252_display.h"

namespace tamsel::testing {

inline std::string Flavour2OfUtf8(std::string_view shown) {
  std::string out;
  for (const char c : shown) {
    if (c == '\x8C' || c == '\x9C')
      out += c == '\x8C' ? "OE" : "oe";
    else if (c == kUnmatchedMarker)
      out += c;
    else
      AppendUtf8(out, Windows1252CodePointOf(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace tamsel::testing
