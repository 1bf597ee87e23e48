/*
 * Gives the same ASCII-only catalogue forms of a character and a text as the per-character rules
 * below describe. It also lists the subfield codes that count in a heading, by record format and
 * tag. NormString walks UTF-8 characters by lead octet, collapses blanks and can trim.
 * ListSubfieldsForNormalization builds each result as an owned string, so nothing it returns
 * refers to shared storage.
 */
#include "normalize/interim_norm_services.h"

#include <initializer_list>

namespace tamsel::interim_norm {

namespace {

std::string NormOfOctets(std::string_view ch) {
  // Multi-octet characters give ""; of the single octets, digits and capitals are kept and lower
  // case is raised.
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
  // Control octets, DEL and non-ASCII octets vanish; other printable ASCII becomes one blank.
  if (u < 0x20 || u >= 0x7F) return "";
  return " ";
}

}  // namespace

std::string NormCharV(const Utf8CharClass& ch) { return NormOfOctets(ch.Utf8Char()); }

// characterSet is ignored and the text is read as UTF-8.
std::string NormString(std::string_view text, bool trim, char /*characterSet*/) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto n = static_cast<std::size_t>(Utf8CharClass::Utf8LeadOctets(static_cast<unsigned char>(text[i])));
    for (char c : NormOfOctets(text.substr(i, n))) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out.push_back(c);
    }
    i += n;
  }
  // An all-blank result gives ""; otherwise only the outer blanks are cut.
  if (trim) {
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  }
  return out;
}

// Returns an owned string, so results built at run time, such as a list with "vxyz" appended, stay
// valid after the call.
std::string ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag) {
  constexpr std::string_view kAll = "abcdefghijklmnopqrstuvwxyz";
  auto among = [sTag](std::initializer_list<std::string_view> tags) {
    for (auto t : tags) {
      if (t == sTag) return true;
    }
    return false;
  };
  // Only these single letters are bibliographic formats.
  const bool bibliographic = sFormat == "B" || sFormat == "D" || sFormat == "F" || sFormat == "M" ||
                             sFormat == "P" || sFormat == "S" || sFormat == "U";
  std::string codes;
  if (bibliographic) {
    if (among({"100", "400", "500", "600", "700", "800"})) {
      codes = "abcdfgklmnoprsqt";
    } else if (among({"110", "410", "510", "610", "710", "810"})) {
      codes = "abcdfgklmnoprst";
    } else if (among({"111", "411", "511", "611", "711", "811"})) {
      codes = "abcdefgklnpsqt";
    } else if (among({"130", "440", "490", "530", "630", "730", "830"})) {
      codes = "adfgklmnoprst";
    } else if (among({"210", "211", "245", "246", "740"})) {
      codes = "abnp";
    } else if (sTag == "650") {
      codes = "abcd";
    } else if (sTag == "651") {
      codes = "a";
    } else if (sTag == "655") {
      codes = "ab";
    } else {
      codes = kAll;
    }
    // Every tag starting with '6' gets the subdivision codes: "650" gives "abcdvxyz" and an
    // unlisted "690" gives the alphabet plus "vxyz".
    if (!sTag.empty() && sTag.front() == '6') codes += "vxyz";
    return codes;
  }
  if (sFormat == "A") {
    if (among({"100", "400", "500", "700"})) return "abcdfgklmnoprsqtvxyz";
    if (among({"110", "410", "510", "710"})) return "abcdfgklmnoprstvxyz";
    if (among({"111", "411", "511", "711"})) return "abcdefgklnpsqtvxyz";
    if (among({"130", "430", "530", "730"})) return "adfgklmnoprstvxyz";
    if (among({"150", "450", "550", "750"})) return "abcdvxyz";
    if (among({"151", "451", "551", "751"})) return "avxyz";
    if (among({"155", "455", "555", "755"})) return "abvxyz";
    // Matches tags 1XX, 4XX, 5XX or 7XX whose last two digits are 80, 81, 82 or 85, for example
    // "180" or "785"; "183" falls through.
    if (sTag.size() == 3 && (sTag[0] == '1' || sTag[0] == '4' || sTag[0] == '5' || sTag[0] == '7') &&
        sTag[1] == '8' && (sTag[2] == '0' || sTag[2] == '1' || sTag[2] == '2' || sTag[2] == '5')) {
      return "vxyz";
    }
  }
  // Other formats and unlisted authority tags count every letter.
  return std::string(kAll);
}

}  // namespace tamsel::interim_norm
