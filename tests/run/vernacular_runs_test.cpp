// Vernacular text through three production runs on each engine: a catalogue
// of every shared record with linked 880 fields, met by its OCLC twin with
// one of the twin's neighbours (one linked field, the field and the kind
// taking turns from record to record, with a subfield added or a word
// changed, or its 880s added to, reordered or in another script), and again
// with its 245 and the 245's 880s holding a designation and those 880s in
// another script; under each remove list (none, 880, 500, 650, "650 700",
// "245 650 700"; the whole fields of the list transferred), with the RDA
// changes (the access-point component and the RDA assistant) on and off.
// After the first run every vernacular text of a field that stays is in the
// catalogue record, every 880 of the OCLC record is there or in its field's
// script or named in the summary as not placed, and a 245 without a
// designation has none in its 880s; the second and third runs replace
// nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/odbc_session.h"
#include "linkage_check.h"
#include "run/settings/tag_lists.h"
#include "run_fixture.h"
#include "shared_record_texts.h"
#include "transfer_fixture.h"
#include "vernacular_check.h"
#include "vernacular_twins.h"

namespace tamsel::testing {
namespace {

// A shared record with linked 880 fields as the catalogue holds it (in
// UTF-8, its own OCLC numbers taken out) and the twin that meets it.
struct Pair {
  std::string where;
  std::string catalogue;
  std::string oclc;
};

// The record with `number` as its only OCLC number (in an 035) and `id` as
// its 001, its 003, 019s and 035s taken out.
std::string Numbered(const std::string& text, const std::string& id, int number, bool oclc) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  for (const char* tag : {"001", "003", "019", "035"}) {
    for (bool found = record.FldFindFirst(tag); found; found = record.FldFindNext(tag)) record.FldDelete();
  }
  record.FldAdd("001", "", id);
  if (oclc) record.FldAdd("003", "", "OCoLC");
  record.FldAdd("035", "  ", std::string(1, kTwinDelimiter) + "a(OCoLC)" + std::to_string(number));
  return record.MarcRecordOut();
}

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = [] {
    std::vector<Pair> made;
    std::size_t records = 0;
    for (const SharedRecordText& shared : SharedRecordFileTexts()) {
      if (shared.text.find("880") == std::string::npos) continue;
      Utf8MarcRecordClass probe;
      probe.SetMarcRecordIn(shared.text);
      if (probe.FldCount() == 0 || !probe.FldFindFirst("880")) continue;
      const std::string text = probe.MarcRecordOut();
      if (text.empty()) continue;
      probe.SetMarcRecordIn(text);
      const std::vector<LinkedField> linked = LinkedFieldsOf(probe);
      if (linked.empty()) continue;
      const std::string id = shared.file + " " + (probe.FldFindFirst("001") ? probe.FldText() : std::string());
      // One neighbour each, the kind and the field taking turns from record
      // to record (the match's work goes through every one of each in
      // vernacular_twins_property_test.cpp).
      const std::size_t turn = records++;
      {
        const Neighbour neighbour = kNeighbours[1 + turn % (std::size(kNeighbours) - 1)];
        const int n = static_cast<int>(made.size()) + 1;
        const std::string catalogue = Numbered(text, "cat" + std::to_string(n), 7000 + n, false);
        const std::string twin = Numbered(text, "ocm0000" + std::to_string(7000 + n), 7000 + n, true);
        // The twin's own fields: numbering it moved its control fields.
        Utf8MarcRecordClass twinRecord;
        twinRecord.SetMarcRecordIn(twin);
        const std::vector<LinkedField> twinLinked = LinkedFieldsOf(twinRecord);
        const LinkedField& field = twinLinked[turn % twinLinked.size()];
        twinRecord.SetFldPointer(field.Field);
        made.push_back({id + ", " + twinRecord.FldTag() + ", " + NeighbourName(neighbour), catalogue,
                        NeighbourOf(twin, field, neighbour)});
      }
      const std::string designated = WithDesignation(text);
      if (designated == text) continue;
      const int n = static_cast<int>(made.size()) + 1;
      const std::string twin = Numbered(designated, "ocm0000" + std::to_string(7000 + n), 7000 + n, true);
      Utf8MarcRecordClass twinRecord;
      twinRecord.SetMarcRecordIn(twin);
      for (const LinkedField& title : LinkedFieldsOf(twinRecord)) {
        twinRecord.SetFldPointer(title.Field);
        if (twinRecord.FldTag() != "245") continue;
        made.push_back({id + ", 245 with a designation, its 880s in another script",
                        Numbered(designated, "cat" + std::to_string(n), 7000 + n, false),
                        NeighbourOf(twin, title, Neighbour::k880sInAnotherScript)});
        break;
      }
    }
    // The cases of the mend, made here: Iurii Buida's Vor, its 245 and 500
    // with Cyrillic 880s, met by an OCLC record whose 245 adds a $b and whose
    // 500 is worded otherwise; the 245 with a designation and two 880s,
    // Cyrillic and Greek, each with the designation; and 245, 500 and 650
    // with Cyrillic 880s whose OCLC fields have a Greek and a Hebrew one too.
    const std::string vor = "\xD0\x92\xD0\xBE\xD1\x80";  // Вор
    const std::string buida =
        "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9 \xD0\x91\xD1\x83\xD0\xB9\xD0\xB4\xD0\xB0";       // Юрий Буйда
    const std::string thief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
    const std::string hebrew = "\xD7\x92\xD7\xA0\xD7\x91";                                 // גנב
    const auto book = [&](int n, bool oclc, const Fields& linked) {
      Fields fields = {{"001", oclc ? "ocm0000" + std::to_string(7000 + n) : "cat" + std::to_string(n)},
                       {"008", "990115s1999    ru            000 1 rus d"},
                       {"035", "  $a(OCoLC)" + std::to_string(7000 + n)},
                       {"040", "  $aDLC$beng$cDLC"},
                       {"260", "  $aMoskva :$bEksmo,$c1999."},
                       {"300", "  $a300 pages ;$c21 cm."}};
      if (oclc) fields.insert(fields.begin() + 1, {"003", "OCoLC"});
      fields.insert(fields.end(), linked.begin(), linked.end());
      return MakeRecord(fields);
    };
    const Fields vorTitle = {{"245", "10$6880-01$aVor /$cIurii Buida."},
                             {"500", "  $6880-02$aTranslated from the Russian."},
                             {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."},
                             {"880", "  $6500-02/(N$a" + vor + "."}};
    const Fields vorOtherwise = {{"245", "10$6880-01$aVor :$broman /$cIurii Buida."},
                                 {"500", "  $6880-02$aTranslated from Russian."},
                                 {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."},
                                 {"880", "  $6500-02/(N$a" + vor + "."}};
    const Fields designated = {{"245", "10$6880-01$aVor$h[electronic resource] /$cIurii Buida."},
                               {"880", "10$6245-01/(N$a" + vor + "$h[electronic resource] /$c" + buida + "."},
                               {"880", "10$6245-01/(S$a" + thief + "$h[electronic resource] /$c" + thief + "."}};
    const Fields oneScript = {
        {"245", "10$6880-01$aVor /$cIurii Buida."}, {"500", "  $6880-02$aTranslated."},
        {"650", " 0$6880-03$aThieves$vFiction."},   {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."},
        {"880", "  $6500-02/(N$a" + vor + "."},     {"880", " 0$6650-03/(N$a" + vor + "."}};
    Fields moreScripts = oneScript;
    for (const auto& [tag, number] : {std::pair<std::string, std::string>{"245", "01"}, {"500", "02"}, {"650", "03"}}) {
      const std::string indicators = tag == "245" ? "10" : tag == "650" ? " 0" : "  ";
      moreScripts.push_back({"880", indicators + "$6" + tag + "-" + number + "/(S$a" + thief + "."});
      moreScripts.push_back({"880", indicators + "$6" + tag + "-" + number + "/(2$a" + hebrew + "."});
    }
    const std::tuple<std::string, Fields, Fields> made_here[] = {
        {"Vor, its 245 and 500 read otherwise in the OCLC record", vorTitle, vorOtherwise},
        {"Vor with a designation and two 880s", designated, designated},
        {"Vor, the OCLC record with a Greek and a Hebrew 880 for each field", oneScript, moreScripts}};
    for (const auto& [what, catalogue, oclc] : made_here) {
      const int n = static_cast<int>(made.size()) + 1;
      made.push_back({what, book(n, false, catalogue), book(n, true, oclc)});
    }
    return made;
  }();
  return pairs;
}

class VernacularRunsTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (const Pair& pair : Pairs()) records.push_back(pair.catalogue);
    return records;
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.ProductionRun = true;
    state_.Settings.Options.DefaultZerudidBase = true;
  }

  std::vector<std::string> Stored() {
    std::vector<std::string> stored;
    for (std::size_t id = 1; id <= Pairs().size(); ++id) {
      Reader().RetrieveBibRecord(std::to_string(id));
      stored.push_back(Reader().BibRecord());
    }
    return stored;
  }

  std::size_t HistoryRows() {
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    return session.Query("SELECT BIB_ID FROM " + db_.prefix + "BIB_HISTORY").size();
  }

  // The summary's line of the record's 880s not placed.
  static std::string UnplacedLine(const std::string& listed, std::size_t id) {
    const std::string start = "\tB " + std::to_string(id) + ".  ";
    const std::size_t at = listed.find(start);
    if (at == std::string::npos) return {};
    return listed.substr(at, listed.find("\r\n", at) - at);
  }

  void ThreeRunsWith(const std::string& removeList, bool rda) {
    RunOptions& o = state_.Settings.Options;
    o.StandardRdaAccessChanges = rda;
    o.Add33x = rda;
    o.Remove245H = rda;
    o.Expand260 = rda;
    o.Expand300 = rda;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.RemoveThese = removeList;
    catalogueBase.RemoveTheseExpanded = ExpandTagList(removeList);
    catalogueBase.SubjectKinds = "0 lcsh/1 lcac/2 mesh/3 nal/5 cash/6 rvm/7 fast";
    catalogueBase.OtherFieldsExpanded = "505 520 880";
    for (const std::string tag : {"245", "500", "700"}) {
      if (InBlankList(catalogueBase.RemoveTheseExpanded, tag)) catalogueBase.OtherFieldsExpanded += " " + tag;
    }
    std::vector<std::string> input;
    for (const Pair& pair : Pairs()) input.push_back(pair.oclc);
    WriteInput(input);
    const std::vector<std::string> loaded = Stored();

    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    ASSERT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
    const std::vector<std::string> first = Stored();
    const std::string unplaced = state_.Counters.Tallies.Unplaced880.Text();
    int held = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      const std::string where = Pairs()[i].where;
      Utf8MarcRecordClass read;
      read.SetMarcRecordIn(loaded[i]);
      Utf8MarcRecordClass other;
      other.SetMarcRecordIn(Pairs()[i].oclc);
      Utf8MarcRecordClass written;
      written.SetMarcRecordIn(first[i]);
      const VernacularFindings findings = CheckVernacular(read, other, written, UnplacedLine(unplaced, i + 1));
      held += findings.held;
      for (const std::string& line : findings.lost) ADD_FAILURE() << where << ": the catalogue's " << line << " lost";
      for (const std::string& line : findings.dropped) ADD_FAILURE() << where << ": the OCLC " << line << " dropped";
      for (const std::string& line : findings.designations) ADD_FAILURE() << where << ": " << line << " keeps its $h";
      for (const std::string& line : NewOnes(UnansweredLinks(written), UnansweredLinks(read))) {
        ADD_FAILURE() << where << ": link does not hold: " << Dollars(line);
      }
    }
    EXPECT_GT(held, static_cast<int>(first.size()));

    const std::size_t history = HistoryRows();
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Text(), "");
      EXPECT_EQ(state_.Counters.Tallies.Unplaced880.Text(), unplaced);
      const std::vector<std::string> again = Stored();
      for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], first[i]) << Pairs()[i].where;
      EXPECT_EQ(HistoryRows(), history);
    }
  }
};

TEST_P(VernacularRunsTest, NoRemoveList) { ThreeRunsWith("", false); }
TEST_P(VernacularRunsTest, LinkedFields) { ThreeRunsWith("880", false); }
TEST_P(VernacularRunsTest, Notes) { ThreeRunsWith("500", false); }
TEST_P(VernacularRunsTest, Subjects) { ThreeRunsWith("650", false); }
TEST_P(VernacularRunsTest, SubjectsAndNames) { ThreeRunsWith("650 700", false); }
TEST_P(VernacularRunsTest, TitlesSubjectsAndNames) { ThreeRunsWith("245 650 700", false); }
TEST_P(VernacularRunsTest, NoRemoveListWithRdaChanges) { ThreeRunsWith("", true); }
TEST_P(VernacularRunsTest, LinkedFieldsWithRdaChanges) { ThreeRunsWith("880", true); }
TEST_P(VernacularRunsTest, NotesWithRdaChanges) { ThreeRunsWith("500", true); }
TEST_P(VernacularRunsTest, SubjectsWithRdaChanges) { ThreeRunsWith("650", true); }
TEST_P(VernacularRunsTest, SubjectsAndNamesWithRdaChanges) { ThreeRunsWith("650 700", true); }
TEST_P(VernacularRunsTest, TitlesSubjectsAndNamesWithRdaChanges) { ThreeRunsWith("245 650 700", true); }

INSTANTIATE_TEST_SUITE_P(Engines, VernacularRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing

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
    EXPECT_EQ(state_.Counters.Tallies.Changed.Text(), "");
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
      EXPECT_EQ(state_.Counters.Tallies.Changed.Text(), "");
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
