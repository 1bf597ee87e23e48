// The record's per-character services in a UTF-8 record, through its
// character object: case forms, general category, digit value.
#include "marc/utf8_marc_record.h"

namespace tamsel {

std::string Utf8MarcRecordClass::CharUpperOf(std::string_view ch) {
  CharacterObject_.SetUtf8Char(ch);
  return std::string(CharacterObject_.Utf8CharUCase());
}

std::string Utf8MarcRecordClass::CharLowerOf(std::string_view ch) {
  CharacterObject_.SetUtf8Char(ch);
  return std::string(CharacterObject_.Utf8CharLCase());
}

std::string Utf8MarcRecordClass::CharCategoryOf(std::string_view ch) {
  CharacterObject_.SetUtf8Char(ch);
  return std::string(CharacterObject_.Utf8CharCategory());
}

int Utf8MarcRecordClass::CharDigitValueOf(std::string_view ch) { return CharacterObject_.Utf8CharVal(ch); }

int Utf8MarcRecordClass::FindFirstOctetOfCharacter(std::string_view text, long position) const {
  return Utf8CharClass::Utf8CharFindFirstOctet(text, static_cast<int>(position));
}

}  // namespace tamsel
