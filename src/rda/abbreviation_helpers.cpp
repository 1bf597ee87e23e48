#include "rda/abbreviation_helpers.h"

#include <cmath>
#include <limits>

#include "marc/utli_misc_non_utf8.h"
#include "platform/numeric_value.h"
#include "platform/string_basics.h"
#include "rda/rda_text.h"

namespace tamsel::RdaAbbreviations1 {

using rda_text::IsDigit;

void ReplaceEveryOccurrence(std::string& text, std::string_view searchText, std::string_view replacement) {
  if (searchText.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = rda_text::FindNoCase(text, searchText, from);
    if (at == std::string::npos) return;
    text.replace(at, searchText.size(), replacement);
    // The next occurrence may begin inside the replacement only where it
    // reaches past its end. Each round leaves less text to search, so the
    // loop ends whatever the pair.
    const std::size_t reach = at + replacement.size() + 1;
    from = reach > searchText.size() ? reach - searchText.size() : 0;
  }
}

namespace {

// "13.5", "4.75": a blank would split the number.
bool IsDecimalPoint(std::string_view text, std::size_t at) {
  return at > 0 && at + 1 < text.size() && IsDigit(text[at - 1]) && IsDigit(text[at + 1]);
}

// ".flv" in "digital, .flv file", ".5" in "x .5 in.", ".pdf" in "(.pdf file)"
// and "[.pdf]": the full stop is part of the word after it.
bool BeginsWord(std::string_view text, std::size_t at) {
  return (at == 0 || rda_text::IsOneOf(text[at - 1], " ([{")) && at + 1 < text.size() &&
         (rda_text::IsAsciiLetter(text[at + 1]) || IsDigit(text[at + 1]));
}

}  // namespace

std::string InsertMissingBlanks(std::string_view input) {
  std::string text(input);
  const std::size_t length = text.size();
  for (std::size_t p = length; p >= 1; --p) {
    const std::size_t i = p - 1;  // 0-based
    const char c = text[i];
    const bool hasNext = p < length;
    if (IsDigit(c) || c == ')' || c == ']') {
      if (hasNext) {
        const char next = UCaseChar(text[i + 1]);
        if (next >= 'A' && next <= 'Z') text.insert(i + 1, 1, ' ');
      }
    } else if (c == '.') {
      if (hasNext && !rda_text::IsOneOf(text[i + 1], " );:") && !IsDecimalPoint(text, i) &&
          !BeginsWord(text, i)) {
        text.insert(i + 1, 1, ' ');
      }
    } else if (c == ';' || c == ':') {
      if (hasNext && text[i + 1] != ' ') text.insert(i + 1, 1, ' ');
    } else if (c == '(') {
      if (p > 1 && text[i - 1] != ' ') text.insert(i, 1, ' ');
    }
  }
  return text;
}

namespace {

// The whole number a word begins with, 17 when it is too large for 32 bits.
int LeadingCount(std::string_view word) {
  const double value = RoundHalfEven(Val(word));
  if (std::isnan(value)) return 0;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return 17;
  return static_cast<int>(value);
}

bool IsLowerRomanLetter(char c) { return c == 'i' || c == 'v' || c == 'x' || c == 'l' || c == 'c'; }

// "1.25", "1.0" and "0.5": a count with a decimal fraction takes the plural
// even where it rounds to one or to nothing.
bool HasDecimalFraction(std::string_view word) {
  std::size_t at = 0;
  while (at < word.size() && IsDigit(word[at])) ++at;
  return at > 0 && at + 1 < word.size() && word[at] == '.' && IsDigit(word[at + 1]);
}

}  // namespace

void DetermineGrammaticalNumber(int& result, std::string_view precedingText, std::string_view word) {
  const int n = LeadingCount(word);
  if (n == 0 && HasDecimalFraction(word) && Val(word) > 0) {
    result = 2;
    return;
  }
  if (n > 0) {
    result = n;
    if (n != 1) return;
    if (HasDecimalFraction(word)) {
      result = 2;
      return;
    }
    for (std::size_t k = precedingText.size(); k-- > 0;) {
      const char c = precedingText[k];
      if (IsDigit(c)) {
        result = 2;
        return;
      }
      if (IsLowerRomanLetter(c)) {
        if (precedingText.substr(0, k).find_first_of(" ,[(") != std::string_view::npos) {
          result = 2;
          return;
        }
        continue;
      }
      if (rda_text::IsAsciiLetter(c)) return;
    }
    return;
  }
  if (UtliMiscNonUtf8::IsRomanNumeral(word)) {
    result = EqualsNoCase(word, "I") ? 1 : 2;
    return;
  }
  const std::string_view p = TrimView(precedingText);
  if (!p.empty() && p.back() == ',') {
    if (p.size() > 1 && IsDigit(p[p.size() - 2])) {
      result = 2;
      return;
    }
  } else if (!p.empty() && IsDigit(p.back())) {
    result = 2;
    return;
  }
  const std::size_t hyphen = word.find('-');
  const std::string_view source = hyphen == std::string_view::npos ? p : TrimView(word.substr(hyphen + 1));
  std::string t;
  t.reserve(source.size());
  for (const char c : source) {
    if (!rda_text::IsOneOf(c, "(){}[]<>.,")) t.push_back(c);
  }
  if (UtliMiscNonUtf8::IsRomanNumeral(t)) result = t == "i" ? 1 : 2;
}

}  // namespace tamsel::RdaAbbreviations1
