#pragma once
// The one rule for a subfield code octet that cannot stand as a code.
#include <string_view>

namespace tamsel {

// The code a subfield gets when it came with none, a blank, more than one
// character, or an octet that is not a graphic ASCII character (a control
// character, DEL, an octet of a multi-octet character). The octet is given
// up rather than read as text, so no character-set translation can turn it
// into a character and take the next one for the code: the subfield's text
// stays whole.
inline constexpr char kStandInSubfieldCode = '9';

inline bool IsGraphicAsciiCode(std::string_view code) {
  return code.size() == 1 && code[0] > ' ' && code[0] < '\x7F';
}

}  // namespace tamsel
