/*
 * Gives the catalogue form of one character and of a text, with rules for ASCII octets only.
 * Digits and capitals are kept, lower-case letters are raised, and '#', '&' and '+' are kept.
 * Apostrophe, brackets and bar are dropped, other printable octets become a blank, and control or
 * non-ASCII octets give nothing. NormString walks the text character by character, collapses blank
 * runs and can trim.
 */
#include "normalize/interim_char_services.h"

namespace tamsel::interim_chars {

namespace {

std::string NormOfOctets(std::string_view ch) {
  // Any character of more than one octet gives "", so "CAFÉ" in UTF-8 gives "CAF".
  if (ch.size() != 1) return "";
  const char c = ch.front();
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return std::string(1, c);
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 32));
  switch (c) {
    case '#':
    case '&':
    case '+':
      return std::string(1, c);
    case '\'':
    case '[':
    case ']':
    case '|':
      return "";
    default:
      break;
  }
  const auto u = static_cast<unsigned char>(c);
  // Control octets, DEL and every octet from 0x80 up give nothing; only the remaining printable
  // ASCII becomes a blank.
  if (u < 0x20 || u >= 0x7F) return "";
  return " ";
}

}  // namespace

std::string NormCharV(const Utf8CharClass& ch) { return NormOfOctets(ch.Utf8Char()); }

// characterSet is ignored; the text is always read as UTF-8.
std::string NormString(std::string_view text, bool trim, char /*characterSet*/) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // The character's octet count is taken from its lead octet, and its form is appended with
    // blank runs collapsed: "a-b" gives "A B".
    const auto n = static_cast<std::size_t>(Utf8CharClass::Utf8LeadOctets(static_cast<unsigned char>(text[i])));
    for (char c : NormOfOctets(text.substr(i, n))) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out.push_back(c);
    }
    i += n;
  }
  // With trim set, " a-b " gives "A B", and an all-blank result gives "".
  if (trim) {
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  }
  return out;
}

}  // namespace tamsel::interim_chars
