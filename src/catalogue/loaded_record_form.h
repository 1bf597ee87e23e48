#pragma once
// What the catalogue keeps of a record read from a file: the record whole,
// never less and never more. A UTF-8 record is kept as it came. A MARC-8
// record (or one of its single-byte variants) is kept as its UTF-8
// translation where that holds every field and every character it held and
// nothing else; where the translation would leave out something (a field
// whose tag is not three digits, a second 008, data its directory does not
// reach) or make up something (a "[MARC+hh]" marker for an octet no MARC-8
// set reads, indicators for a field that has none, a field made of stray
// text, octets that are no UTF-8 under a leader that says UTF-8), that is,
// wherever its directory does not read as it stands or its text is not all
// MARC-8, it is kept in MARC-8 as it came, octet for octet. So is one whose
// translation, read back, would not give the same fields, indicators and
// subfields, the character set aside (translation_read_back.h). The catalogue
// reader gives such a record back as it is. A run leaves it as it is where it
// cannot hold it (a field it cannot hold, an octet no MARC-8 set reads, a
// field whose data begins with text, a translation that is not UTF-8);
// otherwise a run that changes it writes it in UTF-8 as it reads it.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

struct LoadedRecordForm {
  std::string_view stored;  // what the catalogue keeps
  bool translated = false;  // a MARC-8 record kept as its UTF-8 translation
  // For a MARC-8 record kept as it came: what its translation would leave
  // out or make up, as a clause ("leave out fields it cannot hold (tag
  // "CAT")"); "" otherwise.
  std::string whyAsItCame;
  // For such a record: a run leaves it as it is (else a run that changes it
  // writes it in UTF-8 as the record object reads it).
  bool runLeavesIt = false;
};

// `record` as read (it passed the structural check), `loaded` the record
// object it was loaded into (UTF-8 read as it is, held in UTF-8), and
// `translation` that object's output, "" when it wrote none. The stored
// text is `record` or `translation`.
LoadedRecordForm FormOfLoadedRecord(std::string_view record, const Utf8MarcRecordClass& loaded,
                                    std::string_view translation);

}  // namespace tamsel
