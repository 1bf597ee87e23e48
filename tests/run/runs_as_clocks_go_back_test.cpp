// Runs in the stretch of local time that comes twice when the clocks go
// back, in zones going back a few minutes ago: east and west of UTC, an hour
// and half an hour back, daylight time ending and a standard offset going
// back. A run's report names never meet those of a run started at the same
// local second the first time, and a run's summary names a change of the
// clocks during it. The clock is fixed at moments around the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <algorithm>
#include <set>
#include <vector>

#include "date_rule_neighbours.h"
#include "repeated_hour_zones.h"
#include "run/state/run_stamp.h"
#include "run_fixture.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

std::int64_t AChangeAFewMinutesAgo() { return static_cast<std::int64_t>(std::time(nullptr)) - 10 * 60; }

std::string OclcBook(int n, const std::string& title) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. ;$c24 cm."}});
}

std::string Two(int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); }

// "UTC+10:00", "UTC-02:30".
std::string OffsetWords(int secondsEast) {
  const int size = std::abs(secondsEast);
  return std::string("UTC") + (secondsEast < 0 ? "-" : "+") + Two(size / 3600) + ":" + Two(size / 60 % 60);
}

// The stamp of a run started the second time a local time comes: the
// stamp of the first pass's last second, "_", the local time and the offset.
std::string SecondPassStamp(std::int64_t change, const ClockReading& clock) {
  return RunStampOf(RunTimeText(LocalTimeOfMoment(change - 1))) + "_" + RunStampOf(RunTimeText(clock.local)) +
         UtcOffsetDigits(clock.utcOffset);
}

// The stamp of every second from two hours before the change to two after
// is its own, and the names of runs started on them (the stamp, then ".")
// sort in the order the runs started: those of the second pass after every
// name of the first and before the names of the time after the stretch.
TEST(RunStampAsClocksGoBack, EverySecondHasAStampOfItsOwnInTheOrderRunsStart) {
  const ScopedTempFolder folder("tamsel-zones");
  const std::int64_t change = AChangeAFewMinutesAgo();
  for (const ZoneGoingBack& z : ZonesGoingBackAt(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    const std::int64_t back = z.before - z.after;
    std::string previous;
    for (std::int64_t m = change - 2 * 3600; m < change + 2 * 3600; ++m) {
      SetNowMomentForTesting(m);
      const ClockReading clock = ReadClock();
      const std::string stamp = RunStampAt(clock);
      const std::string plain = RunStampOf(RunTimeText(clock.local));
      const bool secondPass = m >= change && m < change + back;
      ASSERT_EQ(stamp, secondPass ? SecondPassStamp(change, clock) : plain) << z.label << " at " << m - change;
      const std::string name = "TAMSEL." + stamp + ".Report.txt";
      ASSERT_LT(previous, name) << z.label << " at " << m - change;
      previous = name;
    }
    SetNowForTesting(std::nullopt);
  }
  EXPECT_EQ(UtcOffsetDigits(9 * 3600), "+0900");
  EXPECT_EQ(UtcOffsetDigits(-(3 * 3600 + 1800)), "-0330");
  EXPECT_EQ(UtcOffsetDigits(0), "+0000");
}

// The same where the system's zones go back: an hour (London), half an
// hour (Lord Howe), two hours (Troll), at midnight (Santiago), a standard
// offset going back (Volgograd 2018); every second of each repeated
// stretch and of the half hour either side, the names of every report a
// run writes among them.
TEST(RunStampAsClocksGoBack, NamesSortInStartOrderWhereverTheClocksGoBack) {
  long seconds = 0;
  long secondPass = 0;
  for (const DateRuleZone& z : DateRuleZones()) {
    const ScopedTimeZone zone(z.tz);
    for (const ClockChange& change : ClockChangesOfYear(z.year)) {
      if (change.after >= change.before) continue;
      const std::int64_t back = change.before - change.after;
      std::vector<std::string> names;
      for (std::int64_t m = change.moment - back - 1800; m < change.moment + back + 1800; ++m) {
        SetNowMomentForTesting(m);
        const std::string stamp = RunStampAt(ReadClock());
        for (const char* ending : {".all.mrc", ".Report.txt", ".RDA", ".Problems.txt"}) {
          names.push_back("TAMSEL." + stamp + ending);
        }
        ++seconds;
        if (m >= change.moment && m < change.moment + back) ++secondPass;
      }
      // Every name of a run sorts after every name of the run started a
      // second before it: in a listing, runs follow one another as they
      // started, and no two share a name.
      for (std::size_t run = 4; run < names.size(); run += 4) {
        const auto begin = names.begin() + static_cast<std::ptrdiff_t>(run);
        ASSERT_LT(*std::max_element(begin - 4, begin), *std::min_element(begin, begin + 4)) << z.tz;
      }
    }
  }
  SetNowForTesting(std::nullopt);
  EXPECT_GT(seconds, 30000);
  EXPECT_GT(secondPass, 10000);
}

std::vector<std::string> ReportFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class RunsAsClocksGoBack : public RunTest {
 protected:
  void TearDown() override {
    SetNowForTesting(std::nullopt);
    RunTest::TearDown();
  }

  // A run with the clock fixed at a moment; `during` moves it while the run
  // reads its records.
  PerformOutcome RunAt(std::int64_t moment, std::optional<std::int64_t> during = std::nullopt) {
    SetNowMomentForTesting(moment);
    progress_.onRead = during ? std::function<void()>([during] { SetNowMomentForTesting(*during); }) : nullptr;
    RunUi ui{progress_, cancel_, messages_, files_};
    ZerudidReaderClass7 reader;
    const PerformOutcome outcome = RunEnhancement(state_, reader, ui);
    progress_.onRead = nullptr;
    return outcome;
  }

  void FreshReportsFolder(const std::string& name) {
    state_.Settings.Connection.FolderForReports = reports_ + name + "/";
    fs::create_directories(state_.Settings.Connection.FolderForReports);
  }

  std::string SummaryPath() const {
    return state_.Settings.Connection.FolderForReports + "TAMSEL." + state_.RunStamp + ".Report.txt";
  }
};

// A run started the second time a local second comes goes on beside the
// run started at that second the first time: its report names carry the
// offset, and the first run's files are as they were. A run after the
// stretch has the names of any other run.
TEST_P(RunsAsClocksGoBack, ARunInTheSecondPassMeetsNoNameOfTheFirst) {
  WriteInput({OclcBook(1, "Gardens of the north")});
  const ScopedTempFolder folder("tamsel-zones");
  const std::int64_t change = AChangeAFewMinutesAgo();
  int n = 0;
  for (const ZoneGoingBack& z : ZonesGoingBackAt(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    FreshReportsFolder("zone" + std::to_string(++n));
    const std::int64_t back = z.before - z.after;
    // On whole minutes, as a scheduler starts runs.
    const std::int64_t first = change - back / 2 - (change - back / 2) % 60;
    ASSERT_EQ(RunAt(first), PerformOutcome::Completed) << z.label << ": " << state_.Counters.Tallies.RunErrorText;
    const std::string firstStamp = state_.RunStamp;
    const std::string firstSummary = ReadFile(SummaryPath());
    EXPECT_EQ(firstStamp.size(), 15u) << firstStamp;
    EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 1) << z.label;

    ASSERT_EQ(RunAt(first + back), PerformOutcome::Completed)
        << z.label << ": " << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.RunStamp,
              RunStampOf(RunTimeText(LocalTimeOfMoment(change - 1))) + "_" + firstStamp + UtcOffsetDigits(z.after))
        << z.label;
    // In a listing, the second run's reports follow the first's.
    std::vector<std::string> listing = ReportFilesIn(state_.Settings.Connection.FolderForReports);
    std::sort(listing.begin(), listing.end());
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front().substr(0, 7 + firstStamp.size()), "TAMSEL." + firstStamp) << z.label;
    EXPECT_EQ(listing.back().substr(0, 7 + state_.RunStamp.size()), "TAMSEL." + state_.RunStamp) << z.label;
    EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 1) << z.label;
    EXPECT_EQ(state_.SummaryReportPath, SummaryPath()) << z.label;
    for (const char* ending : {".all.mrc", ".RDA"}) {
      EXPECT_TRUE(fs::exists(state_.Settings.Connection.FolderForReports + "TAMSEL." + state_.RunStamp + ending))
          << z.label << ": " << ::testing::PrintToString(ReportFilesIn(state_.Settings.Connection.FolderForReports));
    }
    const std::string firstFolder = state_.Settings.Connection.FolderForReports + "TAMSEL." + firstStamp;
    EXPECT_EQ(ReadFile(firstFolder + ".Report.txt"), firstSummary) << z.label;

    // Past the stretch, the 15 characters alone.
    ASSERT_EQ(RunAt(change + back + 61), PerformOutcome::Completed) << z.label;
    EXPECT_EQ(state_.RunStamp.size(), 15u) << state_.RunStamp;
  }
}

// The summary gives the start and end of a run as the clock showed them,
// each with its offset from UTC and the zone, and, where the clocks went
// back during the run, the end with words that name the change.
TEST_P(RunsAsClocksGoBack, TheSummaryNamesAChangeOfTheClocksDuringTheRun) {
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes")});
  const ScopedTempFolder folder("tamsel-zones");
  const std::int64_t change = AChangeAFewMinutesAgo();
  int n = 0;
  for (const ZoneGoingBack& z : ZonesGoingBackAt(folder, change)) {
    const ScopedTimeZone zone(z.tz.c_str());
    const std::int64_t back = z.before - z.after;
    const auto at = [](std::int64_t moment) { return RunTimeText(LocalTimeOfMoment(moment)); };
    const std::string length = back == 3600 ? "1 hour" : "30 minutes";
    const std::string in = ", time zone " + z.tz;
    const struct {
      const char* why;
      std::int64_t start, end;
      std::string started, ended;
    } cases[] = {
        {"through the change", change - 70, change + back + 50,
         at(change - 70) + " (" + OffsetWords(z.before) + in + ")",
         at(change + back + 50) + " (" + OffsetWords(z.after) + in + "; the clocks went back " + length +
             " during the run)"},
        {"into the second pass", change - 70, change + 5, at(change - 70) + " (" + OffsetWords(z.before) + in + ")",
         at(change + 5) + " (" + OffsetWords(z.after) + in + "; the clocks went back " + length + " during the run)"},
        {"within the second pass", change + 5, change + 65, at(change + 5) + " (" + OffsetWords(z.after) + in + ")",
         at(change + 65) + " (" + OffsetWords(z.after) + in + ")"},
        {"before the stretch", change - 3 * 3600, change - 3 * 3600 + 20,
         at(change - 3 * 3600) + " (" + OffsetWords(z.before) + in + ")",
         at(change - 3 * 3600 + 20) + " (" + OffsetWords(z.before) + in + ")"},
        {"after the stretch", change + back + 100, change + back + 120,
         at(change + back + 100) + " (" + OffsetWords(z.after) + in + ")",
         at(change + back + 120) + " (" + OffsetWords(z.after) + in + ")"},
    };
    for (const auto& c : cases) {
      FreshReportsFolder("summary" + std::to_string(++n));
      ASSERT_EQ(RunAt(c.start, c.end), PerformOutcome::Completed)
          << z.label << ": " << c.why << ": " << state_.Counters.Tallies.RunErrorText;
      const std::string summary = ReadFile(SummaryPath());
      EXPECT_NE(summary.find("* Run started: " + c.started + "\r\n* Run ended:   " + c.ended + "\r\n"),
                std::string::npos)
          << z.label << ": " << c.why << ":\n" << summary.substr(0, 200);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RunsAsClocksGoBack, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
