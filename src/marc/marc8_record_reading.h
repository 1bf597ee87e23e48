#pragma once
// Whether a MARC-8 record (or one of its single-byte variants) reads whole:
// every octet of its fields a character of some set. One that does not
// would come out of a translation to UTF-8 with "[MARC+hh]" markers where
// those octets stood, so neither the loader nor the run translates it.
#include <cstddef>
#include <string_view>

#include "charsets/character_set.h"

namespace tamsel {

// The offset in `record` (ISO 2709) of the first octet of its fields that the
// field translation from `set` makes no character of; npos when there is
// none. The fields are read as the record object loads them: a field's data
// ends at its first terminator, and what a damaged length carries past it is
// read as further fields; the fixed-length control fields (005 to 008) are
// not translated.
std::size_t FirstUnreadOctetOfMarc8Record(std::string_view record, CharacterSet set);

}  // namespace tamsel
