#pragma once
// The ligature tie and the double tilde: as two halves (one with each
// letter) or as one double-width mark after the first letter.
#include <string>
#include <string_view>

namespace tamsel {

// AdjustDoubleHalfDiacritics: the UTF-8 text in the chosen form; joins
// halves into double-width marks when useDoubleWidth is true, splits
// double-width marks into halves when it is false. Texts shorter than five
// octets come back unchanged.
std::string AdjustDoubleHalfDiacritics(std::string_view sIn, bool useDoubleWidth);

// Whether the text holds anything the adjustment would look at.
bool MayNeedDoubleHalfAdjustment(std::string_view sIn, bool useDoubleWidth);

// Whether a letter or a digit, the second letter a double mark spans, stands
// in the UTF-8 text from `from` on before the next subfield delimiter, field
// or record terminator. After a subfield's last letter only blanks,
// punctuation and marks follow (" :", ".]"); a double mark there stays as
// keyed, one mark rather than two halves around a blank.
bool LetterFollowsInSubfield(std::string_view text, std::size_t from);

}  // namespace tamsel
