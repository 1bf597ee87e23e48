#include "catalogue/loaded_record_dates.h"

#include <tuple>

#include "catalogue/catalogue_text.h"

namespace tamsel {
namespace {

// How many days after the load's day a date entered may stand and still be
// of the century that puts it there: the widest gap between two time
// zones' dates is a little over a day.
constexpr long kDaysAheadTaken = 2;

// The number of `count` digits at `at` (checked to be digits by the caller).
int NumberAt(std::string_view digits, std::size_t at, std::size_t count) {
  int n = 0;
  for (std::size_t i = at; i < at + count; ++i) n = n * 10 + (digits[i] - '0');
  return n;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// True when the day exists in that month of that year (a database refuses
// 31 April or 29 February 1900 as a timestamp).
bool IsDayOfMonth(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const int last = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
  return day <= last;
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar; any
// month and day in range count on (31 February is 3 March).
long DayNumber(int year, int month, int day) {
  if (month <= 2) --year;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

bool IsLater(const DateTimeValue& a, const DateTimeValue& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) >
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

std::string TimestampText(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

}  // namespace

LoadMoment LoadMomentNow() {
  // One reading: the local time and the moment it is, so that in the hour
  // that repeats the load knows which pass it runs in.
  const ClockReading clock = ReadClock();
  return LoadMoment{clock.local, clock.moment};
}

std::string TimestampOf008(std::string_view f008, const LoadMoment& load) {
  if (f008.size() < 6 || !IsAllDigits(f008.substr(0, 6))) return {};
  const int yy = NumberAt(f008, 0, 2);
  const int month = NumberAt(f008, 2, 2);
  const int day = NumberAt(f008, 4, 2);
  const DateTimeValue& today = load.local;
  const long latestDay = DayNumber(today.year, today.month, today.day) + kDaysAheadTaken;
  // The latest of the three centuries around the load's that is a day and
  // not too far ahead.
  const int century = today.year - today.year % 100;
  int year = 0;
  for (int candidate = century + 100 + yy; candidate >= century - 100 + yy; candidate -= 100) {
    if (!IsDayOfMonth(candidate, month, day)) continue;
    if (candidate == today.year || DayNumber(candidate, month, day) <= latestDay) {
      year = candidate;
      break;
    }
  }
  if (year == 0) return {};
  const DateTimeValue entered = ShownLocalTime(DateTimeValue{year, month, day, 0, 0, 0}).local;
  return TimestampText(IsLater(entered, today) ? today : entered);
}

std::string TimestampOf005(std::string_view f005, const LoadMoment& load) {
  if (f005.size() < 14 || !IsAllDigits(f005.substr(0, 14))) return {};
  const DateTimeValue stamp{NumberAt(f005, 0, 4),  NumberAt(f005, 4, 2),  NumberAt(f005, 6, 2),
                            NumberAt(f005, 8, 2),  NumberAt(f005, 10, 2), NumberAt(f005, 12, 2)};
  if (stamp.year < 1000 || !IsDayOfMonth(stamp.year, stamp.month, stamp.day) || stamp.hour > 23 ||
      stamp.minute > 59 || stamp.second > 59) {
    return {};
  }
  // Its first moment decides: a local time later than the load's by the
  // clock's face may still have come first, in the first pass of the hour
  // that repeats while the load runs in the second.
  const ShownTime changed = ShownLocalTime(stamp);
  if (changed.moment > load.moment) return {};
  return TimestampText(changed.local);
}

LoadedRecordDates DatesOfLoadedRecord(std::string_view f008, std::string_view f005, const LoadMoment& load) {
  LoadedRecordDates dates{TimestampOf008(f008, load), TimestampOf005(f005, load)};
  if (dates.created.empty()) dates.created = TimestampText(load.local);
  // A change is no earlier than the creation: a date entered that the load
  // moved to its own moment ("tomorrow"), or that the 008 does not give,
  // or that is simply wrong, yields to the change the record carries.
  if (!dates.changed.empty() && dates.changed < dates.created) dates.created = dates.changed;
  return dates;
}

}  // namespace tamsel
