// The run's progress on a terminal: a wait that another program decides
// reaches the terminal at once, on a line of its own, whether the counts'
// line is rewritten in place or written line by line, and once while its
// words stay the same.
#include "run/loop/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tamsel::testing {
namespace {

constexpr const char* kWait =
    "Waiting for the catalogue: another program is writing to it, and a SQLite catalogue takes one writer at a time";

TEST(TerminalProgressTest, AWaitIsSaidOnALineOfItsOwn) {
  for (const bool interactive : {true, false}) {
    std::ostringstream out;
    TerminalProgress progress(out, interactive);
    progress.ShowStarted("Started");
    progress.SetRecordsRetrieved("Read: 3");
    progress.SetProcessingStep(kWait);
    const std::string shown = out.str();
    const std::size_t at = shown.find(std::string(kWait) + "\n");
    ASSERT_NE(at, std::string::npos) << interactive << ": " << shown;
    EXPECT_EQ(shown[at - 1], '\n') << interactive << ": " << shown;
    // Said again while the wait lasts, it is written once; other words of
    // the same wait are written.
    progress.SetProcessingStep(kWait);
    EXPECT_EQ(out.str(), shown) << interactive;
    progress.SetProcessingStep("Waiting for the catalogue: process 4321 holds bib_history (AccessExclusiveLock)");
    EXPECT_NE(out.str().find("process 4321", at), std::string::npos) << interactive << ": " << out.str();
    progress.SetProcessingStep(kWait);
    EXPECT_EQ(out.str().rfind(kWait), out.str().size() - std::string(kWait).size() - 1) << interactive;
    // The counts go on after it.
    progress.SetProcessingStep("Retrieving records");
    progress.SetRecordsRetrieved("Read: 4");
    progress.Finish();
    EXPECT_NE(out.str().find("Read: 4  Changed: 0", at), std::string::npos) << interactive << ": " << out.str();
  }
}

}  // namespace
}  // namespace tamsel::testing
