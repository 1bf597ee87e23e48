#pragma once
// One UTF-8 character to MARC-8: its octets and the short set code of the
// MARC-8 graphic set that holds them.
#include <string>
#include <string_view>

#include "charsets/character_set.h"

namespace tamsel {

// TranslateUtf82MarcOneCharacter. sCharacterSetOut "V" and "O" select the
// variant tables first. On success sTableName is the set code ("1", "3",
// "4", "5", "6", ":", "7", ";", "8", "9"), sMarc8Character the octets (empty
// for a dropped directional mark) and bChanged whether they differ from the
// character. Without a MARC-8 form bCharacterError is set, the set code is
// "1" and bChanged keeps the caller's value.
void TranslateUtf82MarcOneCharacter(std::string_view sCharacterSetOut, std::string& sTableName,
                                    std::string_view sUtf8Character, std::string& sMarc8Character,
                                    bool& bChanged, bool& bCharacterError);

// The same for hot loops: returns false when the character has no MARC-8
// form (marc8 then untouched for an ASCII-range control character, else
// empty); setCode receives the short code.
bool Utf8CharacterToMarc8(CharacterSet setOut, std::string_view utf8Character, std::string& marc8, char& setCode);

// Number of characters in the main table (every character above U+007F of
// the sets the translation knows).
int Utf8ToMarc8TableSize();

}  // namespace tamsel
