#pragma once
// Interim stand-in for the comparison-form services that the call-number and
// sorting forms read: the catalogue form of one character and of a text (it
// knows ASCII only), and the subfield codes that count in a heading. It is
// replaced by the normalizer proper once that is in the tree; the forms call
// nothing else of it.
#include <string>
#include <string_view>

#include "chardata/utf8_char.h"

namespace tamsel::interim_norm {

// Catalogue ("V") per-character form of the current character.
std::string NormCharV(const Utf8CharClass& ch);

// Catalogue form of a text held in the given character set.
std::string NormString(std::string_view text, bool trim, char characterSet = 'U');

// Codes of the subfields that count in a heading's normalized form.
std::string ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag);

}  // namespace tamsel::interim_norm
