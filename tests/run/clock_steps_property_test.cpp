// The date rule as a property over steps of the computer's clock, on each
// engine: the clock set back or forward between two readings of the run's
// watch, by a size along its own dimension (under the two seconds that make
// a step, a few seconds, a minute, an hour, a day), in zones east and west of
// UTC, one that counts leap seconds and a POSIX rule; the newest row of a
// record's history placed along its own (before the clock as it stood
// before the step, at it, a little and far after it). For each:
// - a record is left as it is exactly when its row is more than a minute
//   ahead of the clock as it stands;
// - otherwise its change is dated at the clock's time, or, after a row not
//   older than that, at the first time after the row that the clock shows;
// - a record left alone is named for the step exactly when the clock was set
//   back and the row is not more than a minute ahead of what it showed
//   before; else for a client's zone exactly where a zone's clock could be
//   that far ahead (UTC+14, a minute fast); else for nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "batch_cataloging_fixture.h"
#include "date_rule_neighbours.h"
#include "platform/clock_watch.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

using ClockStepsProperty = BatchCatalogingTest;

constexpr std::int64_t kNoonUtc = 1781524800;  // 15 June 2026
constexpr std::int64_t kMinute = 60;

TEST_P(ClockStepsProperty, ARowAheadIsNamedForTheStepThatLeftItAhead) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '2000-01-01 00:00:00'");
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL");
  const int bibId = 1;
  long replaced = 0, forStep = 0, forZone = 0, forNothing = 0;
  for (const char* tz : {"Europe/London", "America/Los_Angeles", "Pacific/Kiritimati", "right/Europe/London",
                         "XST-9XDT-10,J1/0,J349/00:30:00"}) {
    const ScopedTimeZone zone(tz);
    ZoneClock zoneClock;
    for (const std::int64_t step : {-1LL, -2LL, -61LL, -3600LL, -86400LL, 2LL, 3600LL, 86400LL}) {
      for (const std::int64_t row : {-3600LL, -30LL, 0LL, 30LL, 90LL, 1800LL, 13 * 3600LL, 30 * 3600LL}) {
        ClockWatch watch;
        Component().WatchClock(&watch);
        SetNowMomentForTesting(kNoonUtc);
        const std::int64_t before = DigitsAt(kNoonUtc);
        watch.Read();
        StepNowForTesting(step);
        const std::int64_t now = kNoonUtc + step;
        const std::int64_t nowDigits = DigitsAt(now);
        const std::int64_t rowDigits = before + row;
        Exec("INSERT INTO " + db_.prefix +
             "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
             std::to_string(bibId) + ", '" + DigitsText(rowDigits) + "', 'cataloguer', 2, 1)");
        const int code = Check(bibId, Version(bibId, 1), DateRead(bibId));
        Exec("DELETE FROM " + db_.prefix + "BIB_HISTORY WHERE OPERATOR_ID = 'cataloguer'");
        Component().WatchClock(nullptr);
        const std::string where = std::string(tz) + ", set " + std::to_string(step) + " s, a row " +
                                  std::to_string(row) + " s after the clock before: " + detailText_;
        const std::int64_t rowMoment = zoneClock.Shown(rowDigits).second;
        if (rowMoment <= now + kMinute) {
          ASSERT_EQ(code, kBatchSuccess) << where;
          const std::int64_t dated = rowDigits < nowDigits ? nowDigits : zoneClock.Shown(rowDigits + 1).first;
          EXPECT_NE(detailText_.find("would be replaced, dated " + DigitsText(dated)), std::string::npos) << where;
          ++replaced;
          continue;
        }
        ASSERT_EQ(code, kBatchCannotUpdate) << where;
        const bool named = detailText_.find("this computer's clock was set back") != std::string::npos;
        const bool east = detailText_.find("a client whose clock keeps the time of a zone east") != std::string::npos;
        const bool setBack = step <= -2;
        EXPECT_EQ(named, setBack && rowMoment <= kNoonUtc + kMinute) << where;
        const int offset = ReadClock().utcOffset;
        EXPECT_EQ(east, !named && rowDigits <= nowDigits - offset + 14 * 3600 + kMinute) << where;
        if (named) {
          EXPECT_NE(detailText_.find("(this computer's clock was set back " +
                                     std::string(step == -2 ? "2 seconds" : step == -61 ? "1 minute 1 second"
                                                 : step == -3600 ? "1 hour" : "24 hours") +
                                     " during the run: the row is not ahead of the time the clock showed before)"),
                    std::string::npos)
              << where;
        }
        ++(named ? forStep : east ? forZone : forNothing);
      }
    }
  }
  SetNowForTesting(std::nullopt);
  EXPECT_GT(replaced, 60);
  EXPECT_GT(forStep, 20);
  EXPECT_GT(forZone, 20);
  EXPECT_GT(forNothing, 10);
}

INSTANTIATE_TEST_SUITE_P(Engines, ClockStepsProperty, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
