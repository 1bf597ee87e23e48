#pragma once
// Whether a MARC-8 record's UTF-8 translation, read back, gives what the
// record gave: the same fields in the same order, each with its indicators
// and its subfields (codes, order and text, blanks at either end and empty
// subfields included), each control field whole, the leader (its lengths and
// character-coding position aside), and no octet of the record's data left
// out of every field; the character set aside, that is, each field compared
// with its own translation, and that translation read back into MARC-8
// keying the same characters in the same order as the record (the escapes
// that name the sets aside). The record object reads a record into fields
// and subfields and writes them anew: what it does not keep as it stood (an
// order it imposes, blanks it trims, an indicator it cannot hold) the
// translation would lose without a word; what the translation itself makes
// otherwise (a mark keyed before no letter lands on the letter before it)
// reads back otherwise.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// "" when `translation` (the record object's UTF-8 output of `record`, which
// it read from `loaded`'s input set) reads back as `record` does; else what
// it would lose or change, as a clause naming every field that changes
// ("change what its fields hold (040: its subfields; 082: its indicators)").
std::string TranslationReadBackDifference(std::string_view record, std::string_view translation,
                                          const Utf8MarcRecordClass& loaded);

}  // namespace tamsel
