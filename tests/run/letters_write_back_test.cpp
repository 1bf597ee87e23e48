// What a run writes back of records whose letters the decomposition must
// keep, on each engine: the sharp s, which MARC-8 holds; the click letters of
// Khoisan names, one of which looks like a subfield delimiter; a double mark
// on the last letter of a subfield, also before its closing punctuation;
// Vietnamese letters with horn and a tone mark, which MARC-8 holds as the
// letter with horn and the mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory_fields.h"
#include "run_fixture.h"
#include "test_octets.h"

namespace tamsel::testing {
namespace {

// Keyed as precomposed UTF-8 in the catalogue and OCLC records.
const std::string kClick = "\xC7\x82";                    // U+01C2
const std::string kDentalClick = "\xC7\x80";              // U+01C0
const std::string kLigature = "\xCD\xA1";                 // U+0361, a double mark
const std::string kOHornHook = "\xE1\xBB\x9F";            // U+1EDF
const std::string kOHornGrave = "\xE1\xBB\x9D";           // U+1EDD
const std::string kUHornDotBelow = "\xE1\xBB\xB1";        // U+1EF1
const std::string kUHornTilde = "\xE1\xBB\xAF";           // U+1EEF
const std::string kUHorn = "\xC6\xB0";                    // U+01B0
const std::string kECircumflexTilde = "\xE1\xBB\x85";     // U+1EC5

// A UTF-8 catalogue record whose title and name hold the sharp s, and one
// with the click letters, a double mark that ends a subfield and Vietnamese
// letters; their OCLC records add a 505 and an LCSH heading. The records
// written back keep every one of those letters, canonically as keyed, and
// later runs find nothing to change.
class LettersWriteBackTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {MakeRecord({{"001", "cat1"},
                        {"008", "990115s1999    gw            000 0 ger d"},
                        {"035", "  $a(OCoLC)1001"},
                        {"040", "  $aDLC$bger$cDLC"},
                        {"245", "10$aDie Stra\xC3\x9F" "e der \xC3\x96lsucher /$cHans Gro\xC3\x9F."},
                        {"300", "  $a300 S. ;$c24 cm."}}),
            MakeRecord(VietnameseRecord("cat2", {{"035", "  $a(OCoLC)1002"}, {"040", "  $aDLC$beng$cDLC"}}))};
  }

  static Fields VietnameseRecord(const std::string& id, const Fields& numbers) {
    Fields fields = {{"001", id}, {"008", "990115s1999    sa            000 0 eng d"}};
    fields.insert(fields.end(), numbers.begin(), numbers.end());
    fields.insert(fields.end(),
                  {{"100", "1 $aL\xC3\xAA, Th\xE1\xBB\x8B Th" + kOHornHook + ",$d1950-"},
                   {"245", "14$aThe " + kClick + "Khomani San and the " + kDentalClick + "Xam /$cNguy" +
                               kECircumflexTilde + "n V\xC4\x83n L" + kUHornDotBelow + "c."},
                   {"246", "1 $aOt" + kLigature + " :$bsecond title"},
                   {"300", "  $a200 p. ;$c24 cm."},
                   {"500", "  $aLit" + kLigature + "$bSecond part."}});
    return fields;
  }

  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    RunOptions& o = state_.Settings.Options;
    o.Expand300 = false;
    o.DefaultZerudidBase = true;
    o.ProductionRun = true;
    DirectionOptionSet& catalogueBase = state_.Settings.Directions[kCatalogueBaseRow];
    catalogueBase.SubjectKinds = "0 lcsh";
    catalogueBase.OtherFieldsExpanded = "505";
    Fields vietnamese = VietnameseRecord("ocm00001002", {{"003", "OCoLC"}, {"040", "  $aDLC$beng$cDLC$dOCLCQ"}});
    vietnamese.push_back({"505", "0 $aM" + kUHorn + kOHornGrave + "i b\xE1\xBB\x91n -- Nh" + kUHornTilde +
                                     "ng ng" + kUHorn + kOHornGrave + "i " + kOHornHook + " l\xE1\xBA\xA1i."});
    vietnamese.push_back({"650", " 0$aSan (African people)"});
    WriteInput({MakeRecord({{"001", "ocm00001001"},
                            {"003", "OCoLC"},
                            {"008", "990115s1999    gw            000 0 ger d"},
                            {"040", "  $aDLC$bger$cDLC$dOCLCQ"},
                            {"245", "10$aDie Stra\xC3\x9F" "e der \xC3\x96lsucher /$cHans Gro\xC3\x9F."},
                            {"300", "  $a300 S. ;$c24 cm."},
                            {"505", "0 $aDie Stra\xC3\x9F" "e -- Der Hafen."},
                            {"650", " 0$aStra\xC3\x9F" "enbau."}}),
                MakeRecord(vietnamese)});
  }

  std::string Stored(const std::string& id) {
    Reader().RetrieveBibRecord(id);
    return Reader().BibRecord();
  }
};

TEST_P(LettersWriteBackTest, ProductionRunKeepsTheLetters) {
  // Decomposed as written: a letter with horn stays whole before its tone
  // mark (ở is ơ and the hook above), and the ligature on the last letter of
  // $a stays as keyed, one mark, rather than two halves on that letter.
  const std::string oHorn = "\xC6\xA1", hookAbove = "\xCC\x89", grave = "\xCC\x80", dotBelow = "\xCC\xA3";
  const std::string tilde = "\xCC\x83", circumflex = "\xCC\x82", acute = "\xCC\x81";
  struct Written {
    const char* record;
    const char* tag;
    std::string text;
  } written[] = {
      {"1", "245", "10$aDie Stra\xC3\x9F" "e der O\xCC\x88lsucher /$cHans Gro\xC3\x9F."},
      {"1", "505", "0 $aDie Stra\xC3\x9F" "e -- Der Hafen."},
      {"1", "650", " 0$aStra\xC3\x9F" "enbau."},
      {"2", "100", "1 $aLe" + circumflex + ", Thi" + dotBelow + " Th" + oHorn + hookAbove + ",$d1950-"},
      {"2", "245", "14$aThe " + kClick + "Khomani San and the " + kDentalClick + "Xam /$cNguye" + circumflex +
                       tilde + "n Va\xCC\x86n L" + kUHorn + dotBelow + "c."},
      {"2", "246", "1 $aOt" + kLigature + " :$bsecond title"},
      {"2", "500", "  $aLit" + kLigature + "$bSecond part."},
      {"2", "505", "0 $aM" + kUHorn + oHorn + grave + "i bo" + circumflex + acute + "n -- Nh" + kUHorn + tilde +
                       "ng ng" + kUHorn + oHorn + grave + "i " + oHorn + hookAbove + " la" + dotBelow + "i."},
      {"2", "650", " 0$aSan (African people)"},
  };
  const std::string before1 = Stored("1"), before2 = Stored("2");
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 2) << state_.Counters.Tallies.FailedUpdate.Text();
  const std::string written1 = Stored("1"), written2 = Stored("2");
  EXPECT_NE(written1, before1);
  EXPECT_NE(written2, before2);
  for (const Written& w : written) {
    EXPECT_EQ(ToHex(FieldText(w.record == std::string("1") ? written1 : written2, w.tag)),
              ToHex(Delimiters(w.text)))
        << w.record << " " << w.tag;
  }
  EXPECT_EQ(written1.find("ss"), std::string::npos) << written1;
  // No ogonek (U+0328) where the horn was, no subfield made of a letter.
  EXPECT_EQ(written2.find("\xCC\xA8"), std::string::npos) << written2;
  EXPECT_EQ(written2.find("\x1FK"), std::string::npos) << written2;
  EXPECT_EQ(ReportFile(".archive.mrc"), before1 + before2);

  // A second and a third run find nothing to change.
  for (const int run : {2, 3}) {
    SCOPED_TRACE("run " + std::to_string(run));
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0) << state_.Counters.Tallies.FailedUpdate.Text();
    EXPECT_EQ(Stored("1"), written1);
    EXPECT_EQ(Stored("2"), written2);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, LettersWriteBackTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
