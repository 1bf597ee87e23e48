#pragma once
// MARCXML straight from ISO 2709 record texts, without loading a record
// object: the converter of whole files (a collection of many records).
#include <string>
#include <string_view>

#include "charsets/field_translator.h"

namespace tamsel {

// Appends the record element (TAB "<marc:record>" ... CR LF TAB
// "</marc:record>") of one ISO 2709 record in the layout XMLRecordOut writes:
// control fields first, data fields without subfields left out, every text
// escaped, a MARC-8 record's text translated to UTF-8 (leader/09 "a"), and
// values the schema does not take written by the rules of marcxml_writer.h.
// Returns false, appending nothing, for a text that fails the structural
// check. `translator` carries the MARC-8 state from field to field.
bool AppendMarcXmlFromIso2709(std::string& out, std::string_view record, FieldTextTranslator& translator);

}  // namespace tamsel
