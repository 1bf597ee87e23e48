// Decimal digit values and the test for scripts other than Latin.
#include <cstdint>

#include "chardata/utf8_char.h"

namespace tamsel {

namespace {

struct DigitRange {
  std::uint32_t first;  // keys; only the last octet varies within a range
  std::uint32_t last;
  std::uint32_t zero;   // key of the digit zero
};

constexpr DigitRange kDigitRanges[] = {
    {0x30, 0x39, 0x30},                  // ASCII
    {0xD9A0, 0xD9A9, 0xD9A0},            // Arabic-Indic
    {0xDBB0, 0xDBB9, 0xDBB0},            // Extended Arabic-Indic
    {0xE0A5A6, 0xE0A5AF, 0xE0A5A6},      // Devanagari
    {0xE0A7A6, 0xE0A7AF, 0xE0A7A6},      // Bengali
    {0xE0A9A6, 0xE0A9AF, 0xE0A9A6},      // Gurmukhi
    {0xE0ABA6, 0xE0ABAF, 0xE0ABA6},      // Gujarati
    {0xE0ADA6, 0xE0ADAF, 0xE0ADA6},      // Oriya
    {0xE0AFA6, 0xE0AFAF, 0xE0AFA6},      // Tamil
    {0xE0B1A6, 0xE0B1AF, 0xE0B1A6},      // Telugu
    {0xE0B3A6, 0xE0B3AF, 0xE0B3A6},      // Kannada
    {0xE0B5A6, 0xE0B5AF, 0xE0B5A6},      // Malayalam
    {0xE0B990, 0xE0B999, 0xE0B990},      // Thai
    {0xE0BB90, 0xE0BB99, 0xE0BB90},      // Lao
    {0xE0BCA0, 0xE0BCA9, 0xE0BCA0},      // Tibetan
    {0xE18180, 0xE18189, 0xE18180},      // Myanmar
    {0xE18DA9, 0xE18DB1, 0xE18DA8},      // Ethiopic: digits one to nine
    {0xE19FA0, 0xE19FA9, 0xE19FA0},      // Khmer
    {0xE1A090, 0xE1A099, 0xE1A090},      // Mongolian
};

}  // namespace

int Utf8CharClass::Utf8CharVal(std::string_view sChar) {
  if (!sChar.empty() && sChar != utf8_) SetUtf8Char(sChar);
  if (Utf8CharCategory() != "Nd") return 0;
  for (const auto& range : kDigitRanges) {
    if (key_ >= range.first && key_ <= range.last) return static_cast<int>(key_ - range.zero);
  }
  return 0;
}

bool Utf8CharClass::Utf8CharNonRoman() const noexcept {
  if (key_ < 0xCDB0) return false;                       // Latin, IPA, modifiers, combining marks
  if (key_ >= 0xE281B0 && key_ <= 0xE2829F) return false;  // superscripts and subscripts
  if (key_ >= 0xEFB8A0 && key_ <= 0xEFB8A3) return false;  // halves of double marks
  return true;
}

}  // namespace tamsel
