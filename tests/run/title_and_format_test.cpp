// Title matching and the run's record-format numbers.
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "run/state/record_formats.h"
#include "run/loop/title_match.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::MakeRecord;

// Loads each field list, made into a record by MakeRecord, into a record object of its own and
// returns what TitlesMatch says of the pair.
bool Match(const Fields& first, const Fields& second) {
  Utf8MarcRecordClass a;
  Utf8MarcRecordClass b;
  a.SetMarcRecordIn(MakeRecord(first));
  b.SetMarcRecordIn(MakeRecord(second));
  return TitlesMatch(a, b);
}

// A record with only an 001 and a 245, whose text begins with the two indicators; every Examples
// row but two builds its first record from it.
Fields Title(const std::string& field245) { return {{"001", "1"}, {"245", field245}}; }

// Each row holds two records, the answer expected and the reason printed when it fails; the 14 of
// the first row gives the 245 four nonfiling characters, so "The " is passed over.
TEST(TitlesMatch, Examples) {
  struct Case {
    Fields first;
    Fields second;
    bool match;
    const char* why;
  } cases[] = {
      {Title("14$aThe history of Chicago."), Title("10$aHistory of Chicago."), true, "nonfiling article"},
      {Title("10$aHistory of Chicago."), Title("10$aHistory of Chicago :$ba guide."), true, "one starts the other"},
      {Title("10$aAnnual report."), Title("10$aAnnals of science."), true, "first three agree"},
      {Title("10$aGuide to birds of Ohio."), Title("10$aBirds of Ohio, a field guide."), true, "two long words"},
      {Title("10$aGuide to the Ohio."), Title("10$aBirds of Ohio."), false, "one long word only"},
      {Title("10$aColour [i.e. Color] atlas."), Title("10$aColour atlas."), true, "i.e. group blanked"},
      {Title("10$aZebra [sic] atlas."), Title("10$aApple atlas."), false, "other group kept"},
      {{{"001", "1"}, {"245", "10$aSomething else."}, {"246", "1 $aMoby Dick."}}, Title("10$aMoby Dick."), true,
       "246 is a title of its own"},
      {{{"001", "1"}}, Title("10$aMoby Dick."), false, "no title"},
      {Title("10$aWar and peace."), Title("10$aCrime and punishment."), false, "different titles"},
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.first, c.second), c.match) << c.why;
}

// Only a bracketed group that begins with i.e. is dropped whole; the [sic] group keeps its word
// with the brackets gone, and the text comes back in capitals.
TEST(NormalizeTitleKey, BlanksIeGroups) {
  std::string text = "Colour [i.e. Color] atlas";
  EXPECT_EQ(NormalizeTitleKey(text), "COLOUR ATLAS");
  std::string kept = "Colour [sic] atlas";
  EXPECT_EQ(NormalizeTitleKey(kept), "COLOUR SIC ATLAS");
}

// The leader's type and level, with or without an 007, pick the index: an 007 starting cr takes
// nam a from 1 to 2 and nas a from 7 to 8, while co leaves nam a at 1.
TEST(RecordFormatIndex, FormatsAndOnlineForms) {
  struct Case {
    const char* typeAndLevel;
    const char* field007;
    int index;
  } cases[] = {
      {"nam a", nullptr, 1}, {"nam a", "cr |||", 2}, {"nam a", "co |||", 1}, {"nas a", "cr |||", 8},
      {"nas a", nullptr, 7}, {"ncm a", nullptr, 5}, {"nem a", nullptr, 6},   {"ngm a", nullptr, 4},
      {"nmm a", nullptr, 3}, {"npm a", nullptr, 9}, {"nqm a", nullptr, 1},   {"nqm a", "cr |||", 2},
  };
  for (const Case& c : cases) {
    Fields fields = {{"001", "1"}};
    // The 007 goes in before the 245 so the fields stay in tag order.
    if (c.field007 != nullptr) fields.push_back({"007", c.field007});
    fields.push_back({"245", "10$aTitle."});
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(MakeRecord(fields, c.typeAndLevel));
    EXPECT_EQ(RecordFormatIndex(record), c.index) << c.typeAndLevel << " " << (c.field007 ? c.field007 : "");
  }
}

}  // namespace
}  // namespace tamsel
