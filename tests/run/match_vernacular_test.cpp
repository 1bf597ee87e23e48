// The vernacular text of a base field that stays in the record, held with
// its field through the match: the remove list takes the base record's 880s
// (or the field with them), the transfer brings the other record's where it
// has them, and where it has none for the field, or none in a script the
// base record's held, the base record's own stand, linked to the field. A
// second run with the same remove list writes the same record.
#include "run/transfer/match_vernacular.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkage_check.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/field_transfer.h"
#include "transfer_fixture.h"
#include "vernacular_check.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::Lines;
using testing::MakeRecord;

const std::string kVor = "\xD0\x92\xD0\xBE\xD1\x80";                                    // Вор
const std::string kThief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
const std::string kNote = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE\xE8\xAD\xAF.";          // 孫致禮譯.
const std::string kSeries = "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F";                 // Серия
const std::string kThieves = "\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B";                        // Воры

Fields WithId(Fields fields) {
  fields.insert(fields.begin(), {"001", "1"});
  return fields;
}

// The record made of the fields, "/#1" standing for the script code of
// Chinese, "/$1", in the text of a $6 ("$" being the delimiter there).
std::string Made(const Fields& fields) {
  std::string record = MakeRecord(WithId(fields));
  for (std::size_t at = record.find("/#1"); at != std::string::npos; at = record.find("/#1", at)) record[at + 1] = '$';
  return record;
}

// One match's work on the base record as the run does it: the remove list,
// then the transfer, given what the remove list took.
struct Match {
  Match(const Fields& source, const Fields& base, const std::string& removeList, const std::string& otherFields) {
    run.Options().OtherFieldsExpanded = otherFields;
    run.Options().RemoveTheseExpanded = removeList;
    run.Options().SubjectKinds = "0 lcsh";
    run.source.SetMarcRecordIn(Made(source));
    run.base.SetMarcRecordIn(Made(base));
  }
  void Once() {
    run.results.results.clear();
    MatchVernacular vernacular(run.base, run.source);
    if (InBlankList(run.Options().RemoveTheseExpanded, "880")) vernacular.TakeBase880s();
    DeleteListedFields(run.base, run.Options().RemoveTheseExpanded);
    TransferFields(run.state, run.results, run.source, run.base, "", "", run.flag, run.format, nullptr, &vernacular);
  }
  // Two runs: the second, on what the first wrote, writes the same.
  std::vector<std::string> Twice() {
    const auto unansweredBefore = testing::UnansweredLinks(run.base);
    Once();
    const std::string first = run.base.MarcRecordOut();
    EXPECT_TRUE(testing::NewOnes(testing::UnansweredLinks(run.base), unansweredBefore).empty());
    run.base.SetMarcRecordIn(first);
    Once();
    EXPECT_EQ(run.base.MarcRecordOut(), first);
    return Lines(run.base);
  }
  testing::TransferRun run;
};

struct Case {
  const char* why;
  Fields source;
  Fields base;
  std::string removeList;
  std::string otherFields;
  std::vector<std::string> lines;  // the base record's lines afterwards, in record order, but the 001
};

TEST(MatchVernacular, FieldsThatStayKeepTheirVernacularText) {
  const Case cases[] = {
      {"880 on the list, the other record's 245 reads otherwise: the base record's own 880 comes back",
       {{"245", "10$6880-01$aVor :$bsubtitle /$cIurii Buida."}, {"880", "10$6245-01/(N$a" + kVor + " /$cBuida."}},
       {{"245", "10$6880-01$aVor /$cIurii Buida."}, {"880", "10$6245-01/(N$a" + kVor + " /$cBuida."}},
       "880",
       "880",
       {"245 10$6880-01$aVor /$cIurii Buida.", "880 10$6245-01/(N$a" + kVor + " /$cBuida."}},
      {"880 on the list, the other record lacks the note: its 880 comes back",
       {{"245", "10$aVor."}},
       {{"245", "10$aVor."}, {"500", "  $6880-01$aTranslated."}, {"880", "  $6500-01/#1$a" + kNote}},
       "880",
       "880",
       {"245 10$aVor.", "500   $6880-01$aTranslated.", "880   $6500-01/$1$a" + kNote}},
      {"880 on the list and not transferred: every 880 of a field that stays comes back",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(S$a" + kThief}},
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kVor}},
       "880",
       "",
       {"245 10$6880-01$aVor.", "880 10$6245-01/(N$a" + kVor}},
      {"880 on the list, the other record's 880 in the same script stands in its place",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kThieves}},
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kVor}},
       "880",
       "880",
       {"245 10$6880-01$aVor.", "880 10$6245-01/(N$a" + kThieves}},
      {"880 on the list, the other record's 880 in another script: both, on one link",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(S$a" + kThief}},
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kVor}},
       "880",
       "880",
       {"245 10$6880-01$aVor.", "880 10$6245-01/(N$a" + kVor, "880 10$6245-01/(S$a" + kThief}},
      {"the note's 880 naming another tag comes back with the note",
       {{"245", "10$aVor."}},
       {{"245", "10$aVor."}, {"500", "  $6880-21.$aTranslated."}, {"880", "  $6998-21/#1$a" + kNote}},
       "880",
       "880",
       {"245 10$aVor.", "500   $6880-01.$aTranslated.", "880   $6998-01/$1$a" + kNote}},
      {"an 880 of no field comes back",
       {{"245", "10$aVor."}},
       {{"245", "10$aVor."}, {"880", "0 $6490-00/(N$a" + kSeries}},
       "880",
       "880",
       {"245 10$aVor.", "880 0 $6490-00/(N$a" + kSeries}},
      {"the heading the list took comes back from the other record with a Greek 880: the Cyrillic too",
       {{"650", " 0$6880-01$aThieves$vFiction."}, {"880", " 0$6650-01/(S$a" + kThief}},
       {{"650", " 0$6880-01$aThieves$vFiction."}, {"880", " 0$6650-01/(N$a" + kThieves}},
       "650",
       "880",
       {"650  0$6880-01$aThieves$vFiction.", "880  0$6650-01/(N$a" + kThieves, "880  0$6650-01/(S$a" + kThief}},
      {"a heading the list took for good takes its 880 along",
       {{"245", "10$aVor."}},
       {{"245", "10$aVor."}, {"650", " 0$6880-01$aThieves$vFiction."}, {"880", " 0$6650-01/(N$a" + kThieves}},
       "650",
       "880",
       {"245 10$aVor."}},
      {"the other record's heading reads otherwise: it comes with its own 880, the one the list took does not",
       {{"650", " 0$6880-01$aThieves$xHistory."}, {"880", " 0$6650-01/(N$a" + kThieves}},
       {{"650", " 0$6880-01$aThieves$vFiction."}, {"880", " 0$6650-01/(N$a" + kThieves}},
       "650",
       "880",
       {"650  0$6880-01$aThieves$xHistory.", "880  0$6650-01/(N$a" + kThieves}},
  };
  for (const Case& c : cases) {
    Match match(c.source, c.base, c.removeList, c.otherFields);
    std::vector<std::string> lines = match.Twice();
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines) << c.why;
  }
}

// The other record's further scripts join the base record's own 880s of
// the field, on their link, without a remove list; one in a script the
// base record holds already is the base record's to keep.
TEST(MatchVernacular, TheOtherRecordsFurtherScriptsJoinTheField) {
  const Case cases[] = {
      {"a Greek 880 beside the Cyrillic",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kVor}, {"880", "10$6245-01/(S$a" + kThief}},
       {{"245", "10$6880-03$aVor."}, {"880", "10$6245-03/(N$a" + kVor}},
       "",
       "880",
       {"245 10$6880-01$aVor.", "880 10$6245-01/(N$a" + kVor, "880 10$6245-01/(S$a" + kThief}},
      {"the same scripts in the other order: nothing comes",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(S$a" + kThief}, {"880", "10$6245-01/(N$a" + kVor}},
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a" + kVor}, {"880", "10$6245-01/(S$a" + kThief}},
       "",
       "880",
       {"245 10$6880-01$aVor.", "880 10$6245-01/(N$a" + kVor, "880 10$6245-01/(S$a" + kThief}},
      {"a Cyrillic 880 worded otherwise: the base record's stays alone",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01/(N$a" + kThieves}},
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01/(N$a" + kVor}},
       "",
       "880",
       {"500   $6880-01$aNote.", "880   $6500-01/(N$a" + kVor}},
      {"a Chinese 880 beside an 880 naming another tag takes that tag",
       {{"500", "  $6880-01$aTranslated."}, {"880", "  $6500-01/#1$a" + kNote}},
       {{"500", "  $6880-21.$aTranslated."}, {"880", "  $6998-21/(N$a" + kVor}},
       "",
       "880",
       {"500   $6880-01.$aTranslated.", "880   $6998-01/(N$a" + kVor, "880   $6998-01/$1$a" + kNote}},
  };
  for (const Case& c : cases) {
    Match match(c.source, c.base, c.removeList, c.otherFields);
    std::vector<std::string> lines = match.Twice();
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines) << c.why;
  }
}

// A field that stays keeps its own vernacular text wherever the other
// record has none for it: not where another 880 of the record reads the
// same, nor where the other record holds that text unlinked or linked to no
// field, nor for a second field of a tag whose counterpart reads otherwise.
// Nothing is named that the record holds.
TEST(MatchVernacular, AFieldThatStaysKeepsItsTextWhereTheOtherRecordHasNoneForIt) {
  // Большая литература. Проза Юрия Буйды.
  const std::string big =
      "\xD0\x91\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xB0\xD1\x8F \xD0\xBB\xD0\xB8\xD1\x82\xD0\xB5"
      "\xD1\x80\xD0\xB0\xD1\x82\xD1\x83\xD1\x80\xD0\xB0. \xD0\x9F\xD1\x80\xD0\xBE\xD0\xB7\xD0\xB0 "
      "\xD0\xAE\xD1\x80\xD0\xB8\xD1\x8F \xD0\x91\xD1\x83\xD0\xB8\xCC\x86\xD0\xB4\xD1\x8B.";  // й as the record holds it
  const std::string moskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // Москва
  const std::string eksmo = "\xD0\xAD\xD0\x9A\xD0\xA1\xD0\x9C\xD0\x9E";                  // ЭКСМО
  const Fields series = {{"245", "10$aVor."},
                         {"490", "1 $6880-01$aBolshaia literatura. Proza Iuriia Buidy"},
                         {"830", " 0$6880-02$aBolshaia literatura. Proza Iuriia Buidy."},
                         {"880", "1 $6490-01/(N$a" + big},
                         {"880", " 0$6830-02/(N$a" + big}};
  Fields corrected = series;
  corrected[1].second = "1 $6880-01$aBolshaia literatura. Proza Iuriia Buidu";
  Fields withoutItsOwn = corrected;
  withoutItsOwn[1].second = "1 $aBolshaia literatura. Proza Iuriia Buidu";
  withoutItsOwn.erase(withoutItsOwn.begin() + 3);
  const Fields title = {{"245", "10$6880-01$aVor /$cIurii Buida."}, {"880", "10$6245-01/(N$a" + kVor + " /$cBuida."}};
  const Fields unlinked = {{"245", "10$aVor /$cIurii Buida."}, {"880", "10$6245-00/(N$a" + kVor + " /$cBuida."}};
  const Fields ofNoField = {{"245", "10$aVor /$cIurii Buida."}, {"880", "10$6245-99/(N$a" + kVor + " /$cBuida."}};
  const Fields places = {{"245", "10$aVor."},
                         {"260", "  $6880-01$aMoskva :$bEksmo,$c1999."},
                         {"260", "  $6880-02$aMoskva :$bEKSMO"},
                         {"880", "  $6260-01/(N$a" + moskva + " :$b" + eksmo + ",$c1999."},
                         {"880", "  $6260-02/(N$a" + moskva + " :$b" + eksmo}};
  const Fields placesOtherwise = {{"245", "10$aVor."},
                                  {"260", "  $6880-01$aMoskva :$bEksmo :$bRossiia,$c1999."},
                                  {"260", "  $6880-02$aMoskva : EKSMO"},
                                  {"880", "  $6260-01/(N$a" + moskva + " :$b" + eksmo + ",$c1999."},
                                  {"880", "  $6260-02/(N$a" + moskva + " : " + eksmo}};
  const struct {
    const char* why;
    Fields source;
    Fields base;
  } cases[] = {
      {"a 490 and its 830 with one Cyrillic title, the other record's 490 with a word corrected", corrected,
       series},
      {"the other record's 490 without an 880 of its own", withoutItsOwn, series},
      {"the other record holds the title's 880 unlinked", unlinked, title},
      {"the other record's 880 of the title is linked to no field", ofNoField, title},
      {"a second 260 worded otherwise in the other record", placesOtherwise, places},
  };
  for (const auto& c : cases) {
    Match match(c.source, c.base, "880", "880");
    std::vector<std::string> lines = match.Twice();
    lines.erase(lines.begin());
    std::vector<std::string> expected;
    for (const auto& [tag, text] : c.base) expected.push_back(tag + " " + text);
    EXPECT_EQ(lines, expected) << c.why;
    EXPECT_EQ(match.run.state.Counters.Tallies.Unplaced880.Text().find(kVor), std::string::npos) << c.why;
  }
}

// The other record's 880 that finds no place is named, unless the written
// record says what it says.
TEST(MatchVernacular, NamesOnlyWhatTheRecordDoesNotSay) {
  const Fields base = {{"245", "10$aVor."}, {"500", "  $6880-01$aTranslated."}, {"880", "  $6500-01/(N$a" + kVor}};
  Match same({{"245", "10$aVor."}, {"500", "  $6880-01$aTranslated by Buida."}, {"880", "  $6500-01/(N$a" + kVor}},
             base, "", "880");
  same.Twice();
  EXPECT_EQ(same.run.state.Counters.Tallies.Unplaced880.Text(), "");
  Match other({{"245", "10$aVor."}, {"500", "  $6880-01$aTranslated by Buida."}, {"880", "  $6500-01/(N$a" + kThieves}},
              base, "", "880");
  other.Twice();
  EXPECT_NE(other.run.state.Counters.Tallies.Unplaced880.Text().find(kThieves), std::string::npos);
}

}  // namespace
}  // namespace tamsel
