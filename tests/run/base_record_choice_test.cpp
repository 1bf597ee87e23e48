// The base-record choice: each rule kind, the default direction, and the
// identity the OCLC record takes when it becomes the base.
#include "run/loop/base_record_choice.h"

#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "run/reports/report_outputs.h"
#include "run/settings/run_options_storage.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::MakeRecord;

// One reported result as the test sees it: the format row, the category, and the text.
struct Result {
  int format;
  int category;
  std::string text;
};

// Keeps every WriteResult call in the order made and drops the fourth argument, so a test can read
// back what ChooseBaseRecord reported.
class CollectedResults : public ResultWriter {
 public:
  void WriteResult(int format, int category, std::string_view text, std::string_view) override {
    results.push_back({format, category, std::string(text)});
  }
  std::vector<Result> results;
};

// Builds a 40-character 008 that is blank except for position 39, the cataloging source that the
// SOURCE rule compares; Field008('c') is 39 blanks followed by 'c'.
std::string Field008(char source) {
  std::string f(40, ' ');
  f[39] = source;
  return f;
}

// The row ChooseBaseRecord returned: in these cases 1 means the OCLC record became the base and 0
// means the catalogue record stayed the base.
struct Choice {
  int row;
  std::string counted;  // the counter that rose, "" for none
  std::string resultText;
};

// Uses a fresh RunState on each call so that rules and counters never carry over between cases;
// each rule line is parsed against that state's kind table, and the choice runs for format row 1
// with catalogue number "777".
Choice Choose(const std::vector<std::string>& ruleLines, bool defaultCatalogue, const std::string& oclcText,
              const std::string& catalogueText) {
  RunState state;
  for (const std::string& line : ruleLines) {
    state.Settings.SelectionRules.push_back(SelectionRuleFromLine(line, state.RuleKindByCode));
  }
  state.Settings.Options.DefaultZerudidBase = defaultCatalogue;
  Utf8MarcRecordClass oclc;
  Utf8MarcRecordClass base;
  oclc.SetMarcRecordIn(oclcText);
  CollectedResults results;
  Choice choice;
  // Both record texts are passed alongside the record objects; the later test shows the choice
  // must work from oclcText, because the oclc object does not keep the record as read.
  choice.row = ChooseBaseRecord(1, oclc, base, oclcText, catalogueText, "777", state, results);
  const RunCounterRow& row = state.Counters.FormatCounters[1];
  // Maps each base-reason counter to the rule code the cases expect; a case that keeps the
  // catalogue record expects none of them to rise.
  const std::pair<Counter, const char*> counters[] = {
      {Counter::BaseBySourceRule, "SOURCE"}, {Counter::BaseByEncodingLevelRule, "E/LVL"},
      {Counter::BaseByTagRule, "TAG"},       {Counter::BaseBy880Rule, "880"},
      {Counter::BaseByRdaRule, "RDA"},       {Counter::BaseBySubjectRule, "SUBJECT"},
      {Counter::BaseByDefault, "default"}};
  // If more than one counter rose, the last one in the table wins; counted stays "" when none
  // rose.
  for (const auto& [counter, name] : counters) {
    if (row[counter] > 0) choice.counted = name;
  }
  // Only the last reported text is kept; it is empty when nothing was reported, as with no rules
  // and the OCLC default.
  if (!results.results.empty()) choice.resultText = results.results.back().text;
  return choice;
}

// An OCLC-style record: 001/003/005, then the extra fields, then 245. The encoding argument's
// first character is what the E/LVL cases vary ("4a ", "7a "); the default " a " gives a blank
// level.
std::string Record(const Fields& extra, std::string_view encoding = " a ") {
  Fields fields = {{"001", "ocm123"}, {"003", "OCoLC"}, {"005", "20240101000000.0"}};
  fields.insert(fields.end(), extra.begin(), extra.end());
  fields.push_back({"245", "10$aTitle."});
  return MakeRecord(fields, "nam a", encoding);
}

// Rules are tried in order. A rule that cannot rank the pair, because a value is unlisted or
// empty, the values are equal, or both records or only the catalogue has the field, passes to the
// next rule. When all pass, the default decides: row 1 with "default" counted, or row 0 with
// nothing counted. RDA only in the catalogue is the exception: it ends the rules with the
// catalogue record as base.
TEST(ChooseBaseRecord, RulesByKind) {
  const std::string sourceC = Record({{"008", Field008('c')}});
  const std::string sourceD = Record({{"008", Field008('d')}});
  const std::string sourceBlank = Record({{"008", Field008(' ')}});
  const std::string no008 = Record({});
  const std::string sourceE = Record({{"008", Field008('e')}});
  const std::string level4 = Record({}, "4a ");
  const std::string level7 = Record({}, "7a ");
  const std::string level8 = Record({}, "8a ");
  const std::string levelBlank = Record({}, " a ");
  const std::string with650 = Record({{"650", " 0$aBirds."}});
  const std::string with651 = Record({{"651", " 0$aOhio."}});
  const std::string with880to245 = Record({{"880", "10$6245-01$aTitle."}});
  const std::string with880to250 = Record({{"880", "  $6250-01$aEd."}});
  const std::string fast = Record({{"650", " 7$aBirds.$2fast"}});
  const std::string rda = Record({{"040", "  $aDLC$erda"}});
  // In rule lines "#" stands for blank, and a blank value also ranks at a separating space. With
  // "SOURCE c d", a blank ranks between c and d, so a blank OCLC value beats a catalogue 'd'.
  struct Case {
    const char* why;
    std::vector<std::string> rules;
    bool defaultCatalogue;
    std::string oclc, catalogue;
    int row;
    std::string counted;
  } cases[] = {
      {"no rules, OCLC default", {}, false, sourceC, sourceD, 1, "default"},
      {"no rules, catalogue default", {}, true, sourceC, sourceD, 0, ""},
      {"source ranks OCLC higher", {"SOURCE c d"}, true, sourceC, sourceD, 1, "SOURCE"},
      {"source ranks catalogue higher: pass", {"SOURCE c d"}, true, sourceD, sourceC, 0, ""},
      {"blank at the separator ranks between", {"SOURCE c d"}, true, sourceBlank, sourceD, 1, "SOURCE"},
      {"blank typed last", {"SOURCE cd#"}, true, sourceBlank, sourceD, 0, ""},
      {"blank typed first ranks highest", {"SOURCE #cd"}, true, sourceBlank, sourceC, 1, "SOURCE"},
      {"unlisted OCLC value passes", {"SOURCE c d"}, true, sourceE, sourceD, 0, ""},
      {"unlisted catalogue value passes", {"SOURCE c d"}, true, sourceC, sourceE, 0, ""},
      {"empty OCLC value is not listed", {"SOURCE c d"}, true, no008, sourceD, 0, ""},
      {"empty catalogue value is not listed", {"SOURCE c d"}, true, sourceD, no008, 0, ""},
      {"empty against empty", {"SOURCE c d"}, false, no008, no008, 1, "default"},
      {"equal values pass", {"SOURCE c d"}, true, sourceC, sourceC, 0, ""},
      {"encoding level", {"E/LVL 4 7"}, true, level4, level7, 1, "E/LVL"},
      {"encoding level ranks catalogue higher: pass", {"E/LVL 4 7"}, true, level7, level4, 0, ""},
      {"blank level listed first", {"E/LVL # 8"}, true, levelBlank, level8, 1, "E/LVL"},
      {"unlisted catalogue level passes", {"E/LVL # 8"}, true, levelBlank, level4, 0, ""},
      {"unlisted OCLC level passes", {"E/LVL # 8"}, true, level4, level8, 0, ""},
      {"unlisted level leaves it to the next rule", {"E/LVL # 8", "TAG 650"}, true, with650, with651, 1, "TAG"},
      {"tag only in OCLC", {"TAG 6XX"}, true, with650, with651, 1, "TAG"},
      {"tag only in catalogue passes", {"TAG 650"}, true, with651, with650, 0, ""},
      {"880 any", {"880"}, true, with880to250, sourceC, 1, "880"},
      {"880 of a listed tag", {"880 245"}, true, with880to245, sourceC, 1, "880"},
      {"880 of another tag passes", {"880 245"}, true, with880to250, sourceC, 0, ""},
      {"subject 7fast", {"SUBJECT 0 7fast"}, true, fast, with650, 1, "SUBJECT"},
      {"subject both have 0", {"SUBJECT 0"}, true, with650, with650, 0, ""},
      {"RDA only in OCLC", {"RDA"}, true, rda, sourceC, 1, "RDA"},
      {"RDA only in catalogue stops the rules", {"RDA", "TAG 650"}, false, with650, rda, 0, ""},
      {"unknown kind passes", {"NOPE x"}, false, sourceC, sourceD, 1, "default"},
  };
  for (const Case& c : cases) {
    const Choice choice = Choose(c.rules, c.defaultCatalogue, c.oclc, c.catalogue);
    EXPECT_EQ(choice.row, c.row) << c.why;
    EXPECT_EQ(choice.counted, c.counted) << c.why;
  }
}

// One OCLC record matching two catalogue records: the second choice starts
// from the OCLC record as read, not from the catalogue record the first
// choice left in the OCLC record object.
TEST(ChooseBaseRecord, EachMatchStartsFromTheOclcRecordAsRead) {
  // One state serves both matches, so the tag counter ends at 2 and two results are reported.
  RunState state;
  state.Settings.SelectionRules.push_back(SelectionRuleFromLine("TAG 650", state.RuleKindByCode));
  state.Settings.Options.DefaultZerudidBase = true;
  const std::string oclcText = MakeRecord({{"001", "ocm1"}, {"245", "10$aOCLC title."}, {"650", " 0$aBirds."}});
  Utf8MarcRecordClass oclc;
  Utf8MarcRecordClass base;
  oclc.SetMarcRecordIn(oclcText);
  CollectedResults results;
  // The same oclc and base objects are reused for both catalogue records; the second choice would
  // go wrong if it started from the oclc object, which the first choice left holding catalogue
  // record 11.
  for (const char* number : {"11", "12"}) {
    const std::string catalogueText =
        MakeRecord({{"001", number}, {"245", "10$aCatalogue title."}, {"500", std::string("  $aCopy ") + number}});
    ASSERT_EQ(ChooseBaseRecord(1, oclc, base, oclcText, catalogueText, number, state, results), 1) << number;
    // The base takes the catalogue 001 but keeps the OCLC 245, and none of the catalogue's other
    // fields, such as its 500.
    ASSERT_TRUE(base.FldFindFirst("001"));
    EXPECT_EQ(base.FldText(), number);
    ASSERT_TRUE(base.FldFindFirst("245"));
    // FldText gives the data after the indicators, with the subfield delimiter as 0x1F: "10$aOCLC
    // title." reads as "\x1F" "aOCLC title.".
    EXPECT_EQ(base.FldText(), "\x1F" "aOCLC title.");
    EXPECT_FALSE(base.FldFindFirst("500")) << number;
    // After the choice, the oclc object holds the catalogue record just matched.
    ASSERT_TRUE(oclc.FldFindFirst("500"));
    EXPECT_EQ(oclc.FldText(), std::string("\x1F" "aCopy ") + number);
  }
  ASSERT_EQ(results.results.size(), 2u);
  for (const Result& result : results.results) {
    EXPECT_EQ(result.text, "OCLC record used as base because of rule Fields with a given tag");
  }
  EXPECT_EQ(state.Counters.FormatCounters[1][Counter::BaseByTagRule], 2);
}

// The reported text names the deciding rule by its long name; with no rules and the OCLC default,
// nothing is reported.
TEST(ChooseBaseRecord, RuleDecisionIsReported) {
  const Choice choice = Choose({"SOURCE c d"}, true, Record({{"008", Field008('c')}}), Record({{"008", Field008('d')}}));
  EXPECT_EQ(choice.resultText, "OCLC record used as base because of rule Cataloging source (008/39)");
  EXPECT_EQ(Choose({}, false, Record({}), Record({})).resultText, "");
}

// When the OCLC record is the base, it takes the catalogue 001 and never keeps an 003. Its 005 is
// the catalogue 005 or absent; the OCLC "1999" never survives, and an OCLC record with no 001
// still gets one.
TEST(ChooseBaseRecord, TheOclcBaseTakesTheCatalogueIdentity) {
  struct Case {
    Fields oclcFields;
    Fields catalogueFields;
    std::string expected001;
    bool has003;
    std::string expected005;  // "" for none
  } cases[] = {
      {{{"001", "ocm1"}, {"003", "OCoLC"}, {"005", "1999"}}, {{"001", "777"}, {"005", "2024"}}, "777", false, "2024"},
      {{{"001", "ocm1"}, {"005", "1999"}}, {{"001", "777"}}, "777", false, ""},
      {{{"003", "OCoLC"}}, {{"001", "777"}, {"005", "2024"}}, "777", false, ""},
  };
  // Each case uses its own state and record objects, so no case sees another's leftovers.
  for (const Case& c : cases) {
    Fields oclcFields = c.oclcFields;
    oclcFields.push_back({"245", "10$aOCLC title."});
    Fields catalogueFields = c.catalogueFields;
    catalogueFields.push_back({"245", "10$aCatalogue title."});
    RunState state;
    Utf8MarcRecordClass oclc;
    Utf8MarcRecordClass base;
    const std::string oclcText = MakeRecord(oclcFields);
    oclc.SetMarcRecordIn(oclcText);
    CollectedResults results;
    ASSERT_EQ(ChooseBaseRecord(1, oclc, base, oclcText, MakeRecord(catalogueFields), "777", state, results), 1);
    ASSERT_TRUE(base.FldFindFirst("001"));
    EXPECT_EQ(base.FldText(), c.expected001);
    EXPECT_EQ(base.FldFindFirst("003"), c.has003);
    // Compares the 005 text, or "" when the base has no 005.
    EXPECT_EQ(base.FldFindFirst("005") ? base.FldText() : "", c.expected005);
    ASSERT_TRUE(base.FldFindFirst("245"));
    EXPECT_EQ(base.FldText(), "\x1F" "aOCLC title.");
    // As with several matches, the oclc object ends up holding the catalogue record.
    ASSERT_TRUE(oclc.FldFindFirst("245"));
    EXPECT_EQ(oclc.FldText(), "\x1F" "aCatalogue title.");
  }
}

}  // namespace
}  // namespace tamsel
