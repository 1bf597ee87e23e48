#pragma once
// Interim stand-in for the per-character services that the call-number and
// sorting forms read (octet count, general category, upper case, catalogue
// form of one character, catalogue form of a text). It knows ASCII only and
// is replaced by the character class and the catalogue normalizer once they
// are in the tree; the forms call nothing else of them.
#include <string>
#include <string_view>

namespace tamsel::interim_chars {

// Octets of the character that starts the text (lead-octet rule), at most
// the text's length; 0 only for the empty text.
std::size_t CharOctets(std::string_view text);

// Two-letter general category of one character; "" when not known.
std::string_view Category(std::string_view ch);

// Upper-case form of one character; the character itself when it has none.
std::string UpperChar(std::string_view ch);

// Catalogue ("V") per-character comparison form of one character.
std::string NormCharV(std::string_view ch);

// Catalogue form of a text held in the given character set.
std::string NormString(std::string_view text, bool trim, std::string_view characterSet);

}  // namespace tamsel::interim_chars
