// A computer's clock set back or forward during a run (by hand, or by a time
// service): the summary says so where the run met it, and the records left
// alone because their history stands ahead of the clock set back are named
// for that, not for a client's zone. The summary gives the run's zone and
// offset at its start and end. The clock is fixed at a moment and stepped
// as the run reads its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/time_zone_in_use.h"
#include "run_fixture.h"
#include "scoped_environment.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

constexpr int kBooks = 6;

// The OCLC side of catalogue book n: the run expands its 300.
std::string OclcBook(int n) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$aBook " + std::to_string(n) + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}});
}

class ClockStepsDuringARun : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> books;
    for (int n = 1; n <= kBooks; ++n) books.push_back(Book(n, "Book " + std::to_string(n), "300 p. :$bill. ;$c24 cm."));
    return books;
  }
  void TearDown() override {
    SetNowForTesting(std::nullopt);
    progress_.onRead = nullptr;
    RunTest::TearDown();
  }

  // Every record's history dated at `row`, but record `n`'s at `rowOfN`.
  void DateHistories(const std::string& row, int n, const std::string& rowOfN) {
    Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '" + row + "'");
    Exec("UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '" + rowOfN + "' WHERE BIB_ID = " +
         std::to_string(n));
    Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL");
  }

  // Steps the clock by `seconds` as the run counts input record `at` read.
  void StepAt(int at, std::int64_t seconds) {
    progress_.onRead = [this, at, seconds] {
      if (progress_.read.back() == "Read:  " + std::to_string(at)) StepNowForTesting(seconds);
    };
  }

  // The newest row of record n's history.
  std::string NewestRow(int n) {
    int set = 0;
    Reader().ExecuteSQL("SELECT MAX(ACTION_DATE) FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = " +
                            std::to_string(n),
                        set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1).substr(0, 19) : std::string("none");
  }
};

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

// "UTC+10:00", "UTC-02:30".
std::string OffsetWords(int secondsEast) {
  const int size = secondsEast < 0 ? -secondsEast : secondsEast;
  const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return std::string("UTC") + (secondsEast < 0 ? "-" : "+") + two(size / 3600) + ":" + two(size / 60 % 60);
}

// Noon UTC on 15 June 2026: 13:00:00 BST in London, 08:00:00 EDT in New York.
constexpr std::int64_t kNoonUtc = 1781524800;

TEST_P(ClockStepsDuringARun, RecordsLeftAloneForAClockSetBackAreNamedForIt) {
  const ScopedTimeZone zone("Europe/London");
  state_.Settings.Options.ProductionRun = true;
  std::vector<std::string> input;
  for (int n = 1; n <= kBooks; ++n) input.push_back(OclcBook(n));
  WriteInput(input);
  // Saved ten minutes before the run; book 6 half an hour after its start
  // (a client's clock east of London).
  DateHistories("2026-06-15 12:50:00", 6, "2026-06-15 13:30:00");
  SetNowMomentForTesting(kNoonUtc);
  ASSERT_EQ(Text(Now()), "2026-06-15 13:00:00");
  StepAt(3, -3600);
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.Changed.Count(), 2);
  EXPECT_EQ(tallies.HistoryAhead.Count(), 4);
  const std::string listed = tallies.HistoryAhead.Text();
  const std::string step = "(this computer's clock was set back 1 hour while input record 3 was worked on: the row "
                           "is not ahead of the time the clock showed before)";
  for (int n = 3; n <= 5; ++n) {
    EXPECT_NE(listed.find("its history holds a row dated 2026-06-15 12:50:00, more than a minute ahead of the clock "
                          "(2026-06-15 12:00:00); the record is left as it is rather than dated after that row " +
                          step),
              std::string::npos)
        << listed;
  }
  // The row ahead of what the clock showed before is a client's.
  EXPECT_NE(listed.find("its history holds a row dated 2026-06-15 13:30:00, more than a minute ahead of the clock "
                        "(2026-06-15 12:00:00); the record is left as it is rather than dated after that row (most "
                        "likely a save by a client whose clock keeps the time of a zone east of the one this program "
                        "runs in)"),
            std::string::npos)
      << listed;
  // Those of the rows the clock showed before are not a client's.
  for (std::size_t line = 0; line < listed.size();) {
    const std::size_t end = std::min(listed.find('\n', line), listed.size());
    const std::string one = listed.substr(line, end - line);
    EXPECT_EQ(one.find("12:50:00") != std::string::npos, one.find("east") == std::string::npos) << one;
    line = end + 1;
  }
  const std::string summary = Summary();
  EXPECT_NE(summary.find("* Run started: 2026-06-15 13:00:00 (UTC+01:00, time zone Europe/London)\r\n"
                         "* Run ended:   2026-06-15 12:00:00 (UTC+01:00, time zone Europe/London; this computer's "
                         "clock was set back 1 hour while input record 3 was worked on, from 2026-06-15 13:00:00 to "
                         "2026-06-15 12:00:00)\r\n"),
            std::string::npos)
      << summary.substr(0, 400);
}

// Set forward, the clock leaves no row ahead: the summary says where, and
// every record is replaced, dated by the clock as it stands.
TEST_P(ClockStepsDuringARun, AClockSetForwardIsSaidWhereItWasMet) {
  const ScopedTimeZone zone("America/New_York");
  state_.Settings.Options.ProductionRun = true;
  WriteInput({OclcBook(1), OclcBook(2), OclcBook(3)});
  DateHistories("2026-06-15 07:50:00", 1, "2026-06-15 07:50:00");
  SetNowMomentForTesting(kNoonUtc);
  ASSERT_EQ(Text(Now()), "2026-06-15 08:00:00");
  StepAt(2, 2 * 3600 + 30);
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 3);
  EXPECT_EQ(state_.Counters.Tallies.HistoryAhead.Count(), 0);
  EXPECT_EQ(NewestRow(1), "2026-06-15 08:00:00");
  EXPECT_EQ(NewestRow(2), "2026-06-15 10:00:30");
  EXPECT_EQ(NewestRow(3), "2026-06-15 10:00:30");
  const std::string summary = Summary();
  EXPECT_NE(summary.find("* Run started: 2026-06-15 08:00:00 (UTC-04:00, time zone America/New_York)\r\n"
                         "* Run ended:   2026-06-15 10:00:30 (UTC-04:00, time zone America/New_York; this "
                         "computer's clock was set forward 2 hours 30 seconds while input record 2 was worked on, "
                         "from 2026-06-15 08:00:00 to 2026-06-15 10:00:30)\r\n"),
            std::string::npos)
      << summary.substr(0, 400);
}

// Without a step, the start and end name the zone and its offset, whatever
// TZ holds: a zone's name, a POSIX rule, a zone that counts leap seconds,
// or nothing (the system's zone).
TEST_P(ClockStepsDuringARun, TheSummaryNamesTheZoneAndItsOffset) {
  WriteInput({OclcBook(1)});
  const struct {
    const char* tz;
    std::int64_t at;
    std::string shown;
  } cases[] = {
      {"Asia/Tokyo", kNoonUtc, "2026-06-15 21:00:00 (UTC+09:00, time zone Asia/Tokyo)"},
      {"<+0530>-5:30", kNoonUtc + 3600, "2026-06-15 18:30:00 (UTC+05:30, time zone <+0530>-5:30)"},
      // 27 leap seconds counted: the moment shows 27 seconds earlier.
      {"right/Europe/London", kNoonUtc + 2 * 3600, "2026-06-15 14:59:33 (UTC+01:00, time zone right/Europe/London)"},
      {nullptr, kNoonUtc + 3 * 3600, ""},
  };
  for (const auto& c : cases) {
    const ScopedEnvironment tz("TZ", c.tz);
    SetNowMomentForTesting(c.at);
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    // Where TZ is not set, the system's zone, whichever it is.
    const std::string shown = c.tz != nullptr ? c.shown
                                              : Text(Now()) + " (" + OffsetWords(ReadClock().utcOffset) +
                                                    ", the system's time zone, " + TimeZoneOfTheClock().name + ")";
    const std::string summary = Summary();
    EXPECT_NE(summary.find("* Run started: " + shown + "\r\n* Run ended:   " + shown + "\r\n"), std::string::npos)
        << (c.tz != nullptr ? c.tz : "TZ not set") << ":\n" << summary.substr(0, 400);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ClockStepsDuringARun, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
