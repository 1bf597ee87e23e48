// Case conversion of record text that leaves subfield codes alone: whole
// texts, the first word, title case and sentence case, in UTF-8 through the
// character object and in 8-bit records through the record's letter tables.
#include "chardata/octets.h"
#include "marc/record_space_trim.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

using record_text::Trimmed;

namespace {

bool In(std::string_view table, char c) { return table.find(c) != std::string_view::npos; }

char Partner(std::string_view from, std::string_view to, char c) { return to[from.find(c)]; }

bool IsOneOf(const std::string& category, std::initializer_list<const char*> list) {
  for (const char* c : list) {
    if (category == c) return true;
  }
  return false;
}

}  // namespace

// Each UTF-8 character through the character object; subfield codes stay as they are.
std::string Utf8MarcRecordClass::Utf8CaseOutsideCodes(std::string_view text, bool upper) const {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == kDelimiter) {
      out.append(text.substr(pos, 2));
      pos += 2;
      continue;
    }
    const size_t len = static_cast<size_t>(Utf8LeadLength(static_cast<unsigned char>(text[pos])));
    const std::string_view ch = text.substr(pos, len);
    out += upper ? CharUpperOf(ch) : CharLowerOf(ch);
    pos += len;
  }
  return out;
}

// Each octet through the record's letter tables; subfield codes stay as
// they are. Only lower-casing turns the MARC-8 special letters.
std::string Utf8MarcRecordClass::EightBitCaseOutsideCodes(std::string_view text, bool upper) const {
  const std::string& from = upper ? LowerCaseLetters_ : UpperCaseLetters_;
  const std::string& to = upper ? UpperCaseLetters_ : LowerCaseLetters_;
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == kDelimiter) {
      ++i;
    } else if (In(from, c)) {
      out[i] = Partner(from, to, c);
    } else if (!upper && In(Marc8UpperSpecialLetters_, c)) {
      out[i] = Partner(Marc8UpperSpecialLetters_, Marc8LowerSpecialLetters_, c);
    }
  }
  return out;
}

std::string Utf8MarcRecordClass::SafeLCase(std::string_view text) const {
  if (text.empty()) return {};
  if (Utf8Output_) return Utf8CaseOutsideCodes(text, false);
  return EightBitCaseOutsideCodes(text, false);
}

std::string Utf8MarcRecordClass::SafeUCase(std::string_view text) const {
  if (text.empty()) return {};
  if (Utf8Output_) return Utf8CaseOutsideCodes(text, true);
  return EightBitCaseOutsideCodes(text, true);
}

// Changes the case of the first letter of the text (to upper or to lower),
// unless a letter already in that case, a digit or a currency or math sign
// comes first.
void Utf8MarcRecordClass::CaseFirstLetter(std::string& text, bool upper) const {
  if (Utf8Output_) {
    const char* change = upper ? "Ll" : "Lu";
    const char* keep = upper ? "Lu" : "Ll";
    for (size_t pos = 0; pos < text.size();) {
      const std::string ch(Utf8CharAt(text, pos));
      const std::string category = CharCategoryOf(ch);
      if (category == change) {
        text.replace(pos, ch.size(), upper ? CharUpperOf(ch) : CharLowerOf(ch));
        return;
      }
      if (category == keep || IsOneOf(category, {"Lt", "Nd", "Nl", "No", "Sc", "Sm"})) return;
      pos += ch.size();
    }
    return;
  }
  const std::string& from = upper ? LowerCaseLetters_ : UpperCaseLetters_;
  const std::string& to = upper ? UpperCaseLetters_ : LowerCaseLetters_;
  const std::string& specialFrom = upper ? Marc8LowerSpecialLetters_ : Marc8UpperSpecialLetters_;
  const std::string& specialTo = upper ? Marc8UpperSpecialLetters_ : Marc8LowerSpecialLetters_;
  for (char& c : text) {
    if (In(to, c)) return;
    if (In(from, c)) {
      c = Partner(from, to, c);
      return;
    }
    if ((c >= '0' && c <= '9') || In(CurrencySymbols_, c) || In(MathSymbols_, c)) return;
    if (In(specialFrom, c)) {
      c = Partner(specialFrom, specialTo, c);
      return;
    }
    if (In(specialTo, c)) return;
  }
}

std::string Utf8MarcRecordClass::UCaseFirstWord(std::string_view sString, bool bUppercaseAtHyphens) const {
  return CaseFirstWord(sString, true, bUppercaseAtHyphens);
}

std::string Utf8MarcRecordClass::LCaseFirstWord(std::string_view sString) const {
  return CaseFirstWord(sString, false, false);
}

// A leading subfield code stays as it is; upper-casing also passes over a $6
// link, up to and including the next subfield's code, and in UTF-8 may also
// raise the letter after each hyphen before the next subfield.
std::string Utf8MarcRecordClass::CaseFirstWord(std::string_view sString, bool upper, bool bUppercaseAtHyphens) const {
  if (sString.empty()) return {};
  std::string prefix;
  std::string rest(sString);
  if (rest[0] == kDelimiter) {
    prefix = rest.substr(0, 2);
    rest = rest.size() > 2 ? rest.substr(2) : std::string();
    if (upper && prefix.size() == 2 && prefix[1] == '6') {
      const size_t q = rest.find(kDelimiter);
      if (q != std::string::npos) {
        const size_t take = std::min(rest.size(), q + 2);
        prefix += rest.substr(0, take);
        rest = rest.substr(take);
      }
    }
  }
  CaseFirstLetter(rest, upper);
  if (upper && bUppercaseAtHyphens && Utf8Output_) {
    std::string tail;
    const size_t cut = rest.find(kDelimiter);
    if (cut != std::string::npos) {
      tail = rest.substr(cut);
      rest.erase(cut);
    }
    for (size_t h = rest.rfind('-'); h != std::string::npos; h = h == 0 ? std::string::npos : rest.rfind('-', h - 1)) {
      const size_t at = h + 1;
      if (at >= rest.size()) continue;
      const std::string ch(Utf8CharAt(rest, at));
      if (CharCategoryOf(ch) == "Ll") rest.replace(at, ch.size(), CharUpperOf(ch));
    }
    return prefix + rest + tail;
  }
  return prefix + rest;
}

std::string Utf8MarcRecordClass::SafeTitleCase(std::string_view source, std::string_view words) const {
  if (words.size() < 2) return std::string(source);
  std::string text = AddSpacesAroundDelimiters(source);
  const bool spaced = text != source;
  text = SafeLCase(text);
  const bool addFront = text.empty() || text.front() != ' ';
  if (addFront) text.insert(text.begin(), ' ');
  const bool addBack = text.back() != ' ';
  if (addBack) text.push_back(' ');

  auto treat = [&](const std::string& word) {
    const std::string key = "*" + NormString(word, true, "V") + "*";
    if (words.find(key) != std::string_view::npos) return word;
    return UCaseFirstWord(word, false);
  };
  std::string out;
  out.reserve(text.size());
  // Each word is found in the text as it stood before recasing, so a word
  // whose length changes does not shift the next one.
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == ' ') {
      out.push_back(' ');
      ++pos;
      continue;
    }
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    if (word[0] == kDelimiter) {
      out += word;
    } else if (word.size() > 1 && word.find('\'') == 1) {
      out += treat(word.substr(0, 2));
      if (word.size() > 2) out += treat(word.substr(2));
    } else {
      out += treat(word);
    }
    pos = end;
  }
  if (addFront && !out.empty()) out.erase(out.begin());
  if (addBack && !out.empty()) out.pop_back();
  if (spaced) out = RemoveSpacesAroundDelimiters(out);
  return out;
}

std::string Utf8MarcRecordClass::SafeSentenceCase(std::string_view source) const {
  const bool leading = !source.empty() && source.front() == ' ';
  const bool trailing = !source.empty() && source.back() == ' ';
  std::string text = UCaseFirstWord(SafeLCase(Trimmed(source)), false);
  size_t search = 0;
  for (;;) {
    const size_t p = text.find(". ", search);
    if (p == std::string::npos) break;
    text = text.substr(0, p + 2) + UCaseFirstWord(Trimmed(std::string_view(text).substr(p + 2)), false);
    search = p + 2;
  }
  if (leading && (text.empty() || text.front() != ' ')) text.insert(text.begin(), ' ');
  if (trailing && (text.empty() || text.back() != ' ')) text.push_back(' ');
  return text;
}

}  // namespace tamsel
