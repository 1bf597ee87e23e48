#pragma once
// The current field of a record in the forms that heading comparisons use:
// its NACO form with names split at the comma only in personal names, and
// its text cut down to the subfields that count in a heading.
#include <string>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// The whole-field NACO form under "Q" of the current field; "" when no
// field is current.
std::string FldNormNacoAlmost(Utf8MarcRecordClass& record);

// The current field with only the subfields that count for its format and
// tag (delimiter, code and text each, in subfield order, deleted ones left
// out); a control field's text as it is; "" when no field is current.
std::string FldTextNormalizable(const Utf8MarcRecordClass& record);

// Tag, indicators and FldTextNormalizable of the current field.
void FldLoadInfoNormalizable(const Utf8MarcRecordClass& record, std::string& sTag, std::string& sIndicators,
                             std::string& sField);

}  // namespace tamsel
