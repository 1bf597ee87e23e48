#pragma once
// Windows-1252 text in both directions: taken in as MARC text (MARC-8 or
// UTF-8) for records held in Windows Latin-1 ("L") and for stray octets in
// UTF-8 input, and UTF-8 record text given out as Windows-1252.
#include <string>
#include <string_view>

#include "charsets/character_set.h"

namespace tamsel {

// MsoftAscii2Marc: every octet of 0x80 or more, read as a Windows-1252
// character, becomes MARC text: an accented letter its base letter and
// combining mark (the mark first in MARC-8, after the letter in UTF-8),
// special letters and signs the MARC named characters, some signs short ASCII
// texts, the rest nothing. Octets below 0x80 pass unchanged. `utf8` chooses
// the UTF-8 form; otherwise the MARC-8 form of the output set
// `setOut` (the variant "V" takes its single-octet forms of eight signs).
std::string MsoftAscii2Marc(std::string_view sIn, bool utf8, CharacterSet setOut = CharacterSet::kMarc8);

// Appends MsoftAscii2Marc of one octet.
void AppendMsoftAscii2Marc(std::string& out, unsigned char octet, bool utf8,
                           CharacterSet setOut = CharacterSet::kMarc8);

// UTF-8 text to Windows-1252: a letter followed by a combining mark becomes
// the precomposed letter where Windows-1252 has one; a character it lacks is
// written as "&#x", its hexadecimal code point and ";".
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace tamsel
