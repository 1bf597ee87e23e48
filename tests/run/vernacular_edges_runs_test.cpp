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

namespace tamsel::testing {
namespace {

const std::string kVor = "\xD0\x92\xD0\xBE\xD1\x80";                                                   // Вор
const std::string kBuida = "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9 \xD0\x91\xD1\x83\xD0\xB9\xD0\xB4\xD0\xB0";  // Юрий Буйда
const std::string kMoskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";                       // Москва
const std::string kIzd = "\xD0\x98\xD0\xB7\xD0\xB4-\xD0\xB2\xD0\xBE";                                  // Изд-во
// Հայերեն-ռուսերեն բառարան =
const std::string kArmenian =
    "\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA5\xD6\x80\xD5\xA5\xD5\xB6-\xD5\xBC\xD5\xB8\xD6\x82\xD5\xBD\xD5\xA5\xD6\x80\xD5\xA5"
    "\xD5\xB6 \xD5\xA2\xD5\xA1\xD5\xBC\xD5\xA1\xD6\x80\xD5\xA1\xD5\xB6 = ";
// Армяно-русский словарь /$cՍ. Մալխասյան.: most letters Armenian.
const std::string kBilingual =
    kArmenian +
    "\xD0\x90\xD1\x80\xD0\xBC\xD1\x8F\xD0\xBD\xD0\xBE-\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x81"
    "\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C /$c\xD5\x8D. \xD5\x84\xD5\xA1\xD5\xAC\xD5\xAD\xD5\xA1\xD5\xBD\xD5"
    "\xB5\xD5\xA1\xD5\xB6.";
// Армяно-русский толковый словарь /$cС. Малхасян, под ред. Ивановой.: most
// letters Cyrillic.
const std::string kBilingualMostlyRussian =
    kArmenian +
    "\xD0\x90\xD1\x80\xD0\xBC\xD1\x8F\xD0\xBD\xD0\xBE-\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x82"
    "\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C "
    "/$c\xD0\xA1. \xD0\x9C\xD0\xB0\xD0\xBB\xD1\x85\xD0\xB0\xD1\x81\xD1\x8F\xD0\xBD, \xD0\xBF\xD0\xBE\xD0\xB4 \xD1\x80"
    "\xD0\xB5\xD0\xB4. \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB9.";
const std::string kTranslatedFrom = "\xE8\xAD\xAF\xE8\x87\xAA: Sense and sensibility.";  // 譯自: ...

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
  const char* what;
  Fields catalogue;
  Fields oclc;
  std::string catalogueExtent;  // its 300 $a onward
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
  const Fields title = {{"245", "10$6880-01$aVor /$cIurii Buida."},
                        {"880", "10$6245-01/(N$a" + kVor + " /$c" + kBuida + "."}};
  const Fields titleUnlinked = {{"245", "10$aVor /$cIurii Buida."},
                                {"880", "10$6245-00/(N$a" + kVor + " /$c" + kBuida + "."}};
  const Fields titleMalformed = {{"245", "10$6880-$aVor /$cIurii Buida."},
                                 {"880", "10$6245-/(N$a" + kVor + " /$c" + kBuida + "."}};
  const std::vector<std::string> titleWritten = {"245 10$6880-01$aVor /$cIurii Buida.",
                                                 "880 10$6245-01/(N$a" + kVor + " /$c" + kBuida + "."};
  const Fields bilingual = {{"245", "10$6880-01$aHayeren-rruseren bararan = Armiano-russkii slovar /$cS. Malkhasyan."},
                            {"880", "10$6245-01$a" + kBilingual}};
  Fields bilingualOtherwise = bilingual;
  bilingualOtherwise[1].second = "10$6245-01$a" + kBilingualMostlyRussian;
  const std::string bilingual245 =
      "245 10$6880-01$aHayeren-rruseren bararan = Armiano-russkii slovar /$cS. Malkhasyan.";

  const Fields imprint = {{"245", "10$aVor."},
                          {"260", "  $6880-02$aMoskva :$bIzd-vo,$cc1999."},
                          {"880", "  $6260-02/(N$a" + kMoskva + " :$b" + kIzd + ",$cc1999."}};
  Fields imprintUnlinked = {{"245", "10$aVor."},
                            {"260", "  $aMoskva :$bIzd-vo,$cc1999."},
                            {"880", "  $6260-00/(N$a" + kMoskva + " :$b" + kIzd + ",$cc1999."}};
  Fields imprintOfNoField = imprintUnlinked;
  imprintOfNoField[2].second = "  $6260-99/(N$a" + kMoskva + " :$b" + kIzd + ",$cc1999.";
  const std::string copyright = "\xC2\xA9" "1999.";
  // A record whose links begin at 02 has them numbered from 01.
  const std::vector<std::string> imprintChanged = {"245 10$aVor.", "260   $6880-01$aMoskva :$bIzd-vo,$c" + copyright,
                                                   "880   $6260-01/(N$a" + kMoskva + " :$b" + kIzd + ",$c" + copyright};
  const Fields placeUnknown = {{"245", "10$aVor."},
                               {"260", "  $6880-02$a[S.l.] :$bIzd-vo,$c1999."},
                               {"880", "  $6260-02/(N$a[S.l.] :$b" + kIzd + ",$c1999."}};
  const Fields placeUnknownUnlinked = {{"245", "10$aVor."},
                                       {"260", "  $a[S.l.] :$bIzd-vo,$c1999."},
                                       {"880", "  $6260-00/(N$a[S.l.] :$b" + kIzd + ",$c1999."}};
  const std::string notIdentified = "[Place of publication not identified] :$b";

  const Fields translatedFrom = {{"245", "10$aSense and sensibility."},
                                 {"500", "  $6880-02"},
                                 {"880", "  $6500-02$a" + kTranslatedFrom}};

  const Fields cipImprint = {{"245", "10$aVor."},
                             {"260", "  $6880-02$aMoskva :$bIzd-vo,$c2000."},
                             {"880", "  $6260-02/(N$a" + kMoskva + " :$b" + kIzd + ",$c2000."}};
  const Fields published = {{"245", "10$aVor."}, {"260", "  $aMoskva :$bIzd-vo,$cc1999."}};

  const Fields kept = {{"245", "10$6880-02$aVor /$cIurii Buida."},
                       {"260", "  $6880-01$aMoskva :$bEksmo,$c1999."},
                       {"500", "  $aTranslated from the Russian."},
                       {"880", "  $6260-01/(N$a" + kMoskva + ",$c1999."},
                       {"880", "10$6245-02/(N$a" + kVor + " /$c" + kBuida + "."}};
  Fields keptWithNote = kept;
  keptWithNote[2].second = "  $6880-03$aTranslated from the Russian.";
  keptWithNote.push_back({"880", "  $6500-03/(N$a" + kVor + "."});

  const Fields orphan246 = {{"245", "10$aVor /$cIurii Buida."}, {"880", "1 $6246-03/(N$a" + kVor + "."}};
  const Fields linked246 = {{"245", "10$aVor /$cIurii Buida."},
                            {"246", "1 $6880-03$aVor."},
                            {"880", "1 $6246-03/(N$a" + kVor + "."}};

  const std::string book = "300 pages ;$c21 cm.";
  return {
      // An 880 in two scripts is in both: the other record's, mostly in the
      // script the base's holds less of, says nothing the field lacks.
      {Setting::kCatalogueBase,
       {"a title in Armenian and Russian", bilingual, bilingualOtherwise, book,
        {bilingual245, "880 10$6245-01$a" + kBilingual}, ""}},
      {Setting::kCatalogueBaseList880,
       {"a title in Armenian and Russian, 880 on the list", bilingual, bilingualOtherwise, book,
        {bilingual245, "880 10$6245-01$a" + kBilingualMostlyRussian}, ""}},
      {Setting::kOclcBase,
       {"a title in Armenian and Russian, the OCLC record the base", bilingual, bilingualOtherwise, book,
        {bilingual245, "880 10$6245-01$a" + kBilingualMostlyRussian}, ""}},
      // The base's 880 of no field goes where the other's says it linked.
      {Setting::kCatalogueBase,
       {"the catalogue's title 880 unlinked", titleUnlinked, title, book, titleWritten, ""}},
      {Setting::kCatalogueBaseList880,
       {"the catalogue's title 880 unlinked, 880 on the list", titleUnlinked, title, book, titleWritten, ""}},
      {Setting::kCatalogueBase,
       {"the catalogue's title links malformed", titleMalformed, title, book, titleWritten, ""}},
      {Setting::kOclcBase, {"the OCLC record's title 880 unlinked, the OCLC record the base", title, titleUnlinked,
                            book, titleWritten, ""}},
      {Setting::kCatalogueBaseList246,
       {"the catalogue's 880 of a 246 it lacks", orphan246, linked246, book,
        {"245 10$aVor /$cIurii Buida.", "246 1 $6880-01$aVor.", "880 1 $6246-01/(N$a" + kVor + "."}, ""}},
      // The other's imprint 880 of no field says what the RDA changes made
      // of the base's.
      {Setting::kRdaCatalogueBase,
       {"c1999, the OCLC record's imprint 880 unlinked", imprint, imprintUnlinked, book, imprintChanged, ""}},
      {Setting::kRdaCatalogueBase,
       {"c1999, the OCLC record's imprint 880 linked to no field", imprint, imprintOfNoField, book, imprintChanged,
        ""}},
      {Setting::kRdaCatalogueBaseList880,
       {"c1999, the OCLC record's imprint 880 unlinked, 880 on the list", imprint, imprintUnlinked, book,
        imprintChanged, ""}},
      {Setting::kRdaCatalogueBase,
       {"[S.l.], the OCLC record's imprint 880 unlinked", placeUnknown, placeUnknownUnlinked, book,
        {"245 10$aVor.", "260   $6880-01$a" + notIdentified + "Izd-vo,$c1999.",
         "880   $6260-01/(N$a" + notIdentified + kIzd + ",$c1999."},
        ""}},
      {Setting::kRdaOclcBaseList880,
       {"c1999, the OCLC record the base, its imprint 880 unlinked", imprint, imprintUnlinked, book,
        imprintChanged, ""}},
      // A note written only in its 880 comes back with it.
      {Setting::kOclcBaseList880,
       {"a note written only in its 880", translatedFrom, translatedFrom, book,
        {"245 10$aSense and sensibility.", "500   $6880-01", "880   $6500-01$a" + kTranslatedFrom}, ""}},
      // The CIP replacement names the 880 of the imprint it replaced.
      {Setting::kCip,
       {"a CIP record's imprint with its 880", cipImprint, published, "p. cm.",
        {"245 10$aVor.", "260   $aMoskva :$bIzd-vo,$cc1999.", "300   $a300 pages ;$c21 cm."},
        "880 field(s) gone with their field: 880 |6 260-02/(N |a " + kMoskva + " : |b " + kIzd + ", |c 2000.",
        "245 260 300 880"}},
      // Links the record holds keep their numbers; a new one takes the next.
      {Setting::kCatalogueBase,
       {"links 02 and 01, the OCLC record's note linked", kept, keptWithNote, book,
        {"245 10$6880-02$aVor /$cIurii Buida.", "260   $6880-01$aMoskva :$bEksmo,$c1999.",
         "500   $6880-03$aTranslated from the Russian.", "880   $6260-01/(N$a" + kMoskva + ",$c1999.",
         "880   $6500-03/(N$a" + kVor + ".", "880 10$6245-02/(N$a" + kVor + " /$c" + kBuida + "."},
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
    for (const auto& [setting, c] : Cases()) records.push_back(Record(++n, false, c.catalogue, c.catalogueExtent));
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
      input.push_back(Record(n, true, c.oclc, "300 pages ;$c21 cm."));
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
      EXPECT_EQ(Lines(record, c.tags), Written(c.written)) << c.what;
      EXPECT_EQ(LineOf(state_.Counters.Tallies.Gone880.Text(), id), Written(c.gone)) << c.what;
      EXPECT_EQ(LineOf(state_.Counters.Tallies.Unplaced880.Text(), id), "") << c.what;
    }
    for (const int run : {2, 3}) {
      SCOPED_TRACE("run " + std::to_string(run));
      state_.Counters = RunCounters();
      ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
      EXPECT_EQ(state_.Counters.Tallies.Changed.Text(), "");
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        Utf8MarcRecordClass again;
        again.SetMarcRecordIn(Stored(numbers[i]));
        Utf8MarcRecordClass before;
        before.SetMarcRecordIn(first[i]);
        EXPECT_EQ(Lines(again), Lines(before)) << cases[static_cast<std::size_t>(numbers[i] - 1)].second.what;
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
