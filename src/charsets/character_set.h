#pragma once
// The character sets a record is read in and written in. Inside the code a
// set is this enum; its letter appears only at the interfaces that speak in
// letters: the record's CharacterSetIn and CharacterSetOut properties, the
// settings, the guess of a record's set, and the text-level functions whose
// published arguments are letters.
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

enum class CharacterSet : char {
  kUtf8 = 'U',
  kMarc8 = 'M',
  // The single-byte variants of MARC-8.
  kMarc8VariantO = 'O',
  kMarc8VariantV = 'V',
  // Windows Latin-1 (code page 1252).
  kWindows1252 = 'L',
};

// The set a one-letter text names ("U", "M", "O", "V", "L", upper case);
// none for any other text.
std::optional<CharacterSet> CharacterSetOfLetter(std::string_view letter);
char LetterOf(CharacterSet set);
std::string LetterTextOf(CharacterSet set);

// MARC-8 or one of its single-byte variants.
bool IsMarc8Family(CharacterSet set);

}  // namespace tamsel
