// The selection-rule editor's widgets driven by clicks and typing.
#include "app/selection_rule_editor_widget.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "message_log.h"
#include "widget_driving.h"

namespace tamsel::app {
namespace {

// The widget is built after ListLoaded, over the same editor, so it shows the editor's lines,
// selection and state. Changes made through the widget land in lines_.
class SelectionRuleEditorWidgetTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    editor_.ListLoaded();
    // make_unique replaces any earlier widget, so each loop case of TypedRulesBecomeLines gets a
    // fresh widget over the reloaded list.
    widget_ = std::make_unique<SelectionRuleEditorWidget>(editor_);
    // A default-direction frame made here and handed in; the widget shows it while browsing and
    // hides it while the edit frame is open.
    defaultFrame_ = new QGroupBox(QStringLiteral("If none of the above rules applies"));
    widget_->SetDefaultDirectionFrame(defaultFrame_);
    widget_->show();
    // Children are found by object names that follow the control names, with array indexes in
    // parentheses.
    list_ = Child<QListWidget>(widget_.get(), "lstBaseTest");
  }
  QWidget* EditFrame() { return Child<QWidget>(widget_.get(), "frmBaseTestAddEdit"); }
  // The same four steps as the editor test's AddRule, done through clicks, a chooser choice and
  // typing.
  void AddRule(int kindItem, const char* codes) {
    Click(widget_.get(), "cmdBaseTestAction(0)");
    Choose(Child<QComboBox>(widget_.get(), "cmbBaseTest"), kindItem);
    Type(Child<QLineEdit>(widget_.get(), "txtBaseTestExtension"), codes);
    Click(widget_.get(), "cmdBaseTestDone(0)");
  }

  std::vector<std::string> lines_;
  const RuleKindDictionary kinds_ = BuildRuleKindTable();
  MessageLog messages_;
  SelectionRuleEditor editor_{lines_, kinds_, messages_};
  std::unique_ptr<SelectionRuleEditorWidget> widget_;
  QGroupBox* defaultFrame_ = nullptr;
  QListWidget* list_ = nullptr;
};

// While the edit frame is open, the frame named Frame2(15) is disabled.
TEST_F(SelectionRuleEditorWidgetTest, AddRuleShowsTheEditFrameWithSelectChosen) {
  Start({"RDA"});
  EXPECT_TRUE(defaultFrame_->isVisible());
  EXPECT_FALSE(EditFrame()->isVisible());
  Click(widget_.get(), "cmdBaseTestAction(0)");
  EXPECT_TRUE(EditFrame()->isVisible());
  EXPECT_FALSE(defaultFrame_->isVisible());
  EXPECT_EQ(Child<QGroupBox>(widget_.get(), "frmBaseTestAddEdit")->title(),
            QStringLiteral("Add a new test for the base record"));
  EXPECT_FALSE(Child<QWidget>(widget_.get(), "Frame2(15)")->isEnabled());
  auto* chooser = Child<QComboBox>(widget_.get(), "cmbBaseTest");
  EXPECT_EQ(chooser->currentText(), QStringLiteral("-- SELECT --"));
  // Seven items: the placeholder plus the six kinds.
  EXPECT_EQ(chooser->count(), 7);
  Choose(chooser, 4);
  // Label (1) in the edit frame shows the chosen kind's texts; label (0) shows the selected line's
  // explanation.
  EXPECT_EQ(Child<QLabel>(widget_.get(), "lblBaseTestExplanation(1)")->text().toStdString(),
            RuleKindTable()[4].Explanation);
  EXPECT_EQ(Child<QLabel>(widget_.get(), "lblBaseTextFormatRule")->text().toStdString(),
            RuleKindTable()[4].CodesHelp);
  Click(widget_.get(), "cmdBaseTestDone(1)");
  EXPECT_FALSE(EditFrame()->isVisible());
  EXPECT_TRUE(defaultFrame_->isVisible());
  EXPECT_EQ(Lines(list_), QStringList{"RDA"});
}

TEST_F(SelectionRuleEditorWidgetTest, TypedRulesBecomeLines) {
  struct Case {
    int kindItem;
    const char* codes;
    const char* line;
  };
  // Typed codes are trimmed only at their ends, so "#" inside them survives.
  const Case cases[] = {
      {5, "042 pcc", "RDA"},
      {4, "", "880"},
      {4, "6XX 7XX", "880 6XX 7XX"},
      {1, " c d# ", "SOURCE c d#"},
  };
  for (const Case& c : cases) {
    Start({});
    AddRule(c.kindItem, c.codes);
    EXPECT_EQ(Lines(list_), QStringList{QString::fromUtf8(c.line)}) << c.codes;
    EXPECT_EQ(list_->currentRow(), 0);
    EXPECT_FALSE(EditFrame()->isVisible());
  }
  EXPECT_TRUE(messages_.shown.empty());
}

// After a refused OK the frame stays open with the blanks still typed. Going back to item 0 then
// gives the no-kind message instead.
TEST_F(SelectionRuleEditorWidgetTest, SourceWithBlankCodesShowsTheMessageAndStaysOpen) {
  Start({});
  AddRule(1, "   ");
  EXPECT_EQ(messages_.shown,
            std::vector<std::string>{"For this test type, you need to supply codes or tags in the 'Codes' box"});
  EXPECT_TRUE(EditFrame()->isVisible());
  EXPECT_EQ(Child<QLineEdit>(widget_.get(), "txtBaseTestExtension")->text(), QStringLiteral("   "));
  EXPECT_EQ(list_->count(), 0);
  messages_.shown.clear();
  Choose(Child<QComboBox>(widget_.get(), "cmbBaseTest"), 0);
  Click(widget_.get(), "cmdBaseTestDone(0)");
  EXPECT_EQ(messages_.shown,
            std::vector<std::string>{"You need to select a test type from the drop-down 'SELECT' box"});
}

// Clicking a line updates label (0) before Change is pressed.
TEST_F(SelectionRuleEditorWidgetTest, ChangeFillsTheFrameFromTheSelectedLine) {
  Start({"RDA", "TAG  245 650"});
  ClickLine(list_, 1);
  EXPECT_EQ(Child<QLabel>(widget_.get(), "lblBaseTestExplanation(0)")->text().toStdString(),
            RuleKindTable()[3].Explanation);
  Click(widget_.get(), "cmdBaseTestAction(2)");
  EXPECT_EQ(Child<QComboBox>(widget_.get(), "cmbBaseTest")->currentIndex(), 3);
  EXPECT_EQ(Child<QLineEdit>(widget_.get(), "txtBaseTestExtension")->text(), QStringLiteral(" 245 650"));
  EXPECT_EQ(Child<QGroupBox>(widget_.get(), "frmBaseTestAddEdit")->title(),
            QStringLiteral("Change a test for base record"));
  Click(widget_.get(), "cmdBaseTestDone(0)");
  EXPECT_EQ(Lines(list_), (QStringList{"RDA", "TAG 245 650"}));
}

// Down moves RDA from 0 to 1 and the current row follows it. Removing the last line makes row 0
// current. Two more removals empty the widget's list and the editor's lines_ alike.
TEST_F(SelectionRuleEditorWidgetTest, MovesAndRemovals) {
  Start({"RDA", "TAG 245", "880"});
  ClickLine(list_, 0);
  Click(widget_.get(), "cmdBaseTestUpDown(0)");  // the first rule up: nothing
  EXPECT_EQ(Lines(list_), (QStringList{"RDA", "TAG 245", "880"}));
  Click(widget_.get(), "cmdBaseTestUpDown(1)");
  EXPECT_EQ(Lines(list_), (QStringList{"TAG 245", "RDA", "880"}));
  EXPECT_EQ(list_->currentRow(), 1);
  ClickLine(list_, 2);
  Click(widget_.get(), "cmdBaseTestUpDown(1)");  // the last rule down: nothing
  EXPECT_EQ(Lines(list_), (QStringList{"TAG 245", "RDA", "880"}));
  Click(widget_.get(), "cmdBaseTestAction(1)");
  EXPECT_EQ(Lines(list_), (QStringList{"TAG 245", "RDA"}));
  EXPECT_EQ(list_->currentRow(), 0);
  Click(widget_.get(), "cmdBaseTestAction(1)");
  Click(widget_.get(), "cmdBaseTestAction(1)");
  EXPECT_EQ(list_->count(), 0);
  EXPECT_EQ(Child<QLabel>(widget_.get(), "lblBaseTestExplanation(0)")->text(), QString());
  EXPECT_EQ(lines_, std::vector<std::string>{});
}

// Built without a handed frame, the widget shows its own frmBaseTestDefault. DefaultZerudidBase
// reads the two radio buttons, and SetDefaultZerudidBase(true) checks option 0. The frame hides
// during Change and returns on Cancel.
TEST_F(SelectionRuleEditorWidgetTest, OwnDefaultDirectionFrameGivesWayToTheEditFrame) {
  lines_ = {"RDA"};
  editor_.ListLoaded();
  SelectionRuleEditorWidget widget(editor_);
  widget.show();
  // A widget on the stack, separate from the fixture's, since Start would hand it a frame.
  auto* frame = Child<QWidget>(&widget, "frmBaseTestDefault");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(widget.DefaultZerudidBase());
  QTest::mouseClick(Child<QRadioButton>(&widget, "optDirectionOfTransfer(1)"), Qt::LeftButton);
  EXPECT_FALSE(widget.DefaultZerudidBase());
  Click(&widget, "cmdBaseTestAction(2)");
  EXPECT_FALSE(frame->isVisible());
  Click(&widget, "cmdBaseTestDone(1)");
  EXPECT_TRUE(frame->isVisible());
  widget.SetDefaultZerudidBase(true);
  EXPECT_TRUE(Child<QRadioButton>(&widget, "optDirectionOfTransfer(0)")->isChecked());
}

}  // namespace
}  // namespace tamsel::app
