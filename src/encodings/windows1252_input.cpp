// Windows-1252 text taken in as the record's MARC text.
#include "encodings/windows1252_input.h"

#include "charsets/windows1252.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

std::string MsoftAscii2Marc(const Utf8MarcRecordClass& record, std::string_view sIn) {
  return MsoftAscii2Marc(sIn, record.Utf8Output(), record.OutputSet());
}

}  // namespace tamsel
