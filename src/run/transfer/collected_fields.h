#pragma once
// Fields of a record collected in line form (tag, indicators, text; lines
// joined by line feeds): call-number fields by tag, subject fields by kind.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// The lines of every live field whose tag begins with "0" and is an entry of
// the blank-separated tag list, in record order; "" when none.
std::string CollectFieldsByTag(const Utf8MarcRecordClass& record, std::string_view tagList);

// The lines of the record's 600, 610, 611, 630, 650, 651 and 655 fields of
// one subject kind. The kind's first character is the wanted second
// indicator; a field with that indicator qualifies unless it is "7", and any
// field qualifies whose first $2 is exactly `code`. "" when none.
std::string CollectSubjectFields(const Utf8MarcRecordClass& record, std::string_view kind, std::string_view code);

// True for the tags whose fields CollectSubjectFields looks at.
bool IsCollectedSubjectTag(std::string_view tag);

}  // namespace tamsel
