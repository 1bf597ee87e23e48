#pragma once
// Interim stand-in for the catalogue form of one character and of a text,
// which the call-number and sorting forms read. It knows ASCII only and is
// replaced by the catalogue normalizer once that is in the tree; the forms
// call nothing else of it.
#include <string>
#include <string_view>

#include "chardata/utf8_char.h"

namespace tamsel::interim_chars {

// Catalogue ("V") per-character form of the current character.
std::string NormCharV(const Utf8CharClass& ch);

// Catalogue form of a text held in the given character set.
std::string NormString(std::string_view text, bool trim, char characterSet = 'U');

}  // namespace tamsel::interim_chars
