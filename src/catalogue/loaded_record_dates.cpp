#include "catalogue/loaded_record_dates.h"

#include <tuple>

#include "catalogue/catalogue_text.h"

namespace tamsel {
namespace {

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

bool IsAfter(int year, int month, int day, const DateTimeValue& today) {
  if (year != today.year) return year > today.year;
  if (month != today.month) return month > today.month;
  return day > today.day;
}

bool IsLater(const DateTimeValue& a, const DateTimeValue& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) >
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

}  // namespace

std::string TimestampOf008(std::string_view f008, const DateTimeValue& loadMoment) {
  if (f008.size() < 6 || !IsAllDigits(f008.substr(0, 6))) return {};
  const int yy = NumberAt(f008, 0, 2);
  const int month = NumberAt(f008, 2, 2);
  const int day = NumberAt(f008, 4, 2);
  int year = 2000 + yy;
  // Today began before the load: a date of the 2000s up to today stands no
  // later than the load, and any later one is of the 1900s.
  if (IsAfter(year, month, day, loadMoment)) year -= 100;
  if (!IsDayOfMonth(year, month, day)) return {};
  return FormatDateTime(DateTimeValue{year, month, day, 0, 0, 0}, "yyyy-mm-dd hh:mm:ss");
}

std::string TimestampOf005(std::string_view f005, const DateTimeValue& loadMoment) {
  if (f005.size() < 14 || !IsAllDigits(f005.substr(0, 14))) return {};
  const DateTimeValue stamp{NumberAt(f005, 0, 4),  NumberAt(f005, 4, 2),  NumberAt(f005, 6, 2),
                            NumberAt(f005, 8, 2),  NumberAt(f005, 10, 2), NumberAt(f005, 12, 2)};
  if (stamp.year < 1000 || !IsDayOfMonth(stamp.year, stamp.month, stamp.day) || stamp.hour > 23 ||
      stamp.minute > 59 || stamp.second > 59) {
    return {};
  }
  if (IsLater(stamp, loadMoment)) return {};
  return FormatDateTime(stamp, "yyyy-mm-dd hh:mm:ss");
}

}  // namespace tamsel
