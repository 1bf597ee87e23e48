// What a run writes back of a record that holds the sharp s, on each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory_fields.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

// A UTF-8 catalogue record whose title and name hold the sharp s, and its
// OCLC record, which adds a 505 and an LCSH heading with one: the record
// written back keeps every sharp s, so the name still matches its heading.
class SharpSWriteBackTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord({{"001", "cat1"},
                        {"008", "990115s1999    gw            000 0 ger d"},
                        {"035", "  $a(OCoLC)1001"},
                        {"040", "  $aDLC$bger$cDLC"},
                        {"245", "10$aDie Stra\xC3\x9F" "e der \xC3\x96lsucher /$cHans Gro\xC3\x9F."},
                        {"300", "  $a300 S. ;$c24 cm."}})};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.Expand300 = false;
    o.DefaultZerudidBase = true;
    o.ProductionRun = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.SubjectKinds = "0 lcsh";
    catalogueBase.OtherFieldsExpanded = "505";
    WriteInput({MakeRecord({{"001", "ocm00001001"},
                            {"003", "OCoLC"},
                            {"008", "990115s1999    gw            000 0 ger d"},
                            {"040", "  $aDLC$bger$cDLC$dOCLCQ"},
                            {"245", "10$aDie Stra\xC3\x9F" "e der \xC3\x96lsucher /$cHans Gro\xC3\x9F."},
                            {"300", "  $a300 S. ;$c24 cm."},
                            {"505", "0 $aDie Stra\xC3\x9F" "e -- Der Hafen."},
                            {"650", " 0$aStra\xC3\x9F" "enbau."}})});
  }

  std::string Stored() {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }
};

TEST_P(SharpSWriteBackTest, ProductionRunKeepsTheSharpS) {
  const std::string before = Stored();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.ChangedRecordCount, 1) << state_.Counters.Tallies.FailedUpdateList;
  const std::string written = Stored();
  EXPECT_NE(written, before);
  EXPECT_EQ(FieldText(written, "245"),
            Delimiters("10$aDie Stra\xC3\x9F" "e der O\xCC\x88lsucher /$cHans Gro\xC3\x9F."));
  EXPECT_EQ(FieldText(written, "505"), Delimiters("0 $aDie Stra\xC3\x9F" "e -- Der Hafen."));
  EXPECT_EQ(FieldText(written, "650"), Delimiters(" 0$aStra\xC3\x9F" "enbau."));
  EXPECT_EQ(written.find("ss"), std::string::npos) << written;
  EXPECT_EQ(ReportFile(".archive.mrc"), before);

  // A second run finds nothing to change.
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.ChangedRecordCount, 0) << state_.Counters.Tallies.FailedUpdateList;
  EXPECT_EQ(Stored(), written);
}

INSTANTIATE_TEST_SUITE_P(Engines, SharpSWriteBackTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
