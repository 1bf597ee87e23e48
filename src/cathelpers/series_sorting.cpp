// The entry of the series-number sorting forms, the two simple modes, the
// chapter caption and the record-dependent tables.
#include "cathelpers/series_sorting.h"

#include "cathelpers/series_sorting_steps.h"
#include "cathelpers/text_tests.h"

namespace tamsel {

// Mode 1 only normalizes the $v, mode 2 pads every number, mode 3 also drops what comes before the
// first number, and mode 4 builds the full form with the two headings. Any other mode gives "".
std::string NormalizeSeriesNumberForSorting(const Utf8MarcRecordClass& record, long NormalizationMode,
                                            std::string_view sOriginalHeading, std::string_view sHeading,
                                            std::string_view sSeriesSubfieldV) {
  switch (NormalizationMode) {
    case 1:
      return record.NormString(sSeriesSubfieldV, true, "V");
    case 2:
      return series_sorting::SeriesNumberPaddedForm(record, sSeriesSubfieldV);
    case 3:
      return series_sorting::SeriesNumberFromFirstNumber(record, sSeriesSubfieldV);
    case 4:
      return series_sorting::SeriesNumberFullSortingForm(record, sOriginalHeading, sHeading, sSeriesSubfieldV);
    default:
      return std::string();
  }
}

namespace series_sorting {

using cathelpers_text::HasDigit;
using cathelpers_text::IsDigitOctet;
using cathelpers_text::StartsWith;

// Brackets, "=" and ":", ASCII punctuation, and MARC-8 Latin specials (the
// same octets whatever the record's set); only membership is ever tested.
const std::string_view kSeriesLeadingPunctuation =
    "[](){}<>=:"
    "\x22\x21\x23\x24\x25\x26\x27\x2A\x2B\x2D\x2E\x3A\x3B\x3F\x40\x5C\x5E\x5F\x60\x7C\x7E"
    "\xA7\xA8\xA9\xC5\xAB\xAE\xB0\xB7\xB8\xB9\xC0\xC2\xC4\xC5\xC6";

// NumberBreak is the record's delimiter with a blank on each side. The superscript and subscript
// strings join the record's forms of 0 through 9 in that order.
SeriesSortingTables BuildSeriesCaptionTables(const Utf8MarcRecordClass& record) {
  SeriesSortingTables t;
  t.NumberBreak = " " + record.MarcDelimiter() + " ";
  t.SuperscriptDigits = record.MarcSuperscript0() + record.MarcSuperscript1() + record.MarcSuperscript2() +
                        record.MarcSuperscript3() + record.MarcSuperscript4() + record.MarcSuperscript5() +
                        record.MarcSuperscript6() + record.MarcSuperscript7() + record.MarcSuperscript8() +
                        record.MarcSuperscript9();
  t.SubscriptDigits = record.MarcSubscript0() + record.MarcSubscript1() + record.MarcSubscript2() +
                      record.MarcSubscript3() + record.MarcSubscript4() + record.MarcSubscript5() +
                      record.MarcSubscript6() + record.MarcSubscript7() + record.MarcSubscript8() +
                      record.MarcSubscript9();
  return t;
}

// Only ASCII digit octets form a number. For example, "v.12a" becomes "v. 00000012 a" before
// normalizing, and "v.5" becomes "v. 00000005".
std::string SeriesNumberPaddedForm(const Utf8MarcRecordClass& record, std::string_view T) {
  std::string out;
  std::string run;
  // A number of fewer than eight digits is padded and set off by blanks; a
  // longer one only gets a blank before it.
  auto writeOut = [&out, &run](bool atEnd) {
    // A run of only zeros ends up empty, so "000" pads to eight zeros, just as "0" does.
    const std::size_t firstNonZero = run.find_first_not_of('0');
    run = firstNonZero == std::string::npos ? std::string() : run.substr(firstNonZero);
    if (run.size() >= 8) {
      // A number of eight or more digits gets no trailing blank, so the next octet follows it
      // directly: "123456789a" gives " 123456789a".
      out += " " + run;
    } else {
      out += " " + std::string(8 - run.size(), '0') + run;
      if (!atEnd) out += " ";
    }
    run.clear();
  };
  for (char c : T) {
    if (IsDigitOctet(c)) {
      run.push_back(c);
      continue;
    }
    if (!run.empty()) writeOut(false);
    out.push_back(c);
  }
  if (!run.empty()) writeOut(true);
  // The blanks added here pass through the same normalization that mode 1 applies.
  return record.NormString(out, true, "V");
}

// With a digit present, the caption is left in place and the leading words are dropped after
// padding. Without one, a chapter caption is removed first and the rest is normalized.
std::string SeriesNumberFromFirstNumber(const Utf8MarcRecordClass& record, std::string_view text) {
  std::string T(text);
  const bool hasDigit = HasDigit(T);
  if (!hasDigit) T = RemoveLeadingChapterCaption(T);
  T = SeriesNumberPaddedForm(record, T);
  if (hasDigit) {
    // Each pass erases through the first blank. A padded form such as "V 00000012" loses "V ". The
    // loop stops at a word that begins with a digit, or when no blank is left.
    while (!T.empty() && !IsDigitOctet(T[0])) {
      const std::size_t blank = T.find(' ');
      if (blank == std::string::npos) break;
      T.erase(0, blank + 1);
    }
  }
  return T;
}

std::string RemoveLeadingChapterCaption(std::string_view T) {
  struct Caption {
    std::string_view text;
    bool restFromUpperCase;
  };
  // The match is on the upper-cased text. "CHAPITRE" and "KAPITEL" return the rest upper-cased,
  // while the others keep the original case: "Kap. iv" gives "iv", but "Kapitel iv" gives "IV".
  static constexpr Caption kCaptions[] = {{"CH.", false},      {"KAP.", false},    {"CHAPTER", false},
                                          {"CHAP.", false},    {"CHAPITRE", true}, {"KAPITEL", true}};
  const std::string upper = UCase(T);
  for (const Caption& c : kCaptions) {
    if (StartsWith(upper, c.text)) {
      const std::string_view from = c.restFromUpperCase ? std::string_view(upper) : T;
      return Trim(from.substr(c.text.size()));
    }
  }
  return std::string(T);
}

// ------------------------------------------------------- word helpers

std::vector<std::string> SplitWords(std::string_view text) {
  // Only blanks separate words. Runs of blanks and blanks at either end give no empty words: "  a
  // b " gives {"a", "b"}.
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = text.find(' ', start);
    words.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    pos = end == std::string_view::npos ? text.size() : end;
  }
  return words;
}

// A `from` at or beyond the end gives "".
std::string JoinWords(const std::vector<std::string>& words, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < words.size(); ++i) {
    if (!out.empty()) out.push_back(' ');
    out += words[i];
  }
  return out;
}

// With no blank the whole text is the word; a leading blank gives "".
std::string FirstWord(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

// A trailing blank gives "".
std::string LastWord(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return std::string(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

// The list holds words set off by blanks, each followed by "*" and its abbreviation. With " PART
// *PT. " as the list, "PART" gives "PT.". An empty word, a word not in the list, or no "*" after
// the match gives "". The result stops at the next blank and is at most 50 octets.
std::string AbbreviationOf(std::string_view word, std::string_view list) {
  if (word.empty()) return std::string();
  const std::string key = " " + std::string(word) + " ";
  const std::size_t found = list.find(key);
  if (found == std::string_view::npos) return std::string();
  const std::size_t star = list.find('*', found + 1);
  if (star == std::string_view::npos) return std::string();
  const std::string_view rest = list.substr(star + 1);
  return std::string(rest.substr(0, std::min<std::size_t>(rest.find(' '), 50)));
}

}  // namespace series_sorting
}  // namespace tamsel
