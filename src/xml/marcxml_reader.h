#pragma once
// One MARCXML record read into a record object.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

struct XmlRecordInResult {
  // Why the record is empty (not well-formed XML, no record, no leader);
  // "" when a record was read.
  std::string Error;
  // Further records of the text, not read (only the first one is).
  int RecordsNotRead = 0;
};

// Replaces the record's content with the first MARCXML record of the text
// (a collection or a record element; the slim namespace under any prefix,
// or no namespace with the element names alone or prefixed "marc:" or
// "marcxml:"). The new record takes leader/06-07 for its type and keeps
// leader/05, 08 and 17-19; control fields come before data fields, in the
// document's order (the new record's 005 and 008, where the document has
// none, in tag order among them), data fields each in the place the
// record's order rules give it; subfield texts are decomposed (unless the
// record's decomposition is off) and lose their line breaks. The record
// stays in its own output character set. A text that is not well-formed XML
// leaves the record empty.
XmlRecordInResult XmlRecordIn(Utf8MarcRecordClass& record, std::string_view vNewValue);

}  // namespace tamsel
