/*
 * Maps leader and 007 codes to the fixed-field values the reader works with: the format letter of
 * leader/06, the serial test of leader/06-07, the 008 length of a format and the blank 007 of each
 * category of material.
 */
#include "marc/fixed_field_tables.h"

namespace tamsel::fixed_fields {

// The switch is case-sensitive, so an upper-case type such as 'A' falls to the default and gives
// "?"; only type 'a' looks at `serial`.
std::string FormatLetterOfType(char recordType, bool serial) {
  switch (recordType) {
    case 'a': return serial ? "S" : "B";
    case 't': return "B";
    case 'c': case 'd': case 'i': case 'j': return "M";
    case 'e': case 'f': return "P";
    case 'g': case 'k': case 'o': case 'r': return "F";
    case 'm': return "D";
    case 'b': case 'p': return "U";
    case 'u': case 'v': case 'x': case 'y': return "H";
    case 'z': return "A";
    case 'q': return "Q";
    case 'w': return "W";
    default: return "?";
  }
}

bool IsSerialPair(std::string_view pair) {
  return pair.size() >= 2 && pair[0] == 'a' && (pair[1] == 'b' || pair[1] == 'i' || pair[1] == 's');
}

// The whole string is compared, so "h", "HH" and "?" all get 40.
std::size_t Length008Of(std::string_view formatLetter) {
  if (formatLetter == "H") return 32;
  if (formatLetter == "Q") return 15;
  if (formatLetter == "W") return 14;
  return 40;
}

// Most templates are blanks only; 'm' is 23 octets, 17 blanks then 6 fill characters, and 'r' is
// 11, 9 blanks then 2 fill characters.
std::string Blank007Template(std::string_view category) {
  if (category.size() == 1) {
    switch (category[0]) {
      case 'a': return std::string(8, ' ');
      case 'c': return std::string(14, ' ');
      case 'd': return std::string(6, ' ');
      case 'f': return std::string(10, ' ');
      case 'g': return std::string(9, ' ');
      case 'h': return std::string(13, ' ');
      case 'k': return std::string(6, ' ');
      case 'm': return std::string(17, ' ') + std::string(6, kFill);
      case 'o': return std::string(2, ' ');
      case 'q': return std::string(2, ' ');
      case 'r': return std::string(9, ' ') + std::string(2, kFill);
      case 's': return std::string(14, ' ');
      case 't': return std::string(2, ' ');
      case 'v': return std::string(9, ' ');
      case 'z': return std::string(2, ' ');
      default: break;
    }
  }
  // Reached by an unlisted single letter and by a category of any other length, "" included.
  return std::string(14, ' ');
}

}  // namespace tamsel::fixed_fields
