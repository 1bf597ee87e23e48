#pragma once
// Faults cataloguers make inside data fields, one message line each (lines
// joined by CR LF, none after the last): subfields whose catalogue form is
// empty, access points that begin with an unexpected subfield, and
// subfields whose code is a blank. Each empties sReturnMessages first and
// returns whether it wrote anything.
//
// All three read the record's fields as they are now, edits included (not
// the text it was last loaded from), through the read-only walk: deleted
// fields and subfields take no part, and no cursor moves.
#include <string>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// TAG " $" C " normalizes to nothing", for the tags of the record format's
// list (FieldsToTestForEmptySubfieldsAuth/Bib/Hold; a list shorter than 3
// octets means every data field; a tag is listed when it occurs in the list
// anywhere). A data field without subfields gives the line with no code.
bool TestRecordForEmptySubfields(const Utf8MarcRecordClass& record, std::string& sReturnMessages);

// TAG " began with unexpected subfield $" C, for access points whose first
// subfield is not the expected one ($a; in authority records $x, $z, $y or
// $v for the 180, 181, 182 and 185 tags of each group) and is not one that
// may stand before it ($6 and $8, also $i in 7XX; $w and $i in authority
// 4XX and 5XX). Formats other than "A", "B", "D", "F", "M", "P", "S", "U"
// (and "") give false.
bool TestRecordForLeadingSubfield(const Utf8MarcRecordClass& record, std::string& sReturnMessages);

// TAG " has 'blank' subfield", once per data field that has a subfield
// whose code is a blank.
bool TestRecordForBlankSubfieldCodes(const Utf8MarcRecordClass& record, std::string& sReturnMessages);

}  // namespace tamsel
