// Words in series numbering: the captions of a numbering without digits in
// abbreviated form, and the words at the front of a sorting form that only
// repeat the series heading (its initials or its first words).
#include "cathelpers/series_sorting_steps.h"
#include "cathelpers/series_sorting_words.h"
#include "cathelpers/text_tests.h"

namespace tamsel::series_sorting {

namespace {

using cathelpers_text::AtIsOneOf;
using cathelpers_text::Contains;
using cathelpers_text::IsWordOf;
using cathelpers_text::kDigits;
using cathelpers_text::StartsWith;
using namespace series_words;

void AppendWord(std::string& out, std::string_view word) { out = Trim(out + " " + std::string(word)); }

// "Begins with a digit": an empty text counts.
bool BeginsWithDigit(std::string_view text) { return AtIsOneOf(text, 1, kDigits); }

bool AllRomanLetters(std::string_view word) { return word.find_first_not_of("IVXLCDM") == std::string_view::npos; }

// The first octets of the words, of all of them or of those not in `skip`.
std::string Initials(std::string_view text, std::string_view skip = {}) {
  std::string out;
  for (const std::string& w : SplitWords(text)) {
    if (skip.empty() || !IsWordOf(w, skip)) out.push_back(w[0]);
  }
  return out;
}

// The words before the first word that begins with a digit; `rest` gets that
// word and the ones after it. At least one word is taken.
std::vector<std::string> LeadingWords(std::string_view text, std::string& rest) {
  std::vector<std::string> words = SplitWords(text);
  std::size_t f = 0;
  do {
    ++f;
  } while (f < words.size() && !BeginsWithDigit(words[f]));
  f = std::min(f, words.size());
  rest = JoinWords(words, f);
  words.resize(f);
  return words;
}

bool ContainsNonEmpty(std::string_view text, std::string_view find) { return !find.empty() && Contains(text, find); }

}  // namespace

std::string AbbreviateSeriesCaptions(const Utf8MarcRecordClass& record, std::string_view sText, bool bKeepWords) {
  const std::string normalized = record.NormString(sText, true, "V");
  if (bKeepWords) return normalized;
  const std::vector<std::string> words = SplitWords(normalized);
  std::string out;
  for (std::size_t j = 0; j < words.size(); ++j) {
    const std::string& W = words[j];
    if (IsWordOf(W, kNewSeriesAbbreviations)) {
      AppendWord(out, "NEW SER");
      continue;
    }
    std::string_view partner;
    if (IsWordOf(W, kNewSeriesWords)) {
      partner = kSeriesWords;
    } else if (IsWordOf(W, kSeriesWords)) {
      partner = kNewSeriesWords;
    }
    if (!partner.empty()) {
      if (j + 1 < words.size() && IsWordOf(words[j + 1], partner)) {
        ++j;
        AppendWord(out, "NEW SER");
        continue;
      }
      if (!out.empty() && IsWordOf(LastWord(out), partner)) {
        const std::size_t blank = out.rfind(' ');
        out = (blank == std::string::npos ? std::string() : out.substr(0, blank + 1)) + "NEW SER";
        continue;
      }
    } else if (IsWordOf(W, kChapterCaptionWords)) {
      continue;
    }
    const std::string abbreviation = AbbreviationOf(W, kSeriesCaptionAbbreviations);
    AppendWord(out, abbreviation.empty() ? W : abbreviation);
  }
  return Trim(record.RemoveRepeatedCharacters(out, " "));
}

void RemoveSeriesTitleWords(const Utf8MarcRecordClass& record, std::string_view sOriginalHeading,
                            std::string_view sHeading, std::string& R) {
  if (BeginsWithDigit(R)) return;
  if (StartsWith(R, "HORS ") || Contains("*NEW *SER *SUP *", "*" + R.substr(0, 4) + "*")) return;
  const std::size_t firstBlank = R.find(' ');
  const bool romanFirst = firstBlank != std::string::npos && AllRomanLetters(std::string_view(R).substr(0, firstBlank));

  // Leading words squashed together, tested as initials of the heading.
  std::string rest;
  std::string squashed;
  for (const std::string& w : LeadingWords(R, rest)) squashed += w;
  std::string significant;
  {
    std::string source(sHeading);
    std::string s(sOriginalHeading);
    for (int pass = 1; pass <= 2; ++pass) {
      const std::string initials = Initials(source);
      significant = Initials(source, kTitleStopWords);
      std::string origInitials, origSignificant;
      if (Contains(s, "-")) {
        const std::string normalizedOriginal = record.NormString(sOriginalHeading, true, "V");
        origInitials = Initials(normalizedOriginal);
        origSignificant = Initials(normalizedOriginal, kTitleStopWords);
      }
      if (squashed.size() > 1 && squashed != "SER" &&
          (Contains(origInitials, squashed) || Contains(initials, squashed) || Contains(origSignificant, squashed) ||
           Contains(significant, squashed))) {
        R = rest;
        break;
      }
      const std::size_t q = sOriginalHeading.find('(');
      if (pass == 2 || q == std::string_view::npos) break;
      // The qualifier first: "Studies (Oriental Institute)" also as "Oriental Institute Studies".
      s = record.RemoveDelimiters(std::string(sOriginalHeading.substr(q)) + " " + std::string(sOriginalHeading.substr(0, q)),
                                  "");
      source = record.NormString(s, true, "V");
    }
  }

  // The heading itself, or its first word, at the front.
  if (!BeginsWithDigit(R)) {
    const std::vector<std::string> words = SplitWords(R);
    std::size_t f = 0;
    while (f < words.size() && !BeginsWithDigit(words[f])) ++f;
    if (f >= 1) {
      std::vector<std::string> beforeWords(words.begin(), words.begin() + static_cast<long>(f - 1));
      const std::string before = JoinWords(beforeWords);
      if (Contains(before, " ") && ContainsNonEmpty(before, sHeading)) R = Trim(JoinWords(words, f - 1));
    }
  }
  if (!BeginsWithDigit(R)) {
    const std::size_t k = R.find(' ');
    if (k != std::string::npos && k + 1 > 2) {
      const std::string F = R.substr(0, k);
      if (F != "SER" && (StartsWith(sHeading, F) || (!romanFirst && Contains(sHeading, " " + F)))) {
        R = Trim(std::string_view(R).substr(k + 1));
      }
    }
  }
  const std::vector<std::string> headingWords = SplitWords(sHeading);
  if (!BeginsWithDigit(R) && Contains(sHeading, " ")) {
    std::string key = headingWords.empty() ? std::string() : headingWords[0];
    for (std::size_t i = 1; i < headingWords.size(); ++i) key.push_back(headingWords[i][0]);
    const std::size_t m = R.find(' ');
    if (m != std::string::npos && m + 1 > 2 && StartsWith(key, R.substr(0, m))) {
      R = Trim(std::string_view(R).substr(m + 1));
    }
  }
  // Initials of a heading with an article.
  bool hasArticle = false;
  for (const std::string& w : headingWords) hasArticle = hasArticle || IsWordOf(w, kTitleArticles);
  const std::string ini = Initials(sHeading, kTitleArticles);
  if (!BeginsWithDigit(R)) {
    std::string rest2;
    std::string squashed2;
    for (const std::string& w : LeadingWords(R, rest2)) squashed2 += w;
    if (squashed2.size() > 1 && hasArticle && squashed2 != "SER" && Contains(ini, squashed2)) R = rest2;
  }
  if (romanFirst) return;

  // Word by word: words of the heading's front or of its initials go.
  if (!BeginsWithDigit(R)) {
    std::string rest3;
    const std::vector<std::string> words3 = LeadingWords(R, rest3);
    const std::string normHeading = record.NormString(sOriginalHeading, true, "V");
    for (std::size_t i = 0; i < words3.size(); ++i) {
      const std::string& w = words3[i];
      if (AllRomanLetters(w)) return;
      bool stays = w == "SER" || w == "NEW" || w == "HORS" || w.size() == 1;
      if (!stays) {
        const bool dropped = (w.size() >= 2 && StartsWith(normHeading, w)) || Contains(significant, w) ||
                             Contains(ini, w);
        stays = !dropped;
      }
      if (stays) {
        std::string kept = JoinWords(words3, i);
        if (!rest3.empty()) kept += " " + rest3;
        R = Trim(kept);
        return;
      }
    }
    R = rest3;
  }
}

}  // namespace tamsel::series_sorting
