#pragma once
// The bibliographic records a catalogue already holds, by their control
// number (001): what a holdings record's 004 names when its bibliographic
// record was loaded before.
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue/catalogue_writer.h"

namespace tamsel {

// The text of the first field with the tag in an ISO 2709 record text,
// without its terminator; "" when the record has none or its leader or
// directory cannot be read that far (a damaged record gives nothing).
std::string_view ControlFieldText(std::string_view record, std::string_view tag);

// BIB_ID by 001 (blanks trimmed) of every bibliographic record of the
// catalogue the writer writes to; of records sharing a 001, the newest
// (highest number). Records without a readable 001 are left out.
std::unordered_map<std::string, long> BibIdsByControlNumber(CatalogueWriter& writer);

}  // namespace tamsel
