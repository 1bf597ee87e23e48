// INTERIM: translation of a held record between character sets, until the
// character-set work provides it; that work replaces this file. Until then a
// change of the output set only records the new set.
#include "marc/utf8_marc_record.h"

namespace tamsel {

void Utf8MarcRecordClass::TranslateHeldRecord(const std::string&, const std::string&) {}

}  // namespace tamsel
