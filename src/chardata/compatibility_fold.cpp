// Compatibility fold of one character, independent of the current character.
#include "chardata/unicode_tables.h"
#include "chardata/utf8_char.h"

namespace tamsel {

std::string Utf8CharClass::CompatibilityFold(std::string_view sChar) {
  // Keys are compared unsigned, so a character of four octets simply finds
  // no row and comes back as given.
  const auto* row = unicode_tables::FindKey(unicode_tables::CompatibilityFoldTable(), Utf8Asc(sChar));
  return std::string(row ? row->text : sChar);
}

}  // namespace tamsel
