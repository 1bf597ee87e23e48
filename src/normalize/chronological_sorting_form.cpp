/*
 * Builds the sorting key of a chronological subdivision. SfdSortingFormY upper-cases the text,
 * sets the era flags through DetectEraMarkers, takes a month and day from a trailing parenthesis,
 * and strips qualifiers with RemoveDateQualifiers. It then tries, in order,
 * ConvertCenturiesAndOpenRanges, a comma-led tail, " OF "/" DE ", a leading month name and " TO ",
 * passing any year range it finds to Tail. bBcFlag and bEraFlag travel by reference through these
 * steps and pick the inversion and layout letter. Positions are 1-based, with 0 meaning not found.
 */
#include "normalize/chronological_sorting_form.h"

#include <array>

#include "normalize/date_sorting_form.h"
#include "normalize/norm_string.h"
#include "normalize/sorting_text_helpers.h"

namespace tamsel {

namespace {

using namespace sorting_text;

// One month: fullName ends in a blank, tail holds the letters that follow the three-letter
// abbreviation, and number is the two-digit month.
struct Month {
  std::string_view abbreviation;
  std::string_view fullName;  // with its blank
  std::string_view tail;
  std::string_view number;
};

constexpr std::array<Month, 12> kMonths{{
    {"JAN", "JANUARY ", "UARY", "01"},
    {"FEB", "FEBRUARY ", "RUARY", "02"},
    {"MAR", "MARCH ", "CH", "03"},
    {"APR", "APRIL ", "IL", "04"},
    {"MAY", "MAY ", "", "05"},
    {"JUN", "JUNE ", "E", "06"},
    {"JUL", "JULY ", "Y", "07"},
    {"AUG", "AUGUST ", "UST", "08"},
    {"SEP", "SEPTEMBER ", "TEMBER", "09"},
    {"OCT", "OCTOBER ", "OBER", "10"},
    {"NOV", "NOVEMBER ", "EMBER", "11"},
    {"DEC", "DECEMBER ", "EMBER", "12"},
}};

std::string NormTrimmed(std::string_view text, char characterSet) {
  return NormString(text, true, characterSet);
}

std::string Number(long long value) { return NumberText(value); }

// Two-digit day from the numeric value of a text.
std::string DayOf(std::string_view text) { return LastOf("00", NumberText(NumericValue(text)), "", 2); }

// The text cut before its first blank.
std::string_view BeforeFirstBlank(std::string_view text) {
  const auto blank = text.find(' ');
  return blank == std::string_view::npos ? text : text.substr(0, blank);
}

// The text becomes "9999-" followed by the trimmed end, and both flags are forced so that Tail
// lays it out as a range before the era. bEraFlag is raised only when bBcFlag was still false.
int OpenStart(std::string& text, std::string_view start, bool& bBcFlag, bool& bEraFlag) {
  text = "9999-" + Trim(start);
  if (!bBcFlag) bEraFlag = true;
  bBcFlag = true;
  return kCenturiesYearRange;
}

// Century n covers years (n-1)00 to (n-1)99, so t is n-1; e.g. 15 gives t = 14 and, in the common
// era, "1400-1499". A century of -32768 makes t fall below the 16-bit range.
int SingleCentury(std::string& text, std::int16_t century, bool bBcFlag) {
  const int t = century - 1;
  if (t < -32768) return kCenturiesOutOfRange;
  if (bBcFlag) {
    // Before the era the earlier year comes first, e.g. century 5 gives "0499-0400", and century 1
    // gives "0099-0001" because the year 0 does not exist.
    text = LastOf("0000", Number(t), "99", 4) + "-" + LastOf("0000", Number(t), t == 0 ? "01" : "00", 4);
  } else if (t == 0) {
    // The first century of the era starts at year 1, not year 0.
    text = "0001-0099";
  } else {
    // RoundToInt16 yields nothing outside the 16-bit range, e.g. t = 327 gives 32799.
    const auto lastYear = RoundToInt16(t * 100.0 + 99);
    if (!lastYear) return kCenturiesOutOfRange;
    text = LastOf("0000", Number(t), "00", 4) + "-" + LastOf("0000", Number(*lastYear), "", 4);
  }
  return kCenturiesYearRange;
}

// hyphen1 is the 1-based position of the hyphen; "a - b" is first rebuilt as "a-b" and then split
// at its last hyphen. first and last are the century numbers minus one. The result is the finished
// form, so the caller uses it without Tail and no month or day is added. Example in the common
// era: "16TH-17TH" gives a1 = 15 and a2 = 16, lastYear 1699, and "1500D8300".
int CenturyRange(std::string& text, std::size_t hyphen1, bool bBcFlag, bool bEraFlag) {
  text = Trim(LeftView(text, hyphen1 - 1)) + "-" + Trim(MidView(text, hyphen1 + 1));
  const std::size_t e = InStrRev(text, "-");
  const auto first = RoundToInt16(NumericValue(LeftView(text, e - 1)) - 1);
  const auto last = RoundToInt16(NumericValue(MidView(text, e + 1)) - 1);
  if (!first || !last) return kCenturiesOutOfRange;
  const long long a1 = *first;
  const long long a2 = *last;
  if (bBcFlag && bEraFlag) {
    text = "0000" + LastOf("0000", Number(a1), "99", 4) + "C" + LastOf("0000", Number(a2), "00", 4);
  } else if (bBcFlag) {
    text = "0000" + (a1 == 0 ? std::string("0099") : LastOf("0000", Number(a1), "99", 4)) + "D" + "0000" +
           (a2 == 0 ? std::string("0001") : LastOf("0000", Number(a2), "00", 4));
  } else {
    const auto lastYear = RoundToInt16(a2 * 100.0 + 99);
    if (!lastYear) return kCenturiesOutOfRange;
    text = (a1 == 0 ? std::string("0001") : LastOf("0000", Number(a1), "00", 4)) + "D" +
           LastOf("0000", Number(9999 - *lastYear), "", 4);
  }
  return kCenturiesFinishedForm;
}

}  // namespace

// position1 is the 1-based start of " TO ", so position1 + 3 is the 0-based index of the character
// just after it. A position of 0 (not found) gives false.
bool TestForDigitAfterTo(std::string_view text, std::size_t position1) {
  if (position1 < 1) return false;
  const std::size_t index = position1 + 3;
  return index < text.size() && IsDigit19(text[index]);
}

// Only the first three letters pick the month. Text equal to the full name passes at once.
// Otherwise the text, extended by the month's tail and a blank, is checked against the full name
// with Clcl; a result of 0, or one that points at a blank of u, counts as a match. On failure
// monthNumber is cleared.
bool TestForMonthName(std::string_view text, std::string& monthNumber, char characterSet) {
  const Month* month = nullptr;
  for (const auto& m : kMonths) {
    if (LeftView(text, 3) == m.abbreviation) {
      month = &m;
      break;
    }
  }
  if (month == nullptr) {
    monthNumber.clear();
    return false;
  }
  monthNumber = month->number;
  const std::string n = NormTrimmed(text, characterSet);
  if (n + " " == month->fullName) return true;
  std::string u = n;
  u += month->tail;
  u += ' ';
  const std::size_t k = Clcl(month->fullName, u);
  if (k == 0 || (k <= u.size() && u[k - 1] == ' ')) return true;
  monthNumber.clear();
  return false;
}

int ConvertCenturiesAndOpenRanges(std::string& text, std::size_t lastBlank1, bool& bBcFlag,
                                  bool& bEraFlag, char characterSet) {
  const std::size_t d = lastBlank1;
  // Only four letters after the last blank are compared, so "CENT", "CENT." and "CENTURY" all
  // match here.
  const std::string word = NormTrimmed(MidView(text, d + 1, 4), characterSet);

  if (word == "CENT") {
    // The text is read as two centuries when the word is "CENTURIES" or " AND " joins its parts.
    const bool several = MidView(text, d + 1, 9) == "CENTURIES" || Contains(text, " AND ");
    // The century word itself is dropped.
    text = Trim(LeftView(text, d - 1));
    if (!several) {
      std::size_t f = InStrRev(text, "-");
      if (f > 0) {
        std::string l = Trim(LeftView(text, f - 1));
        std::size_t k = 0;
        // k becomes the 1-based position of the first word that starts with a digit 1-9; words
        // before it are discarded.
        for (std::size_t i = 0; i < l.size(); ++i) {
          if (IsDigit19(l[i]) && (i == 0 || l[i - 1] == ' ')) {
            k = i + 1;
            break;
          }
        }
        if (k > 0) {
          l = std::string(BeforeFirstBlank(TrimView(MidView(l, k))));
          text = l + std::string(MidView(text, f));
          f = InStrRev(text, "-");
        }
        if (const auto blank = InStr(l, " "); blank > 0) {
          text = std::string(LeftView(l, blank - 1)) + std::string(MidView(text, f + 1));
          f = InStrRev(text, "-");
        }
      }
      // A hyphen after the last blank marks a range of centuries. Otherwise the century is the
      // number after the last blank when that starts with 1-9, or else the whole text.
      const std::size_t h = InStrRev(text, " ");
      if (f > 0 && f > h) return CenturyRange(text, f, bBcFlag, bEraFlag);
      const double value = (h > 0 && h < text.size() && IsDigit19(text[h])) ? NumericValue(MidView(text, h + 1))
                                                                             : NumericValue(text);
      const auto century = RoundToInt16(value);
      if (!century) return kCenturiesOutOfRange;
      return SingleCentury(text, *century, bBcFlag);
    }

    // Two centuries joined by "and", "&", "to" or a hyphen.
    std::size_t p = 0;
    // rightFrom is the 1-based position of the joiner's trailing blank, which Trim then removes,
    // so each joiner collapses to a single hyphen.
    std::size_t rightFrom = 0;
    if ((p = InStrRev(text, " AND ")) > 0) {
      rightFrom = p + 4;
    } else if ((p = InStrRev(text, " & ")) > 0) {
      rightFrom = p + 2;
    } else if ((p = InStrRev(text, " TO ")) > 0 && TestForDigitAfterTo(text, p)) {
      rightFrom = p + 3;
    } else if ((p = InStrRev(text, "-")) > 0) {
      rightFrom = p + 1;
    }
    if (rightFrom > 0) text = Trim(LeftView(text, p - 1)) + "-" + Trim(MidView(text, rightFrom));
    // Only the part after the last blank is kept, e.g. "EARLY 15-16" gives "15-16".
    if (const auto blank = InStrRev(text, " "); blank > 0) text = Trim(MidView(text, blank + 1));
    if (const auto hyphen = InStr(text, "-"); hyphen > 0) return CenturyRange(text, hyphen, bBcFlag, bEraFlag);
    if (BeginsWithDigit19(text)) {
      const auto century = RoundToInt16(NumericValue(text));
      if (!century) return kCenturiesOutOfRange;
      return SingleCentury(text, *century, bBcFlag);
    }
    // Text with neither a range nor a leading digit is returned as the finished form as it stands.
    return kCenturiesFinishedForm;
  }

  // Open starts.
  if (StartsWith(text, "EARLY ")) {
    const std::size_t p = InStr(text, " TO ");
    if (!TestForDigitAfterTo(text, p)) return kCenturiesNotHandled;
    return OpenStart(text, std::string(MidView(text, p + 3)), bBcFlag, bEraFlag);
  }
  // Each offset is the prefix length plus one, the 1-based position of the first character after
  // the prefix.
  if (StartsWith(text, "ANCIENT TO ")) return OpenStart(text, std::string(MidView(text, 12)), bBcFlag, bEraFlag);
  if (StartsWith(text, "BEFORE ")) return OpenStart(text, std::string(MidView(text, 8)), bBcFlag, bEraFlag);
  if (StartsWith(text, "TO ") && text.size() > 3 && IsDigit19(text[3])) {
    return OpenStart(text, std::string(MidView(text, 4)), bBcFlag, bEraFlag);
  }
  const std::size_t p = InStr(text, " TO ");
  if (!TestForDigitAfterTo(text, p)) return kCenturiesNotHandled;
  // When a digit occurs before " TO ", the text becomes "a-b", starting at that digit, e.g. "1500
  // TO 1600" gives "1500-1600".
  for (std::size_t i = 0; i + 1 < p; ++i) {
    if (IsDigit09(text[i])) {
      const std::size_t k = i + 1;
      text = Trim(MidView(text, k, p - k)) + "-" + Trim(MidView(text, p + 3));
      return kCenturiesYearRange;
    }
  }
  // With no digit before " TO ", only the first word after it is used, as an open start.
  const std::string end(BeforeFirstBlank(TrimView(MidView(text, p + 3))));
  return OpenStart(text, end, bBcFlag, bEraFlag);
}

namespace {

// The regular layout from a year range or single year in date.
std::string Tail(std::string_view date, std::string& monthDay, bool bBcFlag, bool bEraFlag, char characterSet) {
  std::string start;
  std::string end;
  if (const auto hyphen = InStr(date, "-"); hyphen > 0) {
    start = NormTrimmed(LeftView(date, hyphen - 1), characterSet);
    end = NormTrimmed(MidView(date, hyphen + 1), characterSet);
    // An open end such as "1500-" takes 9999, whose inverted key is "0000".
    if (end.empty()) end = "9999";
  } else {
    start = NormTrimmed(date, characterSet);
    end = start;
  }
  // A month after the start year supplies monthDay plus the day, e.g. "1865 APRIL 14" leaves start
  // "1865" and monthDay "0414".
  if (const auto q = InStr(start, " "); q > 0) {
    if (TestForMonthName(MidView(start, q + 1), monthDay, characterSet)) {
      const std::string r3 = Trim(MidView(start, q + 1));
      start.resize(q - 1);
      if (const auto blank = InStr(r3, " "); blank > 0) monthDay += DayOf(TrimView(MidView(r3, blank + 1)));
    }
  }
  // Only digits are kept; start is left-padded to four, and end is cut or left-padded to four.
  std::erase_if(start, [](char c) { return !IsDigit09(c); });
  std::erase_if(end, [](char c) { return !IsDigit09(c); });
  if (start.size() < 4) start.insert(0, 4 - start.size(), '0');
  if (end.size() > 4) {
    end.resize(4);
  } else if (end.size() < 4) {
    end.insert(0, 4 - end.size(), '0');
  }

  const double endValue = NumericValue(end);
  std::string startKey;
  std::string letter = "D";
  std::string endKey;
  // Before the era, the start is inverted against 9999 and prefixed "0000". With bEraFlag the end
  // is also inverted and the letter is "C"; otherwise the end keeps its value behind "0000". In
  // the era the end is inverted, so among equal starts a later end sorts first.
  if (bBcFlag) {
    startKey = "0000" + LastOf("0000", NumberText(9999 - NumericValue(start)), "", 4);
    if (bEraFlag) {
      letter = "C";
      endKey = LastOf("0000", NumberText(9999 - endValue), "", 4);
    } else {
      endKey = "0000" + end;
    }
  } else {
    startKey = start;
    endKey = LastOf("0000", NumberText(9999 - endValue), "", 4);
  }
  if (!monthDay.empty()) startKey += "E" + monthDay;
  return startKey + letter + endKey;
}

}  // namespace

std::string SfdSortingFormY(std::string_view sSfdText, char characterSet) {
  const bool utf8 = characterSet == 'U';
  std::string t = SafeUCase(sSfdText, utf8);
  bool bc = false;
  bool era = false;
  DetectEraMarkers(t, bc, era);
  std::string monthDay;

  // A parenthesis at the end may name the month and day.
  if (EndsWith(t, ")") && Contains(t, " (")) {
    const std::size_t b = InStrRev(t, " (");
    // b + 2 is the 1-based position of the first character inside the parenthesis.
    std::string p = NormTrimmed(MidView(t, b + 2), characterSet);
    // A parenthesis starting with a digit is left for the next step. Any other parenthesis is cut
    // from t, whether or not it named a month.
    if (!BeginsWithDigit09(p)) {
      if (TestForMonthName(p, monthDay, characterSet)) {
        if (const auto blank = InStr(p, " "); blank > 0) {
          p = Trim(MidView(p, blank + 1));
          monthDay += DayOf(BeforeFirstBlank(p));
        }
      }
      t.resize(b - 1);
    }
  }

  // An opening parenthesis before a number sets the number off like a comma.
  if (const auto b = InStrRev(t, "("); b > 0 && b < t.size() && IsDigit19(t[b])) {
    t = Trim(LeftView(t, b - 1)) + ", " + Trim(MidView(t, b + 1));
  }

  std::string d = RemoveDateQualifiers(t);
  // copy is restored when the century step does not handle the text.
  const std::string copy = d;

  if (!Contains(d, " ")) {
    // A single word starting with a hyphen is an open start before the era, e.g. "-1500" becomes
    // "0000-1500".
    if (StartsWith(d, "-")) {
      if (!bc) era = true;
      bc = true;
      d = "0000" + d;
      return Tail(d, monthDay, bc, era, characterSet);
    }
    if (BeginsWithDigit09(d)) return Tail(d, monthDay, bc, era, characterSet);
    return NormTrimmed(t, characterSet);
  }

  switch (ConvertCenturiesAndOpenRanges(d, InStrRev(d, " "), bc, era, characterSet)) {
    case kCenturiesFinishedForm:
      return d;
    case kCenturiesYearRange:
      return Tail(d, monthDay, bc, era, characterSet);
    case kCenturiesOutOfRange:
      // On overflow the original text is used, so none of the edits above reach the result.
      return NormTrimmed(SafeUCase(sSfdText, utf8), characterSet);
    default:
      d = copy;
      if (BeginsWithDigit09(d)) return Tail(d, monthDay, bc, era, characterSet);
      break;
  }

  // Words before the date: the first comma from the end that leads to a
  // number or a month.
  for (std::size_t comma = InStrRev(d, ","); comma > 0; comma = InStrRev(LeftView(d, comma - 1), ",")) {
    const std::string r = Trim(MidView(d, comma + 1));
    if (BeginsWithDigit09(r)) return Tail(r, monthDay, bc, era, characterSet);
    if (TestForMonthName(r, monthDay, characterSet)) {
      if (const auto blank = InStr(r, " "); blank > 0) {
        const std::string r2 = Trim(MidView(r, blank + 1));
        if (const auto q = InStr(r2, " "); q > 0) {
          monthDay += DayOf(TrimView(LeftView(r2, q - 1)));
          // After the day, a following word starting with 1-9 is taken as the year; otherwise the
          // day stays in front of it.
          d = (q < r2.size() && IsDigit19(r2[q])) ? std::string(MidView(r2, q + 1)) : r2;
        } else {
          d = r2;
        }
      }
      return Tail(d, monthDay, bc, era, characterSet);
    }
  }

  for (std::string_view joiner : {" OF ", " DE "}) {
    if (const auto g = InStrRev(d, joiner); g > 0) {
      // Both joiners are four characters long, so g + 4 is the 1-based position of the joiner's
      // trailing blank, which Trim removes.
      const std::string r = Trim(MidView(d, g + 4));
      if (BeginsWithDigit09(r)) return Tail(r, monthDay, bc, era, characterSet);
    }
  }

  if (TestForMonthName(d, monthDay, characterSet)) {
    if (const auto blank = InStr(d, " "); blank > 0) {
      d = Trim(MidView(d, blank + 1));
      // Only a four-digit year starting 1-9 right after the month word is accepted; in every other
      // case the month is forgotten.
      if (d.size() > 3 && IsDigit19(d[0]) && IsDigit09(d[1]) && IsDigit09(d[2]) && IsDigit09(d[3])) {
        return Tail(d, monthDay, bc, era, characterSet);
      }
    }
    monthDay.clear();
  }

  // Only the text after " TO " is passed to Tail.
  if (const auto p = InStr(d, " TO "); TestForDigitAfterTo(d, p)) {
    return Tail(Trim(MidView(d, p + 4)), monthDay, bc, era, characterSet);
  }
  return NormTrimmed(copy, characterSet);
}

}  // namespace tamsel
