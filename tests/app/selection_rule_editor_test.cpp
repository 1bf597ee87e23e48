// The selection-rule editor without windows: the rule lines it keeps, its
// two states, its messages and the explanations it shows.
#include "app/selection_rule_editor.h"

#include <gtest/gtest.h>

#include "message_log.h"

namespace tamsel::app {
namespace {

using State = SelectionRuleEditor::State;

// The exact texts the editor logs: the first when OK is pressed with the chooser still on item 0,
// the second when a kind that needs codes gets none or only blanks.
constexpr std::string_view kNoKind = "You need to select a test type from the drop-down 'SELECT' box";
constexpr std::string_view kNoCodes = "For this test type, you need to supply codes or tags in the 'Codes' box";

// The editor works on lines_ in place, so the tests read lines_ to see what it stored. lines_,
// kinds_ and messages_ are declared before editor_ so they are built before it takes them; moving
// editor_ above them would hand it unbuilt members.
class SelectionRuleEditorTest : public ::testing::Test {
 protected:
  // ListLoaded selects the first line, or none on an empty list, and returns the editor to
  // browsing.
  void Load(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    editor_.ListLoaded();
  }
  // Add rule, choose the kind, type the codes, OK.
  void AddRule(int kindItem, std::string codes) {
    // Action index 0 adds, 1 removes and 2 changes the selected rule; Done index 0 is OK and 1 is
    // Cancel.
    editor_.cmdBaseTestAction_Click(0);
    editor_.SelectKindItem(kindItem);
    editor_.SetCodesText(std::move(codes));
    editor_.cmdBaseTestDone_Click(0);
  }

  std::vector<std::string> lines_;
  const RuleKindDictionary kinds_ = BuildRuleKindTable();
  MessageLog messages_;
  SelectionRuleEditor editor_{lines_, kinds_, messages_};
};

// Item 0 is the SELECT placeholder, and item i from 1 on is kind i of RuleKindTable, which is why
// the tests pass one index both to SelectKindItem and to the table.
TEST(RuleKindChooser, SelectFirstThenTheSixLabelsInKindOrder) {
  const std::vector<std::string> expected = {"-- SELECT --",
                                             "Cataloging source (008/39)",
                                             "Encoding level",
                                             "Fields with a given tag",
                                             "Presence of 880 fields",
                                             "Record coded for RDA",
                                             "Subject headings of a given type"};
  EXPECT_EQ(RuleKindChooserItems(), expected);
}

// Kinds are tried in table order, and a kind matches when its code or its label occurs anywhere in
// the text. So "SUBJECT 7RDA" gives kind 5, because the code RDA is found before SUBJECT is tried.
TEST(RuleKindTexts, FirstKindWhoseCodeOrLabelOccursGivesTheTexts) {
  struct Case {
    std::string_view text;
    int kind;  // 0: empty texts
  };
  const Case cases[] = {
      {"-- SELECT --", 0},
      {"Encoding level", 2},
      {"E/LVL 4 I", 2},
      {"880 6XX 7XX", 4},
      {"RDA", 5},
      {"SUBJECT 0 7fast", 6},
      {"SUBJECT 7RDA", 5},  // the code RDA occurs before SUBJECT is tried
      {"TAG 880", 3},
      {"rda", 0},  // case counts
      {"FOO 1", 0},
  };
  for (const Case& c : cases) {
    // Row 0 is looked up too, but for kind 0 both texts are expected empty.
    const auto& row = RuleKindTable()[static_cast<std::size_t>(c.kind)];
    EXPECT_EQ(ShowRuleKindExplanation(c.text), c.kind ? row.Explanation : "") << c.text;
    EXPECT_EQ(ShowRuleKindCodesHelp(c.text), c.kind ? row.CodesHelp : "") << c.text;
  }
}

// A stored line is the kind's code, one blank, then the codes with their ends trimmed. When
// trimming leaves nothing, the line is the code alone: kind 4 with "   " gives "880".
TEST_F(SelectionRuleEditorTest, AddedRulesAreCodeBlankCodes) {
  struct Case {
    int kindItem;
    std::string codes;
    std::string line;
  };
  const Case cases[] = {
      {5, "042 pcc", "RDA"},  // RDA takes no codes, whatever the box holds
      {4, "", "880"},
      {4, "   ", "880"},
      {4, "6XX 7XX", "880 6XX 7XX"},
      {1, "  c d  ", "SOURCE c d"},
      {2, "# 4 I", "E/LVL # 4 I"},
      {3, "245  650", "TAG 245  650"},  // codes as typed, only the ends trimmed
      {6, "0 7fast", "SUBJECT 0 7fast"},
  };
  // Each case reloads an empty list, so the added rule is the only line and ends selected at 0.
  for (const Case& c : cases) {
    Load({});
    AddRule(c.kindItem, c.codes);
    ASSERT_EQ(lines_, std::vector<std::string>{c.line}) << c.codes;
    EXPECT_EQ(editor_.SelectedLine(), 0);
    EXPECT_EQ(editor_.EditorState(), State::Browsing);
    EXPECT_EQ(editor_.RuleExplanation(), RuleKindTable()[static_cast<std::size_t>(c.kindItem)].Explanation);
  }
  // Checked once after the loop: no accepted rule logs any message.
  EXPECT_TRUE(messages_.shown.empty());
}

// Adding resets the chooser to item 0 and clears codes left in the box. The rule list is disabled
// until the rule is done.
TEST_F(SelectionRuleEditorTest, AddEntersEditingWithSelectChosenAndEmptyTexts) {
  Load({"RDA"});
  editor_.SetCodesText("left over");
  editor_.cmdBaseTestAction_Click(0);
  EXPECT_EQ(editor_.EditorState(), State::Adding);
  EXPECT_EQ(editor_.AddEditCaption(), "Add a new test for the base record");
  EXPECT_TRUE(editor_.AddEditFrameVisible());
  EXPECT_FALSE(editor_.DefaultFrameVisible());
  EXPECT_FALSE(editor_.RuleListEnabled());
  EXPECT_EQ(editor_.KindItem(), 0);
  EXPECT_EQ(editor_.CodesText(), "");
  EXPECT_EQ(editor_.KindExplanation(), "");
  EXPECT_EQ(editor_.KindCodesHelp(), "");

  // The kind texts follow the chooser as it changes, and going back to item 0 empties them.
  editor_.SelectKindItem(1);
  EXPECT_EQ(editor_.KindExplanation(), RuleKindTable()[1].Explanation);
  EXPECT_EQ(editor_.KindCodesHelp(), RuleKindTable()[1].CodesHelp);
  editor_.SelectKindItem(0);
  EXPECT_EQ(editor_.KindExplanation(), "");
  EXPECT_EQ(editor_.KindCodesHelp(), "");
}

// A refused OK keeps the chooser item and the typed text, blanks included, and leaves the list as
// it was. Kinds 1, 2, 3 and 6 need codes; kinds 4 and 5 are accepted without them.
TEST_F(SelectionRuleEditorTest, RefusedRulesShowTheirMessageAndStayInEditing) {
  struct Case {
    int kindItem;
    std::string codes;
    std::string_view message;
  };
  const Case cases[] = {
      {0, "c d", kNoKind},
      {1, "   ", kNoCodes},  // SOURCE with blanks only
      {1, "", kNoCodes},
      {2, "", kNoCodes},
      {3, " ", kNoCodes},
      {6, "", kNoCodes},
  };
  for (const Case& c : cases) {
    Load({"TAG 245"});
    // The log persists across loop cases, so it is cleared to hold only this case's message.
    messages_.shown.clear();
    AddRule(c.kindItem, c.codes);
    EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(editor_.EditorState(), State::Adding);
    EXPECT_TRUE(editor_.AddEditFrameVisible());
    EXPECT_EQ(editor_.KindItem(), c.kindItem);
    EXPECT_EQ(editor_.CodesText(), c.codes);
    EXPECT_EQ(lines_, std::vector<std::string>{"TAG 245"});
  }
}

// "TAG  245 650" splits at its first blank into TAG and " 245 650", which keeps the second blank.
// OK then trims the codes, giving "TAG 245 650". Changing has its own caption, distinct from
// adding's.
TEST_F(SelectionRuleEditorTest, ChangeSplitsAtTheFirstBlankAndStoresTheTrimmedCodes) {
  Load({"RDA", "TAG  245 650"});
  editor_.SelectLine(1);
  editor_.cmdBaseTestAction_Click(2);
  EXPECT_EQ(editor_.EditorState(), State::Changing);
  EXPECT_EQ(editor_.AddEditCaption(), "Change a test for base record");
  EXPECT_EQ(editor_.KindItem(), 3);
  EXPECT_EQ(editor_.CodesText(), " 245 650");
  EXPECT_EQ(editor_.KindExplanation(), RuleKindTable()[3].Explanation);
  editor_.cmdBaseTestDone_Click(0);
  EXPECT_EQ(lines_, (std::vector<std::string>{"RDA", "TAG 245 650"}));
  EXPECT_EQ(editor_.SelectedLine(), 1);
  EXPECT_EQ(editor_.EditorState(), State::Browsing);
}

TEST_F(SelectionRuleEditorTest, ChangingToAnotherKindReplacesTheLineAndItsExplanation) {
  Load({"TAG 245", "RDA"});
  editor_.cmdBaseTestAction_Click(2);
  editor_.SelectKindItem(6);
  editor_.SetCodesText("0");
  editor_.cmdBaseTestDone_Click(0);
  EXPECT_EQ(lines_, (std::vector<std::string>{"SUBJECT 0", "RDA"}));
  EXPECT_EQ(editor_.RuleExplanation(), RuleKindTable()[6].Explanation);
}

// An unknown code leaves the chooser on item 0, but the text after the first blank still fills the
// codes box. A line with no blank gives empty codes.
TEST_F(SelectionRuleEditorTest, ChangingALineOfNoKnownKindStartsWithSelect) {
  Load({"FOO bar baz"});
  editor_.cmdBaseTestAction_Click(2);
  EXPECT_EQ(editor_.KindItem(), 0);
  EXPECT_EQ(editor_.CodesText(), "bar baz");
  Load({"SOURCE"});
  editor_.cmdBaseTestAction_Click(2);
  EXPECT_EQ(editor_.KindItem(), 1);
  EXPECT_EQ(editor_.CodesText(), "");
}

TEST_F(SelectionRuleEditorTest, CancelLeavesTheListAndReturnsToBrowsing) {
  Load({"RDA", "TAG 245"});
  editor_.SelectLine(1);
  editor_.cmdBaseTestAction_Click(2);
  editor_.SelectKindItem(5);
  editor_.cmdBaseTestDone_Click(1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"RDA", "TAG 245"}));
  EXPECT_EQ(editor_.EditorState(), State::Browsing);
  EXPECT_TRUE(editor_.DefaultFrameVisible());
  EXPECT_FALSE(editor_.AddEditFrameVisible());
  EXPECT_TRUE(editor_.RuleListEnabled());
  EXPECT_EQ(editor_.SelectedLine(), 1);
}

// While adding, Remove and Down do nothing and the editor stays in Adding.
TEST_F(SelectionRuleEditorTest, TheListCannotBeUsedWhileARuleIsEdited) {
  Load({"RDA", "TAG 245"});
  editor_.cmdBaseTestAction_Click(0);
  editor_.cmdBaseTestAction_Click(1);
  editor_.cmdBaseTestUpDown_Click(1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"RDA", "TAG 245"}));
  EXPECT_EQ(editor_.EditorState(), State::Adding);
}

// The selection moves with the rule. Up on the first rule, Down on the last and either button with
// nothing selected (-1) change nothing.
TEST_F(SelectionRuleEditorTest, MovesExchangeWithTheNeighbourAndKeepTheRuleSelected) {
  struct Case {
    int selected;
    int button;  // 0 up, 1 down
    std::vector<std::string> lines;
    int selectedAfter;
  };
  const Case cases[] = {
      {0, 0, {"RDA", "TAG 245", "880"}, 0},  // the first rule up: nothing
      {2, 1, {"RDA", "TAG 245", "880"}, 2},  // the last rule down: nothing
      {-1, 0, {"RDA", "TAG 245", "880"}, -1},
      {1, 0, {"TAG 245", "RDA", "880"}, 0},
      {1, 1, {"RDA", "880", "TAG 245"}, 2},
  };
  for (const Case& c : cases) {
    Load({"RDA", "TAG 245", "880"});
    editor_.SelectLine(c.selected);
    editor_.cmdBaseTestUpDown_Click(c.button);
    EXPECT_EQ(lines_, c.lines) << c.selected << " " << c.button;
    EXPECT_EQ(editor_.SelectedLine(), c.selectedAfter);
  }
}

// After a removal the first line is selected, not a neighbour; its explanation is kind 5's, since
// the first line is "RDA".
TEST_F(SelectionRuleEditorTest, RemoveTakesTheSelectedLineAndSelectsTheFirst) {
  Load({"RDA", "TAG 245", "880"});
  editor_.SelectLine(2);
  editor_.cmdBaseTestAction_Click(1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"RDA", "TAG 245"}));
  EXPECT_EQ(editor_.SelectedLine(), 0);
  EXPECT_EQ(editor_.RuleExplanation(), RuleKindTable()[5].Explanation);
}

// With no selection, Remove and Change do nothing, and Change does not enter editing. Remove on an
// empty list is also a no-op.
TEST_F(SelectionRuleEditorTest, RemoveWithoutSelectionChangesNothing) {
  Load({"RDA"});
  editor_.SelectLine(-1);
  editor_.cmdBaseTestAction_Click(1);
  editor_.cmdBaseTestAction_Click(2);
  EXPECT_EQ(lines_, std::vector<std::string>{"RDA"});
  EXPECT_EQ(editor_.EditorState(), State::Browsing);
  Load({});
  editor_.cmdBaseTestAction_Click(1);
  EXPECT_TRUE(lines_.empty());
}

// "880 245" is read as kind 4 by its code. Removing the only line leaves no selection.
TEST_F(SelectionRuleEditorTest, RemovingTheOnlyRuleEmptiesTheExplanation) {
  Load({"880 245"});
  EXPECT_EQ(editor_.RuleExplanation(), RuleKindTable()[4].Explanation);
  editor_.cmdBaseTestAction_Click(1);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(editor_.RuleExplanation(), "");
  EXPECT_EQ(editor_.SelectedLine(), -1);
}

// KindExplanation belongs to the edit frame and stays empty while browsing; RuleExplanation
// belongs to the selected line.
TEST_F(SelectionRuleEditorTest, LoadingSelectsTheFirstLineAndStartsBrowsing) {
  Load({"SUBJECT 0", "RDA"});
  EXPECT_EQ(editor_.SelectedLine(), 0);
  EXPECT_EQ(editor_.RuleExplanation(), RuleKindTable()[6].Explanation);
  EXPECT_EQ(editor_.EditorState(), State::Browsing);
  EXPECT_EQ(editor_.KindExplanation(), "");
  Load({});
  EXPECT_EQ(editor_.SelectedLine(), -1);
  EXPECT_EQ(editor_.RuleExplanation(), "");
}

}  // namespace
}  // namespace tamsel::app
