// Vernacular text at the model's edges, through three production runs on
// each engine: an 880 in two scripts, the base record's 880 of no field
// beside the same text linked, an imprint's 880 held unlinked by the other
// record while the RDA changes change it, a note written only in its 880
// under the OCLC record's list, a CIP record's imprint replaced with its
// 880, and link numbers the record keeps. Each case says what the first run
// writes of the fields named; the second and third runs replace nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/settings/tag_lists.h"
#include "run_fixture.h"
#include "transfer_fixture.h"
#include "vernacular_edges.h"

namespace tamsel::testing {
namespace {

// How the run is set.
enum class Setting {
  kCatalogueBase,          // no remove list
  kCatalogueBaseList880,   // 880 on the catalogue record's tab's list
  kOclcBase,               // no remove list
  kOclcBaseList880,        // 880 on the OCLC record's tab's list
  kCatalogueBaseList246,   // 246 on the list, and transferred
  kRdaCatalogueBase,       // the RDA changes on
  kRdaCatalogueBaseList880,
  kRdaOclcBaseList880,
  kCip,                    // the CIP replacements on
};

struct EdgeCase {
  VernacularEdge edge;
  std::vector<std::string> written;  // the first run's fields of `tags`, "$" for the delimiter
  std::string gone;                  // the summary's line of 880s gone with their field ("" for none)
  const char* tags = "245 246 260 500 880";
};

// The text as the run writes it: a letter with a breve (й) as the letter
// and the mark.
std::string Written(std::string text) {
  for (std::size_t at = text.find("\xD0\xB9"); at != std::string::npos; at = text.find("\xD0\xB9", at)) {
    text.replace(at, 2, "\xD0\xB8\xCC\x86");
  }
  return text;
}

std::vector<std::string> Written(std::vector<std::string> lines) {
  for (std::string& line : lines) line = Written(line);
  return lines;
}

std::vector<std::pair<Setting, EdgeCase>> Cases() {
  const auto edge = [](const char* what) {
    VernacularEdge found = EdgeNamed(what);
    EXPECT_FALSE(found.catalogue.empty()) << "no edge " << what;
    return found;
  };
  const std::vector<std::string> titleWritten = {"245 10$6880-01$aVor /$cIurii Buida.", "880 10$6245-01/(N$a" +
                                                 kEdgeVor + " /$c" + kEdgeBuida + "."};
  const std::string bilingual245 =
      "245 10$6880-01$aHayeren-rruseren bararan = Armiano-russkii slovar /$cS. Malkhasyan.";
  const std::string publisher = kEdgeMoskva + " :$b" + kEdgeIzd;
  const std::string copyright = "\xC2\xA9" "1999.";
  // A record whose links begin at 02 has them numbered from 01.
  const std::vector<std::string> imprintChanged = {"245 10$aVor.", "260   $6880-01$aMoskva :$bIzd-vo,$c" + copyright,
                                                   "880   $6260-01/(N$a" + publisher + ",$c" + copyright};
  const std::string notIdentified = "[Place of publication not identified] :$b";
  const char* const bilingual = "a title in Armenian and Russian, the OCLC record's mostly in Russian";
  const char* const imprintUnlinked = "c1999, the OCLC record's imprint 880 unlinked";
  return {
      // An 880 in two scripts is in both: the other record's, mostly in the
      // script the base's holds less of, says nothing the field lacks.
      {Setting::kCatalogueBase, {edge(bilingual), {bilingual245, "880 10$6245-01$a" + kEdgeBilingual}, ""}},
      {Setting::kCatalogueBaseList880,
       {edge(bilingual), {bilingual245, "880 10$6245-01$a" + kEdgeBilingualMostlyRussian}, ""}},
      {Setting::kOclcBase, {edge(bilingual), {bilingual245, "880 10$6245-01$a" + kEdgeBilingualMostlyRussian}, ""}},
      // The base's 880 of no field goes where the other's says it linked.
      {Setting::kCatalogueBase, {edge("the catalogue record's title 880 unlinked"), titleWritten, ""}},
      {Setting::kCatalogueBaseList880, {edge("the catalogue record's title 880 unlinked"), titleWritten, ""}},
      {Setting::kCatalogueBase, {edge("the catalogue record's title 880 linked to no field"), titleWritten, ""}},
      {Setting::kCatalogueBase, {edge("the catalogue record's title links malformed"), titleWritten, ""}},
      {Setting::kOclcBase, {edge("the OCLC record's title 880 unlinked"), titleWritten, ""}},
      {Setting::kCatalogueBaseList246,
       {edge("the catalogue record's 880 of a 246 it lacks, the OCLC record's 246"),
        {"245 10$aVor /$cIurii Buida.", "246 1 $6880-01$aVor.", "880 1 $6246-01/(N$a" + kEdgeVor + "."},
        ""}},
      // The other's imprint 880 of no field says what the RDA changes made
      // of the base's.
      {Setting::kRdaCatalogueBase, {edge(imprintUnlinked), imprintChanged, ""}},
      {Setting::kRdaCatalogueBase, {edge("c1999, the OCLC record's imprint 880 linked to no field"), imprintChanged, ""}},
      {Setting::kRdaCatalogueBaseList880, {edge(imprintUnlinked), imprintChanged, ""}},
      {Setting::kRdaCatalogueBase,
       {edge("[S.l.], the OCLC record's imprint 880 unlinked"),
        {"245 10$aVor.", "260   $6880-01$a" + notIdentified + "Izd-vo,$c1999.",
         "880   $6260-01/(N$a" + notIdentified + kEdgeIzd + ",$c1999."},
        ""}},
      {Setting::kRdaOclcBaseList880, {edge(imprintUnlinked), imprintChanged, ""}},
      // A note written only in its 880 comes back with it.
      {Setting::kOclcBaseList880,
       {edge("a note written only in its 880"),
        {"245 10$aSense and sensibility.", "500   $6880-01", "880   $6500-01$a" + kEdgeTranslatedFrom},
        ""}},
      // The CIP replacement names the 880 of the imprint it replaced.
      {Setting::kCip,
       {edge("a CIP record's imprint with its 880, the published record's without"),
        {"245 10$aVor.", "260   $aMoskva :$bIzd-vo,$cc1999.", "300   $a300 pages ;$c21 cm."},
        "880 field(s) gone with their field: 880 |6 260-02/(N |a " + kEdgeMoskva + " : |b " + kEdgeIzd + ", |c 2000.",
        "245 260 300 880"}},
      // Links the record holds keep their numbers; a new one takes the next.
      {Setting::kCatalogueBase,
       {edge("links 02 and 01, the OCLC record's note linked"),
        {"245 10$6880-02$aVor /$cIurii Buida.", "260   $6880-01$aMoskva :$bEksmo,$c1999.",
         "500   $6880-03$aTranslated from the Russian.", "880   $6260-01/(N$a" + kEdgeMoskva + ",$c1999.",
         "880   $6500-03/(N$a" + kEdgeVor + ".", "880 10$6245-02/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."},
        ""}},
  };
}

class VernacularEdgesRunsTest : public RunTest {
 protected:
  static std::string Record(int n, bool oclc, const Fields& linked, const std::string& extent) {
    Fields fields = {{"001", oclc ? "ocm0000" + std::to_string(1000 + n) : "cat" + std::to_string(n)},
                     {"008", "990115s1999    ru            000 1 rus d"},
                     {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"300", "  $a" + extent}};
    if (oclc) fields.insert(fields.begin() + 1, {"003", "OCoLC"});
    fields.insert(fields.end(), linked.begin(), linked.end());
    return MakeRecord(fields);
  }

  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    int n = 0;
    for (const auto& [setting, c] : Cases()) {
      records.push_back(Record(++n, false, c.edge.catalogue, c.edge.catalogueExtent));
    }
    return records;
  }

  std::string Stored(int n) {
    Reader().RetrieveBibRecord(std::to_string(n));
    return Reader().BibRecord();
  }

  // The summary's line of the list for record n ("" when none).
  static std::string LineOf(const std::string& listed, int n) {
    const std::string start = "\tB " + std::to_string(n) + ".  ";
    const std::size_t at = listed.find(start);
    if (at == std::string::npos) return {};
    return listed.substr(at + start.size(), listed.find("\r\n", at) - at - start.size());
  }

  void ThreeRunsWith(Setting setting) {
    RunOptions& o = state_.Settings.Options;
    o.ProductionRun = true;
    const bool oclcBase = setting == Setting::kOclcBase || setting == Setting::kOclcBaseList880 ||
                          setting == Setting::kRdaOclcBaseList880;
    o.DefaultZerudidBase = !oclcBase;
    o.OclcBaseOverlayAlways = oclcBase;
    const bool rda = setting == Setting::kRdaCatalogueBase || setting == Setting::kRdaCatalogueBaseList880 ||
                     setting == Setting::kRdaOclcBaseList880;
    o.Add33x = o.Remove245H = o.Expand245 = o.Expand260 = o.Expand300 = o.Expand5xx = rda;
    DirectionOptionSet& tab = state_.Settings.Directions[oclcBase ? kOclcBaseRow : kCatalogueBaseRow];
    std::string list;
    if (setting == Setting::kCatalogueBaseList880 || setting == Setting::kOclcBaseList880 ||
        setting == Setting::kRdaCatalogueBaseList880 || setting == Setting::kRdaOclcBaseList880) {
      list = "880";
    }
    if (setting == Setting::kCatalogueBaseList246) list = "246";
    tab.RemoveThese = list;
    tab.RemoveTheseExpanded = ExpandTagList(list);
    tab.OtherFieldsExpanded = setting == Setting::kCatalogueBaseList246 ? "880 246" : "880";
    const bool cip = setting == Setting::kCip;
    tab.CipReplace300 = tab.CipReplace26x = tab.CipReplace008Dates = tab.CipReplace504 = cip;

    const std::vector<std::pair<Setting, EdgeCase>> cases = Cases();
    std::vector<std::string> input;
    std::vector<int> numbers;
    int n = 0;
    for (const auto& [of, c] : cases) {
      ++n;
      if (of != setting) continue;
      input.push_back(Record(n, true, c.edge.oclc, kEdgeBook));
      numbers.push_back(n);
    }
    ASSERT_FALSE(numbers.empty());
    WriteInput(input);

    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    ASSERT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
    std::vector<std::string> first;
    for (const int id : numbers) {
      const EdgeCase& c = cases[static_cast<std::size_t>(id - 1)].second;
      first.push_back(Stored(id));
      Utf8MarcRecordClass record;
      record.SetMarcRecordIn(first.back());
      EXPECT_EQ(Lines(record, c.tags), Written(c.written)) << c.edge.what;
      EXPECT_EQ(LineOf(state_.Counters.Tallies.Gone880.Text(), id), Written(c.gone)) << c.edge.what;
      EXPECT_EQ(LineOf(state_.Counters.Tallies.Unplaced880.Text(), id), "") << c.edge.what;
    }
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        Utf8MarcRecordClass again;
        again.SetMarcRecordIn(Stored(numbers[i]));
        Utf8MarcRecordClass before;
        before.SetMarcRecordIn(first[i]);
        EXPECT_EQ(Lines(again), Lines(before)) << cases[static_cast<std::size_t>(numbers[i] - 1)].second.edge.what;
      }
    }
  }
};

TEST_P(VernacularEdgesRunsTest, CatalogueBase) { ThreeRunsWith(Setting::kCatalogueBase); }
TEST_P(VernacularEdgesRunsTest, CatalogueBaseList880) { ThreeRunsWith(Setting::kCatalogueBaseList880); }
TEST_P(VernacularEdgesRunsTest, OclcBase) { ThreeRunsWith(Setting::kOclcBase); }
TEST_P(VernacularEdgesRunsTest, OclcBaseList880) { ThreeRunsWith(Setting::kOclcBaseList880); }
TEST_P(VernacularEdgesRunsTest, CatalogueBaseList246) { ThreeRunsWith(Setting::kCatalogueBaseList246); }
TEST_P(VernacularEdgesRunsTest, RdaCatalogueBase) { ThreeRunsWith(Setting::kRdaCatalogueBase); }
TEST_P(VernacularEdgesRunsTest, RdaCatalogueBaseList880) { ThreeRunsWith(Setting::kRdaCatalogueBaseList880); }
TEST_P(VernacularEdgesRunsTest, RdaOclcBaseList880) { ThreeRunsWith(Setting::kRdaOclcBaseList880); }
TEST_P(VernacularEdgesRunsTest, Cip) { ThreeRunsWith(Setting::kCip); }

INSTANTIATE_TEST_SUITE_P(Engines, VernacularEdgesRunsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
