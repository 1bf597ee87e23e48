// The catalogue's dates in a time zone other than UTC: the library's client
// dates its edits in local time, and a replacement is dated by the same
// clock, east of UTC as west of it. A cataloguer's edit is written here as
// the client writes it: plain SQL with the local date and time.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "batch_cataloging_fixture.h"
#include "date_rule_neighbours.h"
#include "repeated_hour_zones.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

using BatchCatalogingInTimeZones = BatchCatalogingTest;

// The local date and time `secondsFromNow` from now, as the catalogue holds it.
std::string LocalText(long secondsFromNow) {
  const std::time_t when = std::time(nullptr) + secondsFromNow;
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

TEST_P(BatchCatalogingInTimeZones, ACataloguersEditAndAReplacementFollowOneClock) {
  const char* const zones[] = {"Asia/Tokyo", "America/New_York"};
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  int bibId = 0;
  for (const char* name : zones) {
    const ScopedTimeZone zone(name);
    ++bibId;
    const auto edit = [&](const std::string& when) {
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(bibId) + ", '" + when + "', 'cataloguer', 2, 1)");
      Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = '" + when + "' WHERE BIB_ID = " +
           std::to_string(bibId));
    };
    // Saved by a cataloguer a minute ago: no row ahead of the clock.
    const std::string saved = LocalText(-60);
    edit(saved);
    const BibDatesRead read = DateRead(bibId);
    EXPECT_EQ(Text(read.LastModified), saved) << name;
    EXPECT_EQ(Check(bibId, Version(bibId, 1), read), kBatchSuccess) << name << ": " << detailText_;
    ASSERT_EQ(Update(bibId, Version(bibId, 1), read), kBatchSuccess) << name << ": " << detailText_;
    // The replacement is dated now, after the cataloguer's save: its
    // history row, its master row (which goes forward) and its 005.
    const BibDatesRead replaced = DateRead(bibId);
    const std::string stamp = Text(replaced.LastModified);
    EXPECT_GT(stamp, saved) << name;
    EXPECT_LE(stamp, LocalText(0)) << name;
    ASSERT_TRUE(replaced.MasterUpdated) << name;
    EXPECT_EQ(Text(*replaced.MasterUpdated), stamp) << name;
    EXPECT_EQ(Stored(bibId), Version(bibId, 1)) << name;
    // The cataloguer's next save is dated after the replacement, and the
    // next replacement after that save.
    const std::string next = LocalText(0);
    EXPECT_GE(next, stamp) << name;
    edit(next);
    const BibDatesRead again = DateRead(bibId);
    ASSERT_EQ(Update(bibId, Version(bibId, 2), again), kBatchSuccess) << name << ": " << detailText_;
    const std::string later = Text(DateRead(bibId).LastModified);
    EXPECT_GT(later, next) << name;
    EXPECT_LE(later, LocalText(1)) << name;
  }
}

// The clock fixed at a moment (seconds since 1970 UTC) for the length of a
// test: the local time it shows follows the time zone's rules.
class FixedMoment {
 public:
  explicit FixedMoment(std::int64_t moment) { Set(moment); }
  ~FixedMoment() { SetNowForTesting(std::nullopt); }
  FixedMoment(const FixedMoment&) = delete;
  FixedMoment& operator=(const FixedMoment&) = delete;
  void Set(std::int64_t moment) { SetNowMomentForTesting(moment); }
};

// A row more than a minute ahead of the clock is named a client's save in
// a zone east of this one only where a zone's clock can be that far ahead:
// no zone is ahead of UTC+14 (a minute fast at most). In UTC, from 14 hours
// and a minute on, and in Kiritimati (UTC+14) never. The row's distance
// from the clock is tried along its own dimension, on each side of that
// bound, in zones from UTC-8 to UTC+14, one that counts leap seconds and a
// POSIX rule.
TEST_P(BatchCatalogingInTimeZones, TheEastClientWordsOnlyWhereAZoneCouldBeThatFarAhead) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const int bibId = 1;
  long east = 0;
  long none = 0;
  for (const char* tz : {"UTC", "Pacific/Kiritimati", "America/Los_Angeles", "Asia/Tokyo", "right/UTC",
                         "<-0330>3:30", "Pacific/Chatham"}) {
    const ScopedTimeZone zone(tz);
    FixedMoment clock(1781524800);  // noon UTC on 15 June 2026
    const ClockReading now = ReadClock();
    const std::int64_t nowDigits = SecondsOfLocalTime(now.local);
    // How far ahead of this clock a zone's clock can stand: UTC+14 less
    // this zone's offset, a minute fast.
    const std::int64_t furthest = 14 * 3600 - now.utcOffset + 60;
    std::vector<std::int64_t> aheads = {61, 120, 3600, 13 * 3600, 26 * 3600, 30 * 3600, 40 * 366 * 86400LL};
    for (const std::int64_t near : {furthest - 1, furthest, furthest + 1, furthest + 60}) {
      if (near > 60) aheads.push_back(near);
    }
    for (const std::int64_t ahead : aheads) {
      const std::string row = DigitsText(nowDigits + ahead);
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(bibId) + ", '" + row + "', 'cataloguer', 2, 1)");
      const int code = Check(bibId, Version(bibId, 1), DateRead(bibId));
      Exec("DELETE FROM " + db_.prefix + "BIB_HISTORY WHERE OPERATOR_ID = 'cataloguer'");
      const std::string where = std::string(tz) + ", a row " + std::to_string(ahead) + " s ahead: " + detailText_;
      ASSERT_EQ(code, kBatchCannotUpdate) << where;
      EXPECT_NE(detailText_.find(std::string(kHistoryAheadOfClock) + row + ", more than a minute ahead of the clock"),
                std::string::npos)
          << where;
      const bool named = detailText_.find("a client whose clock keeps the time of a zone east") != std::string::npos;
      EXPECT_EQ(named, ahead <= furthest) << where;
      (named ? east : none) += 1;
    }
  }
  EXPECT_GT(east, 20);
  EXPECT_GT(none, 20);
}

// When the clocks go back, the hour before the change comes twice: a date
// in it stands for a moment of the first pass and one of the second. A row
// dated in that hour by the run itself or by a cataloguer in the first pass
// is not ahead of the clock in the second, and the next replacement is
// dated after it; a row ahead of the clock at both of its moments still
// leaves the record as it is. East of UTC and west of it, under POSIX rules
// with fixed dates, the clock fixed at moments around the change.
TEST_P(BatchCatalogingInTimeZones, ARowInTheHourThatRepeatsIsAheadOnlyWhenBothItsMomentsAre) {
  const struct {
    const char* rule;
    int year, month, day;  // the day the clocks go back
    int hour;              // the hour that repeats
    int daylight;          // hours from UTC, summer and winter
    int standard;
  } zones[] = {
      // Daylight time ends on the last Sunday of October at 03:00.
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", 2030, 10, 27, 2, 10, 9},
      // Daylight time ends on the first Sunday of November at 02:00.
      {"EST5EDT,M3.2.0,M11.1.0", 2030, 11, 3, 1, -4, -5},
  };
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  int bibId = 0;
  for (const auto& z : zones) {
    const ScopedTimeZone zone(z.rule);
    const auto moment = [&z](int hour, int minute, int offset) {
      std::tm utc{};
      utc.tm_year = z.year - 1900;
      utc.tm_mon = z.month - 1;
      utc.tm_mday = z.day;
      utc.tm_hour = hour;
      utc.tm_min = minute;
      return static_cast<std::int64_t>(timegm(&utc)) - offset * 3600;
    };
    const auto local = [&z](int hour, int minute, int second) {
      return Text(DateTimeValue{z.year, z.month, z.day, hour, minute, second});
    };
    const int r = z.hour;
    FixedMoment clock(moment(r, 40, z.daylight));
    ASSERT_EQ(Text(Now()), local(r, 40, 0)) << z.rule;
    // The run replaces a record in the first pass of the hour ...
    ++bibId;
    ASSERT_EQ(Update(bibId, Version(bibId, 1), DateRead(bibId)), kBatchSuccess) << z.rule << ": " << detailText_;
    EXPECT_EQ(Text(DateRead(bibId).LastModified), local(r, 40, 0)) << z.rule;
    // ... and again half an hour later, in the second pass, when the clock
    // shows ten past.
    clock.Set(moment(r, 10, z.standard));
    ASSERT_EQ(Text(Now()), local(r, 10, 0)) << z.rule;
    EXPECT_EQ(Check(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << z.rule << ": " << detailText_;
    ASSERT_EQ(Update(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << z.rule << ": " << detailText_;
    const BibDatesRead replaced = DateRead(bibId);
    EXPECT_EQ(Text(replaced.LastModified), local(r, 40, 1)) << z.rule;
    ASSERT_TRUE(replaced.MasterUpdated) << z.rule;
    EXPECT_EQ(Text(*replaced.MasterUpdated), local(r, 40, 1)) << z.rule;
    EXPECT_EQ(Stored(bibId), Version(bibId, 2)) << z.rule;

    // A cataloguer's rows on another record.
    const int other = 3;
    const auto edit = [&](const std::string& when) {
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(other) + ", '" + when + "', 'cataloguer', 2, 1)");
    };
    const struct {
      const char* why;
      int hour, minute, offset;  // the clock
      std::string row;           // a cataloguer's row added first
      int code;
      std::string words;
    } cases[] = {
        {"ten past in the first pass, a row at ten to: ahead at both its moments", r, 10, z.daylight,
         local(r, 50, 0), kBatchCannotUpdate,
         std::string(kHistoryAheadOfClock) + local(r, 50, 0) + ", more than a minute ahead of the clock (" +
             local(r, 10, 0) + ") at both of the moments that local time stands for as the clocks go back"},
        {"ten past in the second pass: that row is of the first", r, 10, z.standard, "", kBatchSuccess,
         "would be replaced, dated " + local(r, 50, 1)},
        {"ten past in the second pass, a row after the hour", r, 10, z.standard, local(r + 1, 30, 0),
         kBatchCannotUpdate,
         std::string(kHistoryAheadOfClock) + local(r + 1, 30, 0) + ", more than a minute ahead of the clock (" +
             local(r, 10, 0) + ") and of " + local(r + 1, 0, 0) +
             ", where the local times end that the clock shows the second time since the clocks went back from " +
             local(r + 1, 0, 0) + " to " + local(r, 0, 0) + "; the record is left as it is"},
    };
    for (const auto& c : cases) {
      clock.Set(moment(c.hour, c.minute, c.offset));
      if (!c.row.empty()) edit(c.row);
      EXPECT_EQ(Check(other, Version(other, 1), DateRead(other)), c.code) << z.rule << ": " << c.why << ": "
                                                                          << detailText_;
      EXPECT_NE(detailText_.find(c.words), std::string::npos) << z.rule << ": " << c.why << ": " << detailText_;
    }
    Exec("DELETE FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = " + std::to_string(other) +
         " AND OPERATOR_ID = 'cataloguer'");
  }
}

// A catalogue of a record for each zone the clocks go back in.
class BatchCatalogingAsClocksGoBack : public BatchCatalogingTest {
 public:
  static constexpr int kZoneRecords = 6;
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n <= kZoneRecords; ++n) records.push_back(Version(n, 0));
    return records;
  }
};

// The last second before the clocks go back is followed, in the second pass
// of the local times that come twice, by the end of that stretch, which the
// clock showed already: a record changed in that last second is replaced in
// the second pass, dated one second after it, and again, one second later,
// without a refusal; a row further ahead is refused in words that name the
// change. A row of the first pass ahead of a clock of the first pass is
// ahead at both its moments, as said, and no row ahead of the clock in the
// second pass. East and west of UTC, an hour and
// half an hour back, daylight time ending and a standard offset going back,
// each zone going back a few minutes ago; the clock is fixed at moments
// around that change.
TEST_P(BatchCatalogingAsClocksGoBack, TheSecondPassGoesOnFromTheEndOfTheFirst) {
  const ScopedTempFolder folder("tamsel-zones");
  const std::int64_t change = static_cast<std::int64_t>(std::time(nullptr)) - 10 * 60;
  const std::vector<ZoneGoingBack> zones = ZonesGoingBackAt(folder, change);
  ASSERT_LE(zones.size(), static_cast<std::size_t>(kZoneRecords));
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  int bibId = 0;
  for (const ZoneGoingBack& z : zones) {
    const ScopedTimeZone zone(z.tz.c_str());
    ++bibId;
    const std::int64_t back = z.before - z.after;
    const auto at = [](std::int64_t moment) { return Text(LocalTimeOfMoment(moment)); };
    const std::string from = at(change);         // the first local time that comes twice
    const std::string to = at(change + back);    // where the stretch ends
    const auto edit = [&](const std::string& when) {
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(bibId) + ", '" + when + "', 'cataloguer', 2, 1)");
    };
    const auto dated = [&] { return Text(DateRead(bibId).LastModified); };

    // A row of the first pass, near the stretch's end, with the clock near
    // its start: ahead at both of its moments.
    FixedMoment clock(change - back + back / 6);
    edit(at(change - back / 6));
    EXPECT_EQ(Check(bibId, Version(bibId, 1), DateRead(bibId)), kBatchCannotUpdate) << z.label << ": " << detailText_;
    EXPECT_NE(detailText_.find(std::string(kHistoryAheadOfClock) + at(change - back / 6) +
                               ", more than a minute ahead of the clock (" + at(change - back + back / 6) +
                               ") at both of the moments that local time stands for as the clocks go back"),
              std::string::npos)
        << z.label << ": " << detailText_;
    // The same row with the clock in the second pass: of the first pass, so
    // no row ahead; the change would be dated a second after it.
    clock.Set(change + back / 6);
    EXPECT_EQ(Check(bibId, Version(bibId, 1), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    EXPECT_NE(detailText_.find("would be replaced, dated " + at(change - back / 6 + 1)), std::string::npos)
        << z.label << ": " << detailText_;
    // The last second before the clocks go back: the record is replaced.
    clock.Set(change - 1);
    ASSERT_EQ(Update(bibId, Version(bibId, 1), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    EXPECT_EQ(dated(), at(change - 1)) << z.label;
    // A third into the second pass: replaced again, dated one second
    // later, where the stretch ends.
    clock.Set(change + back / 3);
    ASSERT_EQ(Update(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    EXPECT_EQ(dated(), to) << z.label;
    // Two thirds in: that date is no row ahead of the clock; the record is
    // replaced once more, a second later.
    clock.Set(change + 2 * back / 3);
    EXPECT_EQ(Check(bibId, Version(bibId, 3), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    ASSERT_EQ(Update(bibId, Version(bibId, 3), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    EXPECT_EQ(dated(), at(change + back + 1)) << z.label;
    // A cataloguer's row five minutes after the stretch's end is ahead of
    // it: refused, and the words name the change.
    edit(at(change + back + 300));
    EXPECT_EQ(Check(bibId, Version(bibId, 4), DateRead(bibId)), kBatchCannotUpdate) << z.label << ": " << detailText_;
    EXPECT_NE(detailText_.find(std::string(kHistoryAheadOfClock) + at(change + back + 300) +
                               ", more than a minute ahead of the clock (" + at(change + 2 * back / 3) +
                               ") and of " + to + ", where the local times end that the clock shows the second "
                               "time since the clocks went back from " + to + " to " + from +
                               "; the record is left as it is"),
              std::string::npos)
        << z.label << ": " << detailText_;
    // Once the second pass is over, the clock less than a minute short of
    // that row, it is no more than a minute ahead: the next change is dated
    // a second after it.
    clock.Set(change + back + 250);
    ASSERT_EQ(Update(bibId, Version(bibId, 4), DateRead(bibId)), kBatchSuccess) << z.label << ": " << detailText_;
    EXPECT_EQ(dated(), at(change + back + 301)) << z.label;
    EXPECT_EQ(Stored(bibId), Version(bibId, 4)) << z.label;
  }
}

// A catalogue of a record for each zone whose clocks go forward.
class BatchCatalogingAsClocksGoForward : public BatchCatalogingTest {
 public:
  static constexpr int kZoneRecords = 20;
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n <= kZoneRecords; ++n) records.push_back(Version(n, 0));
    return records;
  }
};

// The clocks going forward skip a stretch of local times: a change is never
// dated in it. A cataloguer's save in the last second before the change,
// replaced within that second, is followed by the time the clock shows
// next (London, 29 March 2026: 00:59:59 GMT, then 02:00:00 BST): the
// history row, the master row and the 005 all carry it. Where the zones
// of the system go forward by an hour, half an hour, two hours, at midnight
// and by a change of the standard offset.
TEST_P(BatchCatalogingAsClocksGoForward, ARunDatesItsChangeAtATimeTheClockShows) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  // The catalogue's own dates before every year the zones are tried in.
  Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '2000-01-01 00:00:00'");
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL");
  int bibId = 0;
  for (const DateRuleZone& z : DateRuleZones()) {
    const ScopedTimeZone zone(z.tz);
    for (const ClockChange& change : ClockChangesOfYear(z.year)) {
      if (change.after <= change.before) continue;
      ASSERT_LT(bibId, kZoneRecords) << z.tz;
      ++bibId;
      const std::string lastBefore = DigitsText(change.moment - 1 + change.before);
      const std::string next = DigitsText(change.moment + change.after);
      FixedMoment clock(change.moment - 1);
      ASSERT_EQ(Text(Now()), lastBefore) << z.tz;
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(bibId) + ", '" + lastBefore + "', 'cataloguer', 2, 1)");
      Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = '" + lastBefore + "' WHERE BIB_ID = " +
           std::to_string(bibId));
      ASSERT_EQ(Update(bibId, Version(bibId, 1), DateRead(bibId)), kBatchSuccess) << z.tz << ": " << detailText_;
      const BibDatesRead replaced = DateRead(bibId);
      EXPECT_EQ(Text(replaced.LastModified), next) << z.tz;
      ASSERT_TRUE(replaced.MasterUpdated) << z.tz;
      EXPECT_EQ(Text(*replaced.MasterUpdated), next) << z.tz;
      // The 005 is the history's date (Stored checks it).
      EXPECT_EQ(Stored(bibId), Version(bibId, 1)) << z.tz;
      // A second later the clock shows that time itself: the next change
      // is dated a second after it.
      clock.Set(change.moment);
      ASSERT_EQ(Update(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << z.tz << ": " << detailText_;
      EXPECT_EQ(Text(DateRead(bibId).LastModified), DigitsText(change.moment + change.after + 1)) << z.tz;
    }
  }
  EXPECT_GE(bibId, 10);
}

// In a zone that counts leap seconds, the leap second (23:59:60 UTC on 31
// December 2016) is the second before it shown again: a change in it is
// dated 23:59:59, or, after a row of that second, 00:00:00 the next day;
// never 23:59:60, which no catalogue date can hold.
TEST_P(BatchCatalogingAsClocksGoForward, ALeapSecondIsNeverADateWritten) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '2000-01-01 00:00:00'");
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL");
  const ScopedTimeZone zone("right/UTC");
  const std::int64_t leap = 1483228826;  // 26 leap seconds before it
  FixedMoment clock(leap - 1);
  ASSERT_EQ(Text(Now()), "2016-12-31 23:59:59");
  ASSERT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Text(DateRead(1).LastModified), "2016-12-31 23:59:59");
  clock.Set(leap);
  ASSERT_EQ(Text(Now()), "2016-12-31 23:59:59");
  // Record 1 again: after its row of 23:59:59, the first time the clock
  // shows after it. Record 2, with a row of a second before: the clock's.
  ASSERT_EQ(Update(1, Version(1, 2), DateRead(1)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Text(DateRead(1).LastModified), "2017-01-01 00:00:00");
  EXPECT_EQ(Stored(1), Version(1, 2));
  ASSERT_EQ(Update(2, Version(2, 1), DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Text(DateRead(2).LastModified), "2016-12-31 23:59:59");
  clock.Set(leap + 1);
  ASSERT_EQ(Update(2, Version(2, 2), DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Text(DateRead(2).LastModified), "2017-01-01 00:00:00");
  ASSERT_EQ(Update(1, Version(1, 3), DateRead(1)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Text(DateRead(1).LastModified), "2017-01-01 00:00:01");
}

// Neighbours of that case: the clock in the last second before the clocks
// go forward and the first after, the newest row of the history a second
// behind it, at it, a second and half a minute ahead of it, and in the
// stretch the clock skips (a client's clock a little fast). Each change is dated at the
// clock's time, or after that row at the first time after it the clock
// shows, never in the skipped stretch.
TEST_P(BatchCatalogingAsClocksGoForward, NoChangeIsDatedInTheStretchTheClockSkips) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '2000-01-01 00:00:00'");
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL");
  const int bibId = 1;
  long checks = 0;
  long afterTheSkip = 0;
  for (const DateRuleZone& z : DateRuleZones()) {
    const ScopedTimeZone zone(z.tz);
    ZoneClock zoneClock;
    for (const ClockChange& change : ClockChangesOfYear(z.year)) {
      if (change.after <= change.before) continue;
      const std::int64_t skippedFrom = change.moment + change.before;
      const std::int64_t skippedTo = change.moment + change.after;
      for (const std::int64_t m : {change.moment - 1, change.moment}) {
        FixedMoment clock(m);
        const std::int64_t now = DigitsAt(m);
        for (const std::int64_t row :
             {now - 1, now, now + 1, now + 30, skippedFrom, (skippedFrom + skippedTo) / 2, skippedTo - 1}) {
          Exec("INSERT INTO " + db_.prefix +
               "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
               std::to_string(bibId) + ", '" + DigitsText(row) + "', 'cataloguer', 2, 1)");
          const int code = Check(bibId, Version(bibId, 1), DateRead(bibId));
          Exec("DELETE FROM " + db_.prefix + "BIB_HISTORY WHERE OPERATOR_ID = 'cataloguer'");
          const std::string where = std::string(z.tz) + ", the clock at " + DigitsText(now) + ", a row at " +
                                    DigitsText(row) + ": " + detailText_;
          // A row more than a minute ahead by its face is left alone.
          if (row > now + 60) {
            EXPECT_EQ(code, kBatchCannotUpdate) << where;
            continue;
          }
          ASSERT_EQ(code, kBatchSuccess) << where;
          ++checks;
          const std::string prefix = "would be replaced, dated ";
          const std::size_t at = detailText_.find(prefix);
          ASSERT_NE(at, std::string::npos) << where;
          const std::string dated = detailText_.substr(at + prefix.size(), 19);
          const std::int64_t expected = row < now ? now : zoneClock.Shown(row + 1).first;
          EXPECT_EQ(dated, DigitsText(expected)) << where;
          const std::optional<std::int64_t> digits = TextDigits(dated);
          ASSERT_TRUE(digits) << where;
          EXPECT_TRUE(zoneClock.EarliestShowing(*digits)) << where;
          EXPECT_FALSE(*digits >= skippedFrom && *digits < skippedTo) << where;
          if (row >= now && row + 1 >= skippedFrom && row + 1 < skippedTo) ++afterTheSkip;
        }
      }
    }
  }
  EXPECT_GT(checks, 80);
  EXPECT_GT(afterTheSkip, 20);
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingAsClocksGoBack,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName);

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingInTimeZones, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingAsClocksGoForward,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
