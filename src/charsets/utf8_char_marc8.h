#pragma once
// The MARC-8 and decomposition members of the character class, as functions
// that take the character object.
#include <string>
#include <string_view>

#include "chardata/utf8_char.h"

namespace tamsel {

// Marc8Char (set): one octet is read as a Latin character under "V"; a
// longer value as input set, set code and octet. The translated character
// becomes current; an untranslatable value leaves the object as it was.
void SetMarc8Char(Utf8CharClass& ch, std::string_view value);

// Utf8CharCategoryMarc8 (get) of the current character.
std::string Utf8CharCategoryMarc8(const Utf8CharClass& ch);

// SubstituteUtf8Char: as the text-level function; an input of two or more
// octets becomes the object's current character.
bool SubstituteUtf8Char(Utf8CharClass& ch, std::string_view sInputChar, std::string& sReturnChar);

}  // namespace tamsel
