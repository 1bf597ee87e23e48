// Series numbering patterns.
#include "cathelpers/series_patterns.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cathelpers/roman_numerals.h"
#include "cathelpers/text_tests.h"
#include "chardata/octets.h"
#include "chardata/utf8_char.h"
#include "normalize/norm_string.h"
#include "platform/string_basics.h"

namespace tamsel {

namespace {

using cathelpers_text::EndsWith;
using cathelpers_text::StartsWith;

// Removes `drop` (which begins the pattern) at each first occurrence of
// `pattern` until none is left.
void MergeWhileFound(const Utf8MarcRecordClass& record, std::string& text, std::string_view pattern,
                     std::string_view drop) {
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern)) {
    text = record.SafeStuff(text, static_cast<long>(at) + 1, static_cast<int>(drop.size()), "");
  }
}

std::string RestFrom(std::string_view text, std::size_t pos1) {
  return pos1 > text.size() ? std::string() : Trim(text.substr(pos1 - 1));
}

// How a character of the numbering counts in the fine pattern.
enum class Kind { kOther, kCapital, kLower, kDigit };

Kind Utf8Kind(const Utf8MarcRecordClass& record, std::string_view ch) {
  std::string category = record.CharCategory(ch);
  // "ZZ" hides the category of a character with a compatibility form; one
  // whose form is a single character counts as that character, so that a
  // superscript digit is a digit.
  if (category == "ZZ") {
    const std::string folded = Utf8CharClass::CompatibilityFold(ch);
    if (!folded.empty() && folded != ch && Utf8CharAt(folded, 0).size() == folded.size()) {
      category = record.CharCategory(folded);
    }
  }
  if (category == "Lu" || category == "Lt") return Kind::kCapital;
  if (category == "Ll") return Kind::kLower;
  if (category == "Nd" || category == "Nl" || category == "No") return Kind::kDigit;
  return Kind::kOther;
}

Kind OctetKind(char c) {
  if (c >= 'A' && c <= 'Z') return Kind::kCapital;
  if (c >= 'a' && c <= 'z') return Kind::kLower;
  if (c >= '0' && c <= '9') return Kind::kDigit;
  return Kind::kOther;
}

// The characters of the text with their kinds: whole UTF-8 characters in a
// UTF-8 record, octets otherwise.
std::vector<std::pair<std::string_view, Kind>> Characters(const Utf8MarcRecordClass& record, std::string_view text) {
  std::vector<std::pair<std::string_view, Kind>> out;
  if (record.Utf8Output()) {
    ForEachUtf8Char(text, [&](std::string_view ch) { out.emplace_back(ch, Utf8Kind(record, ch)); });
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) out.emplace_back(text.substr(i, 1), OctetKind(text[i]));
  }
  return out;
}

// Free capitals become "A" and digits "0", each judged against the
// neighbours it had in the text as given.
std::string ReplaceCapitalsAndDigits(const Utf8MarcRecordClass& record, std::string_view text) {
  const auto chars = Characters(record, text);
  auto lowerAt = [&chars](std::size_t i) { return i < chars.size() && chars[i].second == Kind::kLower; };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto& [ch, kind] = chars[i];
    if (kind == Kind::kDigit) {
      out.push_back('0');
    } else if (kind == Kind::kCapital) {
      bool lowerAfter = lowerAt(i + 1);
      // In an 8-bit record the letter after a capital that stands first is
      // also judged by the record's octet table, which knows the MARC-8
      // special lower-case letters.
      if (i == 0 && !lowerAfter && !record.Utf8Output() && chars.size() > 1) {
        lowerAfter = record.CharCategory(chars[1].first) == "Ll";
      }
      const bool lowerBefore = i > 0 && lowerAt(i - 1);
      out.append(lowerBefore || lowerAfter ? ch : std::string_view("A"));
    } else {
      out.append(ch);
    }
  }
  return out;
}

}  // namespace

std::string ReduceSeriesNumberingToPattern1(const Utf8MarcRecordClass& record, std::string_view S) {
  // A UTF-8 record normalizes under the catalogue scheme whatever its own
  // scheme is; an 8-bit record under its own.
  std::string T = record.Utf8Output() ? NormString(S, true, 'U', 'V') : record.NormString(S, true, "V");
  if (T.empty()) return {};
  if (StartsWith(T, "N F ")) {
    T = RestFrom(T, 5);
  } else if (StartsWith(T, "NEW SER ")) {
    T = RestFrom(T, 9);
  } else if (StartsWith(T, "NOUV SER ")) {
    T = RestFrom(T, 10);
  }
  if (EndsWith(T, " ETC")) T = Trim(std::string_view(T).substr(0, T.size() - 4));
  for (char& c : T) {
    if (c >= '0' && c <= '9') c = '0';
  }
  MergeWhileFound(record, T, "0 0", "0 ");
  T = record.RemoveRepeatedCharacters(T, "0");
  if (T.size() > 4 && EndsWith(T, " ETC")) T.resize(T.size() - 4);
  return IsThisARomanNumeral(record, T) ? std::string("R") : T;
}

std::string ReduceSeriesNumberingToPattern2(const Utf8MarcRecordClass& record, std::string_view S) {
  std::string T(S);
  const std::string U = record.SafeUCase(S);
  if (EndsWith(U, " ETC.")) {
    T = Trim(std::string_view(T).substr(0, T.size() >= 4 ? T.size() - 4 : 0));
    if (EndsWith(T, ",")) T = Trim(std::string_view(T).substr(0, T.size() - 1));
  }
  static constexpr std::array<std::pair<std::string_view, std::size_t>, 7> kNewSeries = {{
      {"N.F.", 5},
      {"N. F.", 6},
      {"NEW SER.", 9},
      {"NEW SER ", 9},
      {"NOUV.SER.", 10},
      {"NOUV SER ", 10},
      {"NOUV. SER.", 11},
  }};
  for (const auto& [caption, from] : kNewSeries) {
    if (StartsWith(U, caption)) {
      T = RestFrom(T, from);
      break;
    }
  }
  if (IsThisARomanNumeral(record, T)) return "R";
  T = ReplaceCapitalsAndDigits(record, T);
  MergeWhileFound(record, T, "0 0", "0 ");
  MergeWhileFound(record, T, "0-0", "0-");
  MergeWhileFound(record, T, "0,0", "0,");
  MergeWhileFound(record, T, "0, 0", "0, ");
  MergeWhileFound(record, T, "0.0", "0.");
  T = record.RemoveRepeatedCharacters(T, "0");
  T = record.RemoveRepeatedCharacters(T, "A");
  if (EndsWith(T, "A.")) T = Trim(std::string_view(T).substr(0, T.size() - 1));
  if (EndsWith(T, "0.")) T = Trim(std::string_view(T).substr(0, T.size() - 1));
  return T;
}

}  // namespace tamsel
