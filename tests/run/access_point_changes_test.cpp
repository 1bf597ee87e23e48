// The standard RDA changes to access fields: a table of headings before and
// after (each rule, forms already in RDA form, punctuation, case), fields
// that are never touched (descriptive ones, 880), whole records (MARC-8,
// broken ones) and every shared record, where a second pass changes nothing.
#include "run/components/access_point_changes.h"

#include <gtest/gtest.h>

#include "charsets/field_translator.h"
#include "iso2709_fields.h"
#include "marc/utf8_marc_record.h"
#include "shared_record_texts.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::MakeRecord;

using testing::Delimiters;

struct HeadingCase {
  const char* tag;
  const char* before;
  const char* after;  // the same as before: left alone
  AccessPointRules rules = {};
};

constexpr AccessPointRules kCello655{true, false};
constexpr AccessPointRules kCello650{true, true};

const HeadingCase kHeadings[] = {
    // Bible: a book directly after "Bible."; a testament alone spelt out.
    {"630", "00$aBible.$pO.T.$pGenesis$vCommentaries.", "00$aBible.$pGenesis$vCommentaries."},
    {"630", "00$aBible.$pN.T.$pRomans$xCriticism, interpretation, etc.",
     "00$aBible.$pRomans$xCriticism, interpretation, etc."},
    {"730", "02$aBible.$pO.T.$pPsalms.$lLatin.$f1980.", "02$aBible.$pPsalms.$lLatin.$f1980."},
    {"130", "0 $aBible.$pO.T.$lEnglish.$sAuthorized.", "0 $aBible.$pOld Testament.$lEnglish.$sAuthorized."},
    {"630", "00$aBible.$pN.T.$xHistory.", "00$aBible.$pNew Testament$xHistory."},
    {"630", "00$aBible.$pO.T.", "00$aBible.$pOld Testament."},
    {"240", "10$aBible.$pN.T.", "10$aBible.$pNew Testament"},
    {"630", "00$aBible.$pOld Testament$xHistory.", "00$aBible.$pOld Testament$xHistory."},
    {"630", "00$aBible.$pGenesis$vCommentaries.", "00$aBible.$pGenesis$vCommentaries."},
    {"630", "00$aBiblical texts.$pO.T.", "00$aBiblical texts.$pO.T."},
    // The apocryphal books of either testament are entered under no
    // "Bible" heading RDA knows: left alone. The Apocrypha are a book.
    {"630", "00$aBible.$pN.T.$pApocryphal books$xCriticism, interpretation, etc.",
     "00$aBible.$pN.T.$pApocryphal books$xCriticism, interpretation, etc."},
    {"730", "02$aBible.$pO.T.$pApocryphal books.$lEnglish.", "02$aBible.$pO.T.$pApocryphal books.$lEnglish."},
    {"630", "00$aBible.$pO.T.$pApocrypha$vCommentaries.", "00$aBible.$pApocrypha$vCommentaries."},
    // The heading is read from its $a, whatever relationship or control
    // subfield stands before it.
    {"730", "02$iContainer of (work):$aBible.$pN.T.$pJohn.", "02$iContainer of (work):$aBible.$pJohn."},
    {"730", "02$6880-02$81\\c$3Part 2:$aBible.$pO.T.$pPsalms.", "02$6880-02$81\\c$3Part 2:$aBible.$pPsalms."},
    // Subject headings only of a thesaurus that takes LC/NACO forms.
    {"630", "06$aBible.$pN.T.$p\xC3\x89vangiles", "06$aBible.$pN.T.$p\xC3\x89vangiles"},
    {"630", "02$aBible.$pO.T.$pGenesis.", "02$aBible.$pO.T.$pGenesis."},
    {"630", "03$aKoran.", "03$aKoran."},
    {"600", "17$aJones, Mary,$dfl. 1850-1870.$2gnd", "17$aJones, Mary,$dfl. 1850-1870.$2gnd"},
    {"655", " 7$aVioloncello music.$2rvmgf", " 7$aVioloncello music.$2rvmgf", kCello650},
    {"650", " 7$aVioloncello music.$2lcgft", " 7$aVioloncello music.$2lcgft", kCello650},
    {"650", " 6$aVioloncelle.", " 6$aVioloncelle.", kCello650},
    {"630", "01$aBible.$pN.T.$pJohn.", "01$aBible.$pJohn."},
    {"600", "14$aSmith, John,$db. 1920.", "14$aSmith, John,$d1920-"},
    {"610", "25$aCanada.$bDept. of Agriculture.", "25$aCanada.$bDepartment of Agriculture."},
    {"630", "07$aBible.$pO.T.$pGenesis.$2fast", "07$aBible.$pGenesis.$2fast"},
    {"655", " 7$aVioloncello music.$2 FAST ", " 7$aCello music.$2 FAST ", kCello655},
    // Koran.
    {"130", "0 $aKoran.$lEnglish.", "0 $aQur\xCA\xBC" "an.$lEnglish."},
    {"630", "00$aKoran$xCriticism, interpretation, etc.", "00$aQur\xCA\xBC" "an$xCriticism, interpretation, etc."},
    {"630", "00$aQur\xCA\xBC" "an$xLanguage, style.", "00$aQur\xCA\xBC" "an$xLanguage, style."},
    {"630", "00$aKoran stories.", "00$aKoran stories."},
    // Dates of personal names.
    {"100", "1 $aSmith, John,$db. 1920.", "1 $aSmith, John,$d1920-"},
    {"100", "1 $aDoe, Jane,$db. ca. 1920,$eauthor.", "1 $aDoe, Jane,$dapproximately 1920-$eauthor."},
    {"700", "1 $aModisane, Bloke,$dd. 1986.$4ive.", "1 $aModisane, Bloke,$d-1986.$4ive."},
    {"100", "0 $aJohn,$cof Salisbury, Bishop of Chartres,$dd. 1180.",
     "0 $aJohn,$cof Salisbury, Bishop of Chartres,$d-1180."},
    {"600", "10$aJones, Mary,$dfl. 1850-1870.", "10$aJones, Mary,$dactive 1850-1870."},
    {"700", "0 $aGuido,$cd'Arezzo,$dca. 991-ca. 1050.", "0 $aGuido,$cd'Arezzo,$dapproximately 991-approximately 1050."},
    {"600", "10$aSmith, Thomas,$dfl. 17th cent.$vBiography.", "10$aSmith, Thomas,$dactive 17th century$vBiography."},
    {"100", "0 $aAnonymous,$d12th cent. B.C.", "0 $aAnonymous,$d12th century B.C."},
    {"800", "1 $aNicholas,$cof Lyra,$dca. 1270-1349.$tWorks.",
     "1 $aNicholas,$cof Lyra,$dapproximately 1270-1349.$tWorks."},
    {"700", "1 $aSmith, John,$db. 1920$tPoems.", "1 $aSmith, John,$d1920-$tPoems."},
    {"100", "1 $aSmith, John,$d1920-", "1 $aSmith, John,$d1920-"},
    {"700", "1 $aAsalache, Khadambi,$d1935-$4ive.", "1 $aAsalache, Khadambi,$d1935-$4ive."},
    {"600", "10$aJones, Mary,$dactive 1850-1870.", "10$aJones, Mary,$dactive 1850-1870."},
    {"100", "1 $aBede,$cca. Venerable,$d673-735.", "1 $aBede,$cca. Venerable,$d673-735."},
    // A date word keyed without its blank gets one.
    {"100", "1 $aSmith, John,$dfl.1850-1870.", "1 $aSmith, John,$dactive 1850-1870."},
    {"100", "1 $aSmith, John,$dca.1920-", "1 $aSmith, John,$dapproximately 1920-"},
    {"100", "1 $aSmith, John,$db.1920.", "1 $aSmith, John,$d1920-"},
    {"100", "1 $aSmith, John,$db.ca. 1920.", "1 $aSmith, John,$dapproximately 1920-"},
    {"100", "0 $aJohn,$cof Salisbury,$dd.ca.1180.", "0 $aJohn,$cof Salisbury,$d-approximately 1180."},
    {"600", "10$aJones, Mary,$dfl.ca. 1850.", "10$aJones, Mary,$dactive approximately 1850."},
    // A blank keyed before the final stop goes with it, in every date the
    // rules change; a $d ending in a mark no rule puts there is left alone.
    {"100", "1 $aSmith, John,$db. 1920 .", "1 $aSmith, John,$d1920-"},
    {"700", "1 $aSmith, John,$dd. 1890 .", "1 $aSmith, John,$d-1890."},
    {"600", "10$aJones, Mary,$dfl. ca. 1850 .", "10$aJones, Mary,$dactive approximately 1850."},
    {"100", "1 $aDoe, Jane,$dd. 1890 ,$eauthor.", "1 $aDoe, Jane,$d-1890,$eauthor."},
    {"100", "0 $aAnonymous,$dd. 45 B.C. .", "0 $aAnonymous,$d-45 B.C."},
    {"100", "1 $aSmith, John,$d1890-1950 .", "1 $aSmith, John,$d1890-1950 ."},
    {"100", "1 $aSmith, John,$db. 1920;", "1 $aSmith, John,$db. 1920;"},
    {"700", "1 $aJones, Mary,$dfl. 1850-1870 :", "1 $aJones, Mary,$dfl. 1850-1870 :"},
    // RDA's words are lower case wherever they stand in $d.
    {"100", "1 $aSmith, John,$dCa. 1920-", "1 $aSmith, John,$dapproximately 1920-"},
    {"100", "1 $aSmith, John,$dFl. 1850-1870.", "1 $aSmith, John,$dactive 1850-1870."},
    {"700", "0 $aGuido,$cd'Arezzo,$dCa. 991-Ca. 1050.", "0 $aGuido,$cd'Arezzo,$dapproximately 991-approximately 1050."},
    // A birth or death date that is more than one year is no date form the
    // rules know: $d stays as it is.
    {"700", "1 $aMurfin, Jane,$dd.1955-", "1 $aMurfin, Jane,$dd.1955-"},
    {"700", "1 $aMurfin, Jane,$dd. 1955-1960.", "1 $aMurfin, Jane,$dd. 1955-1960."},
    {"100", "1 $aSmith, John,$dd. 1880 or 1881.", "1 $aSmith, John,$dd. 1880 or 1881."},
    {"100", "1 $aSmith, John,$db. 1920-ca. 1990.", "1 $aSmith, John,$db. 1920-ca. 1990."},
    {"100", "0 $aJohn,$cof Salisbury,$dd. ca. 1180?", "0 $aJohn,$cof Salisbury,$d-approximately 1180?"},
    {"100", "0 $aSocrates,$dd. 399 B.C.", "0 $aSocrates,$d-399 B.C."},
    // Corporate and meeting names.
    {"710", "1 $aUnited States.$bDept. of State.$bBureau of International Information Programs.",
     "1 $aUnited States.$bDepartment of State.$bBureau of International Information Programs."},
    {"610", "20$aUniversity of Chicago.$bChemistry Dept.$vPeriodicals.",
     "20$aUniversity of Chicago.$bChemistry Department$vPeriodicals."},
    {"110", "2 $aHarvard University.$bMusic Dept.", "2 $aHarvard University.$bMusic Department."},
    {"810", "1 $aUNITED STATES.$bDEPT. OF LABOR.$tBulletin ;$vno. 5.",
     "1 $aUNITED STATES.$bDEPARTMENT OF LABOR.$tBulletin ;$vno. 5."},
    {"711", "2 $aFire Dept. Conference$d(1990 :$cChicago, Ill.)",
     "2 $aFire Department Conference$d(1990 :$cChicago, Ill.)"},
    {"710", "2 $aDeptford Library.", "2 $aDeptford Library."},
    {"700", "1 $aSmith, John,$d1920-$eDept. head.", "1 $aSmith, John,$d1920-$eDept. head."},
    // $o: "arr." spelt out, "Selections" kept.
    {"240", "10$aSuites,$mviolin;$oarr.", "10$aSuites,$mviolin;$oarranged"},
    {"700", "12$aBach, Johann Sebastian,$d1685-1750.$tSuites,$mvioloncello,$nBWV 1007-1012;$oarr.",
     "12$aBach, Johann Sebastian,$d1685-1750.$tSuites,$mcello,$nBWV 1007-1012;$oarranged."},
    {"130", "0 $aGreensleeves$kSelections;$oarr.$f1990.", "0 $aGreensleeves$kSelections;$oarranged.$f1990."},
    {"240", "10$aSonatas,$mpiano;$oarranged", "10$aSonatas,$mpiano;$oarranged"},
    // Violoncello: 655 with the option, 650 only with its own.
    {"655", " 7$aVioloncello music.$2lcgft", " 7$aCello music.$2lcgft", kCello655},
    {"655", " 0$aSonatas (Violoncello and piano)", " 0$aSonatas (Cello and piano)", kCello655},
    {"655", " 0$aSuites (VIOLONCELLOS (2))", " 0$aSuites (CELLOS (2))", kCello655},
    {"655", " 7$aVioloncello music.$2lcgft", " 7$aVioloncello music.$2lcgft"},
    {"650", " 0$aVioloncello and piano music.", " 0$aVioloncello and piano music.", kCello655},
    {"650", " 0$aVioloncello and piano music.", " 0$aCello and piano music.", kCello650},
    {"650", " 0$aVioloncellists$vBiography.", " 0$aCellists$vBiography.", kCello650},
    {"650", " 0$aViolins and violoncellos.", " 0$aViolins and cellos.", kCello650},
    {"650", " 0$aVioloncellos-making.", " 0$aCellos-making.", kCello650},
    {"650", " 0$aVioloncellophones.", " 0$aVioloncellophones.", kCello650},
    {"655", " 7$aCello music.$2lcgft", " 7$aCello music.$2lcgft", kCello650},
    // The medium of performance of preferred titles: RDA's "cello", without
    // the genre option.
    {"240", "10$aSonatas,$mvioloncello, piano,$nop. 38,$rE minor", "10$aSonatas,$mcello, piano,$nop. 38,$rE minor"},
    {"130", "0 $aConcertos,$mVioloncellos (2), string orchestra", "0 $aConcertos,$mCellos (2), string orchestra"},
    {"243", "10$aWorks,$mVIOLONCELLO", "10$aWorks,$mCELLO"},
    {"600", "10$aBrahms, Johannes,$d1833-1897.$tSonatas,$mviolin, violoncello.",
     "10$aBrahms, Johannes,$d1833-1897.$tSonatas,$mviolin, cello."},
    {"610", "20$aOrchestra.$tSuites,$mvioloncellos.", "20$aOrchestra.$tSuites,$mcellos."},
    {"630", "00$aFolk songs,$mvioloncello.", "00$aFolk songs,$mcello."},
    {"710", "2 $aQuartet.$tQuartets,$mviolins, viola, violoncello.",
     "2 $aQuartet.$tQuartets,$mviolins, viola, cello."},
    {"730", "0 $aSonatas,$mvioloncello.", "0 $aSonatas,$mcello."},
    {"800", "1 $aBach, Johann Sebastian,$d1685-1750.$tSuites,$mvioloncello.",
     "1 $aBach, Johann Sebastian,$d1685-1750.$tSuites,$mcello."},
    {"830", "0 $aSonatas,$mvioloncello ;$vno. 2.", "0 $aSonatas,$mcello ;$vno. 2."},
    // Not outside $m, nor in a 6XX of another thesaurus, nor in 655 without
    // its option.
    {"240", "10$aVioloncello sonatas", "10$aVioloncello sonatas"},
    {"600", "16$aBrahms, Johannes,$d1833-1897.$tSonatas,$mvioloncello.",
     "16$aBrahms, Johannes,$d1833-1897.$tSonatas,$mvioloncello."},
    {"655", " 7$aSonatas,$mvioloncello.$2lcgft", " 7$aSonatas,$mvioloncello.$2lcgft"},
    // Descriptive fields, linked 880 fields and linking entries: never.
    {"245", "10$aSuites for violoncello /$cJ.S. Bach ; arr. by the Music Dept.",
     "10$aSuites for violoncello /$cJ.S. Bach ; arr. by the Music Dept.", kCello650},
    {"500", "  $aBible. O.T. Genesis, ca. 1900.", "  $aBible. O.T. Genesis, ca. 1900."},
    {"880", "1 $6100-01/(N$aSmith, John,$db. 1920.", "1 $6100-01/(N$aSmith, John,$db. 1920."},
    {"787", "08$aSmith, John,$db. 1920.$tKoran.", "08$aSmith, John,$db. 1920.$tKoran."},
    {"856", "40$aDept. of State$uhttp://example.org/", "40$aDept. of State$uhttp://example.org/"},
};

TEST(AccessPointChanges, HeadingsBeforeAndAfter) {
  for (const HeadingCase& c : kHeadings) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.before);
    std::string data = Delimiters(c.before);
    EXPECT_EQ(ChangeAccessField(c.tag, data, c.rules, false), std::string_view(c.before) != c.after);
    EXPECT_EQ(FieldDataForLog(data), c.after);
    // Already in RDA form now: a second pass changes nothing.
    EXPECT_FALSE(ChangeAccessField(c.tag, data, c.rules, false));
    EXPECT_EQ(FieldDataForLog(data), c.after);
  }
}

TEST(AccessPointChanges, AccessTags) {
  for (const char* tag : {"100", "110", "111", "130", "240", "243", "600", "630", "655", "699", "700", "730", "758",
                          "800", "810", "811", "830"}) {
    EXPECT_TRUE(IsAccessFieldTag(tag)) << tag;
  }
  for (const char* tag : {"001", "245", "246", "260", "440", "490", "500", "765", "787", "850", "856", "880", "1",
                          "10A", "", "6000"}) {
    EXPECT_FALSE(IsAccessFieldTag(tag)) << tag;
  }
}

TEST(AccessPointChanges, FieldsTooShortOrWithoutSubfields) {
  for (const char* text : {"", "1", "10", "10no delimiters b. 1920", "1 $", "1 $$$d"}) {
    std::string data = Delimiters(text);
    EXPECT_FALSE(ChangeAccessField("100", data, kCello650, false)) << text;
    EXPECT_EQ(data, Delimiters(text));
  }
}

// A record with changes in several access fields: only those change, the
// others keep their octets, the record class reads the result, and the
// changes come in field order.
TEST(AccessPointChanges, RecordKeepsEveryOtherField) {
  const testing::Fields fields = {
      {"001", "rec1"},
      {"008", "990115s1999    nyua          000 0 eng d"},
      {"100", "1 $6880-01$aSmith, John,$db. 1920."},
      {"245", "10$aSuites for violoncello, arr. /$cJohn Smith, b. 1920."},
      {"500", "  $aFrom Bible. O.T. Genesis."},
      {"630", "00$aBible.$pO.T.$pGenesis$vCommentaries."},
      {"655", " 7$aVioloncello music.$2lcgft"},
      {"710", "2 $aNo change here."},
      {"880", "1 $6100-01/(N$aSmith, John,$db. 1920."},
  };
  const std::string record = MakeRecord(fields);
  const AccessPointOutcome outcome = ChangeAccessFields(record, kCello655);
  EXPECT_EQ(outcome.LeftAlone, "");
  EXPECT_EQ(outcome.ControlNumber, "rec1");
  ASSERT_EQ(outcome.Changes.size(), 3u);
  EXPECT_EQ(outcome.Changes[0].Tag, "100");
  EXPECT_EQ(FieldDataForLog(outcome.Changes[0].Before), "1 $6880-01$aSmith, John,$db. 1920.");
  EXPECT_EQ(FieldDataForLog(outcome.Changes[0].After), "1 $6880-01$aSmith, John,$d1920-");
  EXPECT_EQ(outcome.Changes[1].Tag, "630");
  EXPECT_EQ(outcome.Changes[2].Tag, "655");

  testing::Fields expected = fields;
  expected[2].second = "1 $6880-01$aSmith, John,$d1920-";
  expected[5].second = "00$aBible.$pGenesis$vCommentaries.";
  expected[6].second = " 7$aCello music.$2lcgft";
  EXPECT_EQ(outcome.Record, MakeRecord(expected));

  Utf8MarcRecordClass read;
  read.SetMarcRecordIn(outcome.Record);
  EXPECT_EQ(read.FldCount(), static_cast<int>(fields.size())) << read.IsMarcErrorText();

  const AccessPointOutcome again = ChangeAccessFields(outcome.Record, kCello655);
  EXPECT_TRUE(again.Changes.empty());
  EXPECT_EQ(again.Record, "");
}

// MARC-8: the alif stands for the modifier letter apostrophe; a text that
// changes character sets, or one read in the set an escape before it named,
// is left as it is. A set ends at the subfield delimiter, as the field
// translation that writes the record reads it, and the next field starts in
// Basic Latin again.
TEST(AccessPointChanges, Marc8Record) {
  const std::string cyrillic = "1 $aSmith, John,$d\x1B(Nb. 1920.\x1B(B";
  const std::string cyrillicName = "1 $a\x1B(NSmit,$db. 1920.$eavtor\x1B(B.";
  const std::string neverBack = "1 $aSmith, John,$d\x1B(N1920-";
  const std::string latinAgain = "1 $aSmith, John,$db. 1920.";
  const std::string record = MakeRecord({{"001", "m8"},
                                         {"100", cyrillicName},
                                         {"130", "0 $aKoran.$lEnglish."},
                                         {"700", cyrillic},
                                         {"700", neverBack},
                                         {"700", latinAgain}},
                                        "nam  ");
  const AccessPointOutcome outcome = ChangeAccessFields(record, {});
  ASSERT_EQ(outcome.Changes.size(), 3u);
  EXPECT_EQ(FieldDataForLog(outcome.Changes[0].After), "1 $a\\x1B(NSmit,$d1920-$eavtor\\x1B(B.");
  EXPECT_EQ(FieldDataForLog(outcome.Changes[1].After), "0 $aQur\xAE" "an.$lEnglish.");
  EXPECT_EQ(FieldDataForLog(outcome.Changes[2].After), "1 $aSmith, John,$d1920-");
  EXPECT_EQ(outcome.Record, MakeRecord({{"001", "m8"},
                                        {"100", "1 $a\x1B(NSmit,$d1920-$eavtor\x1B(B."},
                                        {"130", "0 $aQur\xAE" "an.$lEnglish."},
                                        {"700", cyrillic},
                                        {"700", neverBack},
                                        {"700", "1 $aSmith, John,$d1920-"}},
                                       "nam  "));
  // ESC s takes the text back to Basic Latin as ESC ( B does.
  std::string data = Delimiters("1 $a\x1B(NSmit,\x1Bs$db. 1920.");
  EXPECT_TRUE(ChangeAccessField("100", data, {}, true));
  EXPECT_EQ(data, Delimiters("1 $a\x1B(NSmit,\x1Bs$d1920-"));
}

// MARC-8 with another set named into G1 and Basic Latin still in G0 (ESC ( B
// names G0 alone): a text wholly below 80 is read in Basic Latin and
// changed; octets from 80 up are read in that set, so a text with them is
// left alone, and no alif is written where it would be read in that set.
TEST(AccessPointChanges, Marc8SetNamedIntoG1) {
  std::string data = Delimiters("1 $a\x1B)QSmit\xC1,\x1B(B$db. 1920.");
  EXPECT_TRUE(ChangeAccessField("100", data, {}, true));
  EXPECT_EQ(data, Delimiters("1 $a\x1B)QSmit\xC1,\x1B(B$d1920-"));
  data = Delimiters("1 $a\x1B)QSmit,\x1B(B$d\xC1 b. 1920.");
  EXPECT_FALSE(ChangeAccessField("100", data, {}, true));
  data = Delimiters("0 $i\x1B)Q\xC1\x1B(B$aKoran.");
  EXPECT_FALSE(ChangeAccessField("130", data, {}, true));
  data = Delimiters("0 $i\x1B)Q\xC1\x1B)E$aKoran.");
  EXPECT_TRUE(ChangeAccessField("130", data, {}, true));
  EXPECT_EQ(data, Delimiters("0 $i\x1B)Q\xC1\x1B)E$aQur\xAE" "an."));
}

// The field's data in UTF-8, as the field translation writes it.
std::string TranslatedData(const std::string& tag, const std::string& data) {
  FieldTextTranslator translator;
  std::string indicators = data.substr(0, 2), text = data.substr(2);
  bool changed = false, error = false;
  translator.TranslateMarc2Utf8OneField("B", tag, indicators, text, changed, error);
  return indicators + text;
}

// A MARC-8 subfield is read in Latin exactly where the field translation,
// which makes the UTF-8 record that is written back, reads it so: changing
// the MARC-8 field and translating it gives what changing its translation
// gives, for a set that ends at a delimiter and for one named straight
// before a delimiter, which holds into the subfield after it.
TEST(AccessPointChanges, Marc8SetsEndWhereTheFieldTranslationEndsThem) {
  struct Case {
    const char* tag;
    const char* data;
    bool changed;
  } cases[] = {
      // each set the roads read ending at a delimiter
      {"100", "1 $a\x1B(NSmit,$db. 1920.$eavtor\x1B(B.", true},  // Basic Cyrillic
      {"100", "1 $aSmith, J.\x1Bgab$db. 1920.", true},          // Greek symbols
      {"100", "1 $aSmith, J.\x1B" "b2$db. 1920.", true},        // subscripts
      {"100", "1 $aSmith, J.\x1Bp2$db. 1920.", true},           // superscripts
      {"100", "1 $a\x1B$1!0!$db. 1920.", true},                 // East Asian
      {"100", "1 $a\x1B)QSmit\xC1$db. 1920.", true},            // a set named into G1
      {"100", "1 $a\x1B)QSmit\xC1$d\xC1 1920-", false},
      {"110", "2 $aSmith \x1B(2``$bDept. of History.", true},   // Hebrew
      // a set named straight before a delimiter holds into that subfield
      {"100", "1 $aSmit\x1B(N$db. 1920.", false},
      {"100", "1 $aSmith, J.\x1Bg$dab. 1920.", false},
      {"100", "1 $a\x1B)QSmit,\x1B(B$d\xC1 b. 1920.", false},
      {"100", "1 $a\x1B)QSmit,\x1B(B$db. 1920.", true},
      // an escape back to Latin at the end of a subfield read in Latin: the
      // text before it is Latin, and the escape stays where it stood
      {"600", "10$a\x1B(NIvanov,$dd. 1900.\x1B(B$xBiography.", true},
      {"700", "1 $a\x1B)QSmit,$db. 1930.\x1B(B", true},
      {"100", "1 $aSmith, John,$db.\x1B(B 1920.", true},
      {"100", "1 $aSmith, John,$d\x1B(Bb. 1920.\x1Bs$eauthor.", true},
      // an escape that ends the subfield and names another set for the next
      {"100", "1 $aSmith, John,$db. 1920.\x1B(N$eavtor.", true},
      // an escape that starts no sequence is no letter
      {"100", "1 $aSmith, John,$db. 1920.\x1Bz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const std::string before = Delimiters(c.data);
    std::string after = before;
    EXPECT_EQ(ChangeAccessField(c.tag, after, {}, true), c.changed);
    std::string utf8 = TranslatedData(c.tag, before);
    EXPECT_EQ(ChangeAccessField(c.tag, utf8, {}, false), c.changed);
    EXPECT_EQ(TranslatedData(c.tag, after), utf8);
  }
}

TEST(AccessPointChanges, BrokenRecordsAreLeftAloneWithTheReason) {
  const std::string good = MakeRecord({{"001", "x"}, {"100", "1 $aSmith, John,$db. 1920."}});
  std::vector<std::string> broken = {"", "short", std::string(60, 'x'), good.substr(0, good.size() - 1)};
  std::string badLength = good;
  badLength.replace(24 + 12 + 3, 4, "9999");  // the 100 runs past the data
  broken.push_back(badLength);
  std::string badStart = good;
  badStart.replace(24 + 12 + 7, 5, "0000x");
  broken.push_back(badStart);
  std::string cutDirectory = good;
  cutDirectory.replace(12, 5, "00040");  // base address inside an entry
  cutDirectory[39] = '\x1E';
  broken.push_back(cutDirectory);
  for (const std::string& text : broken) {
    const AccessPointOutcome outcome = ChangeAccessFields(text, kCello650);
    EXPECT_NE(outcome.LeftAlone, "") << testing::Digits(text.size(), 5);
    EXPECT_TRUE(outcome.Changes.empty());
    EXPECT_EQ(outcome.Record, "");
  }
}

// Every shared record: what changes is access fields only, the result reads
// back, and a second pass changes nothing.
TEST(AccessPointChanges, SharedRecordsSecondPassChangesNothing) {
  int changedRecords = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    SCOPED_TRACE(shared.file);
    const AccessPointOutcome first = ChangeAccessFields(shared.text, kCello650);
    if (first.Changes.empty()) {
      EXPECT_EQ(first.Record, "");
      continue;
    }
    ++changedRecords;
    Utf8MarcRecordClass read;
    read.SetMarcRecordIn(first.Record);
    EXPECT_GT(read.FldCount(), 0) << read.IsMarcErrorText();
    const std::vector<testing::RawRecord> before = testing::SplitRecords(shared.text);
    const std::vector<testing::RawRecord> after = testing::SplitRecords(first.Record);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(before[0].fields.size(), after[0].fields.size());
    for (std::size_t i = 0; i < before[0].fields.size(); ++i) {
      const testing::RawField& was = before[0].fields[i];
      const testing::RawField& now = after[0].fields[i];
      EXPECT_EQ(was.tag, now.tag);
      if (!IsAccessFieldTag(was.tag)) {
        EXPECT_EQ(was.text, now.text) << was.tag;
      }
    }
    const AccessPointOutcome second = ChangeAccessFields(first.Record, kCello650);
    EXPECT_TRUE(second.Changes.empty()) << FieldDataForLog(second.Changes.front().After);
  }
  // field700_4_test.mrc has "d. 1986", bad_eacc_encoding.mrc "Dept. of State".
  EXPECT_GE(changedRecords, 2);
}

}  // namespace
}  // namespace tamsel
