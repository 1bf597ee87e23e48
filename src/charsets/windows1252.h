#pragma once
// Windows-1252 text to and from UTF-8, for records held in Windows Latin-1
// ("L") and for stray octets in UTF-8 input.
#include <string>
#include <string_view>

namespace tamsel {

// Windows-1252 text to UTF-8; accented letters become their base letter and
// combining mark (the decomposed form that records hold).
std::string Windows1252ToUtf8(std::string_view text);

// One Windows-1252 octet appended as decomposed UTF-8.
void AppendWindows1252AsUtf8(std::string& out, unsigned char octet);

// UTF-8 text to Windows-1252: a letter followed by a combining mark becomes
// the precomposed letter where Windows-1252 has one; a character it lacks is
// written as "&#x", its hexadecimal code point and ";".
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace tamsel
