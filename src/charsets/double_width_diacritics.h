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

}  // namespace tamsel
