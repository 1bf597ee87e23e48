/*
 * Handles era markers and qualifiers shared by date forms, and builds the sorting form of a date.
 * Callers run DetectEraMarkers before RemoveDateQualifiers, so the flags are read while the
 * markers still exist. SfdSortingFormD turns centuries into year ranges, splits the start and end
 * at a hyphen, and takes a month and day off each through SfdSortingFormDExtension. It then joins
 * the start key, month-day, letter, inverted end key and month-day.
 */
#include "normalize/date_sorting_form.h"

#include <array>

#include "normalize/norm_string.h"
#include "normalize/sorting_text_helpers.h"

namespace tamsel {

namespace {

using namespace sorting_text;

std::string NormTrimmed(std::string_view text, char characterSet) {
  return NormString(text, true, characterSet);
}

std::string_view MonthNumber(std::string_view abbreviation) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMonths{{
      {"JAN", "01"}, {"FEB", "02"}, {"MAR", "03"}, {"APR", "04"}, {"MAY", "05"}, {"JUN", "06"},
      {"JUL", "07"}, {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"NOV", "11"}, {"DEC", "12"},
  }};
  for (const auto& [name, number] : kMonths) {
    if (name == abbreviation) return number;
  }
  // An unknown abbreviation gives month "00".
  return "00";
}

// Removes the comma of the first ", marker", or blanks the comma of the
// first ",marker" when there is none.
void LoosenCommaBefore(std::string& text, std::string_view marker, bool blankWhenTight) {
  std::string withBlank = ", ";
  withBlank += marker;
  if (const auto pos = text.find(withBlank); pos != std::string::npos) {
    // Only the comma is erased, so the blank before the marker remains.
    text.erase(pos, 1);
    return;
  }
  if (!blankWhenTight) return;
  std::string tight = ",";
  tight += marker;
  if (const auto pos = text.find(tight); pos != std::string::npos) text[pos] = ' ';
}

// Drops leading characters up to the first digit; a part that runs out
// becomes "0000". An empty part stays empty.
void DropToFirstDigit(std::string& part) {
  if (part.empty()) return;
  while (!BeginsWithDigit09(part)) {
    // Trimming after each dropped character keeps blanks from stopping the loop.
    part = Trim(std::string_view(part).substr(1));
    if (part.empty()) {
      part = "0000";
      return;
    }
  }
}

std::string DigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsDigit09(c)) out.push_back(c);
  }
  return out;
}

void PadToFour(std::string& part) {
  if (part.size() < 4) part.insert(0, 4 - part.size(), '0');
}

}  // namespace

// Only the first of the three spellings before the era is handled, and " BC" loses only a comma
// that is followed by a blank. Both flags are reset on each call.
void DetectEraMarkers(std::string& text, bool& bBcFlag, bool& bEraFlag) {
  if (Contains(text, "B.C.")) {
    bBcFlag = true;
    LoosenCommaBefore(text, "B.C.", true);
  } else if (Contains(text, "B. C.")) {
    bBcFlag = true;
    LoosenCommaBefore(text, "B. C.", true);
  } else if (Contains(text, " BC")) {
    bBcFlag = true;
    LoosenCommaBefore(text, "BC", false);
  } else {
    bBcFlag = false;
  }

  bEraFlag = false;
  // The first era marker found wins, and only its comma is loosened.
  for (std::string_view marker : {"C.E.", "C. E.", "A.D.", "A. D."}) {
    if (Contains(text, marker)) {
      bEraFlag = true;
      LoosenCommaBefore(text, marker, true);
      break;
    }
  }

  // For a range before the era with no explicit era marker, the era flag comes from the dotted
  // spelling "B.C." alone.
  if (bBcFlag && !bEraFlag && Contains(text, "-")) {
    bEraFlag = Contains(text, "B.C.") && !Contains(text, "B. C.");
  }
}

std::string RemoveDateQualifiers(std::string_view text) {
  std::string t(text);
  // Longer spellings come first, so "B.C.E." is replaced whole rather than leaving pieces of
  // "B.C." and "C.E.". Each is replaced by a blank, which the final collapse removes.
  for (std::string_view era : {"B.C.E.", "B. C. E.", "BCE", "B.C.", "B. C.", "C.E.", "C. E.", "A.D.",
                               "A. D.", " AD"}) {
    ReplaceAll(t, era, " ");
  }
  if (StartsWith(t, "CA.")) t = Trim(std::string_view(t).substr(3));
  for (std::string_view qualifier : {" CA.", "CA. ", " APPROXIMATELY", " ACTIVE", "ACTIVE ", " FL.", "FL. "}) {
    ReplaceAll(t, qualifier, " ");
  }
  std::erase_if(t, [](char c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}'; });
  // Only one trailing comma or period is removed.
  if (EndsWith(t, ",") || EndsWith(t, ".")) {
    t.pop_back();
    t = Trim(t);
  }
  return CollapseAndTrim(t);
}

// "APRIL 14" gives "04" + "14" = "0414"; a month alone takes day "00", so "MAY" gives "0500".
// Empty input gives "".
std::string SfdSortingFormDExtension(std::string_view sMonthAndDay, char characterSet) {
  if (sMonthAndDay.empty()) return "";
  std::string_view monthPart = sMonthAndDay;
  std::string_view dayPart = "00";
  if (const auto blank = sMonthAndDay.find(' '); blank != std::string_view::npos) {
    monthPart = sMonthAndDay.substr(0, blank);
    dayPart = sMonthAndDay.substr(blank + 1);
  }
  const std::string month = NormTrimmed(monthPart, characterSet);
  std::string result(MonthNumber(LeftView(month, 3)));
  result += LastOf("00", NumberText(NumericValue(dayPart)), "", 2);
  return result;
}

std::string SfdSortingFormD(std::string_view sSfdText, char characterSet) {
  const bool utf8 = characterSet == 'U';
  std::string upper = SafeUCase(sSfdText, utf8);
  bool bc = false;
  bool era = false;
  DetectEraMarkers(upper, bc, era);
  std::string date = RemoveDateQualifiers(upper);

  // Centuries become the range of their years.
  if (const auto lastBlank = InStrRev(date, " "); lastBlank > 0) {
    const std::string word = NormTrimmed(MidView(date, lastBlank + 1), characterSet);
    // Century n becomes years (n-1)00 to (n-1)99, e.g. "16-17 CENTURY" gives "1500-1699". A value
    // outside the 16-bit range returns the trimmed catalogue form.
    if (word == "CENT" || word == "CENTURY" || word == "CENTURIES") {
      const std::string_view before = TrimView(LeftView(date, lastBlank - 1));
      double first = 0;
      double last = 0;
      if (const auto hyphen = InStr(before, "-"); hyphen > 0) {
        first = NumericValue(LeftView(before, hyphen - 1));
        last = NumericValue(TrimView(MidView(before, hyphen + 1)));
      } else {
        first = last = NumericValue(before);
      }
      const auto c1 = RoundToInt16(first - 1);
      const auto c2 = RoundToInt16(last - 1);
      if (!c1 || !c2) return NormTrimmed(upper, characterSet);
      date = LastOf("0000", NumberText(static_cast<long long>(*c1)), "00", 4) + "-" +
             LastOf("0000", NumberText(static_cast<long long>(*c2)), "99", 4);
    }
  }

  std::string start;
  std::string end;
  if (const auto hyphen = InStr(date, "-"); hyphen > 0) {
    start = NormTrimmed(LeftView(date, hyphen - 1), characterSet);
    end = NormTrimmed(MidView(date, hyphen + 1), characterSet);
  } else {
    start = NormTrimmed(date, characterSet);
    // Without a hyphen, start and end come from the same text, so both may carry the same month
    // and day.
    end = date;
  }
  // An open start such as "-1500" leaves start empty, so it takes the end.
  if (start.empty()) start = end;

  DropToFirstDigit(start);
  DropToFirstDigit(end);

  auto splitMonthDay = [characterSet](std::string& part) {
    // A part longer than four characters is split: text from 1-based position 6 (after the year
    // and a blank) gives the month and day, and the part is cut to its year. An empty extension
    // becomes "00".
    if (part.size() <= 4) return std::string("00");
    std::string monthDay = SfdSortingFormDExtension(TrimView(MidView(part, 5)), characterSet);
    part.resize(4);
    return monthDay.empty() ? std::string("00") : monthDay;
  };
  const std::string startMonthDay = splitMonthDay(start);
  const std::string endMonthDay = splitMonthDay(end);

  start = DigitsOnly(start);
  end = DigitsOnly(end);
  PadToFour(start);
  PadToFour(end);

  const double endValue = NumericValue(end);
  std::string startKey;
  std::string letter = "D";
  std::string endKey;
  if (bc) {
    const auto s = RoundToInt32(NumericValue(start)).value_or(0);
    // Before the era the start is inverted against 99999 in five digits behind "0000", e.g. 500
    // gives "000099499". Year 0 is fixed at "000099998". With the era flag the end is inverted and
    // the letter is "C"; otherwise the end is left-padded to eight digits.
    startKey = s == 0 ? std::string("000099998")
                      : "0000" + LastOf("00000", NumberText(99999LL - s), "", 5);
    if (era) {
      letter = "C";
      endKey = LastOf("0000", NumberText(9999 - endValue), "", 4);
    } else {
      endKey = LastOf("00000000", end, "", 8);
    }
  } else {
    // Year 0000 in the era becomes 0001.
    startKey = start == "0000" ? std::string("0001") : start;
    endKey = LastOf("0000", NumberText(9999 - endValue), "", 4);
  }
  // Example: "1865 April 14" gives "1865" + "0414" + "D" + "8134" + "0414".
  return startKey + startMonthDay + letter + endKey + endMonthDay;
}

}  // namespace tamsel
