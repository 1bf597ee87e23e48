#pragma once
// Where an octet of a record text lies, named as a cataloguer finds it: the
// field's tag and the subfield's code ("245 $c"), read from the leader and
// directory without loading the record.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel::iso2709 {

// "the leader", "the directory", a control field's tag ("008"), a data
// field's tag with "indicators" or with the subfield's code ("245 $c"; "245,
// a subfield code" when the octet is the code itself, "245, before its first
// subfield" when no delimiter precedes it), or "" when the directory names no
// field that holds the octet (a base address that is no number, a gap, the
// terminator). A damaged entry places nothing, but the entries after it
// still place their fields, and one whose length runs past the data places
// its field up to the end of the data.
std::string PlaceOfOctet(std::string_view record, std::size_t offset);

}  // namespace tamsel::iso2709
