#pragma once
// What must hold before the run works on a catalogue record or writes a
// changed one, in a test run and a production run alike: a catalogue record
// whose own text is not well-formed UTF-8 is left as it is (no reading of it
// would be more than a guess), and so is one that the record object cannot
// hold as it reads it (written back, it would hold something else); a
// catalogue record is never replaced by one that has lost a field the record
// object could not hold, and a record that says it is UTF-8 is well-formed
// UTF-8. Each check gives "" when the record may be worked on or written,
// else the reason its list gives.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

class Utf8MarcRecordClass;

// `record`: the catalogue record as retrieved. Only a record that says it is
// UTF-8 (leader/09 "a") is checked; the reason names the field, subfield and
// offset in that record.
std::string CatalogueTextRefusal(std::string_view record);

// `record`: the catalogue record as retrieved, and `loaded` the record object
// it was loaded into. A record marked MARC-8 (or read as a variant) is
// refused when the field translation makes no character of one of its
// octets (it would write its "[MARC+..]" marker in its place), any record
// when a data field does not begin with indicators and a subfield delimiter
// (the record object would hold its text after two octets as a $a). The
// reason names the field, subfield and offset in the record.
std::string CatalogueReadingRefusal(std::string_view record, const Utf8MarcRecordClass& loaded);

// `tags`: the catalogue record's fields that its load could not hold
// (Utf8MarcRecordClass::FieldsNotHeld).
std::string FieldsNotHeldRefusal(const std::vector<std::string>& tags);

// `record`: the ISO 2709 text about to be written, made from a catalogue
// record that passed CatalogueTextRefusal; the reason names the field and
// subfield.
std::string Utf8Refusal(std::string_view record);

}  // namespace tamsel
