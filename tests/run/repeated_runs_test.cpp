// Production runs repeated over the same OCLC records, on each engine: the
// catalogue record is the base and its direction's remove list takes its 650
// fields away (or its 505, 880 or call-number fields), which the transfer
// brings back from OCLC records holding the same fields (some with 880s).
// The first run changes what it should; later runs find every record as
// they left it and replace nothing, count nothing, archive nothing and add
// no history row, and a test run says the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/odbc_session.h"
#include "directory_fields.h"
#include "linkage_check.h"
#include "marc/iso2709_control_field.h"
#include "run/loop/run_end.h"
#include "run/settings/tag_lists.h"
#include "cathelpers/record_links.h"
#include "run_fixture.h"
#include "shared_record_texts.h"
#include "test_octets.h"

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

long HistoryRowsOf(const TestDatabase& db) {
  OdbcSession session;
  session.Connect(db.dsn, db.user, db.password);
  return static_cast<long>(session.Query("SELECT BIB_ID FROM " + db.prefix + "BIB_HISTORY").size());
}

// Every count of the format rows and the library rows that a match moves
// only when its record changes: all but the records read and retrieved and
// the rule that chose the base record.
int ChangeCounts(const RunCounters& counters) {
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

// The catalogue's records 1 to `count` as the reader gives them.
std::vector<std::string> StoredRecordsOf(ZerudidReaderClass7& reader, int count) {
  std::vector<std::string> stored;
  for (int id = 1; id <= count; ++id) {
    reader.RetrieveBibRecord(std::to_string(id));
    stored.push_back(reader.BibRecord());
  }
  return stored;
}

std::string Tags(const std::string& record) {
  std::string tags;
  for (const auto& [tag, data] : DirectoryFields(record)) tags += tag + " ";
  return tags;
}

// The record's fields of the tag, as their data without the terminator.
std::vector<std::string> FieldsOf(const std::string& record, const std::string& tag) {
  std::vector<std::string> fields;
  for (const auto& [fieldTag, data] : DirectoryFields(record)) {
    if (fieldTag == tag) fields.push_back(data.substr(0, data.size() - 1));
  }
  return fields;
}

// The record with the fields added at its end ("$" for the delimiter).
std::string WithFieldsAdded(const std::string& record, const Fields& fields) {
  Utf8MarcRecordClass object;
  object.SetCharacterSetIn("U");
  object.SetCharacterSetOut("U");
  object.SetMarcRecordIn(record);
  for (const auto& [tag, text] : fields) object.FldAdd(tag, text.substr(0, 2), Delimiters(text.substr(2)));
  return object.MarcRecordOut();
}

// The record in MARC-8 as its text was keyed: nothing decomposed first.
std::string InMarc8(const std::string& record) {
  Utf8MarcRecordClass object;
  object.SetDisableUtf8Decomposition(true);
  object.SetCharacterSetIn("U");
  object.SetCharacterSetOut("U");
  object.SetMarcRecordIn(record);
  object.SetCharacterSetOut("M");
  std::string marc8 = object.MarcRecordOut();
  EXPECT_EQ(marc8.substr(9, 1), " ") << object.MarcRecordOutError();
  return marc8;
}

// The loader keeps a record's UTF-8 translation: catalogue record `n` gets
// its MARC-8 text back, as a catalogue of the MARC-8 era holds it.
void HoldAsKeyed(CatalogueWriter& writer, int n, const std::string& text) {
  ASSERT_EQ(text[9], ' ') << "record " << n;
  writer.Execute("DELETE FROM " + writer.Table("BIB_DATA") + " WHERE BIB_ID = " + std::to_string(n));
  for (std::size_t at = 0, seq = 1; at < text.size(); at += kBibSegmentLength, ++seq) {
    writer.Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                  {static_cast<long long>(n), static_cast<long long>(seq), SqlRaw{text.substr(at, kBibSegmentLength)}});
  }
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

  std::vector<std::string> StoredRecords() { return StoredRecordsOf(Reader(), 4); }

  long HistoryRows() { return HistoryRowsOf(db_); }
};

TEST_P(RepeatedRunsTest, RunsAfterTheFirstReplaceNothing) {
  WriteInput(OclcRecords());
  const std::vector<std::string> loaded = StoredRecords();

  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  ASSERT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 4);
  const RunCounterRow& books = state_.Counters.FormatCounters[1];
  EXPECT_EQ(books[Counter::RecordsChanged], 4);
  EXPECT_EQ(books[Counter::AddedLcshRecords], 4);
  EXPECT_EQ(books[Counter::Added880Records], 2);
  const std::vector<std::string> first = StoredRecords();
  const long historyAfterFirst = HistoryRows();
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], loaded[i]) << "record " << i + 1;
  // The 650s and their 880s came back where they stood; the write added the
  // 005, the RDA steps the 33X fields where their tag belongs.
  EXPECT_EQ(Tags(first[0]), "001 005 008 035 040 100 245 260 300 336 337 338 650 650 650 700 999 880 880 880 880 880 ");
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
    EXPECT_EQ(tallies.Changed.Count(), 0) << tallies.FailedUpdate.Text();
    EXPECT_EQ(tallies.FailedUpdate.Text(), "");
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

// Three production runs with the same settings, the catalogue record as the
// base and the 33X fields added: the runs after the first find every record
// as the first left them, and replace, count and add to the history nothing.
class ThreeRunsTest : public RunTest {
 protected:
  virtual std::vector<std::string> OclcRecords() = 0;

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = true;
    o.Add33x = true;
  }

  struct Runs {
    std::vector<std::string> loaded;
    std::vector<std::string> first;  // the records as the first run left them
  };

  // Three production runs with the remove list of the direction (the
  // catalogue record as the base unless told), `changed` records replaced
  // by the first.
  Runs ThreeRuns(const std::string& removeList, int changed, int direction = kCatalogueBaseRow) {
    DirectionOptionSet& chosen = state_.Settings.Directions[static_cast<std::size_t>(direction)];
    chosen.RemoveThese = removeList;
    chosen.RemoveTheseExpanded = ExpandTagList(removeList);
    state_.Settings.Options.DefaultZerudidBase = direction == kCatalogueBaseRow;
    WriteInput(OclcRecords());
    Runs runs;
    runs.loaded = StoredRecordsOf(Reader(), 4);
    EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), changed);
    runs.first = StoredRecordsOf(Reader(), 4);
    LaterRunsReplaceNothing(runs.first, removeList);
    return runs;
  }

 private:
  void LaterRunsReplaceNothing(const std::vector<std::string>& first, const std::string& removeList) {
    const long history = HistoryRowsOf(db_);
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run) + " with the remove list " + removeList);
      state_.Counters = RunCounters();
      EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(ChangeCounts(state_.Counters), 0);
      const std::vector<std::string> again = StoredRecordsOf(Reader(), static_cast<int>(first.size()));
      for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], first[i]) << "record " << i + 1;
      EXPECT_EQ(HistoryRowsOf(db_), history);
    }
  }
};

// Three production runs with each remove list, the catalogue record as the
// base, LCSH and FAST headings, 505 and 520 notes and 880 fields
// transferred, 33X fields added and the 245 $h removed, on records whose
// base keeps headings of a transferred kind in other tags than the list
// takes: the first run brings back what the list took, adds what the OCLC
// record has and puts each added field where its tag belongs; the second
// and third replace nothing.
class RemoveListRunsTest : public ThreeRunsTest {
 protected:
  // 1: made here, a 650 whose OCLC record has a 600 and a 505 as well.
  // 2: a UTF-8 video record with 880 fields whose 245 and 880 hold $h.
  // 3: an LC record that keeps 9XX fields before its 010, with four 650s and
  // a 651; its OCLC record has a 505, a 600 and one more 650 (the 600 stays
  // out: the 651 the remove list leaves is of its kind).
  // 4: made here, an RDA record with a local 650 (second indicator 4) of a
  // kind not transferred, nothing else to change.
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord(Chemistry("cat1", {{"650", " 0$aChemistry."}})), Video(), LcBook(), MakeRecord(Local())};
  }
  static Fields Chemistry(const std::string& id, const Fields& more) {
    Fields fields = {{"001", id},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)1001"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$aChemistry for beginners /$cAnne Author."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a212 pages ;$c24 cm."}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }
  static Fields Local() {
    return {{"001", "cat4"},
            {"008", "190115s2019    nyu           000 0 eng d"},
            {"035", "  $a(OCoLC)1004"},
            {"040", "  $aDLC$beng$cDLC$erda"},
            {"245", "10$aLocal notes /$cBea Writer."},
            {"264", " 1$aNew York :$bHarper,$c2019."},
            {"300", "  $a88 pages ;$c20 cm."},
            {"336", "  $atext$2rdacontent"},
            {"337", "  $aunmediated$2rdamedia"},
            {"338", "  $avolume$2rdacarrier"},
            {"650", " 4$aLocal heading."}};
  }
  static std::string Video() { return SharedRecord("chinese_mangled_multibyte.mrc", 3); }
  static std::string LcBook() { return SharedRecord("pride-and-prejudice-fixed.mrc", 193); }

  std::vector<std::string> OclcRecords() override {
    Fields chemistry = Chemistry("ocm00001001", {{"505", "0 $aAtoms -- Molecules -- Reactions."},
                                                 {"600", "10$aCurie, Marie,$d1867-1934."},
                                                 {"650", " 0$aChemistry."}});
    chemistry.insert(chemistry.begin() + 1, {"003", "OCoLC"});
    Fields local = Local();
    local.front().second = "ocm00001004";
    local.insert(local.begin() + 1, {"003", "OCoLC"});
    local.pop_back();
    const std::string lcBook =
        WithFieldsAdded(AsOclcRecord(LcBook(), "33961732"), {{"505", "0 $aVolume one -- Volume two."},
                                                              {"600", "10$aDashwood, Elinor (Fictitious character)$vFiction."},
                                                              {"650", " 0$aMothers and daughters$vFiction."}});
    return {MakeRecord(chemistry), AsOclcRecord(Video(), "847786362"), lcBook, MakeRecord(local)};
  }

  void SetUp() override {
    ThreeRunsTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.Remove245H = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.SubjectKinds = "0 lcsh/7 fast";
    catalogueBase.OtherFieldsExpanded = "505 520 880";
  }

  // Three production runs with the remove list; the records as the first
  // left them.
  std::vector<std::string> ThreeRuns(const std::string& removeList) {
    const Runs runs = ThreeRunsTest::ThreeRuns(removeList, 3);
    const std::vector<std::string>& loaded = runs.loaded;
    const std::vector<std::string>& first = runs.first;
    // The record with nothing but its local heading to lose is left alone.
    EXPECT_EQ(first[3], loaded[3]);
    // Neither the title nor its other script keeps a designation.
    EXPECT_EQ(FieldText(first[1], "245").find("\x1Fh"), std::string::npos);
    for (const std::string& field : FieldsOf(first[1], "880")) {
      if (field.find("\x1F" "6245-") == std::string::npos) continue;
      EXPECT_EQ(field.find("\x1Fh"), std::string::npos) << field;
    }
    EXPECT_EQ(FieldsOf(first[1], "880").size(), FieldsOf(loaded[1], "880").size());
    // The 650s both records hold are there.
    for (const std::size_t i : {0, 2}) {
      const std::vector<std::string> before = FieldsOf(loaded[i], "650");
      const std::vector<std::string> after = FieldsOf(first[i], "650");
      for (const std::string& heading : before) {
        EXPECT_NE(std::find(after.begin(), after.end(), heading), after.end()) << "record " << i + 1 << ": " << heading;
      }
    }
    return first;
  }
};

TEST_P(RemoveListRunsTest, SubjectsAndContents) {
  const std::vector<std::string> first = ThreeRuns("650 505");
  EXPECT_EQ(Tags(first[0]), "001 005 008 035 040 245 260 300 336 337 338 505 600 650 ");
  EXPECT_EQ(Tags(first[1]).find("300 336 337 338 490 "), Tags(first[1]).find("300 ")) << Tags(first[1]);
  EXPECT_EQ(Tags(first[2]),
            "001 005 008 035 906 955 010 020 020 035 040 042 043 050 082 100 245 260 300 336 337 338 505 650 "
            "650 650 650 650 651 655 655 920 922 991 ");
}

TEST_P(RemoveListRunsTest, Subjects) {
  const std::vector<std::string> first = ThreeRuns("650");
  EXPECT_EQ(Tags(first[0]), "001 005 008 035 040 245 260 300 336 337 338 505 600 650 ");
  EXPECT_EQ(Tags(first[2]),
            "001 005 008 035 906 955 010 020 020 035 040 042 043 050 082 100 245 260 300 336 337 338 505 650 "
            "650 650 650 650 651 655 655 920 922 991 ");
}

// The 880 fields go and come back from the OCLC record, the one of the 245
// with the designation the 245 lost in the first run.
TEST_P(RemoveListRunsTest, LinkedFields) {
  const std::vector<std::string> first = ThreeRuns("880");
  // Headings of the kind in the base record: nothing of it comes.
  EXPECT_EQ(Tags(first[0]), "001 005 008 035 040 245 260 300 336 337 338 505 650 ");
  EXPECT_EQ(Tags(first[2]),
            "001 005 008 035 906 955 010 020 020 035 040 042 043 050 082 100 245 260 300 336 337 338 505 650 "
            "650 650 650 651 655 655 920 922 991 ");
}

INSTANTIATE_TEST_SUITE_P(Engines, RemoveListRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// The record's call-number fields of the LC and Dewey groups, tag and data,
// in record order.
std::vector<std::string> CallNumbers(const std::string& record) {
  std::vector<std::string> fields;
  for (const auto& [tag, data] : DirectoryFields(record)) {
    if (tag == "050" || tag == "082" || tag == "090" || tag == "092") fields.push_back(tag + data);
  }
  return fields;
}

// Three production runs with the remove lists 050 and 082, the catalogue
// record as the base and the LC and Dewey call numbers transferred, on
// records that keep another tag of the group (an 090 or a 092) and whose
// OCLC record holds the same call numbers: the first run brings back what
// the list took, where it stood, and a record with nothing else to change
// is left alone; the second and third replace nothing.
class CallNumberRunsTest : public ThreeRunsTest {
 protected:
  // 1: made here, 050 082 090 092 and no 33X; 2: made here, an RDA record
  // with the same call numbers and nothing else to change; 3: a UTF-8 record
  // with 050 082 090 (OCLC number 10699449); 4: an LC record with 050 082 092
  // (OCLC number 50898669).
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord(NumberedBook(1, false, false)), MakeRecord(NumberedBook(2, true, false)), Arora(),
            Austen()};
  }
  static Fields NumberedBook(int n, bool rda, bool oclc) {
    const std::string number = std::to_string(1000 + n);
    const std::string fixed = rda ? "190115s2019    nyu           000 0 eng d" : "990115s1999    nyua          000 0 eng d";
    Fields fields = {{"001", oclc ? "ocm0000" + number : "cat" + std::to_string(n)},
                     {"008", fixed},
                     {"035", "  $a(OCoLC)" + number},
                     {"040", rda ? "  $aDLC$beng$cDLC$erda" : "  $aDLC$beng$cDLC"},
                     {"050", "00$aQD33$b.A85 1999"},
                     {"082", "04$a540$223"},
                     {"090", "  $aQD33$b.A85 1999 copy 2"},
                     {"092", "  $a540 AUT"},
                     {"245", "10$aChemistry for beginners /$cAnne Author."}};
    if (oclc) fields.insert(fields.begin() + 1, {"003", "OCoLC"});
    if (rda) {
      fields.insert(fields.end(), {{"264", " 1$aNew York :$bHarper,$c2019."},
                                   {"300", "  $a212 pages ;$c24 cm."},
                                   {"336", "  $atext$2rdacontent"},
                                   {"337", "  $aunmediated$2rdamedia"},
                                   {"338", "  $avolume$2rdacarrier"}});
    } else {
      fields.insert(fields.end(), {{"260", "  $aNew York :$bHarper,$c1999."}, {"300", "  $a212 pages ;$c24 cm."}});
    }
    return fields;
  }
  static std::string Arora() { return SharedRecord("u17_utf8.mrc", 0); }
  static std::string Austen() { return SharedRecord("pride-and-prejudice-fixed.mrc", 205); }

  std::vector<std::string> OclcRecords() override {
    return {MakeRecord(NumberedBook(1, false, true)), MakeRecord(NumberedBook(2, true, true)),
            AsOclcRecord(Arora(), "10699449"), AsOclcRecord(Austen(), "50898669")};
  }

  void SetUp() override {
    ThreeRunsTest::SetUp();
    if (IsSkipped()) return;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.CallNumberLc = true;
    catalogueBase.CallNumberDewey = true;
  }
};

TEST_P(CallNumberRunsTest, LcNumbers) {
  const Runs runs = ThreeRuns("050", 3);
  for (std::size_t i = 0; i < runs.first.size(); ++i) {
    EXPECT_EQ(CallNumbers(runs.first[i]), CallNumbers(runs.loaded[i])) << "record " << i + 1;
  }
  // The remove list alone changes nothing.
  EXPECT_EQ(runs.first[1], runs.loaded[1]);
  EXPECT_EQ(Tags(runs.first[0]), "001 005 008 035 040 050 082 090 092 245 260 300 336 337 338 ");
}

TEST_P(CallNumberRunsTest, DeweyNumbers) {
  const Runs runs = ThreeRuns("082", 3);
  for (std::size_t i = 0; i < runs.first.size(); ++i) {
    EXPECT_EQ(CallNumbers(runs.first[i]), CallNumbers(runs.loaded[i])) << "record " << i + 1;
  }
  EXPECT_EQ(runs.first[1], runs.loaded[1]);
  EXPECT_EQ(Tags(runs.first[3]).find("050 082 092 100 "), Tags(runs.first[3]).find("050 ")) << Tags(runs.first[3]);
}

// With the Dewey box off the list's 082 stays removed, and the record that
// has nothing else to change is replaced for it, once.
TEST_P(CallNumberRunsTest, AGroupNotTransferredStaysRemoved) {
  state_.Settings.Directions[kCatalogueBaseRow].CallNumberDewey = false;
  const Runs runs = ThreeRuns("050 082", 4);
  for (std::size_t i = 0; i < runs.first.size(); ++i) {
    std::vector<std::string> kept = CallNumbers(runs.loaded[i]);
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const std::string& f) { return f.rfind("082", 0) == 0; }),
               kept.end());
    EXPECT_EQ(CallNumbers(runs.first[i]), kept) << "record " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CallNumberRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// Catalogue records held in MARC-8, each met by its OCLC record in UTF-8
// with a new 505, through three production runs under nine settings: no
// remove list; the lists 650, 650 505, 505 6XX 246, 6XX, 600 650, 880 and
// 050 082; and 650 with the OCLC record as the base. The first run writes
// each record in the form a record held in UTF-8 with the same text is
// written in (its letters decomposed, its typographic characters given their
// substitutes), so the second and third replace nothing.
class Marc8CatalogueRunsTest : public ThreeRunsTest {
 protected:
  // 1: made here, held in MARC-8: typographic characters that MARC-8 holds
  // as references or in its Arabic set, a name with precomposed letters, a
  // double mark that ends a subfield and one before a subfield's closing
  // punctuation, an 880 of a Russian name whose й
  // MARC-8 holds as one character, and a 260 whose $K in Cyrillic follows an
  // escape that stands right before its delimiter (the subfield order moves
  // that $K while the record is still in MARC-8).
  // 2: the same text held in UTF-8. 3: a real record held in MARC-8 with
  // Cyrillic 880 fields (OCLC number 673667835). 4: a real UTF-8 record with
  // precomposed letters, held in MARC-8 as keyed (OCLC number 53442238).
  std::vector<std::string> CatalogueRecords() override {
    return {WithEscapeBeforeADelimiter(InMarc8(MakeRecord(Keyed("cat1", 1)))), MakeRecord(Keyed("cat2", 2)),
            Cyrillic(), InMarc8(French())};
  }
  static std::string Smo() { return "\xD1\x81\xD0\xBC\xD0\xBE"; }  // смо
  // The MARC-8 record with its 260 as another writer keys it: the escape to
  // Cyrillic at the end of $b, before the delimiter of $K.
  static std::string WithEscapeBeforeADelimiter(const std::string& marc8) {
    Utf8MarcRecordClass object;
    object.SetCharacterSetIn("M");
    object.SetCharacterSetOut("M");
    object.SetTestSubfieldOrder(false);
    object.SetMarcRecordIn(marc8);
    EXPECT_TRUE(object.FldFindFirst("260"));
    object.SetFldText(Delimiters("$aMoskva :$b\x1B(N$KSMO\x1B(B,$c2013."));
    std::string record = object.MarcRecordOut();
    EXPECT_NE(record.find(Delimiters("$b\x1B(N$KSMO")), std::string::npos);
    return record;
  }
  static Fields Keyed(const std::string& id, int n) {
    return {{"001", id},
            {"008", "990115s1999    ru            000 1 rus d"},
            {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
            {"040", "  $aDLC$beng$cDLC"},
            {"100", "1 $6880-01$aBu\xC4\xAD" "da, I\xC5\xAD" "ri\xC4\xAD."},
            {"245", "10$aDash \xE2\x80\x94 quote \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\xA6 \xE2\x84\xA2."},
            {"246", "1 $aOt\xCD\xA1 :$bsecond title"},
            {"260", "  $aMoskva :$b$K" + Smo() + ",$c2013."},
            {"300", "  $a300 pages ;$c21 cm."},
            {"500", "  $aLit\xCD\xA1$bSecond part."},
            {"650", " 0$aRussian fiction."},
            {"880", "1 $6100-01/(N$a\xD0\x91\xD1\x83\xD0\xB9\xD0\xB4\xD0\xB0, \xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9."}};
  }
  static std::string Cyrillic() { return SharedRecord("cyrillic_capital_e.mrc", 1); }
  static std::string French() { return SharedRecord("sample1.mrc", 4); }

  // The loader keeps a record's UTF-8 translation: records 1, 3 and 4 get
  // their MARC-8 text back.
  void AddRows() override {
    ThreeRunsTest::AddRows();
    const std::vector<std::string> records = CatalogueRecords();
    for (const int n : {1, 3, 4}) HoldAsKeyed(*writer_, n, records[static_cast<std::size_t>(n - 1)]);
  }

  // The OCLC records hold the text in UTF-8, as keyed, and a new 505.
  std::vector<std::string> OclcRecords() override {
    Fields first = Keyed("ocm00001001", 1);
    Fields second = Keyed("ocm00001002", 2);
    for (Fields* fields : {&first, &second}) {
      fields->insert(fields->begin() + 1, {"003", "OCoLC"});
      fields->insert(fields->end() - 2, {"505", "0 $aOne -- Two."});
    }
    return {MakeRecord(first), MakeRecord(second),
            WithFieldsAdded(AsOclcRecord(Cyrillic(), "673667835"), {{"505", "0 $aPart one -- Part two."}}),
            WithFieldsAdded(AsOclcRecord(French(), "53442238"), {{"505", "0 $aPremi\xC3\xA8re partie."}})};
  }

  void SetUp() override {
    ThreeRunsTest::SetUp();
    if (IsSkipped()) return;
    for (DirectionOptionSet& direction : state_.Settings.Directions) {
      direction.SubjectKinds = "0 lcsh/7 fast";
      direction.OtherFieldsExpanded = "505 880";
      direction.CallNumberLc = true;
      direction.CallNumberDewey = true;
    }
  }

  // Three production runs with the setting; the first writes record 1 as it
  // writes record 2, which holds the same text in UTF-8.
  void ThreeRunsWith(const std::string& removeList, int direction = kCatalogueBaseRow) {
    const Runs runs = ThreeRuns(removeList, 4, direction);
    for (std::size_t i = 0; i < runs.first.size(); ++i) {
      EXPECT_EQ(runs.first[i][9], 'a') << "record " << i + 1;
      EXPECT_NE(runs.first[i], runs.loaded[i]) << "record " << i + 1;
    }
    const auto shared = [](const std::string& record) {
      std::vector<std::string> fields;
      for (const auto& [tag, data] : DirectoryFields(record)) {
        if (tag != "001" && tag != "005" && tag != "035") fields.push_back(tag + " " + ToHex(data));
      }
      return fields;
    };
    EXPECT_EQ(shared(runs.first[0]), shared(runs.first[1]));
    EXPECT_EQ(FieldText(runs.first[0], "245"), Delimiters("10$aDash -- quote \"x\" ... [TM]."));
    EXPECT_EQ(FieldText(runs.first[0], "500"), Delimiters("  $aLit\xCD\xA1$bSecond part."));
    if (removeList.find("246") == std::string::npos) {
      EXPECT_EQ(ToHex(FieldText(runs.first[0], "246")), ToHex(Delimiters("1 $aOt\xCD\xA1 :$bsecond title")));
    }
    EXPECT_EQ(ToHex(FieldText(runs.first[0], "260")), ToHex(Delimiters("  $aMoskva :$c2013.$K" + Smo() + ",")));
    EXPECT_EQ(FieldText(runs.first[0], "880"),
              Delimiters("1 $6100-01/(N$a\xD0\x91\xD1\x83\xD0\xB8\xCC\x86\xD0\xB4\xD0\xB0, "
                         "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB8\xCC\x86."));
    // No precomposed letter is left: é, è and й are written as letter and mark.
    for (const std::string& record : runs.first) {
      for (const std::string_view precomposed : {"\xC3\xA9", "\xC3\xA8", "\xD0\xB9", "\xC4\xAD"}) {
        EXPECT_EQ(record.find(precomposed), std::string::npos) << ToHex(std::string(precomposed));
      }
    }
  }
};

TEST_P(Marc8CatalogueRunsTest, NoRemoveList) { ThreeRunsWith(""); }
TEST_P(Marc8CatalogueRunsTest, Subjects) { ThreeRunsWith("650"); }
TEST_P(Marc8CatalogueRunsTest, SubjectsAndContents) { ThreeRunsWith("650 505"); }
TEST_P(Marc8CatalogueRunsTest, ContentsSubjectsAndVariantTitles) { ThreeRunsWith("505 6XX 246"); }
TEST_P(Marc8CatalogueRunsTest, AllSubjects) { ThreeRunsWith("6XX"); }
TEST_P(Marc8CatalogueRunsTest, NamesAndTopics) { ThreeRunsWith("600 650"); }
TEST_P(Marc8CatalogueRunsTest, LinkedFields) { ThreeRunsWith("880"); }
TEST_P(Marc8CatalogueRunsTest, CallNumbers) { ThreeRunsWith("050 082"); }
TEST_P(Marc8CatalogueRunsTest, SubjectsWithTheOclcRecordAsBase) { ThreeRunsWith("650", kOclcBaseRow); }

INSTANTIATE_TEST_SUITE_P(Engines, Marc8CatalogueRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// A real record whose 500 $6880-21. is answered by an 880 whose $6 names
// another tag (998-21), with its translator's statement in Chinese; its
// OCLC record holds the same. With 880 on the remove list, the first of
// three production runs takes the catalogue's 880s away and brings back the
// OCLC record's, that one too, each linked to its field; no $6 is left
// pointing at an 880 that is not there; the second and third replace
// nothing.
class VernacularNoteRunsTest : public RunTest {
 protected:
  static std::string Translated() {
    return WithFieldsAdded(SharedRecord("pride-and-prejudice-fixed.mrc", 317), {{"035", "  $a(OCoLC)31227542"}});
  }
  std::vector<std::string> CatalogueRecords() override { return {Translated()}; }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.OtherFieldsExpanded = "880";
    catalogueBase.RemoveThese = "880";
    catalogueBase.RemoveTheseExpanded = ExpandTagList("880");
    WriteInput({AsOclcRecord(Translated(), "31227542")});
  }

  std::string Stored() {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }
};

TEST_P(VernacularNoteRunsTest, TheTranslatorsStatementComesBackLinked) {
  const std::string statement = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE\xE8\xAD\xAF.";  // 孫致禮譯.
  const std::string loaded = Stored();
  ASSERT_NE(loaded.find("\x1F" "a" + statement), std::string::npos);
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 1) << state_.Counters.Tallies.FailedUpdate.Text();
  const std::string first = Stored();
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(first);
  EXPECT_TRUE(testing::BrokenLinks(record).empty()) << ToHex(first);
  // The statement stands in an 880 that answers a 500 by name.
  bool linked = false;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() != "880" || subfield6 == nullptr || field.Text().find("\x1F" "a" + statement) == std::string::npos) {
      continue;
    }
    const LinkId link = LinkOf("880", *subfield6);
    EXPECT_EQ(link.Tag, "500") << *subfield6;
    for (const RecordField& note : record.LiveFields()) {
      const std::string* note6 = FirstSubfieldText(note, "6");
      linked = linked || (note.Tag() == "500" && note6 != nullptr && LinkOf("500", *note6) == link);
    }
  }
  EXPECT_TRUE(linked) << ToHex(first);
  // Every vernacular field of the record is there, and nothing more.
  EXPECT_EQ(FieldsOf(first, "880").size(), FieldsOf(loaded, "880").size());

  for (const int run : {2, 3}) {
    SCOPED_TRACE("run " + std::to_string(run));
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
    EXPECT_EQ(ChangeCounts(state_.Counters), 0);
    EXPECT_EQ(Stored(), first);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, VernacularNoteRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// Catalogue records whose fields carry 880s in two scripts each: a 245 in
// Cyrillic and Greek, a 500 whose two 880s (traditional and simplified
// Chinese) name tags no field holds, a 650 in Cyrillic and Greek, and an
// 880 whose 490 neither record holds; one held in UTF-8 and one in MARC-8,
// each met by an OCLC record holding the same. Under the remove lists 880,
// 650 and none, the first of three production runs leaves every 880 in
// place, each linked to its field in the order it stood, and the records
// held in UTF-8 and in MARC-8 come out alike; the second and third replace
// nothing. A third record's OCLC record has a 700 the catalogue record does
// not, whose 880 finds no place and says what the catalogue's does not: the
// summary names the record with that 880's text, and the run's last line
// counts it.
class TwoScriptRunsTest : public ThreeRunsTest {
 protected:
  static Fields TwoScripts(const std::string& id, int n) {
    return {{"001", id},
            {"008", "990115s1999    ru            000 1 rus d"},
            {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
            {"040", "  $aDLC$beng$cDLC"},
            {"100", "1 $6880-01$aSun, Zhili."},
            {"245", "10$6880-02$aVor /$cSun Zhili."},
            {"260", "  $aMoskva :$bEksmo,$c1999."},
            {"300", "  $a300 pages ;$c21 cm."},
            {"500", "  $6880-03.$aTranslated by Sun Zhili."},
            {"650", " 0$6880-04$aThieves$vFiction."},
            {"880", "1 $6100-01/#1$a" + std::string(kTraditionalName)},
            {"880", "10$6245-02/(N$a" + std::string(kVor) + " /$c" + std::string(kSunCyrillic) + "."},
            {"880", "10$6245-02/(S$a" + std::string(kThief) + "."},
            {"880", "  $6998-03/#1$a" + std::string(kTraditional)},
            {"880", "  $6999-03/#1$a" + std::string(kSimplified)},
            {"880", " 0$6650-04/(N$a" + std::string(kThieves) + "$v" + std::string(kFiction) + "."},
            {"880", " 0$6650-04/(S$a" + std::string(kThieves2) + "."},
            {"880", "0 $6490-07/(N$a" + std::string(kSeries) + "."}};
  }
  static Fields WithName(const std::string& id, int n, const std::string& name, std::string_view vernacular) {
    Fields fields = TwoScripts(id, n);
    fields.insert(fields.begin() + 10, {"700", "1 $6880-05$a" + name});
    fields.push_back({"880", "1 $6700-05/(N$a" + std::string(vernacular) + "."});
    return fields;
  }
  static Fields FromOclc(Fields fields, int n) {
    fields[0] = {"001", "ocm0000" + std::to_string(1000 + n)};
    fields.insert(fields.begin() + 1, {"003", "OCoLC"});
    return fields;
  }

  static constexpr std::string_view kVor = "\xD0\x92\xD0\xBE\xD1\x80";  // Вор
  static constexpr std::string_view kSunCyrillic = "\xD0\xA1\xD1\x83\xD0\xBD\xD1\x8C \xD0\xA7\xD0\xB6\xD0\xB8\xD0\xBB\xD0\xB8";  // Сунь Чжили
  static constexpr std::string_view kSunShort = "\xD0\xA1\xD1\x83\xD0\xBD\xD1\x8C \xD0\xA7";  // Сунь Ч
  static constexpr std::string_view kThief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
  static constexpr std::string_view kThieves2 = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x95\xCE\xA3";  // ΚΛΕΦΤΕΣ
  static constexpr std::string_view kThieves = "\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B";  // Воры
  static constexpr std::string_view kFiction = "\xD0\xA0\xD0\xBE\xD0\xBC\xD0\xB0\xD0\xBD";  // Роман
  static constexpr std::string_view kSeries = "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F";  // Серия
  static constexpr std::string_view kTraditionalName = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE";  // 孫致禮
  static constexpr std::string_view kTraditional = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE\xE8\xAD\xAF.";  // 孫致禮譯.
  static constexpr std::string_view kSimplified = "\xE5\xAD\x99\xE8\x87\xB4\xE7\xA4\xBC\xE8\xAF\x91.";  // 孙致礼译.

  // The record with the script code of Chinese ("/#1" in the fields,
  // where "$" stands for the delimiter) as "/$1".
  static std::string Made(const Fields& fields) {
    std::string record = MakeRecord(fields);
    for (std::size_t at = record.find("/#1"); at != std::string::npos; at = record.find("/#1", at)) {
      record[at + 1] = '$';
    }
    return record;
  }

  // 1 in UTF-8, 2 the same in MARC-8, 3 with a 700 its OCLC record has
  // otherwise, 4 a book without vernacular fields.
  std::vector<std::string> CatalogueRecords() override {
    return {Made(TwoScripts("cat1", 1)), InMarc8(Made(TwoScripts("cat2", 2))),
            Made(WithName("cat3", 3, "Sun, Zhili.", kSunCyrillic)), Book(4, "Mountains", "88 p. ;$c20 cm.")};
  }
  void AddRows() override {
    ThreeRunsTest::AddRows();
    HoldAsKeyed(*writer_, 2, CatalogueRecords()[1]);
  }
  std::vector<std::string> OclcRecords() override {
    Fields book = {{"001", "ocm00001004"}, {"003", "OCoLC"}, {"008", "990115s1999    nyua          000 0 eng d"},
                   {"035", "  $a(OCoLC)1004"}, {"040", "  $aDLC$beng$cDLC"}, {"245", "10$aMountains."},
                   {"260", "  $aNew York :$bHarper,$c1999."}, {"300", "  $a88 p. ;$c20 cm."}};
    return {Made(FromOclc(TwoScripts("", 1), 1)), Made(FromOclc(TwoScripts("", 2), 2)),
            Made(FromOclc(WithName("", 3, "Sun, Z.", kSunShort), 3)), MakeRecord(book)};
  }

  void SetUp() override {
    ThreeRunsTest::SetUp();
    if (IsSkipped()) return;
    for (DirectionOptionSet& direction : state_.Settings.Directions) {
      direction.SubjectKinds = "0 lcsh";
      direction.OtherFieldsExpanded = "880";
    }
  }

  // The 880 texts (their $6 aside) that answer the record's field of `tag`
  // (as the run reads links: one naming a tag no field of its number holds
  // answers the field of that number), in record order.
  static std::vector<std::string> Vernacular(const std::string& record, const std::string& tag) {
    Utf8MarcRecordClass object;
    object.SetMarcRecordIn(record);
    const RecordLinks links(object);
    LinkId link;
    for (const RecordField& field : object.LiveFields()) {
      const std::string* subfield6 = FirstSubfieldText(field, "6");
      if (field.Tag() == tag && subfield6 != nullptr) link = LinkOf(tag, *subfield6);
    }
    std::vector<std::string> texts;
    for (const RecordField& field : object.LiveFields()) {
      const std::string* subfield6 = FirstSubfieldText(field, "6");
      if (field.Tag() == "880" && subfield6 != nullptr && links.AnsweredBy880(LinkOf("880", *subfield6)) == link) {
        texts.push_back(FieldLineWithoutLinkage(field));
      }
    }
    return texts;
  }
  static std::multiset<std::string> All880s(const std::string& record) {
    Utf8MarcRecordClass object;
    object.SetMarcRecordIn(record);
    std::multiset<std::string> lines;
    for (const RecordField& field : object.LiveFields()) {
      if (field.Tag() == "880") lines.insert(FieldLineWithoutLinkage(field));
    }
    return lines;
  }

  void ThreeRunsWith(const std::string& removeList) {
    const Runs runs = ThreeRuns(removeList, 4);
    for (const std::size_t i : {0u, 1u}) {
      SCOPED_TRACE("record " + std::to_string(i + 1));
      // No link breaks: those that held hold, the new ones too (the
      // catalogue record's own 880s of no field stay as they were).
      Utf8MarcRecordClass record;
      record.SetMarcRecordIn(runs.first[i]);
      Utf8MarcRecordClass loaded;
      loaded.SetMarcRecordIn(runs.loaded[i]);
      EXPECT_TRUE(testing::NewOnes(testing::BrokenLinks(record), testing::BrokenLinks(loaded)).empty())
          << ToHex(runs.first[i]);
      // Every vernacular field is there, and nothing more.
      EXPECT_EQ(All880s(runs.first[i]), All880s(runs.loaded[0]));
      const std::string dollar = "\x1F";
      EXPECT_EQ(Vernacular(runs.first[i], "245"),
                (std::vector<std::string>{"88010" + dollar + "a" + std::string(kVor) + " /" + dollar + "c" +
                                              std::string(kSunCyrillic) + ".",
                                          "88010" + dollar + "a" + std::string(kThief) + "."}))
          << "Cyrillic, then Greek";
      EXPECT_EQ(Vernacular(runs.first[i], "500"),
                (std::vector<std::string>{"880  " + dollar + "a" + std::string(kTraditional),
                                          "880  " + dollar + "a" + std::string(kSimplified)}));
      EXPECT_EQ(Vernacular(runs.first[i], "650").size(), 2u);
    }
    const auto shared = [](const std::string& record) {
      std::vector<std::string> fields;
      for (const auto& [tag, data] : DirectoryFields(record)) {
        if (tag != "001" && tag != "005" && tag != "035") fields.push_back(tag + " " + ToHex(data));
      }
      return fields;
    };
    EXPECT_EQ(shared(runs.first[0]), shared(runs.first[1])) << "held in UTF-8 and in MARC-8";

    // The 700's 880 in the OCLC record found no place: said in the summary,
    // in its own script, and on the last line, run after run.
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.Unplaced880.Text(),
              "\tB 3.  880 field(s) not placed: 880 |6 700-05/(N |a " + std::string(kSunShort) + ".");
    EXPECT_NE(Summary().find("       1 record whose 880 fields from the other record found no place (listed below)\r\n"),
              std::string::npos)
        << Summary();
    EXPECT_NE(Summary().find("\tB 3.  880 field(s) not placed: 880 |6 700-05/(N |a " + std::string(kSunShort)),
              std::string::npos)
        << Summary();
    EXPECT_EQ(RunCountsText(state_), "4 records read, 0 records updated, 1 record with 880 fields not placed");
  }
};

TEST_P(TwoScriptRunsTest, LinkedFieldsOnTheRemoveList) { ThreeRunsWith("880"); }
TEST_P(TwoScriptRunsTest, SubjectsOnTheRemoveList) { ThreeRunsWith("650"); }
TEST_P(TwoScriptRunsTest, NoRemoveList) { ThreeRunsWith(""); }

// A test run forecasts the same, and a library whose reports take no
// "unmatched 880" results hears of the 880 that found no place all the
// same.
TEST_P(TwoScriptRunsTest, ATestRunWithoutResultListsForecastsIt) {
  state_.Settings.Reports.clear();
  state_.Settings.Options.ProductionRun = false;
  state_.Settings.Directions[kCatalogueBaseRow].RemoveThese = "880";
  state_.Settings.Directions[kCatalogueBaseRow].RemoveTheseExpanded = "880";
  WriteInput(OclcRecords());
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(RunCountsText(state_), "4 records read, 4 records would have been updated, 1 record with 880 fields not placed");
  EXPECT_NE(Summary().find("\tB 3.  880 field(s) not placed: 880 |6 700-05/(N |a " + std::string(kSunShort)),
            std::string::npos)
      << Summary();
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoScriptRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// What a run says: every counter of the format and library rows, each list
// of records with its count, the last line, the summary report and the
// result lines; a test run's words ("would have been updated", "would not
// be updated", "Run performed as test") put as a production run's, and the
// times left out.
struct RunSaid {
  std::vector<std::string> counters;  // "format 1 RecordsChanged 2" and the like, the counts above 0
  std::string lists;
  std::string lastLine;
  std::string summary;
  std::string results;  // the result lines and the records they relate to
};

std::string AsProductionSays(std::string text) {
  for (const auto& [test, production] : {std::pair<std::string, std::string>{"would have been updated", "updated"},
                                         {"would not be updated", "could not be updated"},
                                         {"Run performed as test", "Run performed as production"},
                                         {"which would have changed it", "which changed it"}}) {
    for (std::size_t at = text.find(test); at != std::string::npos; at = text.find(test, at + production.size())) {
      text.replace(at, test.size(), production);
    }
  }
  return text;
}

// A catalogue record met by several OCLC records in one run: the first that
// works on it takes it, and a later one leaves it as that one left it,
// listed in the summary with both input records and said in its report
// block. The test run's counts, lists and result lines are those of the
// production run that follows it on the same catalogue, on each engine,
// whatever the remove list, and the second and third production runs change
// nothing.
class MetAgainTest : public RunTest {
 protected:
  // 1: made here, 650 Chemistry and Physics; its OCLC record, met twice
  // alike, adds a 505 and a heading. 2: an LC record (OCLC number
  // 33961732), met by an OCLC record with a 505, a 600 and one more 650, and
  // later by one that holds a 520 as well, which the record does not get.
  // 3: a UTF-8 record with six 650s (OCLC number 813232968), met once by an
  // OCLC record with a 505.
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord(Chemistry("cat1", {})), LcBook(), Headings()};
  }
  static Fields Chemistry(const std::string& id, const Fields& more) {
    Fields fields = {{"001", id},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)1001"},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$aChemistry for beginners /$cAnne Author."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a212 pages ;$c24 cm."},
                     {"650", " 0$aChemistry."},
                     {"650", " 0$aPhysics."}};
    fields.insert(fields.end() - 2, more.begin(), more.end());
    return fields;
  }
  static std::string LcBook() { return SharedRecord("pride-and-prejudice-fixed.mrc", 193); }
  static std::string Headings() { return SharedRecord("field700_4_test.mrc", 0); }

  std::vector<std::string> OclcRecords() {
    Fields chemistry = Chemistry("ocm00001001", {{"505", "0 $aAtoms -- Molecules -- Reactions."},
                                                 {"650", " 0$aCataloging."}});
    chemistry.insert(chemistry.begin() + 1, {"003", "OCoLC"});
    const Fields lcMore = {{"505", "0 $aVolume one -- Volume two."},
                           {"600", "10$aDashwood, Elinor (Fictitious character)$vFiction."},
                           {"650", " 0$aMothers and daughters$vFiction."}};
    Fields lcLater = lcMore;
    lcLater.push_back({"520", "  $aTwo sisters in search of husbands."});
    const std::string lc = AsOclcRecord(LcBook(), "33961732");
    return {MakeRecord(chemistry), WithFieldsAdded(lc, lcMore),
            WithFieldsAdded(AsOclcRecord(Headings(), "813232968"), {{"505", "0 $aPart one -- Part two."}}),
            MakeRecord(chemistry), WithFieldsAdded(lc, lcLater)};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.DefaultZerudidBase = true;
    o.Add33x = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.SubjectKinds = "0 lcsh/7 fast";
    catalogueBase.OtherFieldsExpanded = "505 520";
  }

  RunSaid RunAndSay(bool production) {
    state_.Settings.Options.ProductionRun = production;
    state_.Counters = RunCounters();
    EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    RunSaid said;
    const auto rows = [&said](const char* kind, const auto& table) {
      for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t c = 0; c < kCounterCount; ++c) {
          if (table[i].Counts[c] == 0) continue;
          said.counters.push_back(std::string(kind) + " " + std::to_string(i) + " counter " + std::to_string(c) +
                                  ": " + std::to_string(table[i].Counts[c]));
        }
      }
    };
    rows("format", state_.Counters.FormatCounters);
    rows("library", state_.Counters.LibraryCounters);
    const RunTallies& t = state_.Counters.Tallies;
    said.lists += std::to_string(t.Changed.Count()) + ":";
    for (const std::string& record : t.Changed.Records()) said.lists += " " + record;
    said.lists += "\n";
    for (const RecordTable* list : {&t.Empty, &t.NotAllowed, &t.FailedUpdate, &t.MaybeReplaced,
                                    &t.IllFormedCatalogue, &t.HistoryAhead, &t.NotHeldCatalogue, &t.MetAgain,
                                    &t.OtherOclcRecords, &t.RefusedInput, &t.SkippedInput}) {
      said.lists += std::to_string(list->Count()) + ":" + list->Text() + "\n";
    }
    said.lists = AsProductionSays(said.lists);
    const std::string inQuestion = RecordsInQuestionText(state_);
    said.lastLine = AsProductionSays(RunCountsText(state_) + (inQuestion.empty() ? "" : "; " + inQuestion));
    std::istringstream summary(Summary());
    for (std::string line; std::getline(summary, line);) {
      if (line.rfind("* Run started:", 0) != 0 && line.rfind("* Run ended:", 0) != 0) said.summary += line + "\n";
    }
    said.summary = AsProductionSays(said.summary);
    // The result lines and the records they relate to; the records'
    // displays show them as the catalogue holds them.
    std::istringstream results(ReportFile(".txt"));
    for (std::string line; std::getline(results, line);) {
      for (const char* start : {"*", "Related to", "No relevant match", "No match found", "Match present",
                                "Paired fields", "Non-English", "Publication status", "Record not changed"}) {
        if (line.rfind(start, 0) == 0) said.results += AsProductionSays(line) + "\n";
      }
    }
    return said;
  }

  // A test run, then three production runs, with the remove list; what the
  // first production run said.
  RunSaid Runs(const std::string& removeList) {
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.RemoveThese = removeList;
    catalogueBase.RemoveTheseExpanded = ExpandTagList(removeList);
    WriteInput(OclcRecords());
    const std::vector<std::string> loaded = StoredRecordsOf(Reader(), 3);
    const RunSaid test = RunAndSay(false);
    EXPECT_EQ(StoredRecordsOf(Reader(), 3), loaded);
    const RunSaid production = RunAndSay(true);
    EXPECT_EQ(test.counters, production.counters);
    EXPECT_EQ(test.lists, production.lists);
    EXPECT_EQ(test.lastLine, production.lastLine);
    EXPECT_EQ(test.summary, production.summary);
    EXPECT_EQ(test.results, production.results);
    first_ = StoredRecordsOf(Reader(), 3);
    const long history = HistoryRowsOf(db_);
    for (const int run : {2, 3}) {
      SCOPED_TRACE("production run " + std::to_string(run));
      state_.Counters = RunCounters();
      EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
      EXPECT_EQ(ChangeCounts(state_.Counters), 0);
      EXPECT_EQ(StoredRecordsOf(Reader(), 3), first_);
      EXPECT_EQ(HistoryRowsOf(db_), history);
    }
    return production;
  }

  // The records as the first production run left them.
  std::vector<std::string> first_;
};

// The summary's lines of the production run (as the test run's): records
// count once, and the two met again are listed with the input records that
// took them and met them again.
void ExpectSummaryLines(const RunSaid& said, const std::vector<std::string>& lines) {
  EXPECT_EQ(said.lastLine, "5 records read, 3 records updated");
  std::vector<std::string> all = lines;
  all.insert(all.end(),
             {"       3 records updated", "       3 records changed",
              "       2 catalogue records met again by a later input record, left as the first left them (listed "
              "below)",
              "\tB 1.  Taken by input record 1 (OCLC number ocm00001001), which changed it; met again by input record "
              "4 (OCLC number ocm00001001)",
              "\tB 2.  Taken by input record 2 (OCLC number ocm33961732), which changed it; met again by input record "
              "5 (OCLC number ocm33961732)"});
  for (const std::string& line : all) {
    EXPECT_NE(said.summary.find(line + "\r\n"), std::string::npos) << line << " in\n" << said.summary;
  }
  EXPECT_EQ(said.summary.find("520"), std::string::npos) << said.summary;
  EXPECT_NE(said.results.find("Match present but taken by an earlier input record 2 (OCLC number ocm33961732), which "
                              "changed it: left as that record left it\r\n"),
            std::string::npos)
      << said.results;
}

TEST_P(MetAgainTest, NoRemoveList) { ExpectSummaryLines(Runs(""), {"       3 505 fields added to 3 records"}); }

// The headings that come back keep their places; the OCLC record's heading
// that the catalogue record lacked goes after them.
TEST_P(MetAgainTest, SubjectsOnTheRemoveList) {
  ExpectSummaryLines(Runs("650"), {"       3 505 fields added to 3 records",
                                   "      14 LCSH subject fields added to 3 records"});
  EXPECT_EQ(FieldsOf(first_[0], "650"),
            (std::vector<std::string>{" 0\x1F" "aChemistry.", " 0\x1F" "aPhysics.", " 0\x1F" "aCataloging."}));
}

// The 505 that the list takes from the record comes back once.
TEST_P(MetAgainTest, SubjectsAndContentsOnTheRemoveList) {
  ExpectSummaryLines(Runs("650 505"), {"       3 505 fields added to 3 records",
                                       "      14 LCSH subject fields added to 3 records"});
}

TEST_P(MetAgainTest, AllSubjectTagsOnTheRemoveList) {
  ExpectSummaryLines(Runs("6XX"), {"       3 505 fields added to 3 records",
                                   "      17 LCSH subject fields added to 3 records"});
}

INSTANTIATE_TEST_SUITE_P(Engines, MetAgainTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
