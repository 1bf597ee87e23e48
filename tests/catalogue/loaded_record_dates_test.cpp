// The dates a loaded record gives its rows: a two-digit year of the date
// entered is of the load's century up to two days after the load's day and
// in the load's own year, and no date after the moment of the load is taken,
// by the local clock of the time zone the load runs in; a day that no month
// has is no date. The clock is fixed at moments (seconds since 1970 UTC)
// under POSIX time-zone rules, east and west of UTC, so that the rules of
// the zones and not the machine's clock decide.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "catalogue/loaded_record_dates.h"
#include "date_rule_neighbours.h"
#include "platform/clock.h"
#include "repeated_hour_zones.h"
#include "scoped_temp_folder.h"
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
      // As a century turns: the next century's first days are an agency's
      // today and the day after, dated at the load; later ones are of
      // this century's first year.
      {"000101", kLosAngeles, Utc(2100, 1, 1, 6, 0), "2099-12-31 22:00:00"},
      {"000102", kLosAngeles, Utc(2100, 1, 1, 6, 0), "2099-12-31 22:00:00"},
      {"000103", kLosAngeles, Utc(2100, 1, 1, 6, 0), "2000-01-03 00:00:00"},
      {"000101", kBakerIsland, Utc(2099, 12, 31, 2, 0), "2099-12-30 14:00:00"},
      {"000102", kBakerIsland, Utc(2099, 12, 31, 2, 0), "2000-01-02 00:00:00"},
      {"000101", kLosAngeles, Utc(2000, 1, 1, 6, 0), "1999-12-31 22:00:00"},
      {"000101", kNewYork, Utc(1999, 12, 30, 12, 0), "1999-12-30 07:00:00"},
      {"000102", kNewYork, Utc(1999, 12, 30, 12, 0), "1900-01-02 00:00:00"},
      {"991231", kTokyo, Utc(2100, 1, 1, 0, 0), "2099-12-31 00:00:00"},
      {"000101", kKiritimati, Utc(2099, 12, 31, 10, 0), "2100-01-01 00:00:00"},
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

// The date keyed as "today" anywhere on earth at the moment of a load is of
// this century and dated no later than the load, wherever the load runs:
// every agency offset from UTC-12 to UTC+14 by half hours, loads every 47
// minutes over three days across New Year and across a century's end, in
// zones east and west of UTC,
// half an hour off, with and without daylight time. The agency's date comes
// from the C library's UTC conversion, not the loader's arithmetic.
TEST(LoadedRecordDates, ADateKeyedTodayAnywhereIsOfThisCenturyWhereverTheLoadRuns) {
  const char* zones[] = {kBakerIsland, kPagoPago, kHonolulu, kLosAngeles, kNewYork, "<-03:30>3:30", "UTC0",
                         "IST-5:30",   kTokyo,    "ACST-9:30ACDT-10:30,M10.1.0,M4.1.0/3", kKiritimati};
  int loads = 0;
  int agencyDates = 0;
  for (const char* zone : zones) {
    for (const int newYear : {2027, 2100}) {
      for (std::int64_t moment = Utc(newYear - 1, 12, 30, 0, 7); moment < Utc(newYear, 1, 2, 0, 0);
           moment += 47 * 60) {
        const ClockAt clock(zone, moment);
        const LoadMoment load = LoadMomentNow();
        const std::string loadText = FormatDateTime(load.local, "yyyy-mm-dd hh:mm:ss");
        ++loads;
        for (int east = -12 * 60; east <= 14 * 60; east += 30) {
          const std::time_t agencyDigits = static_cast<std::time_t>(moment + east * 60);
          std::tm agency{};
          gmtime_r(&agencyDigits, &agency);
          char f008[64];
          std::snprintf(f008, sizeof f008, "%02d%02d%02d", agency.tm_year % 100, agency.tm_mon + 1, agency.tm_mday);
          char keyed[64];
          std::snprintf(keyed, sizeof keyed, "%04d-%02d-%02d 00:00:00", agency.tm_year + 1900, agency.tm_mon + 1,
                        agency.tm_mday);
          const std::string expected = std::string(keyed) < loadText ? std::string(keyed) : loadText;
          EXPECT_EQ(TimestampOf008(f008, load), expected) << f008 << " keyed at UTC" << east / 60.0 << ", loaded at "
                                                          << loadText << " in " << zone;
          ++agencyDates;
        }
      }
    }
  }
  EXPECT_EQ(loads, 11 * 92 * 2);
  EXPECT_EQ(agencyDates, loads * 53);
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
// is not. The first moment after the hour is after the load either way. A
// 005 of the hour skipped when the clocks go forward is dated at the time
// the clock showed instead. East of UTC and west of it, and under the rule
// of a change in the middle of a day.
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
      // The hour skipped on 10 March 2030 (02:00 is 03:00): at 03:00, the
      // time the clock showed instead, taken when that is not after the load.
      {kNewYork, Utc(2030, 3, 10, 7, 10), "20300310023000.0", "2030-03-10 03:00:00"},
      {kNewYork, Utc(2030, 3, 10, 7, 0), "20300310020000.0", "2030-03-10 03:00:00"},
      {kNewYork, Utc(2030, 3, 10, 6, 59, 59), "20300310020000.0", ""},
      {kNewYork, Utc(2030, 3, 10, 6, 50), "20300310023000.0", ""},
      {kNewYork, Utc(2030, 3, 10, 6, 50), "20300310014959.0", "2030-03-10 01:49:59"},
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

// Neighbours of the hour that repeats: east and west of UTC, an hour and
// half an hour back, the end of daylight time and a change of the standard
// offset (a zone file). A 005 of any local time around the change, every
// 50 seconds, is taken by a load at moments in either pass, before and after
// it exactly when the earliest moment the C library shows that local time
// at is not after the load; every date taken is the 005 as it stands.
TEST(LoadedRecordDates, A005IsTakenWhenItsEarliestMomentIsNotAfterTheLoadWhereverTheClocksGoBack) {
  ScopedTempFolder folder("repeated-hour-005");
  const std::int64_t change = Utc(2030, 10, 27, 1, 0);
  int taken = 0;
  int setAside = 0;
  int secondPassTaken = 0;
  for (const testing::ZoneGoingBack& zone : testing::ZonesGoingBackAt(folder, change)) {
    const ScopedTimeZone tz(zone.tz.c_str());
    // Local digits (read as UTC) to the earliest moment the zone shows them.
    std::map<std::int64_t, std::int64_t> earliest;
    for (std::int64_t m = change - 4 * 3600; m <= change + 4 * 3600; ++m) {
      const std::time_t t = static_cast<std::time_t>(m);
      std::tm local{};
      localtime_r(&t, &local);
      earliest.emplace(static_cast<std::int64_t>(timegm(&local)), m);
    }
    const std::int64_t back = zone.before - zone.after;
    for (const std::int64_t load :
         {change - 2400, change - 1, change, change + 600, change + back - 1, change + back, change + back + 3000}) {
      const ClockAt clock(zone.tz.c_str(), load);
      const LoadMoment at = LoadMomentNow();
      ASSERT_EQ(at.moment, load) << zone.label;
      for (std::int64_t digits = change + zone.before - 2 * 3600; digits <= change + zone.before + 2 * 3600;
           digits += 50) {
        const std::time_t d = static_cast<std::time_t>(digits);
        std::tm face{};
        gmtime_r(&d, &face);
        char f005[64];
        std::snprintf(f005, sizeof f005, "%04d%02d%02d%02d%02d%02d.0", face.tm_year + 1900, face.tm_mon + 1,
                      face.tm_mday, face.tm_hour, face.tm_min, face.tm_sec);
        const auto first = earliest.find(digits);
        ASSERT_NE(first, earliest.end()) << f005 << " " << zone.label;
        const bool expected = first->second <= load;
        const std::string got = TimestampOf005(f005, at);
        EXPECT_EQ(!got.empty(), expected) << f005 << " loaded at " << load - change << " s after the change, "
                                          << zone.label;
        if (!got.empty()) {
          EXPECT_EQ(got, std::string(f005, 4) + "-" + std::string(f005 + 4, 2) + "-" + std::string(f005 + 6, 2) + " " +
                             std::string(f005 + 8, 2) + ":" + std::string(f005 + 10, 2) + ":" +
                             std::string(f005 + 12, 2));
          ++taken;
          if (digits > SecondsOfLocalTime(at.local)) ++secondPassTaken;
        } else {
          ++setAside;
        }
      }
    }
  }
  // The loads in the second pass take changes of the first whose clock
  // showed later than theirs: dozens in each zone.
  EXPECT_GT(secondPassTaken, 6 * 50) << secondPassTaken;
  EXPECT_GT(taken, 0);
  EXPECT_GT(setAside, 0);
}

// The one rule of a loaded record's dates, over neighbours of the cases
// where steps met: loads at every second around both changes of the clocks
// and across the ends of a year and of a century, in zones from UTC-12 to
// UTC+14 (30- and 45-minute offsets, two hours of daylight time, standard
// offsets changed, clocks changed at midnight); 008s of every day within
// four days of the load, damaged, blank and missing; 005s before, at and
// after the load and in the stretches repeated and skipped. Every date is a
// local time the clock shows, no later than the load; a change not after
// the load is kept, the creation no later than it. What each case must
// give is worked out from the C library's local times alone. A sample
// here; bench/date_rule_loads.py loads them at every second of a wider span.
TEST(LoadedRecordDates, EveryDateFollowsTheOneRuleAroundEveryChangeOfTheClocks) {
  long cases = 0;
  long changesKept = 0;   // a change kept whose record's 008 was moved or gave no date
  long createdMoved = 0;  // a creation moved back to the change
  long shownInstead = 0;  // a 005 of a skipped stretch, dated at the time shown instead
  long nextCentury = 0;   // a date entered of the century after the load's
  for (const testing::DateRuleZone& zone : testing::DateRuleZones()) {
    const ScopedTimeZone tz(zone.tz);
    const std::vector<testing::ClockChange> changes = testing::ClockChangesOfYear(zone.year);
    testing::ZoneClock clock;
    for (const std::int64_t moment : testing::NeighbourLoads(changes, zone.year, 2, 1)) {
      SetNowMomentForTesting(moment);
      const LoadMoment load = LoadMomentNow();
      ASSERT_EQ(load.moment, moment);
      const std::string loadText = FormatDateTime(load.local, "yyyy-mm-dd hh:mm:ss");
      for (const std::string& f008 : testing::Neighbour008s(moment)) {
        for (const std::string& f005 : testing::Neighbour005s(moment, changes)) {
          ++cases;
          const LoadedRecordDates got = DatesOfLoadedRecord(f008, f005, load);
          const testing::ExpectedDates expected = testing::ExpectedLoadedDates(clock, f008, f005, moment);
          const auto where = [&] {
            return "008 " + f008.substr(0, 6) + ", 005 " + f005 + ", loaded at " + loadText + " in " + zone.tz;
          };
          ASSERT_EQ(got.created, expected.created) << where();
          ASSERT_EQ(got.changed, expected.changed) << where();
          // The rule itself: shown, no later than the load, no creation
          // after the change.
          for (const std::string& date : {got.created, got.changed}) {
            if (date.empty()) continue;
            const std::optional<std::int64_t> digits = testing::TextDigits(date);
            ASSERT_TRUE(digits) << date << ": " << where();
            const std::optional<std::int64_t> shown = clock.EarliestShowing(*digits);
            ASSERT_TRUE(shown && *shown <= moment) << date << ": " << where();
          }
          if (!got.changed.empty()) {
            ASSERT_LE(got.created, got.changed) << where();
            if (TimestampOf008(f008, load).empty() || TimestampOf008(f008, load) == loadText) ++changesKept;
            if (got.created == got.changed) ++createdMoved;
            if (got.changed.compare(0, 4, f005.substr(0, 4)) != 0 ||
                got.changed.substr(11, 2) != f005.substr(8, 2)) {
              ++shownInstead;
            }
          }
          // "Tomorrow" on New Year's Eve of 2099 is of 2100, dated at the load.
          if (f008.starts_with("0001") && loadText.starts_with("2099-12-3") && got.created == loadText) {
            ++nextCentury;
          }
        }
      }
    }
  }
  SetNowMomentForTesting(std::nullopt);
  EXPECT_GT(cases, 50000);
  EXPECT_GT(changesKept, 1000);
  EXPECT_GT(createdMoved, 1000);
  EXPECT_GT(shownInstead, 50);
  EXPECT_GT(nextCentury, 0);
}

}  // namespace
}  // namespace tamsel
