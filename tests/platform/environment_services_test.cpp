// The small platform services: clock, command line, yield hook, printer
// measures and catalogue-client preferences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/catalogue_client_preferences.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/printer_metrics.h"
#include "platform/yield_to_events.h"
#include "scoped_environment.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

TEST(ClockTest, FormatsThePatternsTheReportsUse) {
  const DateTimeValue value{2026, 3, 7, 9, 5, 2};
  EXPECT_EQ(FormatDateTime(value, "yyyymmdd hh:nn:ss"), "20260307 09:05:02");
  EXPECT_EQ(FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"), "2026-03-07 09:05:02");
  EXPECT_EQ(FormatDateTime(value, "yyyymmdd.hhnnss"), "20260307.090502");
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
