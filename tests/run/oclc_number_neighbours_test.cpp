// Catalogue records and OCLC records that share OCLC numbers in every shape
// the numbers take (two and three OCLC records cancelling one number, one's
// number cancelled by another, a chain of them, one OCLC record twice, a
// number a catalogue record holds only as $z, two catalogue records holding
// one number, a record held under a cancelled number, catalogue records that
// hold a cancelled number themselves), each made from a real record, through
// a test run and three production runs on each engine:
// - a production run writes each catalogue record at most once, and meets
//   each as the catalogue stood when it began, as the test run forecast:
//   every count, list, last line and result line of the two is the same;
// - a later input record that meets a record an earlier one took leaves it
//   alone, and the summary names both input records;
// - no record loses an OCLC number it held in its 035 $a: a number replaced
//   stays as the cancelled-number option keeps the cancelled numbers, and a
//   record held under a cancelled number takes the current one;
// - runs 2 and 3 replace nothing.
// The full sweep over every real record is tools/oclc_number_sweep.py.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "oclc_number_neighbours.h"

namespace tamsel::testing {
namespace {

TEST_P(OclcNumberNeighboursTest, EachRecordIsWorkedOnOnceAsTheCatalogueStood) {
  const Said said = Runs(2);
  const RunTallies& tallies = state_.Counters.Tallies;

  // The first run: the OCLC record met twice leaves its second meeting
  // listed with the first; so do the records an earlier input record took
  // and a later one's cancelled numbers meet.
  const NeighbourCase& twice = Case("twice");
  const std::string twiceNumber = OclcNumberText(twice.input[0].own);
  EXPECT_NE(said.lists.find("B " + std::to_string(twice.firstRecord) + ".  Taken by input record " +
                            std::to_string(twice.firstInput) + " (OCLC number " + twiceNumber +
                            "), which changed it; met again by input record " + std::to_string(twice.firstInput + 1) +
                            " (OCLC number " + twiceNumber + ")"),
            std::string::npos)
      << said.lists;
  const NeighbourCase& chain = Case("chain");
  EXPECT_NE(said.lists.find("B " + std::to_string(chain.firstRecord) + ".  Taken by input record " +
                            std::to_string(chain.firstInput) + " (OCLC number " + OclcNumberText(chain.input[0].own) +
                            "), which changed it; met again by input record " +
                            std::to_string(chain.firstInput + 1) + " (OCLC number " +
                            OclcNumberText(chain.input[1].own) + ")"),
            std::string::npos)
      << said.lists;
  EXPECT_NE(said.results.find("Match present but taken by an earlier input record " +
                              std::to_string(twice.firstInput) + " (OCLC number " + twiceNumber +
                              "), which changed it: left as that record left it"),
            std::string::npos)
      << said.results;

  // A record held under a cancelled number takes the number that replaced
  // it, and keeps the old one as cancelled.
  const NeighbourCase& held = Case("held under a cancelled number");
  const HeldNumbers taken = NumbersOf(first_[static_cast<std::size_t>(held.firstRecord - 1)]);
  EXPECT_EQ(taken.a, std::set<long>{held.input[0].own});
  EXPECT_EQ(taken.z, std::set<long>{held.catalogue[0].own});
  EXPECT_EQ(taken.cancelled, std::set<long>{held.catalogue[0].own});

  // Two catalogue records that hold one number are both the OCLC record's.
  const NeighbourCase& twoHoldOne = Case("two hold one");
  for (int i = 0; i < 2; ++i) {
    const std::size_t at = static_cast<std::size_t>(twoHoldOne.firstRecord - 1 + i);
    EXPECT_NE(FieldText(first_[at], "590"), "(none)") << i;
  }
  // A record that holds a cancelled number of the OCLC record as its own
  // 019 keeps its own number: another OCLC record's.
  const NeighbourCase& catalogue019 = Case("catalogue 019");
  EXPECT_EQ(NumbersOf(first_[static_cast<std::size_t>(catalogue019.firstRecord - 1)]).a,
            std::set<long>{catalogue019.catalogue[0].own});
  EXPECT_EQ(LineOf(tallies.OtherOclcRecords, catalogue019.firstRecord),
            "B " + std::to_string(catalogue019.firstRecord) + ".  Holds OCLC number " +
                std::to_string(catalogue019.catalogue[0].own) + "; found by input record " +
                std::to_string(catalogue019.firstInput) + " (OCLC number " +
                OclcNumberText(catalogue019.input[0].own) + ")");

  // Three OCLC records cancelling one number: each catalogue record keeps
  // its own number, written once.
  const NeighbourCase& three = Case("shared 019 of three");
  for (std::size_t i = 0; i < 3; ++i) {
    const HeldNumbers numbers = NumbersOf(first_[static_cast<std::size_t>(three.firstRecord) - 1 + i]);
    EXPECT_EQ(numbers.a, std::set<long>{three.catalogue[i].own}) << i;
  }
  // Later runs list the records that share a cancelled number as others'.
  EXPECT_NE(LineOf(tallies.OtherOclcRecords, three.firstRecord + 1), "(not listed)") << tallies.OtherOclcRecords.Text();
}

INSTANTIATE_TEST_SUITE_P(Engines, OclcNumberNeighboursTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// The other cancelled-number options, on the cases where a number is
// replaced or shared: each keeps a record's own number as it keeps the
// cancelled ones (under "do not retain" a number an input record cancels
// may go), and a second run replaces nothing.
class CancelledNumberOptionsTest : public OclcNumberNeighboursTest {
 protected:
  const Neighbours& MadeNeighbours() const override {
    static const Neighbours made = MakeNeighbours({"shared 019 of two", "001 in an earlier one's 019", "chain",
                                                   "held under a cancelled number", "catalogue 019"});
    return made;
  }
};

TEST_P(CancelledNumberOptionsTest, In019Only) { Runs(0, 2); }
TEST_P(CancelledNumberOptionsTest, As035zOnly) { Runs(1, 2); }
TEST_P(CancelledNumberOptionsTest, NotKept) { Runs(3, 2); }

INSTANTIATE_TEST_SUITE_P(Engines, CancelledNumberOptionsTest, ::testing::Values(Engine::SQLite), EngineParamName);

// A later input record's checks meet a record as it stood when the run
// began, not as an earlier input record wrote it: the earlier one brings a
// 246 that the later one's title matches, and the later one's title still
// does not match the record it found, in the production run as in the test
// run.
class CheckedAsItStoodTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm.")};
  }

  static std::string OclcRecord(const std::string& title, const Fields& more) {
    Fields fields = {{"001", "ocm00001001"},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)ocm00001001"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$a" + title + "."}};
    fields.insert(fields.end(), more.begin(), more.end());
    fields.push_back({"260", "  $aNew York :$bHarper,$c1999."});
    fields.push_back({"300", "  $a300 p. :$bill. ;$c24 cm."});
    return MakeRecord(fields);
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.DefaultZerudidBase = true;
    o.TitleMismatchAction = 1;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "246";
    WriteInput({OclcRecord("Gardens of the north", {{"246", "3 $aNorthern flower borders"}}),
                OclcRecord("Northern flower borders", {})});
  }

  std::string ResultLines() {
    std::istringstream results(ReportFile(".txt"));
    std::string lines;
    for (std::string line; std::getline(results, line);) {
      if (line.rfind("Match present", 0) == 0) lines += line;
    }
    return lines;
  }
};

TEST_P(CheckedAsItStoodTest, ALaterRecordsTitleIsCheckedAgainstTheRecordAsItStood) {
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production ? "production run" : "test run");
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1);
    EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::TitleMismatchRejected], 1);
    EXPECT_EQ(ResultLines(), "Match present but titles do not match\r");
    EXPECT_TRUE(state_.Counters.Tallies.MetAgain.Empty()) << state_.Counters.Tallies.MetAgain.Text();
  }
  Reader().RetrieveBibRecord("1");
  EXPECT_EQ(FieldText(Reader().BibRecord(), "246"), "3 \x1F" "aNorthern flower borders");
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckedAsItStoodTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
