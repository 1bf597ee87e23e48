/*
 * Small standalone text helpers for catalogue values, each taking a string_view and sharing no
 * state.
 */
#include "catalogue/catalogue_text.h"

#include "chardata/utf8_char.h"

namespace tamsel {

// Doubles each single quote and adds no surrounding quotes: O'Neil becomes O''Neil.
std::string SqlQuoted(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A value counts as suppressed unless its flag starts with N or n, so an empty flag is suppressed.
bool SuppressedByFlag(std::string_view flag) { return flag.empty() || (flag[0] != 'N' && flag[0] != 'n'); }

// Each step advances by the lead octet's length, but stops early at a broken sequence, which
// counts as one character.
std::string_view FirstUtf8Characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    std::size_t length = static_cast<std::size_t>(Utf8CharClass::Utf8LeadOctets(static_cast<unsigned char>(text[at])));
    // A sequence cut short or broken ends at the first octet that does not
    // continue it.
    std::size_t k = 1;
    while (k < length && at + k < text.size() && (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80) ++k;
    at += k;
  }
  return text.substr(0, at);
}

// Input with no decimals, or empty input, is returned unchanged. For example, "-5" with 2 decimals
// and "." pads to "005" and gives "-0.05".
std::string AmountFromMinorUnits(std::string_view units, int decimals, std::string_view delimiter) {
  if (decimals <= 0 || units.empty()) return std::string(units);
  const bool negative = units.front() == '-';
  if (negative) units.remove_prefix(1);
  const auto d = static_cast<std::size_t>(decimals);
  std::string digits(units);
  if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  out.append(digits, 0, digits.size() - d);
  out.append(delimiter);
  out.append(digits, digits.size() - d, d);
  return out;
}

}  // namespace tamsel
