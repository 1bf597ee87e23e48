// Production runs repeated over the same OCLC records, on each engine: the
// catalogue record is the base and its direction's remove list takes its 650
// fields away, which the transfer brings back from OCLC records holding the
// same 650s (some with 880s). The first run changes what it should; later
// runs find every record as they left it and replace nothing, count nothing,
// archive nothing and add no history row, and a test run says the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/odbc_session.h"
#include "directory_fields.h"
#include "marc/iso2709_control_field.h"
#include "run_fixture.h"
#include "shared_record_texts.h"

namespace tamsel::testing {
namespace {

std::string SharedRecord(const std::string& file, std::size_t index) {
  std::string record = SharedRecordOf(file, index);
  if (record.empty()) ADD_FAILURE() << "no record " << index << " in " << file;
  return record;
}

// The OCLC record of a shared catalogue record: the same fields under the
// OCLC number's own 001 and 003.
std::string AsOclcRecord(const std::string& record, const std::string& number) {
  std::string error;
  const std::string numbered = iso2709::WithControlField(record, "001", "ocm" + number, error);
  EXPECT_EQ(error, "");
  const std::string oclc = iso2709::WithControlField(numbered, "003", "OCoLC", error);
  EXPECT_EQ(error, "");
  return oclc;
}

// A book whose 100, 245, two of its 650s and its 700 have 880s; the 880s
// stand before or after the local 999.
Fields LinkedBook(int n, bool localFieldFirst) {
  Fields fields = {{"008", "990115s1999    nyua          000 0 eng d"},
                   {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                   {"040", "  $aDLC$beng$cDLC"},
                   {"100", "1 $6880-01$aTanaka, Ichiro."},
                   {"245", "10$6880-02$aGardens of Kyoto /$cIchiro Tanaka."},
                   {"260", "  $aTokyo :$bKodansha,$c1999."},
                   {"300", "  $a212 p. :$bill. ;$c24 cm."},
                   {"650", " 0$aGardens, Japanese."},
                   {"650", " 0$6880-03$aGardens$zJapan$zKyoto."},
                   {"650", " 7$6880-04$aGardens, Japanese.$2fast"},
                   {"700", "1 $6880-05$aSato, Hanako."}};
  const Fields linked = {{"880", "1 $6100-01$a田中一郎."},
                         {"880", "10$6245-02$a京都の庭 /$c田中一郎."},
                         {"880", " 0$6650-03$a庭園$z日本$z京都."},
                         {"880", " 7$6650-04$a日本庭園.$2fast"},
                         {"880", "1 $6700-05$a佐藤花子."}};
  const std::pair<std::string, std::string> local = {"999", "  $aLocal copy " + std::to_string(n) + "."};
  if (localFieldFirst) fields.push_back(local);
  fields.insert(fields.end(), linked.begin(), linked.end());
  if (!localFieldFirst) fields.push_back(local);
  return fields;
}

Fields WithOclcControlFields(int n, Fields fields) {
  fields.insert(fields.begin(), {{"001", "ocm0000" + std::to_string(1000 + n)}, {"003", "OCoLC"}});
  return fields;
}

class RepeatedRunsTest : public RunTest {
 protected:
  // 1 and 2: made here; 3: a UTF-8 record with six 650s (OCLC number
  // 813232968); 4: a MARC-8 record with four 650s and 880 fields, which the
  // loader keeps in UTF-8 (OCLC number 673667835).
  std::vector<std::string> CatalogueRecords() override {
    Fields first = LinkedBook(1, true);
    first.insert(first.begin(), {"001", "cat1"});
    Fields second = LinkedBook(2, false);
    second.insert(second.begin(), {"001", "cat2"});
    return {MakeRecord(first), MakeRecord(second), Headings(), Cyrillic()};
  }
  static std::string Headings() { return SharedRecord("field700_4_test.mrc", 0); }
  static std::string Cyrillic() { return SharedRecord("cyrillic_capital_e.mrc", 1); }

  std::vector<std::string> OclcRecords() {
    return {MakeRecord(WithOclcControlFields(1, LinkedBook(1, true))),
            MakeRecord(WithOclcControlFields(2, LinkedBook(2, false))), AsOclcRecord(Headings(), "813232968"),
            AsOclcRecord(Cyrillic(), "673667835")};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = true;
    // The RDA steps add the 33X fields the records lack.
    o.Add33x = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.RemoveThese = "650";
    catalogueBase.RemoveTheseExpanded = "650";
    catalogueBase.SubjectKinds = "0 lcsh/7 fast";
  }

  std::vector<std::string> StoredRecords() {
    std::vector<std::string> stored;
    for (int id = 1; id <= 4; ++id) {
      Reader().RetrieveBibRecord(std::to_string(id));
      stored.push_back(Reader().BibRecord());
    }
    return stored;
  }

  long HistoryRows() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    return static_cast<long>(session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY").size());
  }

  // Every count of the format rows and the library rows that a match
  // moves only when its record changes: all but the records read and
  // retrieved and the rule that chose the base record.
  static int ChangeCounts(const RunCounters& counters) {
    int total = 0;
    const auto add = [&total](const RunCounterRow& row) {
      for (std::size_t c = 0; c < kCounterCount; ++c) {
        const auto counter = static_cast<Counter>(c);
        if (counter == Counter::OclcRecordsRead || counter == Counter::ZerudidRecordsRetrieved ||
            counter == Counter::BaseByDefault) {
          continue;
        }
        total += row.Counts[c];
      }
    };
    for (const RunCounterRow& row : counters.FormatCounters) add(row);
    for (const RunCounterRow& row : counters.LibraryCounters) add(row);
    return total;
  }
};

TEST_P(RepeatedRunsTest, RunsAfterTheFirstReplaceNothing) {
  WriteInput(OclcRecords());
  const std::vector<std::string> loaded = StoredRecords();

  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  ASSERT_EQ(state_.Counters.Tallies.FailedUpdateList, "");
  EXPECT_EQ(state_.Counters.Tallies.ChangedRecordCount, 4);
  const RunCounterRow& books = state_.Counters.FormatCounters[1];
  EXPECT_EQ(books[Counter::RecordsChanged], 4);
  EXPECT_EQ(books[Counter::AddedLcshRecords], 4);
  EXPECT_EQ(books[Counter::Added880Records], 2);
  const std::vector<std::string> first = StoredRecords();
  const long historyAfterFirst = HistoryRows();
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], loaded[i]) << "record " << i + 1;
  // The 650s and their 880s came back where they stood; the write added the
  // 005, the RDA steps the 33X fields where their tag belongs.
  std::string tags;
  for (const auto& [tag, data] : DirectoryFields(first[0])) tags += tag + " ";
  EXPECT_EQ(tags, "001 005 008 035 040 100 245 260 300 336 337 338 650 650 650 700 999 880 880 880 880 880 ");
  const auto linked = [](const std::string& record) {
    std::vector<std::string> fields;
    for (const auto& [tag, data] : DirectoryFields(record)) {
      if (tag == "650" || tag == "880") fields.push_back(tag + data);
    }
    return fields;
  };
  EXPECT_EQ(linked(first[0]), linked(loaded[0]));

  for (const bool production : {true, true, false}) {
    SCOPED_TRACE(production ? "a later production run" : "a test run");
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.RecordsRead, 4);
    EXPECT_EQ(tallies.ChangedRecordCount, 0) << tallies.FailedUpdateList;
    EXPECT_EQ(tallies.FailedUpdateList, "");
    EXPECT_EQ(ChangeCounts(state_.Counters), 0);
    int retrieved = 0;
    for (const RunCounterRow& row : state_.Counters.FormatCounters) retrieved += row[Counter::ZerudidRecordsRetrieved];
    EXPECT_EQ(retrieved, 4);
    const std::vector<std::string> again = StoredRecords();
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], first[i]) << "record " << i + 1;
    EXPECT_EQ(HistoryRows(), historyAfterFirst);
    EXPECT_EQ(ReportFile(".archive.mrc"), "");
    EXPECT_EQ(ReportFile(".records modified (text).txt"), "");
    const std::string results = ReportFile(".txt");
    std::size_t unchanged = 0;
    for (std::size_t at = results.find("Record not changed, but that's OK"); at != std::string::npos;
         at = results.find("Record not changed, but that's OK", at + 1)) {
      ++unchanged;
    }
    EXPECT_EQ(unchanged, 4u) << results;
    // A count of none is not printed.
    EXPECT_EQ(Summary().find("updated"), std::string::npos) << Summary();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RepeatedRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
