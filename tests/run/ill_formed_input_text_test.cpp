// An OCLC record that says it is UTF-8 but holds an octet that no reading
// turns into a character (a stray continuation octet, B9) and that the
// transfer carries into a well-formed catalogue record: the changed record
// is not written, on each engine, and the list and the access-point log name
// the field and subfield where it stands, not an offset in a text written
// nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/components/access_point_setup.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

class IllFormedInputTextTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord({{"001", "cat1"},
                        {"008", "990115s1999    nyua          000 0 eng d"},
                        {"035", "  $a(OCoLC)1001"},
                        {"040", "  $aDLC$beng$cDLC"},
                        {"245", "10$aGardens of the north."},
                        {"300", "  $a300 p. ;$c24 cm."},
                        {"700", "1 $aFlach, Pauline Bancroft,$db. 1853."}})};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.DefaultZerudidBase = true;
    o.StandardRdaAccessChanges = true;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "505";
    WriteInput({MakeRecord({{"001", "ocm00001001"},
                            {"003", "OCoLC"},
                            {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                            {"245", "10$aGardens of the north."},
                            {"300", "  $a300 p. ;$c24 cm."},
                            {"505", "0 $aPart \xB9 one -- Part two."}})});
  }
};

TEST_P(IllFormedInputTextTest, TheChangedRecordIsNotWrittenAndItsFieldIsNamed) {
  Reader().RetrieveBibRecord("1");
  const std::string before = Reader().BibRecord();
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production ? "production run" : "test run");
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    const RunTallies& tallies = state_.Counters.Tallies;
    const std::string reason =
        "the changed record is not well-formed UTF-8 (505 $a: octet 0xB9, which the catalogue record does not "
        "hold); it is not written";
    EXPECT_EQ(tallies.Changed.Count(), 0);
    EXPECT_EQ(tallies.FailedUpdate.Text(), "\tB 1.  Reason: " + reason);
    EXPECT_EQ(tallies.IllFormedCatalogue.Count(), 0);
    const std::string log = ReadFile(reports_ + AccessPointLogFileName(state_.ReportFilePrefix, state_.RunStamp));
    EXPECT_NE(log.find("catalogue record 1 (001 cat1), change 1 of 1, field 700, not saved: " + reason + "\n"),
              std::string::npos)
        << log;
    Reader().RetrieveBibRecord("1");
    EXPECT_EQ(Reader().BibRecord(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, IllFormedInputTextTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
