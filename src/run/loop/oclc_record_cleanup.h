#pragma once
// The clean-up of a record before it is matched or becomes a base record:
// fields on a remove list, fields whose $5 names an institution outside the
// allowed codes, and the 040 test that keeps an unmatched record out of the
// reports. A field deleted here takes the 880 fields its $6 links to along.
#include <array>
#include <string_view>

#include "run/state/run_values.h"

namespace tamsel {

class Utf8MarcRecordClass;

// Deletes every field whose tag is one of the blank-separated three-digit
// tags; true when any field was deleted. Yields to window events at each
// field when asked.
bool DeleteListedFields(Utf8MarcRecordClass& record, std::string_view tags, bool yieldAtEachField = false);

// The institution code of a $5 text: trimmed, cut before its first "-",
// without a final ".".
std::string Subfield5Code(std::string_view text);

// Deletes the fields of every enabled tag group (by the first digit of the
// tag, a letter counting as 0) whose first $5 names no allowed code; a rule
// without codes deletes every field of its group that has a $5. True when any
// field was deleted.
bool ApplySubfield5Rules(Utf8MarcRecordClass& record, const std::array<Subfield5Rule, 10>& rules);

// True when the record's first 040 has a subfield whose code and text
// ("aDLC") is one of the pieces of `codes`.
bool OmittedBy040Codes(Utf8MarcRecordClass& record, std::string_view codes);

}  // namespace tamsel
