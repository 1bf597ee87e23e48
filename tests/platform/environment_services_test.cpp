// The small platform services: clock, command line, yield hook, printer
// measures and catalogue-client preferences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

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
