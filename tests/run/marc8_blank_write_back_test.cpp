// What a run writes back of a MARC-8 catalogue record whose runs of
// subscripts, superscripts and Greek symbols hold blanks, on each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory_fields.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

// The fields both records share, in MARC-8: a blank in each run of
// subscripts, superscripts and Greek symbols.
Fields SharedFields() {
  return {{"008", "990115s1999    nyu           000 0 eng d"},
          {"040", "  $aDLC$beng$cDLC"},
          {"100", "1 $aSmith, H\x1B" "b2 4\x1Bs,$d1920-"},
          {"245", "10$aOn \x1Bga b\x1Bs rays and x\x1Bp2 3\x1Bs /$cH. Smith."},
          {"300", "  $a300 p. ;$c24 cm."}};
}

// The same fields as a record held in UTF-8 holds them.
const char* const k100 = "1 \x1F" "aSmith, H\xE2\x82\x82 \xE2\x82\x84,\x1F" "d1920-";
const char* const k245 = "10\x1F" "aOn \xCE\xB1 \xCE\xB2 rays and x\xC2\xB2 \xC2\xB3 /\x1F" "cH. Smith.";

// A MARC-8 catalogue record (leader/09 blank), and its OCLC record in
// MARC-8, which adds a 505: the record written back keeps every blank, and
// a second run finds nothing to change.
class Marc8BlankWriteBackTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    Fields fields = {{"001", "cat1"}, {"035", "  $a(OCoLC)1001"}};
    const Fields shared = SharedFields();
    fields.insert(fields.begin() + 1, shared.begin(), shared.end());
    return {MakeRecord(fields, "nam  ")};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.Expand300 = false;
    o.DefaultZerudidBase = true;
    o.ProductionRun = true;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "505";
    Fields oclc = {{"001", "ocm00001001"}, {"003", "OCoLC"}};
    const Fields shared = SharedFields();
    oclc.insert(oclc.end(), shared.begin(), shared.end());
    oclc.push_back({"505", "0 $aPart one -- Part two."});
    WriteInput({MakeRecord(oclc, "nam  ")});
  }

  std::string Stored() {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }
};

TEST_P(Marc8BlankWriteBackTest, ProductionRunsKeepTheBlanks) {
  // The loader stored the catalogue record in UTF-8 with its blanks.
  const std::string before = Stored();
  ASSERT_EQ(before[9], 'a');
  EXPECT_EQ(FieldText(before, "100"), k100);
  EXPECT_EQ(FieldText(before, "245"), k245);

  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1) << state_.Counters.Tallies.FailedUpdate.Text();
  const std::string written = Stored();
  EXPECT_NE(written, before);
  EXPECT_EQ(FieldText(written, "100"), k100);
  EXPECT_EQ(FieldText(written, "245"), k245);
  EXPECT_EQ(FieldText(written, "505"), Delimiters("0 $aPart one -- Part two."));
  EXPECT_EQ(written.find("[MARC+"), std::string::npos) << written;
  for (const std::string& file : ReportFiles())
    EXPECT_EQ(ReadFile(reports_ + file).find("[MARC+"), std::string::npos) << file;

  // A second run finds nothing to change.
  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
  EXPECT_EQ(Stored(), written);
}

INSTANTIATE_TEST_SUITE_P(Engines, Marc8BlankWriteBackTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
