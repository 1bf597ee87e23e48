// Simple lower- and upper-case forms of the current character.
#include "chardata/unicode_tables.h"
#include "chardata/utf8_char.h"

namespace tamsel {

std::string_view Utf8CharClass::Utf8CharLCase() const noexcept {
  const auto* row = unicode_tables::FindKey(unicode_tables::LowerCaseTable(), key_);
  return row ? row->text : std::string_view(utf8_);
}

std::string_view Utf8CharClass::Utf8CharUCase() const noexcept {
  const auto* row = unicode_tables::FindKey(unicode_tables::UpperCaseTable(), key_);
  return row ? row->text : std::string_view(utf8_);
}

}  // namespace tamsel
