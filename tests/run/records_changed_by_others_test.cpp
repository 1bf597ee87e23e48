// Records another session changes while a production run goes on: the
// run's searches meet the catalogue as it stands but for the run's own
// writes, and its words about a record it wrote say what became of it
// since.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "catalogue/odbc_session.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/bib_dates_read.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

std::string OclcRecord(long number, const std::string& cancels = "") {
  Fields fields = {{"001", "ocm" + std::to_string(number)},
                   {"003", "OCoLC"},
                   {"008", "990115s1999    nyua          000 0 eng d"},
                   {"035", "  $a(OCoLC)" + std::to_string(number)},
                   {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                   {"245", "10$aGardens of the north."},
                   {"260", "  $aNew York :$bHarper,$c1999."},
                   {"300", "  $a300 p. :$bill. ;$c24 cm."},
                   {"590", "  $aNote of " + std::to_string(number) + "."}};
  if (!cancels.empty()) fields.insert(fields.begin() + 3, {"019", "  $a" + cancels});
  return MakeRecord(fields);
}

class RecordsChangedByOthersTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm.")};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.ProductionRun = true;
    state_.Settings.Options.DefaultZerudidBase = true;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "590";
  }

  // Before input record `position` is read, `change` is made.
  void Before(long position, std::function<void()> change) {
    progress_.onRead = [this, position, change] {
      if (state_.Counters.Tallies.RecordsRead == position) change();
    };
  }

  // Another session replaces record 1 with `text`, as a cataloguer would.
  void Recatalogue(const std::string& text) {
    BatchCatalogingComponent cataloguer(db_.dsn, db_.prefix);
    ASSERT_EQ(cataloguer.SignOn("", db_.writeUser, db_.writePassword), 0);
    BibDatesRead read;
    int set = 0;
    ASSERT_TRUE(ReadBibMasterDate(Reader(), set, "1", read.MasterUpdated));
    Reader().RetrieveBibRecord("1");
    read.LastModified = Reader().BibDateLastModifiedVB();
    std::string result;
    std::string detail;
    ASSERT_EQ(cataloguer.UpdateBibRecord(1, text, read, 1, 1, result, detail), 0) << detail;
  }

  void Delete() {
    for (const char* table : {"BIB_INDEX", "BIB_DATA", "BIB_HISTORY", "BIB_MASTER"}) {
      Exec("DELETE FROM " + db_.prefix + table + " WHERE BIB_ID = 1");
    }
  }

  std::map<int, long> HistoryRows() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    std::map<int, long> rows;
    for (const OdbcRow& row : session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY")) {
      ++rows[std::stoi(row.at(0).value_or("0"))];
    }
    return rows;
  }

  std::string MatchLines() {
    std::istringstream results(ReportFile(".txt"));
    std::string lines;
    for (std::string line; std::getline(results, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("Match", 0) == 0 || line.rfind("No ", 0) == 0 || line.rfind("Related", 0) == 0) {
        lines += line + "\n";
      }
    }
    return lines;
  }
};

// A record the run wrote and another session then renumbered is found by
// its new number, and left as it is.
TEST_P(RecordsChangedByOthersTest, ARecordRenumberedAfterTheRunWroteItIsFoundByItsNewNumber) {
  WriteInput({OclcRecord(1001), OclcRecord(7777)});
  const long historyAtLoad = HistoryRows()[1];
  // The cataloguer's text: the record with another number.
  Before(2, [this] {
    Fields fields = {{"001", "cat1"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)7777"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$aGardens of the north."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}};
    Recatalogue(MakeRecord(fields));
  });
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.Changed.Count(), 1);
  EXPECT_EQ(tallies.MetAgain.Text(),
            "\tB 1.  Taken by input record 1 (OCLC number ocm1001), which changed it; met again by input record 2 "
            "(OCLC number ocm7777) after another session changed it");
  EXPECT_EQ(MatchLines(),
            "Match present but taken by an earlier input record 1 (OCLC number ocm1001), which changed it, and "
            "changed since by another session: left as it is\n"
            "Related to Zerudid bib record: 1\n");
  // The run's write and the cataloguer's.
  EXPECT_EQ(HistoryRows()[1], historyAtLoad + 2);
}

// A record the run wrote and another session then deleted is found by the
// number the run took out of it, and said to be gone.
TEST_P(RecordsChangedByOthersTest, ARecordDeletedAfterTheRunWroteItIsSaidToBeGone) {
  WriteInput({OclcRecord(5001, "1001"), OclcRecord(1001)});
  Before(2, [this] { Delete(); });
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.Changed.Count(), 1);
  EXPECT_TRUE(tallies.Empty.Empty()) << tallies.Empty.Text();
  EXPECT_EQ(tallies.MetAgain.Text(),
            "\tB 1.  Taken by input record 1 (OCLC number ocm5001), which changed it; met again by input record 2 "
            "(OCLC number ocm1001) after another session deleted it");
  const std::string lines = MatchLines();
  EXPECT_NE(lines.find("Match present when the run began but taken by an earlier input record 1 (OCLC number "
                       "ocm5001), which changed it, and deleted since by another session\n"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("No relevant match"), std::string::npos) << lines;
}

// A record another session adds during the run is the catalogue's as it
// stands: found and written.
TEST_P(RecordsChangedByOthersTest, ARecordAddedDuringTheRunIsFoundAndWritten) {
  WriteInput({OclcRecord(1001), OclcRecord(2002)});
  Before(2, [this] {
    Fields fields = {{"001", "cat2"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)2002"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$aGardens of the north."},
                     {"300", "  $a300 p. :$bill. ;$c24 cm."}};
    CatalogueLoader loader(*writer_, DemoLoadSettings());
    ASSERT_EQ(loader.AddRecord(MakeRecord(fields)), 2);
    loader.Commit();
  });
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsChangedByOthersTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
