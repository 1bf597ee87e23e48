// General category of the current character, worked out once per character.
#include "chardata/unicode_tables.h"
#include "chardata/utf8_char.h"

namespace tamsel {

std::string_view Utf8CharClass::Utf8CharCategory() const noexcept {
  if (!category_valid_) {
    category_ = unicode_tables::FindCategory(key_);
    category_valid_ = true;
  }
  return category_;
}

}  // namespace tamsel
