#pragma once
// Faults cataloguers make inside data fields, one message line each (lines
// joined by CR LF, none after the last): subfields whose catalogue form is
// empty, access points that begin with an unexpected subfield, and
// subfields whose code is a blank. Each empties sReturnMessages first and
// returns whether it wrote anything.
//
// All three read the record as it is now, edits included: deleted fields
// take no part, added and edited fields are read from their subfields, and
// no cursor moves. The load repairs subfield order and blank codes, so a
// field untouched since the load is read by the two structural tests as it
// came in (from MarcRecordIn, by its directory entry); a field counts as
// edited while its change mark (FldChanged) is set.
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
