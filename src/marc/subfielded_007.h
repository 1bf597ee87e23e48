#pragma once
// Some records carry the 007 as subfields ($a category, $b material
// designation, ...). The loader rebuilds it in its positional form.
#include <string>
#include <string_view>

namespace tamsel {

// True when a 007 text holds a subfield delimiter.
bool Is007Subfielded(std::string_view text);

// The positional 007 built from a subfielded one: the category, then fill
// characters up to the category's length, with each known subfield's value
// written at its position. An unknown category keeps its text with every
// delimiter turned into a fill character.
std::string Positional007FromSubfields(std::string_view text);

}  // namespace tamsel
