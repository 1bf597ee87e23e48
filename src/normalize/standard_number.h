#pragma once
// Search form of a standard number, as the catalogue keeps it in its index
// of normalized headings.
#include <string>
#include <string_view>

namespace tamsel {

// By tag: "010" and "020" keep capitals, digits and single blanks; "022"
// also hyphens, which become blanks; "035" drops a parenthesized prefix;
// every other tag only trims. Letters are upper-cased first (every letter
// in UTF-8 text, characterSet 'U'; only a to z otherwise), subfield codes
// excepted.
std::string NormalizeStandardNumber(std::string_view sStandardNumberTag,
                                    std::string_view sStandardNumberText,
                                    char characterSet = 'U');

}  // namespace tamsel
