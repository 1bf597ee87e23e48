// The copy a production run keeps of each record it replaces, as it stood:
// in a file without a name in the reports folder, so that a later match
// checks the record as it stood; a copy that cannot be written stops the
// run before the record is replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "run_fixture.h"
#include "write_faults.h"

namespace tamsel::testing {
namespace {

std::string OclcBook(int n, const std::string& title, const std::string& extent) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent},
                     {"590", "  $aNote of " + std::to_string(n) + "."}});
}

class RunOwnCopyTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.ProductionRun = true;
    state_.Settings.Options.DefaultZerudidBase = true;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "590";
    WriteInput({OclcBook(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm."),
                OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm."), OclcBook(3, "Mountains", "88 p. ;$c20 cm.")});
  }
};

TEST_P(RunOwnCopyTest, TheCopyHasNoNameAndOneThatCannotBeWrittenStopsTheRunBeforeTheReplacement) {
  // No report holds the archive copies nor the changed records: the run's
  // own copy is the only file the second replacement writes first.
  std::string elements;
  for (int format = 1; format <= 9; ++format) {
    for (int category = 1; category <= 13; ++category) {
      if (category != 6 && category < 11) elements += std::to_string(format * 1000 + category) + " ";
    }
  }
  state_.Settings.Reports = {{"all", elements}};
  Reader().RetrieveBibRecord("2");
  const std::string second = Reader().BibRecord();
  std::unique_ptr<ScopedFileSizeLimit> limit;
  progress_.onChanged = [&] {
    if (progress_.changed.back() == "Changed:  2") limit = std::make_unique<ScopedFileSizeLimit>(0);
  };
  progress_.onStep = [&](std::string_view step) {
    if (step == "Preparing report") limit.reset();
  };
  ASSERT_EQ(Run(), PerformOutcome::EndedWithError);
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RunErrorText,
            "Run stopped at input record 2: the run's copy of record 2 as it stands cannot be kept in the folder " +
                reports_.substr(0, reports_.size() - 1) + " (File too large); the record was left as it was");
  EXPECT_EQ(tallies.Changed.Count(), 1);
  Reader().RetrieveBibRecord("2");
  EXPECT_EQ(Reader().BibRecord(), second);
  // The reports folder holds the run's report files, and no other.
  for (const std::string& name : ReportFiles()) {
    EXPECT_EQ(name.rfind(state_.ReportFilePrefix + "." + state_.RunStamp + ".", 0), 0u) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RunOwnCopyTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
