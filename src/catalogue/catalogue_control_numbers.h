#pragma once
// The control numbers of the records a catalogue already holds: what a
// holdings record's 004 names when its bibliographic record was loaded
// before, and what tells a record loaded again.
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_writer.h"

namespace tamsel {

// The text of the first field with the tag in an ISO 2709 record text,
// without its terminator; "" when the record has none or its leader or
// directory cannot be read that far (a damaged record gives nothing).
std::string_view ControlFieldText(std::string_view record, std::string_view tag);

// Hands `each` the number, 001 and 003 (blanks trimmed) of every record of a
// data table (BIB_DATA, AUTH_DATA, MFHD_DATA, numbered by `key`) of the
// catalogue the writer writes to, in number order; a record without a
// readable 001 is left out.
void ForEachControlNumber(CatalogueWriter& writer, std::string_view table, std::string_view key,
                          const std::function<void(long id, std::string_view f001, std::string_view f003)>& each);

}  // namespace tamsel
