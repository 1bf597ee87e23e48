/*
 * Maps one character to its comparison form, choosing a rule first by its two-letter general
 * category code and then by its key. CharNormOfKey packs the category into one number with Cat and
 * switches on it. It sends cased letters to LetterForm (a binary search of the generated letter
 * table), other punctuation to OtherPunctuation, and category "ZZ" to Compatibility. Each result
 * views either static text or the caller's octets, so it outlives the call only as long as those
 * octets do.
 */
#include "normalize/char_norm.h"

#include <algorithm>

#include "chardata/utf8_char.h"
#include "normalize/letter_norm_table.h"

namespace tamsel {
namespace {

// kEmpty makes the character vanish; kBlank turns it into a single blank.
constexpr std::string_view kEmpty{};
constexpr std::string_view kBlank{" "};

// Packs two category letters into one number so that categories can be case labels, e.g. "Lu"
// gives 0x4C75. The cast through unsigned char keeps a byte of 0x80 or above from sign-extending
// into the upper bits.
constexpr std::uint32_t Cat(char a, char b) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 8) |
         static_cast<unsigned char>(b);
}

// Being constexpr, K lets case labels be written as code points rather than as packed UTF-8 bytes.
constexpr std::uint32_t K(std::uint32_t cp) { return KeyOfCodePoint(cp); }

// Cased letters: the generated table, else the default of the category.
std::string_view LetterForm(std::uint32_t key, char category,
                            std::string_view octets) noexcept {
  const auto* first = letter_norm::kTable;
  const auto* last = letter_norm::kTable + letter_norm::kTableSize;
  // lower_bound needs kTable sorted by ascending key. Only the first entry carrying the key is
  // tested, so a later entry with the same key and another category is never reached.
  const auto* it = std::lower_bound(
      first, last, key,
      [](const letter_norm::LetterNormEntry& e, std::uint32_t k) { return e.key < k; });
  if (it != last && it->key == key && it->category == category) {
    return it->form == nullptr ? octets : std::string_view(it->form);
  }
  // A lowercase letter missing from the table disappears, while an uppercase or titlecase one
  // keeps its own octets.
  return category == 'l' ? kEmpty : octets;
}

std::string_view OtherPunctuation(std::uint32_t key, std::string_view octets,
                                  bool keepAtSign) noexcept {
  // An ASCII character's key equals its byte value, so plain character literals match keys
  // directly.
  switch (key) {
    case '#':
    case '&':
      return octets;
    case '\'':
    case K(0x00B7):
      return kEmpty;
    case '@':
      // Without keepAtSign, "@" is treated like the punctuation below and becomes a blank.
      return keepAtSign ? std::string_view("@") : kBlank;
    case '!': case '"': case '%': case '*': case ',': case '.': case '/':
    case ':': case ';': case '?': case '\\': case K(0x00A1): case K(0x00BF):
      return kBlank;
    default:
      return octets;
  }
}

// Digit-like compatibility characters become ASCII digits, the listed signs become a blank, one
// listed key becomes "L", and every other key is dropped.
std::string_view Compatibility(std::uint32_t key) noexcept {
  static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4",
                                                 "5", "6", "7", "8", "9"};
  switch (key) {
    case K(0x00B9): return kDigits[1];
    case K(0x00B2): return kDigits[2];
    case K(0x00B3): return kDigits[3];
    case K(0x2070): return kDigits[0];
    case K(0x207A): case K(0x207B): case K(0x207D): case K(0x207E):
    case K(0x208A): case K(0x208B): case K(0x208D): case K(0x208E):
      return kBlank;
    case K(0x2113):
      return "L";
    default:
      break;
  }
  // Keys of consecutive code points in these two runs are consecutive, because they share their
  // lead bytes and only the last byte steps by one. Subtracting the run's base therefore gives the
  // digit, e.g. K(0x2075) - K(0x2070) = 5.
  if (key >= K(0x2074) && key <= K(0x2079)) return kDigits[key - K(0x2070)];
  if (key >= K(0x2080) && key <= K(0x2089)) return kDigits[key - K(0x2080)];
  return kEmpty;
}

}  // namespace

std::string_view CharNormOfKey(std::uint32_t key, std::string_view category,
                               std::string_view octets, bool keepAtSign,
                               bool keepDelimiter) noexcept {
  // An empty category, for a code point the character data does not list, or any category of the
  // wrong length, gives an empty form.
  if (category.size() != 2) return kEmpty;
  switch (Cat(category[0], category[1])) {
    case Cat('C', 'c'):
      // Control characters are dropped, except key 0x1F when keepDelimiter is set.
      return key == 0x1F && keepDelimiter ? octets : kEmpty;
    case Cat('C', 'f'):
    case Cat('C', 'o'):
    case Cat('C', 's'):
    case Cat('L', 'm'):
    case Cat('M', 'n'):
      return kEmpty;
    case Cat('L', 'l'):
      return LetterForm(key, 'l', octets);
    case Cat('L', 'u'):
      return LetterForm(key, 'u', octets);
    case Cat('L', 't'):
      return LetterForm(key, 't', octets);
    case Cat('L', 'o'):
    case Cat('M', 'e'):
    case Cat('M', 'c'):
    case Cat('N', 'd'):
    case Cat('N', 'l'):
    case Cat('N', 'o'):
    case Cat('P', 'f'):
    case Cat('P', 'i'):
    case Cat('Z', 'l'):
    case Cat('Z', 'p'):
      return octets;
    case Cat('P', 'c'):
      return key == '_' ? kBlank : octets;
    case Cat('P', 'd'):
      return key == '-' ? kBlank : octets;
    case Cat('P', 'e'):
      // Closing parenthesis, closing brace and the listed key become a blank; "]" vanishes; other
      // closers stay as they are.
      if (key == ')' || key == '}' || key == K(0x3009)) return kBlank;
      return key == ']' ? kEmpty : octets;
    case Cat('P', 's'):
      if (key == '(' || key == '{' || key == K(0x3008)) return kBlank;
      return key == '[' ? kEmpty : octets;
    case Cat('P', 'o'):
      return OtherPunctuation(key, octets, keepAtSign);
    case Cat('Z', 's'):
    case Cat('S', 'c'):
      return kBlank;
    case Cat('Z', 'Z'):
      return Compatibility(key);
    case Cat('S', 'k'):
      if (key == '^' || key == '`') return kBlank;
      return key == K(0x02B9) || key == K(0x02BA) ? kEmpty : octets;
    case Cat('S', 'm'):
      // Among math symbols, "+" and one listed key are kept, "|" and one listed key vanish, and
      // all others become a blank.
      if (key == '+' || key == K(0x266F)) return octets;
      return key == '|' || key == K(0x2228) ? kEmpty : kBlank;
    case Cat('S', 'o'):
      if (key == K(0x00A9) || key == K(0x00AE) || key == K(0x2117)) return kBlank;
      // Key K(0x00B0) is replaced by the digit "0".
      return key == K(0x00B0) ? std::string_view("0") : octets;
    default:
      return kEmpty;
  }
}

// The view is copied into the std::string within the same full expression, so a view into the
// octets that Utf8Char() returns is still valid when the copy is made.
std::string Utf8CharNorm(const Utf8CharClass& charObject, std::string_view sScheme) {
  return std::string(CharNormOfKey(charObject.Utf8CharAsc(), charObject.Utf8CharCategory(),
                                   charObject.Utf8Char(), sScheme == "P",
                                   charObject.NormalizationScheme() == "P"));
}

}  // namespace tamsel
