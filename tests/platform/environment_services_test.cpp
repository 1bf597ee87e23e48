// The small platform services: clock, command line, yield hook, printer
// measures and catalogue-client preferences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/catalogue_client_preferences.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/printer_metrics.h"
#include "platform/yield_to_events.h"
#include "scoped_environment.h"
#include "scoped_temp_folder.h"
#include "scoped_time_zone.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

TEST(ClockTest, FormatsThePatternsTheReportsUse) {
  const DateTimeValue value{2026, 3, 7, 9, 5, 2};
  EXPECT_EQ(FormatDateTime(value, "yyyymmdd hh:nn:ss"), "20260307 09:05:02");
  EXPECT_EQ(FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"), "2026-03-07 09:05:02");
  EXPECT_EQ(FormatDateTime(value, "yyyymmdd.hhnnss"), "20260307.090502");
}

// The clock is the local one: in each zone it reads the wall clock there,
// as the library's client does (UTC+9, UTC-5 in winter, UTC).
TEST(ClockTest, NowIsTheLocalTimeOfTheZone) {
  const struct {
    const char* zone;
    int hoursFromUtc;
  } zones[] = {{"Asia/Tokyo", 9}, {"America/New_York", -5}, {"UTC", 0}};
  for (const auto& z : zones) {
    const ScopedTimeZone zone(z.zone);
    // Taken again when the second turned between the two readings.
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::time_t before = std::time(nullptr);
      const DateTimeValue now = Now();
      if (std::time(nullptr) != before) continue;
      // New York keeps summer time from March to November.
      std::tm own{};
      localtime_r(&before, &own);
      const std::time_t there = before + z.hoursFromUtc * 3600 + (own.tm_isdst > 0 ? 3600 : 0);
      std::tm local{};
      gmtime_r(&there, &local);
      EXPECT_EQ(now, (DateTimeValue{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec}))
          << z.zone;
      break;
    }
  }
}

TEST(ClockTest, NowCanBeFixedForTests) {
  const DateTimeValue fixed{1999, 12, 31, 23, 59, 59};
  SetNowForTesting(fixed);
  EXPECT_EQ(Now(), fixed);
  SetNowForTesting(std::nullopt);
  const DateTimeValue real = Now();
  EXPECT_GE(real.year, 2020);
  EXPECT_GE(real.month, 1);
  EXPECT_LE(real.month, 12);
  const auto first = TickCountMs();
  EXPECT_GE(TickCountMs(), first);
}

// A local time stands for one moment, for two in the hour that repeats
// when the clocks go back (the earlier first), for none in the hour they
// skip going forward; east and west of UTC, under POSIX rules.
TEST(ClockTest, ALocalTimeStandsForTheMomentsItsZoneGivesIt) {
  const auto utc = [](int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return static_cast<std::int64_t>(timegm(&fields));
  };
  const struct {
    const char* zone;
    DateTimeValue local;
    std::vector<std::int64_t> moments;
  } cases[] = {
      // UTC+10 in summer, +9 in winter; back at 03:00 on 27 October 2030,
      // forward at 02:00 on 31 March 2030.
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", {2030, 10, 27, 2, 30, 0},
       {utc(2030, 10, 26, 16, 30), utc(2030, 10, 26, 17, 30)}},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", {2030, 10, 27, 1, 59, 0}, {utc(2030, 10, 26, 15, 59)}},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", {2030, 10, 27, 3, 0, 0}, {utc(2030, 10, 26, 18, 0)}},
      {"XST-9XDT-10,M3.5.0,M10.5.0/3", {2030, 3, 31, 2, 30, 0}, {}},
      // UTC-4 in summer, -5 in winter; back at 02:00 on 3 November 2030.
      {"EST5EDT,M3.2.0,M11.1.0", {2030, 11, 3, 1, 15, 0}, {utc(2030, 11, 3, 5, 15), utc(2030, 11, 3, 6, 15)}},
      {"EST5EDT,M3.2.0,M11.1.0", {2030, 11, 3, 2, 15, 0}, {utc(2030, 11, 3, 7, 15)}},
      {"EST5EDT,M3.2.0,M11.1.0", {2030, 3, 10, 2, 15, 0}, {}},
      {"UTC", {2030, 11, 3, 1, 15, 0}, {utc(2030, 11, 3, 1, 15)}},
  };
  for (const auto& c : cases) {
    const ScopedTimeZone zone(c.zone);
    EXPECT_EQ(MomentsOfLocalTime(c.local), c.moments) << c.zone << " " << FormatDateTime(c.local, "yyyy-mm-dd hh:mm");
  }
  // A clock fixed at either moment of a repeated time shows that time.
  const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  for (const std::int64_t moment : {utc(2030, 11, 3, 5, 15), utc(2030, 11, 3, 6, 15)}) {
    SetNowMomentForTesting(moment);
    EXPECT_EQ(Now(), (DateTimeValue{2030, 11, 3, 1, 15, 0}));
    EXPECT_EQ(NowMoment(), moment);
  }
  SetNowForTesting(std::nullopt);
  EXPECT_GE(Now().year, 2020);
}

TEST(CommandLineTest, ArgumentsJoinedWithQuotesAroundBlanks) {
  const char* argv[] = {"tamsel", "-i", "/srv/my settings/run.ini", "-x"};
  SetCommandLine(4, argv);
  EXPECT_EQ(CommandLine(), "-i \"/srv/my settings/run.ini\" -x");
  SetCommandLine(1, argv);
  EXPECT_EQ(CommandLine(), "");
  SetCommandLineText(" -i run.ini");
  EXPECT_EQ(CommandLine(), " -i run.ini");
}

int yieldCount = 0;
void CountYield() { ++yieldCount; }

TEST(YieldToEventsTest, NoOpUntilAHookIsInstalled) {
  yieldCount = 0;
  YieldToEvents();
  SetYieldHook(&CountYield);
  YieldToEvents();
  YieldToEvents();
  SetYieldHook(nullptr);
  YieldToEvents();
  EXPECT_EQ(yieldCount, 2);
}

class HalfWidthPrinter : public PrinterTextMetrics {
 public:
  double PrintableWidth() const override { return 10; }
  double TextWidth(std::string_view text) const override { return text.size() / 2.0; }
};

TEST(PrinterMetricsTest, FixedWidthUntilAnotherIsInstalled) {
  EXPECT_EQ(DefaultPrinter().PrintableWidth(), FixedWidthPrinter::kDefaultColumns);
  EXPECT_EQ(DefaultPrinter().TextWidth("abcd"), 4);
  const HalfWidthPrinter half;
  SetDefaultPrinter(&half);
  EXPECT_EQ(DefaultPrinter().TextWidth("abcd"), 2);
  SetDefaultPrinter(nullptr);
  EXPECT_EQ(DefaultPrinter().TextWidth("abcd"), 4);
}

TEST(CatalogueClientPreferencesTest, ReadFromThePreferencesFile) {
  const ScopedTempFolder temp("tamsel-preferences");
  const fs::path folder = temp.Path() / "config";
  ScopedEnvironment config("TAMSEL_CONFIG_DIR", folder.c_str());
  EXPECT_EQ(BypassAutoDecomposePreference(), "");
  fs::create_directories(folder);
  std::ofstream(folder / kCatalogueClientPreferencesFile)
      << "[Preferences]\nbypassautodecompose=True\nOther=1\n";
  EXPECT_EQ(BypassAutoDecomposePreference(), "True");
  EXPECT_EQ(ReadCatalogueClientPreference("other"), "1");
}

}  // namespace
}  // namespace tamsel
