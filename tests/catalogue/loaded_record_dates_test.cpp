// The dates a loaded record gives its rows: a two-digit year of the date
// entered is never read as a date after today, and no 005 after the moment of
// the load is taken; a day that no month has is no date.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/loaded_record_dates.h"

namespace tamsel {
namespace {

constexpr DateTimeValue kToday{2026, 12, 13, 18, 30, 0};

struct DateRow {
  const char* field;
  const char* expected;  // "" when no date is taken
};

TEST(LoadedRecordDates, TwoDigitYearsOfTheDateEnteredAreNeverAfterToday) {
  const DateRow rows[] = {
      // today and the days around it
      {"261213", "2026-12-13 00:00:00"},
      {"261212", "2026-12-12 00:00:00"},
      {"261214", "1926-12-14 00:00:00"},
      {"261113", "2026-11-13 00:00:00"},
      {"270101", "1927-01-01 00:00:00"},
      {"260101", "2026-01-01 00:00:00"},
      {"251231", "2025-12-31 00:00:00"},
      // the years the old rule put fifty years ahead
      {"500101", "1950-01-01 00:00:00"},
      {"591231", "1959-12-31 00:00:00"},
      {"600101", "1960-01-01 00:00:00"},
      {"991231", "1999-12-31 00:00:00"},
      {"000101", "2000-01-01 00:00:00"},
      {"000229", "2000-02-29 00:00:00"},
      // the rest of the 008 follows the date
      {"850412s1985    nyu           000 0 eng d", "1985-04-12 00:00:00"},
      // days no month has, and no date at all
      {"010229", ""},
      {"990431", ""},
      {"991301", ""},
      {"990001", ""},
      {"990100", ""},
      {"9901", ""},
      {"99o101", ""},
      {"      ", ""},
      {"", ""},
  };
  for (const DateRow& row : rows) EXPECT_EQ(TimestampOf008(row.field, kToday), row.expected) << row.field;
}

// Early in the day and late in it, today is today and tomorrow of the 1900s:
// one clock gives the century and the moment of the load alike.
TEST(LoadedRecordDates, TodayAndTomorrowByTheOneClock) {
  const DateTimeValue early{2026, 12, 14, 0, 0, 1};
  const DateTimeValue late{2026, 12, 14, 23, 59, 59};
  const DateRow rows[] = {
      {"261214", "2026-12-14 00:00:00"},
      {"261213", "2026-12-13 00:00:00"},
      {"261215", "1926-12-15 00:00:00"},
  };
  for (const DateTimeValue& moment : {early, late}) {
    for (const DateRow& row : rows) EXPECT_EQ(TimestampOf008(row.field, moment), row.expected) << row.field;
  }
  EXPECT_EQ(TimestampOf005("20261214000002.0", early), "");
  EXPECT_EQ(TimestampOf005("20261214000000.0", early), "2026-12-14 00:00:00");
}

TEST(LoadedRecordDates, TheLatestTransactionIsNoLaterThanTheLoad) {
  const DateRow rows[] = {
      {"20261213183000.0", "2026-12-13 18:30:00"},
      {"20261213182959.0", "2026-12-13 18:29:59"},
      {"20261213183001.0", ""},
      {"20261213235959.0", ""},
      {"20261212101112.0", "2026-12-12 10:11:12"},
      {"20261214000000.0", ""},
      {"20500101000000.0", ""},
      {"19991231235959.9", "1999-12-31 23:59:59"},
      {"19000229000000.0", ""},
      {"20000229120000.0", "2000-02-29 12:00:00"},
      {"20240431000000.0", ""},
      {"20241301000000.0", ""},
      {"20240101240000.0", ""},
      {"20240101006000.0", ""},
      {"20240101000060.0", ""},
      {"09990101000000.0", ""},
      {"2024010100000", ""},
      {"2024-01-01 00:00", ""},
  };
  for (const DateRow& row : rows) EXPECT_EQ(TimestampOf005(row.field, kToday), row.expected) << row.field;
}

}  // namespace
}  // namespace tamsel
