// Feeds arbitrary octets to the record input as one record text, writes the
// record out again (in UTF-8 or MARC-8) and reads that back: nothing may crash or hang, and what
// the writer gives passes the structural check.
#include <cstdint>
#include <string>

#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tamsel::Utf8MarcRecordClass record;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Half the inputs are held and written in MARC-8, half in UTF-8; changing
  // the set also translates the record held from the input before.
  record.SetCharacterSetOut(size % 2 == 0 ? "U" : "M");
  record.SetMarcRecordIn(text);
  const std::string out = record.MarcRecordOut();
  if (out.size() >= 50 && !tamsel::iso2709::StructureError(out).empty()) __builtin_trap();
  record.SetMarcRecordIn(out);
  (void)record.MarcRecordOut();
  return 0;
}
