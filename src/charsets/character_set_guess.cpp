// Character-set guess from the octets that occur in a record.
#include "charsets/character_set_guess.h"

#include <array>

namespace tamsel {

namespace {

bool IsIllegal(int v) {
  return (v >= 0 && v <= 26) || v == 28 || (v >= 127 && v <= 143) || v == 145 || (v >= 151 && v <= 159) ||
         v == 206 || v == 207 || v == 222 || v == 223 || v == 252 || v == 253 || v == 255;
}

// Octets that only the single-byte variants use. Sharp s (C7) and the euro
// sign (C8) are MARC-8 characters, so they decide nothing.
bool IsVariantOctet(int v) {
  return v == 0x90 || (v >= 0x92 && v <= 0x96) || v == 0xA0 || v == 0xAF || v == 0xBB || v == 0xBF ||
         (v >= 0xC9 && v <= 0xCD) || (v >= 0xD0 && v <= 0xDD);
}

}  // namespace

std::string CharacterizeCharacterSet(std::string_view sMarcRecord) {
  return CharacterizeCharacterSet(sMarcRecord, sMarcRecord.size() >= 10 && sMarcRecord[9] == 'a');
}

std::string CharacterizeCharacterSet(std::string_view sMarcRecord, bool declaresUtf8) {
  if (declaresUtf8) return "U";
  std::array<bool, 256> present{};
  for (std::size_t i = 24; i < sMarcRecord.size(); ++i) present[static_cast<unsigned char>(sMarcRecord[i])] = true;
  std::string illegal;
  for (int v = 0; v < 256; ++v) {
    if (present[v] && IsIllegal(v)) {
      illegal += std::to_string(v);
      illegal += ' ';
    }
  }
  const bool escape = present[27];
  bool specials = false;
  for (int v = 0xC0; v <= 0xC6; ++v) specials = specials || present[v];
  const bool scriptL = present[0xBE];
  bool variant = false;
  for (int v = 0; v < 256; ++v) variant = variant || (present[v] && IsVariantOctet(v));
  char letter;
  if (specials) {
    letter = escape ? 'O' : (variant ? 'V' : 'Y');
  } else if (scriptL) {
    letter = variant ? 'V' : (escape ? 'O' : 'X');
  } else if (variant) {
    letter = escape ? 'X' : 'V';
  } else {
    letter = 'M';
  }
  std::string result(1, letter);
  if (!illegal.empty()) {
    illegal.pop_back();
    result += " Illegal character(s): ";
    result += illegal;
  }
  return result;
}

}  // namespace tamsel
