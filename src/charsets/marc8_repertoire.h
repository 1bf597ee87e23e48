#pragma once
// Which MARC-8 repertoire a character belongs to: "1" Latin (ASCII
// included), "3" superscripts and subscripts, "5" Hebrew, "6" Cyrillic,
// "7" Arabic, "8" Greek, "?" outside MARC-8.
#include <string>
#include <string_view>

namespace tamsel {

// Utf8CharCategoryMarc8 of a code point (0 and every value below 128 give "1").
char Marc8CategoryOfCodePoint(char32_t cp);

// Utf8CharCategoryMarc8 of a character given as its UTF-8 octets.
std::string Utf8CharCategoryMarc8(std::string_view utf8Character);

}  // namespace tamsel
