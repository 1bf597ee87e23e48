#pragma once
// What the selection-rule editor of the main window does: the ordered rule
// lines ("CODE codes"), adding, changing, removing and moving them, and the
// explanations shown for the chosen kind and the selected rule. No window
// code: the widgets call the handlers and show what the accessors give.
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_interfaces.h"
#include "run/state/rule_kinds.h"

namespace tamsel::app {

// The caption of a kind's explanation (`ShowRuleKindExplanation`) or of its
// codes help (`ShowRuleKindCodesHelp`) for a chooser label or a rule line:
// the first kind whose code or label occurs in the text; empty for none.
std::string ShowRuleKindExplanation(std::string_view text);
std::string ShowRuleKindCodesHelp(std::string_view text);

// The kind chooser's items: "-- SELECT --", then the six kind labels in kind
// order, so that item n is kind n.
const std::vector<std::string>& RuleKindChooserItems();

class SelectionRuleEditor {
 public:
  enum class State { Browsing, Adding, Changing };

  // The editor works on the caller's rule lines (those the run options
  // load and save).
  SelectionRuleEditor(std::vector<std::string>& lines, const RuleKindDictionary& kinds,
                      MessageBox& messages);

  // After the lines were loaded: browsing, both explanations empty, the first
  // line selected when there is one.
  void ListLoaded();

  // A line selected in the list (-1 for none), as a click or the program
  // selects it; raises `lstBaseTest_Click`.
  void SelectLine(int line);
  // A chooser item selected (0 "-- SELECT --", 1 to 6 the kinds); raises
  // `cmbBaseTest_Click`.
  void SelectKindItem(int item);
  // The codes box typed into.
  void SetCodesText(std::string text) { codesText_ = std::move(text); }

  // Event handlers.
  void cmdBaseTestAction_Click(int index);  // 0 add, 1 remove, 2 change
  void cmdBaseTestDone_Click(int index);    // 0 OK, 1 Cancel
  void cmdBaseTestUpDown_Click(int index);  // 0 up, 1 down
  void cmbBaseTest_Click();
  void lstBaseTest_Click();

  const std::vector<std::string>& Lines() const { return lines_; }
  int SelectedLine() const { return selected_; }
  int KindItem() const { return kindItem_; }
  const std::string& CodesText() const { return codesText_; }
  State EditorState() const { return state_; }

  // Browsing shows the default-direction frame and enables the rule list;
  // editing shows the add-or-change frame in its place.
  bool RuleListEnabled() const { return state_ == State::Browsing; }
  bool DefaultFrameVisible() const { return state_ == State::Browsing; }
  bool AddEditFrameVisible() const { return state_ != State::Browsing; }
  const std::string& AddEditCaption() const { return addEditCaption_; }

  // lblBaseTestExplanation(0): the selected rule's explanation.
  const std::string& RuleExplanation() const { return ruleExplanation_; }
  // lblBaseTestExplanation(1): the chosen kind's explanation.
  const std::string& KindExplanation() const { return kindExplanation_; }
  // lblBaseTextFormatRule: the chosen kind's codes help.
  const std::string& KindCodesHelp() const { return kindCodesHelp_; }

 private:
  void EnterEditing(State state, std::string caption);
  void ReturnToBrowsing();
  bool HasSelection() const { return selected_ >= 0 && selected_ < static_cast<int>(lines_.size()); }

  std::vector<std::string>& lines_;
  const RuleKindDictionary& kinds_;
  MessageBox& messages_;
  State state_ = State::Browsing;
  int selected_ = -1;
  int kindItem_ = 0;
  std::string codesText_;
  std::string addEditCaption_;
  std::string ruleExplanation_;
  std::string kindExplanation_;
  std::string kindCodesHelp_;
  bool moving_ = false;
};

}  // namespace tamsel::app
