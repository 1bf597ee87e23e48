#pragma once
// Decomposition of UTF-8 input: precomposed letters become base letter and
// combining marks, typographic punctuation plain substitutes, listed
// private-use characters standard ones, and double-width marks pairs of
// halves around the next letter (a mark that no letter follows in its
// subfield stays as keyed).
#include <string>
#include <string_view>

namespace tamsel {

// SubstituteUtf8Char without the character object: true when the character
// has a replacement that differs from it, which goes to sReturnChar;
// otherwise false with sReturnChar a copy of the input.
bool SubstituteUtf8Char(std::string_view sInputChar, std::string& sReturnChar);

// The private-use table in its text form: entries " KKKKKK:VVVVVV" (UTF-8
// octets of key and value in hexadecimal); the first entry of a key wins.
std::string_view PrivateUseTable();

// Number of precomposed characters the decomposition table covers.
int DecompositionTableSize();

// DecomposeUnicodeCharactersInString: the decomposed text; bChanged is
// cleared and then set when something changed. A lead octet that no
// continuation octet follows is read as Windows-1252.
std::string DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged);

// Whether the text could change at all (it holds an octet of 80 or above).
inline bool MayNeedDecomposition(std::string_view sField) {
  for (char c : sField)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace tamsel
