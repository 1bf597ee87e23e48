// INTERIM comparison forms, until the normalization layer provides the real
// catalogue and NACO forms. Everything a stored subfield form, a search text
// or a truth text needs of normalization passes through the members in this
// one file; the normalization work replaces this file as a whole.
//
// The interim form: letters in capitals, combining marks dropped, any other
// character a blank, runs of blanks collapsed, trimmed on request.
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/raised_error.h"

namespace tamsel {

// The scheme is ignored. ASCII letters become capitals, ASCII capitals and digits stay, and any
// other ASCII octet becomes a blank. Outside UTF-8, octets of 0xE0 and up give nothing and other
// high octets give a blank. In UTF-8, marks (Mn, Me, Mc) give nothing, letters go through
// CharUpperOf, Nd digits become the ASCII digit of their value, and all else is a blank.
std::string Utf8MarcRecordClass::CharNormOf(std::string_view ch, std::string_view /*scheme*/) {
  if (ch.empty()) return {};
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  if (c < 0x80) {
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, static_cast<char>(c));
    return " ";
  }
  if (!Utf8Output_) return c >= 0xE0 ? std::string() : std::string(" ");
  const std::string category = CharCategoryOf(ch);
  if (category == "Mn" || category == "Me" || category == "Mc") return {};
  if (!category.empty() && category[0] == 'L') return CharUpperOf(ch);
  // A non-ASCII Nd digit of value 3 becomes "3", so digits from different scripts compare alike.
  if (category == "Nd") return std::string(1, static_cast<char>('0' + CharDigitValueOf(ch)));
  return " ";
}

// The text is cut into characters, each is mapped by CharNormOf, and the forms are joined. A blank
// is dropped whenever the output already ends in one, so runs collapse even across characters: "a,
// b" gives 'A', ' ', a dropped ' ', then 'B', which is "A B".
std::string Utf8MarcRecordClass::NormString(std::string_view text, bool bTrim, std::string_view scheme) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    // If the lead octet claims more octets than remain, substr stops at the end and the next step
    // leaves the loop.
    const size_t len = Utf8Output_ ? static_cast<size_t>(SequenceLength(static_cast<unsigned char>(text[pos]))) : 1;
    const std::string form = CharNormOf(text.substr(pos, len), scheme);
    for (char c : form) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out.push_back(c);
    }
    pos += len;
  }
  // Collapsing leaves at most one leading blank, so removing one from the front is enough.
  if (bTrim) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.front() == ' ') out.erase(out.begin());
  }
  return out;
}

// The NACO form is the catalogue form here, and format, tag and code are not read.
std::string Utf8MarcRecordClass::NormStringNaco(std::string_view text, bool bTrim, std::string_view scheme,
                                                std::string_view, std::string_view, std::string_view) {
  return NormString(text, bTrim, scheme);
}

// subfieldsUsed receives the whole field text. Each delimiter and the code after it become one
// blank, then the result is normalized and trimmed. For example, delimiter a "Smith" delimiter d
// "1950" gives "SMITH 1950".
std::string Utf8MarcRecordClass::NormalizeWholeField(std::string_view scheme, std::string_view, std::string_view,
                                                     std::string_view, std::string_view fieldText,
                                                     std::string& subfieldsUsed) {
  subfieldsUsed = std::string(fieldText);
  std::string plain;
  for (size_t i = 0; i < fieldText.size(); ++i) {
    if (fieldText[i] == kDelimiter) {
      plain.push_back(' ');
      // A delimiter that ends the field has no code to skip, and the loop simply ends.
      ++i;  // the code
    } else {
      plain.push_back(fieldText[i]);
    }
  }
  return NormString(plain, true, scheme);
}

// A begin/end marker pair, in its two-octet UTF-8 or single-octet form, takes priority. Everything
// from the begin marker through the end marker is removed, or through the end of the field when no
// end marker follows. Only without a begin marker is the filing indicator used. Authority records
// ("A") read indicator 2 of 130/430/530; other records read indicator 1 or 2 of the tags listed.
std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                                           std::string& sIndicators, std::string_view sField,
                                                           bool bUppercaseFirstWord) {
  std::string field(sField);
  const std::string begin = Utf8Output_ ? "\xC2\x98" : "\x88";
  const std::string end = Utf8Output_ ? "\xC2\x9C" : "\x89";
  const size_t b = field.find(begin);
  int indicator = 0;  // 1 or 2: the filing indicator of the tag
  if (sRecordType == "A") {
    if (sTag == "130" || sTag == "430" || sTag == "530") indicator = 2;
  } else {
    if (sTag == "130" || sTag == "630" || sTag == "730" || sTag == "740") indicator = 1;
    if (sTag == "222" || sTag == "240" || sTag == "242" || sTag == "243" || sTag == "245" || sTag == "440" ||
        sTag == "830") {
      indicator = 2;
    }
  }
  bool removed = false;
  if (b != std::string::npos) {
    const size_t e = field.find(end, b + begin.size());
    field.erase(b, e == std::string::npos ? std::string::npos : e + end.size() - b);
    removed = true;
  } else if (indicator != 0 && sIndicators.size() >= static_cast<size_t>(indicator)) {
    const char digit = sIndicators[static_cast<size_t>(indicator - 1)];
    if (digit >= '1' && digit <= '9') {
      // A digit of 1 to 9 asks SafeMid for the field from position digit + 1 on, so indicator '4'
      // asks from position 5.
      field = SafeMid(field, digit - '0' + 1, -1, true);
      removed = true;
    }
  }
  // The caller's indicator string is changed: the filing indicator becomes '0', even after a
  // marker removal, so a second pass removes nothing more.
  if (removed && indicator != 0 && sIndicators.size() >= static_cast<size_t>(indicator)) {
    sIndicators[static_cast<size_t>(indicator - 1)] = '0';
  }
  if (removed && bUppercaseFirstWord) field = UCaseFirstWord(field, false);
  return field;
}

// Leading blanks are skipped and only the first remaining character is read, upper-cased, so
// "variant" is accepted as 'V'. Any value whose first character is not V or P raises error 380 and
// leaves the scheme unchanged.
void Utf8MarcRecordClass::SetNormalizationScheme(std::string_view value) {
  std::string v(value);
  while (!v.empty() && v.front() == ' ') v.erase(v.begin());
  const char c = v.empty() ? '\0' : static_cast<char>(v[0] >= 'a' && v[0] <= 'z' ? v[0] - 'a' + 'A' : v[0]);
  if (c != 'V' && c != 'P') {
    throw RaisedError(380, "MarcClass", "Invalid value for NormalizationScheme property");
  }
  NormalizationScheme_ = std::string(1, c);
  CharacterObject_.SetNormalizationScheme(NormalizationScheme_);
}

// The number is recognized by its prefix: "(OCOLC)" in any case, lower-case "ocm", "ocl" or "ocn",
// or "oc" followed by 1 to 9. Anything else returns false and leaves normalized untouched.
bool Utf8MarcRecordClass::NormalizeOclcControlNumber(std::string_view text, std::string& normalized) {
  std::string head(text.substr(0, 7));
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const bool oclc = head == "(OCOLC)" || text.substr(0, 3) == "ocm" || text.substr(0, 3) == "ocl" ||
                    text.substr(0, 3) == "ocn" ||
                    (text.size() >= 3 && text.substr(0, 2) == "oc" && text[2] >= '1' && text[2] <= '9');
  if (!oclc) return false;
  normalized = UtliMiscNonUtf8::NormalizeOclcNumber(text, OclcNumbersHaveLeadingZeroes_,
                                                    !RemoveOclcAlphabeticPrefix_, true);
  return true;
}

}  // namespace tamsel
