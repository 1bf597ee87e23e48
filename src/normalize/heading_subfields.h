#pragma once
// Which subfields count in the normalized form of a whole heading, by record
// format letter and tag.
#include <string_view>

namespace tamsel {

// The codes of the counted subfields as a text of lower-case letters; test a
// code by searching for it. Digits are never listed.
std::string_view ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag);

}  // namespace tamsel
