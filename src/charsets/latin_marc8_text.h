#pragma once
// Whole-text conversions of Latin MARC-8 (and the single-byte variants "O"
// and "V") to UTF-8, for callers that have text rather than fields: the XML
// output of a record held in MARC-8, and the character class's one-pass
// conversion.
#include <string>
#include <string_view>

namespace tamsel {

class FieldTextTranslator;

// TranslateMarc2Utf8LatinText: Latin MARC-8 text in the variant that
// sCharacterSetIn names, to UTF-8; combining marks move after their base.
// Text after an escape to a non-Latin set is translated with that set where
// the field translation reads it so (Marc8FieldPieces); escape sequences
// never stay in the output. changed is set, never cleared; the text is
// replaced only when it is set.
void TranslateMarc2Utf8LatinText(FieldTextTranslator& translator, std::string& text, bool& changed);

// Marc82Utf8: one-pass conversion of Latin MARC-8 text, with the Greek
// symbol, superscript and subscript escapes; text in other sets is dropped
// (a set named into G1 takes only the octets from 80 up). The sets hold
// where the field translation reads them (Marc8FieldPieces); marks before a
// subfield delimiter stay before it.
std::string Marc82Utf8(std::string_view sIn, std::string_view sInputCharacterSet);

}  // namespace tamsel
