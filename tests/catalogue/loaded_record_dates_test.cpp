// The dates a loaded record gives its rows: a two-digit year of the date
// entered is of the load's century up to two days after the load's day and
// in the load's own year, and no date after the moment of the load is taken,
// by the local clock of the time zone the load runs in; a day that no month
// has is no date. The clock is fixed at moments (seconds since 1970 UTC)
// under POSIX time-zone rules, east and west of UTC, so that the rules of
// the zones and not the machine's clock decide.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "catalogue/loaded_record_dates.h"
#include "platform/clock.h"
#include "scoped_time_zone.h"

namespace tamsel {
namespace {

constexpr LoadMoment kToday{{2026, 12, 13, 18, 30, 0}, 0};

struct DateRow {
  const char* field;
  const char* expected;  // "" when no date is taken
};

// The moment of a date and time of UTC.
std::int64_t Utc(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  return static_cast<std::int64_t>(timegm(&utc));
}

// The clock at a moment, in a time zone, for one case.
class ClockAt {
 public:
  ClockAt(const char* zone, std::int64_t moment) : zone_(zone) { SetNowMomentForTesting(moment); }
  ~ClockAt() { SetNowMomentForTesting(std::nullopt); }
  ClockAt(const ClockAt&) = delete;
  ClockAt& operator=(const ClockAt&) = delete;

 private:
  ScopedTimeZone zone_;
};

// Zones by their POSIX rules, so that no time-zone database is needed.
constexpr const char* kLosAngeles = "PST8PDT,M3.2.0,M11.1.0";
constexpr const char* kHonolulu = "HST10";
constexpr const char* kPagoPago = "SST11";
constexpr const char* kBakerIsland = "<-12>12";  // UTC-12, the last to see a day
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kTokyo = "JST-9";
constexpr const char* kKiritimati = "<+14>-14";  // UTC+14, the first to see a day

// The date entered that a load at a moment, in a zone, gives a record: the
// 008 of an agency a day ahead of the library (its own today) is of this
// century, dated no later than the load; so is one keyed by a clock a few
// seconds fast at midnight, and one later in the load's year. Two days past
// the load's day and in another year, a date is of the century before.
TEST(LoadedRecordDates, TheDateEnteredByTheLoadsClockEastAndWest) {
  const struct {
    const char* f008;
    const char* zone;
    std::int64_t moment;
    const char* created;
  } rows[] = {
      // 15 December 2026, 05:30 UTC: still the 14th west of UTC, the 15th
      // from New York eastwards.
      {"261215", kLosAngeles, Utc(2026, 12, 15, 5, 30), "2026-12-14 21:30:00"},
      {"261215", kHonolulu, Utc(2026, 12, 15, 5, 30), "2026-12-14 19:30:00"},
      {"261215", kPagoPago, Utc(2026, 12, 15, 5, 30), "2026-12-14 18:30:00"},
      {"261215", kBakerIsland, Utc(2026, 12, 15, 5, 30), "2026-12-14 17:30:00"},
      {"261215", kNewYork, Utc(2026, 12, 15, 5, 30), "2026-12-15 00:00:00"},
      {"261215", kTokyo, Utc(2026, 12, 15, 5, 30), "2026-12-15 00:00:00"},
      {"261215", "UTC0", Utc(2026, 12, 15, 5, 30), "2026-12-15 00:00:00"},
      // Kiritimati's today while Baker Island's is two days behind it.
      {"261216", kBakerIsland, Utc(2026, 12, 15, 11, 0), "2026-12-14 23:00:00"},
      {"261216", kKiritimati, Utc(2026, 12, 15, 11, 0), "2026-12-16 00:00:00"},
      {"261214", kKiritimati, Utc(2026, 12, 15, 11, 0), "2026-12-14 00:00:00"},
      // A clock a few seconds fast at midnight.
      {"261215", kLosAngeles, Utc(2026, 12, 15, 7, 59, 57), "2026-12-14 23:59:57"},
      {"261215", kLosAngeles, Utc(2026, 12, 15, 8, 0, 3), "2026-12-15 00:00:00"},
      // Later in the load's year: of this century, dated at the load.
      {"261231", kTokyo, Utc(2026, 3, 1, 0, 0), "2026-03-01 09:00:00"},
      {"260302", kNewYork, Utc(2026, 3, 1, 12, 0), "2026-03-01 07:00:00"},
      // Across New Year: the next year's first days are an agency's today;
      // later ones are of the 1900s.
      {"270101", kLosAngeles, Utc(2027, 1, 1, 6, 0), "2026-12-31 22:00:00"},
      {"270102", kLosAngeles, Utc(2027, 1, 1, 6, 0), "2026-12-31 22:00:00"},
      {"270103", kLosAngeles, Utc(2027, 1, 1, 6, 0), "1927-01-03 00:00:00"},
      {"270101", kTokyo, Utc(2027, 1, 1, 6, 0), "2027-01-01 00:00:00"},
      {"261231", kKiritimati, Utc(2027, 1, 1, 6, 0), "2026-12-31 00:00:00"},
      {"270101", kBakerIsland, Utc(2026, 12, 31, 20, 0), "2026-12-31 08:00:00"},
      // Years that can only be of the 1900s, and the 2000s before this one.
      {"500101", kTokyo, Utc(2026, 12, 15, 5, 30), "1950-01-01 00:00:00"},
      {"991231", kLosAngeles, Utc(2026, 12, 15, 5, 30), "1999-12-31 00:00:00"},
      {"000229", kNewYork, Utc(2026, 12, 15, 5, 30), "2000-02-29 00:00:00"},
      {"251231", kHonolulu, Utc(2026, 12, 15, 5, 30), "2025-12-31 00:00:00"},
      // The 29th of February of a year that has none, in either century.
      {"270229", kLosAngeles, Utc(2027, 1, 1, 6, 0), ""},
  };
  for (const auto& row : rows) {
    const ClockAt clock(row.zone, row.moment);
    EXPECT_EQ(TimestampOf008(row.f008, LoadMomentNow()), row.created) << row.f008 << " in " << row.zone;
  }
}

// Around the load's day, whatever its hour: the days before it are of this
// century, the day after and the next stand at the load, later days of
// another year are of the century before.
TEST(LoadedRecordDates, TwoDigitYearsAroundTheLoadsDay) {
  const DateRow rows[] = {
      {"261213", "2026-12-13 00:00:00"},
      {"261212", "2026-12-12 00:00:00"},
      {"261214", "2026-12-13 18:30:00"},
      {"261215", "2026-12-13 18:30:00"},
      {"261231", "2026-12-13 18:30:00"},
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
  const ScopedTimeZone utc("UTC0");
  LoadMoment today = kToday;
  today.moment = Utc(2026, 12, 13, 18, 30);
  for (const DateRow& row : rows) EXPECT_EQ(TimestampOf005(row.field, today), row.expected) << row.field;
}

// When the clocks go back, the hour before the change comes twice. A 005 of
// that hour is taken when its earlier moment is not after the load: a
// change made in the first pass is taken by a load in the second, whatever
// the minutes its clock shows; in the first pass, a change later that pass
// is not. The first moment after the hour is after the load either way. In
// the hour skipped when the clocks go forward, a 005 is taken by what its
// clock face says. East of UTC and west of it, and under the rule of a
// change in the middle of a day.
TEST(LoadedRecordDates, A005OfTheHourThatRepeatsIsTakenWhenItsFirstMomentIsNotAfterTheLoad) {
  const struct {
    const char* zone;
    std::int64_t load;  // the load's moment
    const char* f005;
    const char* taken;
  } rows[] = {
      // Daylight time (UTC+10) ends at 03:00 on 27 October 2030: 02:00-03:00 comes twice.
      // The load at 02:10 in the second pass (17:10 UTC) ...
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 17, 10), "20301027025000.0", "2030-10-27 02:50:00"},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 17, 10), "20301027021000.0", "2030-10-27 02:10:00"},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 17, 10), "20301027021001.0", "2030-10-27 02:10:01"},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 17, 10), "20301027025959.0", "2030-10-27 02:59:59"},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 17, 10), "20301027030000.0", ""},
      // ... and at 02:40 in the first pass (16:40 UTC).
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 16, 40), "20301027024000.0", "2030-10-27 02:40:00"},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 16, 40), "20301027024001.0", ""},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", Utc(2030, 10, 26, 16, 40), "20301027025000.0", ""},
      // Daylight time (UTC-4) ends at 02:00 on 3 November 2030: 01:00-02:00
      // comes twice; the load at 01:10 in the second pass (06:10 UTC).
      {kNewYork, Utc(2030, 11, 3, 6, 10), "20301103015000.0", "2030-11-03 01:50:00"},
      {kNewYork, Utc(2030, 11, 3, 6, 10), "20301103010500.0", "2030-11-03 01:05:00"},
      {kNewYork, Utc(2030, 11, 3, 6, 10), "20301103020000.0", ""},
      // Daylight time (UTC+10) ends at 09:37 on 15 December, day 349: the
      // load ten minutes after the change, at 08:47 (23:47 UTC).
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "20261215092500.0", "2026-12-15 09:25:00"},
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "20261215093659.0", "2026-12-15 09:36:59"},
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "20261215093700.0", ""},
      {"XST-9XDT-10,J1/0,J349/09:37:00", Utc(2026, 12, 14, 23, 47), "20261215084700.0", "2026-12-15 08:47:00"},
      // The hour skipped on 10 March 2030 (02:00 is 03:00): by its face.
      {kNewYork, Utc(2030, 3, 10, 7, 10), "20300310023000.0", "2030-03-10 02:30:00"},
      {kNewYork, Utc(2030, 3, 10, 6, 50), "20300310023000.0", ""},
      // No change of the clocks: the face alone.
      {kTokyo, Utc(2030, 10, 26, 17, 10), "20301027021000.0", "2030-10-27 02:10:00"},
      {kTokyo, Utc(2030, 10, 26, 17, 10), "20301027021001.0", ""},
  };
  for (const auto& row : rows) {
    const ClockAt clock(row.zone, row.load);
    const LoadMoment load = LoadMomentNow();
    EXPECT_EQ(load.moment, row.load) << row.zone;
    EXPECT_EQ(TimestampOf005(row.f005, load), row.taken)
        << row.f005 << " in " << row.zone << ", the load at " << FormatDateTime(load.local, "yyyy-mm-dd hh:mm:ss");
  }
}

}  // namespace
}  // namespace tamsel
