// Vernacular text through three production runs on each engine, in the
// cases of the faults the vernacular model mends (the property over every
// real record is vernacular_property_test.cpp): the OCLC record as the base
// with 880 on its tab's remove list, and the RDA changes made to linked
// fields and their 880s (a real record's garbled designation among them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/odbc_session.h"
#include "run/settings/tag_lists.h"
#include "run_fixture.h"
#include "transfer_fixture.h"
#include "vernacular_pairs.h"

namespace tamsel::testing {
namespace {

// The OCLC record as the base record, with 880 on its tab's remove list and
// in its other fields: the list cleans the OCLC record as it is read, but
// takes its 880s only for the catalogue record's to stand in their place.
// Three production runs: the first writes the OCLC record with its own
// vernacular title where the catalogue record has none for it, and with the
// catalogue's Cyrillic and its own Greek where both have the Cyrillic; the
// second and third replace nothing.
class OclcBaseVernacularRunsTest : public RunTest {
 protected:
  static constexpr std::string_view kVor = "\xD0\x92\xD0\xBE\xD1\x80";                                    // Вор
  static constexpr std::string_view kThief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ

  static std::string Record(int n, bool oclc, const Fields& linked) {
    Fields fields = {{"001", oclc ? "ocm0000" + std::to_string(1000 + n) : "cat" + std::to_string(n)},
                     {"008", "990115s1999    ru            000 1 rus d"},
                     {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"260", "  $aMoskva :$bEksmo,$c1999."},
                     {"300", "  $a300 pages ;$c21 cm."}};
    if (oclc) fields.insert(fields.begin() + 1, {"003", "OCoLC"});
    fields.insert(fields.end(), linked.begin(), linked.end());
    return MakeRecord(fields);
  }
  static Fields Title(bool cyrillic, bool greek) {
    Fields fields = {{"245", std::string(cyrillic || greek ? "10$6880-01" : "10") + "$aVor /$cIurii Buida."}};
    if (cyrillic) fields.push_back({"880", "10$6245-01/(N$a" + std::string(kVor) + " /$cBuida."});
    if (greek) fields.push_back({"880", "10$6245-01/(S$a" + std::string(kThief) + "."});
    return fields;
  }

  std::vector<std::string> CatalogueRecords() override {
    return {Record(1, false, Title(false, false)), Record(2, false, Title(true, false))};
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.ProductionRun = true;
    state_.Settings.Options.DefaultZerudidBase = false;
    DirectionOptionSet& oclcBase = state_.Settings.Directions[kOclcBaseRow];
    oclcBase.RemoveThese = "880";
    oclcBase.RemoveTheseExpanded = ExpandTagList("880");
    oclcBase.OtherFieldsExpanded = "880";
    WriteInput({Record(1, true, Title(true, false)), Record(2, true, Title(true, true))});
  }

  std::vector<std::string> Stored() {
    std::vector<std::string> stored;
    for (const char* id : {"1", "2"}) {
      Reader().RetrieveBibRecord(id);
      stored.push_back(Reader().BibRecord());
    }
    return stored;
  }
};

TEST_P(OclcBaseVernacularRunsTest, TheBaseRecordsOwnVernacularTextStandsWhereTheOtherHasNone) {
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const std::vector<std::string> first = Stored();
  const std::vector<std::vector<std::string>> expected = {
      {"880 10$6245-01/(N$a" + std::string(kVor) + " /$cBuida."},
      {"880 10$6245-01/(N$a" + std::string(kVor) + " /$cBuida.", "880 10$6245-01/(S$a" + std::string(kThief) + "."}};
  for (std::size_t i = 0; i < first.size(); ++i) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(first[i]);
    EXPECT_EQ(Lines(record, "245 880"),
              [&] {
                std::vector<std::string> lines = expected[i];
                lines.insert(lines.begin(), "245 10$6880-01$aVor /$cIurii Buida.");
                return lines;
              }())
        << "record " << i + 1;
  }
  EXPECT_EQ(state_.Counters.Tallies.Unplaced880.Text(), "");
  for (const int run : {2, 3}) {
    SCOPED_TRACE("run " + std::to_string(run));
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
    EXPECT_EQ(Stored(), first);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OclcBaseVernacularRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing

namespace tamsel::testing {
namespace {

// The RDA changes to linked fields, made to their 880s: a 260's [S.l.],
// [s.n.] and c1999, a 245's designation written in transliteration; an 880
// that says the place in its own words is named; the OCLC record's title
// 880 held unlinked or linked to no field, with the designation the
// catalogue's lost, is not brought again. Three production runs: the first
// changes each field with its 880s, the second and third replace nothing,
// and no run names as not placed an 880 the record says.
class RdaVernacularRunsTest : public RunTest {
 protected:
  static constexpr std::string_view kVor = "\xD0\x92\xD0\xBE\xD1\x80";                                    // Вор
  static constexpr std::string_view kThief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
  static constexpr std::string_view kIzd = "\xD0\x98\xD0\xB7\xD0\xB4-\xD0\xB2\xD0\xBE";                  // Изд-во
  static constexpr std::string_view kBm = "\xD0\x91.\xD0\xBC.";                                           // Б.м.

  static std::string Record(int n, bool oclc, const Fields& linked) {
    Fields fields = {{"001", oclc ? "ocm0000" + std::to_string(1000 + n) : "cat" + std::to_string(n)},
                     {"008", "990115s1999    ru            000 1 rus d"},
                     {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"300", "  $a300 pages ;$c21 cm."}};
    if (oclc) fields.insert(fields.begin() + 1, {"003", "OCoLC"});
    fields.insert(fields.end(), linked.begin(), linked.end());
    return MakeRecord(fields);
  }
  static std::string V(std::string_view text) { return std::string(text); }

  // The catalogue's fields and the OCLC record's, by record.
  static std::vector<std::pair<Fields, Fields>> Pairs() {
    const Fields place = {{"245", "10$aVor."},
                          {"260", "  $6880-01$a[S.l.] :$bIzd-vo,$cc1999."},
                          {"880", "  $6260-01/(N$a[S.l.] :$b" + V(kIzd) + ",$cc1999."}};
    const Fields publisher = {{"245", "10$aVor."},
                              {"260", "  $6880-01$aMoskva :$b[s.n.],$c1999."},
                              {"880", "  $6260-01/(N$aMoskva :$b[s.n.],$c1999."}};
    const Fields transliterated = {
        {"245", "10$6880-01$aVor$h[electronic resource] /$cIurii Buida."},
        {"880", "10$6245-01/(N$a" + V(kVor) + "$h[\xC4\x97lektronny\xC4\xAD resurs] /$cBuida."}};
    const Fields designated = {{"245", "10$6880-01$aVor$h[electronic resource] /$cIurii Buida."},
                               {"880", "10$6245-01/(N$a" + V(kVor) + "$h[electronic resource] /$cBuida."}};
    const Fields designatedUnlinked = {{"245", "10$aVor$h[electronic resource] /$cIurii Buida."},
                                       {"880", "10$6245-00/(N$a" + V(kVor) + "$h[electronic resource] /$cBuida."}};
    const Fields designatedOfNoField = {{"245", "10$aVor$h[electronic resource] /$cIurii Buida."},
                                        {"880", "10$6245-99/(N$a" + V(kVor) + "$h[electronic resource] /$cBuida."}};
    const Fields ownWords = {{"245", "10$aVor."},
                             {"260", "  $6880-01$a[S.l.] :$bIzd-vo,$cc1999."},
                             {"880", "  $6260-01/(N$a[" + V(kBm) + "] :$b" + V(kIzd) + ",$c1999."}};
    const Fields titleOnly = {{"245", "10$6880-01$aVor /$cIurii Buida."},
                              {"880", "10$6245-01/(N$a" + V(kVor) + " /$cBuida."}};
    const Fields titleTwoScripts = {
        {"245", "10$6880-01$aVor$h[electronic resource] /$cIurii Buida."},
        {"880", "10$6245-01/(N$a" + V(kVor) + "$h[electronic resource] /$cBuida."},
        {"880", "10$6245-01/(S$a" + V(kThief) + " /$cBuida."}};
    return {{place, place},
            {publisher, publisher},
            {transliterated, transliterated},
            {designated, designatedUnlinked},
            {designated, designatedOfNoField},
            {ownWords, ownWords},
            {titleOnly, titleTwoScripts}};
  }

  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    int n = 0;
    for (const auto& [catalogue, oclc] : Pairs()) records.push_back(Record(++n, false, catalogue));
    return records;
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = true;
    o.Add33x = true;
    o.Remove245H = true;
    o.Expand260 = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.OtherFieldsExpanded = "880";
    std::vector<std::string> input;
    int n = 0;
    for (const auto& [catalogue, oclc] : Pairs()) input.push_back(Record(++n, true, oclc));
    WriteInput(input);
  }

  std::vector<std::string> Stored() { return StoredRecordsOf(Reader(), static_cast<int>(Pairs().size())); }

  // The 880s of the record, "$" for the delimiter.
  static std::vector<std::string> Vernacular(const std::string& text) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(text);
    return Lines(record, "880");
  }

  void ThreeRunsWith(const std::string& removeList) {
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.RemoveThese = removeList;
    catalogueBase.RemoveTheseExpanded = ExpandTagList(removeList);
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    const std::vector<std::string> first = Stored();
    const std::string place = "[Place of publication not identified] :$b" + V(kIzd) + ",$c\xC2\xA9" "1999.";
    const std::string title = "$a" + V(kVor) + " /$cBuida.";
    const std::vector<std::vector<std::string>> expected = {
        {"880   $6260-01/(N$a" + place},
        {"880   $6260-01/(N$aMoskva :$b[Publisher not identified],$c1999."},
        {"880 10$6245-01/(N" + title},
        {"880 10$6245-01/(N" + title},
        {"880 10$6245-01/(N" + title},
        {"880   $6260-01/(N$a[" + V(kBm) + "] :$b" + V(kIzd) + ",$c1999."},
        {"880 10$6245-01/(N" + title, "880 10$6245-01/(S$a" + V(kThief) + " /$cBuida."}};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Vernacular(first[i]), expected[i]) << "record " << i + 1;
    EXPECT_EQ(state_.Counters.Tallies.Unplaced880.Text(), "");
    EXPECT_EQ(state_.Counters.Tallies.Unchanged880.Text(),
              "\tB 6.  880 field(s) not changed as their field was: 880 |6 260-01/(N |a [" + V(kBm) + "] : |b " +
                  V(kIzd) + ", |c 1999.");
    const long history = HistoryRowsOf(db_);
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
      EXPECT_EQ(state_.Counters.Tallies.Unplaced880.Text(), "");
      EXPECT_EQ(Stored(), first);
      EXPECT_EQ(HistoryRowsOf(db_), history);
    }
  }

  static long HistoryRowsOf(const TestDatabase& db) {
    OdbcSession session;
    session.Connect(db.dsn, db.user, db.password);
    return static_cast<long>(session.Query("SELECT BIB_ID FROM " + db.prefix + "BIB_HISTORY").size());
  }
  static std::vector<std::string> StoredRecordsOf(ZerudidReaderClass7& reader, int count) {
    std::vector<std::string> stored;
    for (int id = 1; id <= count; ++id) {
      reader.RetrieveBibRecord(std::to_string(id));
      stored.push_back(reader.BibRecord());
    }
    return stored;
  }
};

TEST_P(RdaVernacularRunsTest, NoRemoveList) { ThreeRunsWith(""); }
TEST_P(RdaVernacularRunsTest, LinkedFieldsOnTheRemoveList) { ThreeRunsWith("880"); }

INSTANTIATE_TEST_SUITE_P(Engines, RdaVernacularRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing

namespace tamsel::testing {
namespace {

// A real record held in MARC-8 whose 245's 880 holds its designation
// garbled ($hvideorecording /, its brackets lost in the record's text):
// with the 245 $h removal on, the first of three production runs takes the
// designation from the 245 and from the 880 alike; the second and third
// replace nothing.
class GarbledDesignationRunsTest : public RunTest {
 protected:
  static std::string Catalogue() {
    return Numbered(SharedRecordOf("chinese_mangled_multibyte.mrc", 0), "cat1", 7001, false);
  }
  std::vector<std::string> CatalogueRecords() override { return {Catalogue()}; }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    o.DefaultZerudidBase = true;
    o.Add33x = true;
    o.Remove245H = true;
    state_.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "880";
    WriteInput({Numbered(SharedRecordOf("chinese_mangled_multibyte.mrc", 0), "ocm00007001", 7001, true)});
  }

  std::string Stored() {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }
};

TEST_P(GarbledDesignationRunsTest, The880LosesTheDesignationWithIts245) {
  const std::string loaded = Stored();
  ASSERT_NE(loaded.find("\x1Fhvideorecording"), std::string::npos) << "the 880's designation as the record holds it";
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const std::string first = Stored();
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(first);
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "245" || (field.Tag() == "880" && subfield6 != nullptr && subfield6->rfind("245-", 0) == 0)) {
      EXPECT_EQ(FirstSubfieldText(field, "h"), nullptr) << field.Tag() << " " << Dollars(field.Text());
    }
  }
  EXPECT_EQ(state_.Counters.Tallies.Unchanged880.Text(), "");
  for (const int run : {2, 3}) {
    SCOPED_TRACE("run " + std::to_string(run));
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
    EXPECT_EQ(Stored(), first);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, GarbledDesignationRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
