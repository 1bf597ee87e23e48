// Questions about single characters of record text: digit (and its value),
// letter, capital, small letter, general category, all digits, and the last
// character that is not a combining mark.
#include "chardata/octets.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

// True when c occurs anywhere in table, so an empty table never matches.
bool In(std::string_view table, char c) { return table.find(c) != std::string_view::npos; }

}  // namespace

// The caller's iReturnValue doubles as a request: a caller that sets it to -99 asks only whether
// the first character is a digit, and any other value is overwritten with the digit's value. In a
// UTF-8 record the answer comes from the character's general category (Nd). Otherwise it comes
// from the character's place in the ASCII digits or, failing that, in VariantSubscripts_.
bool Utf8MarcRecordClass::CharIsNumeric(std::string_view sInChar, int& iReturnValue) const {
  if (Utf8Output_) {
    if (sInChar.empty()) return false;
    const std::string_view ch = Utf8CharAt(sInChar, 0);
    if (CharCategoryOf(ch) != "Nd") return false;
    if (iReturnValue != -99) iReturnValue = CharDigitValueOf(ch);
    return true;
  }
  if (sInChar.empty()) return false;
  static constexpr std::string_view kDigits = "0123456789";
  // Gives the 1-based place of candidate in the ASCII digits, else in VariantSubscripts_, or 0
  // when it is in neither. For example, '7' is at index 7, so its place is 8. Only places 1 to 10
  // count as digits below, so a VariantSubscripts_ entry past its tenth octet is rejected.
  auto place = [&](std::string_view candidate) -> size_t {
    size_t p = kDigits.find(candidate);
    if (p == std::string_view::npos) p = std::string_view(VariantSubscripts_).find(candidate);
    return p == std::string_view::npos ? 0 : p + 1;
  };
  size_t at = place(sInChar.substr(0, 1));
  // When the first octet is not a digit but is kEscape and at least two more octets follow, the
  // text from the third octet on is looked up instead of the first octet.
  if ((at < 1 || at > 10) && sInChar[0] == kEscape && sInChar.size() > 2) at = place(sInChar.substr(2));
  if (at < 1 || at > 10) return false;
  // The digit's value, as in a UTF-8 record.
  if (iReturnValue != -99) iReturnValue = static_cast<int>(at) - 1;
  return true;
}

// UTF-8 records accept any category starting with 'L'. Other records look up the first octet in
// the four letter tables.
bool Utf8MarcRecordClass::CharIsAlpha(std::string_view sInChar) const {
  if (sInChar.empty()) return false;
  if (Utf8Output_) {
    const std::string category = CharCategoryOf(sInChar);
    return !category.empty() && category[0] == 'L';
  }
  const char c = sInChar[0];
  return In(UpperCaseLetters_, c) || In(LowerCaseLetters_, c) || In(Marc8UpperSpecialLetters_, c) ||
         In(Marc8LowerSpecialLetters_, c);
}

// Titlecase (Lt) counts as a capital, as well as Lu.
bool Utf8MarcRecordClass::CharIsUpper(std::string_view sInChar) const {
  if (sInChar.empty()) return false;
  if (Utf8Output_) {
    const std::string category = CharCategoryOf(sInChar);
    return category == "Lu" || category == "Lt";
  }
  return In(UpperCaseLetters_, sInChar[0]) || In(Marc8UpperSpecialLetters_, sInChar[0]);
}

bool Utf8MarcRecordClass::CharIsLower(std::string_view sInChar) const {
  if (sInChar.empty()) return false;
  if (Utf8Output_) return CharCategoryOf(sInChar) == "Ll";
  return In(LowerCaseLetters_, sInChar[0]) || In(Marc8LowerSpecialLetters_, sInChar[0]);
}

// Each character must be a digit or appear in allowed, and empty text is numeric. On the UTF-8
// path a multi-octet character must occur whole inside allowed.
bool Utf8MarcRecordClass::StringIsNumeric(std::string_view text, std::string_view allowed) const {
  if (Utf8Output_) {
    for (size_t pos = 0; pos < text.size();) {
      const std::string_view ch = Utf8CharAt(text, pos);
      if (CharCategoryOf(ch) != "Nd" && allowed.find(ch) == std::string_view::npos) return false;
      pos += ch.size();
    }
    return true;
  }
  // Each octet is tested alone, so CharIsNumeric never takes its escape branch from here.
  for (size_t i = 0; i < text.size(); ++i) {
    int ignored = -99;
    if (!CharIsNumeric(text.substr(i, 1), ignored) && allowed.find(text[i]) == std::string_view::npos) return false;
  }
  return true;
}

// Empty input is "Cc". Outside UTF-8 the first octet is tested against the ranges below in order,
// the first match wins, and an unmatched octet is "Po".
std::string Utf8MarcRecordClass::CharCategory(std::string_view sChar) const {
  if (sChar.empty()) return "Cc";
  if (Utf8Output_) return CharCategoryOf(sChar);
  const unsigned char c = static_cast<unsigned char>(sChar[0]);
  if (c == 0x1B || c == 0x1D || c == 0x1E || c == 0x1F) return "Cc";
  if (c == 0x20) return "Zs";
  if (c == 0x22 || c == 0x27) return "Pi";
  if (c == 0x28 || c == 0x3C || c == 0x5B || c == 0x7B) return "Ps";
  if (c == 0x29 || c == 0x3E || c == 0x5D || c == 0x7D) return "Pe";
  if (c == 0x2D) return "Pd";
  if ((c >= 0x30 && c <= 0x39) || (c >= 0xD0 && c <= 0xDF)) return "Nd";
  if ((c >= 0x41 && c <= 0x5A) || (c >= 0xA1 && c <= 0xA6) || c == 0xAC || c == 0xAD) return "Lu";
  if ((c >= 0x61 && c <= 0x7A) || c == 0x91 || c == 0xA0 || c == 0xAF || (c >= 0xB1 && c <= 0xB6) || c == 0xBA ||
      (c >= 0xBC && c <= 0xBF)) {
    return "Ll";
  }
  // This range counts as digits only when the input set is kMarc8VariantV.
  if (c >= 0xC0 && c <= 0xC6) return InputSet() == CharacterSet::kMarc8VariantV ? "Nd" : "Po";
  if (c >= 0xC7 && c <= 0xC9) return "Nd";
  // Every octet from 0xE0 up is reported as a nonspacing mark. LastNondiacriticCharacter skips
  // characters in that category, and the interim CharNormOf drops this same range.
  if (c >= 0xE0) return "Mn";
  return "Po";
}

// Outside UTF-8 the last octet is returned as it is, without any mark test. In UTF-8 the text is
// walked back one character at a time from the end, and the first character that is not Mn is
// returned. The result is empty when every character is a mark.
std::string Utf8MarcRecordClass::LastNondiacriticCharacter(std::string_view text) const {
  if (text.empty()) return {};
  if (!Utf8Output_) return std::string(1, text.back());
  long pos = static_cast<long>(text.size());
  while (pos >= 1) {
    const int first = FindFirstOctetOfCharacter(text, pos);
    if (first < 1) break;
    const std::string_view ch = Utf8CharAt(text, static_cast<size_t>(first - 1));
    if (CharCategoryOf(ch) != "Mn") return std::string(ch);
    // first is treated as 1-based, so first - 1 is the last octet of the character before. For "e"
    // plus a two-octet mark (size 3): pos 3 gives first 2, a mark, so pos becomes 1, first is 1,
    // and "e" is returned.
    pos = first - 1;
  }
  return {};
}

}  // namespace tamsel
