/*
 * Keeps the main window's selection-rule lines, strings of a kind code and optional codes, in the
 * caller's vector, and runs the add, change, remove and move steps on them without any widgets. A
 * widget forwards clicks and selections to the handlers, then reads the accessors; state_ decides
 * which frame shows and which handlers act. Add or Change enters an editing state with the chooser
 * item and codes text loaded. OK builds the line from the chosen kind's code plus the trimmed
 * codes, then returns to browsing. The explanations come from the kind table, found by
 * RuleKindInText in a chooser label or a rule line.
 */
#include "app/selection_rule_editor.h"

#include <utility>

#include "platform/string_basics.h"

namespace tamsel::app {
namespace {

// Captions of the add-or-change frame and the two messages OK can raise.
constexpr std::string_view kAddCaption = "Add a new test for the base record";
constexpr std::string_view kChangeCaption = "Change a test for base record";
constexpr std::string_view kNoKindMessage = "You need to select a test type from the drop-down 'SELECT' box";
constexpr std::string_view kNoCodesMessage =
    "For this test type, you need to supply codes or tags in the 'Codes' box";

// Values of a kind's CodesRequired: 1 means codes must be given and 2 means they may be. With any
// other value, typed codes are left out of the line.
constexpr int kCodesRequired = 1;
constexpr int kCodesOptional = 2;

// Row n of the table is kind n; callers pass only kinds above 0 that come from RuleKindInText or a
// chooser item.
const SelectionRuleKind& KindRow(int kind) { return RuleKindTable()[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string ShowRuleKindExplanation(std::string_view text) {
  const int kind = RuleKindInText(text);
  // A kind of 0 or below, as for "-- SELECT --" or an unknown line, gives an empty explanation.
  return kind > 0 ? std::string(KindRow(kind).Explanation) : std::string();
}

std::string ShowRuleKindCodesHelp(std::string_view text) {
  const int kind = RuleKindInText(text);
  return kind > 0 ? std::string(KindRow(kind).CodesHelp) : std::string();
}

const std::vector<std::string>& RuleKindChooserItems() {
  // Built once on the first call. Row 0 of the table is skipped and "-- SELECT --" fills item 0,
  // so item n is table row n.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> out{"-- SELECT --"};
    const auto& table = RuleKindTable();
    for (std::size_t kind = 1; kind < table.size(); ++kind) out.emplace_back(table[kind].Label);
    return out;
  }();
  return items;
}

SelectionRuleEditor::SelectionRuleEditor(std::vector<std::string>& lines, const RuleKindDictionary& kinds,
                                         MessageBox& messages)
    : lines_(lines), kinds_(kinds), messages_(messages) {}

void SelectionRuleEditor::ListLoaded() {
  state_ = State::Browsing;
  ruleExplanation_.clear();
  kindExplanation_.clear();
  kindCodesHelp_.clear();
  selected_ = -1;
  if (!lines_.empty()) SelectLine(0);
}

void SelectionRuleEditor::SelectLine(int line) {
  // An out-of-range line, such as 5 with three lines, becomes -1, so the rule explanation clears.
  selected_ = line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1;
  lstBaseTest_Click();
}

void SelectionRuleEditor::SelectKindItem(int item) {
  const int count = static_cast<int>(RuleKindChooserItems().size());
  // Out-of-range items fall back to 0, so kindItem_ can always index the chooser items.
  kindItem_ = item >= 0 && item < count ? item : 0;
  cmbBaseTest_Click();
}

void SelectionRuleEditor::EnterEditing(State state, std::string caption) {
  state_ = state;
  addEditCaption_ = std::move(caption);
}

void SelectionRuleEditor::ReturnToBrowsing() { state_ = State::Browsing; }

void SelectionRuleEditor::cmdBaseTestAction_Click(int index) {
  // The list's buttons are disabled while a rule is edited.
  if (state_ != State::Browsing) return;
  switch (index) {
    case 0:
      EnterEditing(State::Adding, std::string(kAddCaption));
      SelectKindItem(0);
      codesText_.clear();
      break;
    case 1:
      // Remove then selects the first line, not the removed line's neighbour. Removing the last
      // line clears the explanation directly, because SelectLine is not called.
      if (!HasSelection()) return;
      lines_.erase(lines_.begin() + selected_);
      if (lines_.empty()) {
        selected_ = -1;
        ruleExplanation_.clear();
      } else {
        SelectLine(0);
      }
      break;
    case 2: {
      if (!HasSelection()) return;
      EnterEditing(State::Changing, std::string(kChangeCaption));
      const std::string& line = lines_[static_cast<std::size_t>(selected_)];
      // For "CODE a b", blank is 4, word is "CODE" and codes are "a b". A line with no blank is
      // all code with empty codes. An unknown code selects item 0, so OK asks for a kind.
      const std::size_t blank = line.find(' ');
      const std::string_view word = std::string_view(line).substr(0, blank);
      const int kind = RuleKindOfCode(kinds_, word);
      SelectKindItem(kind > 0 ? kind : 0);
      codesText_ = blank == std::string::npos ? std::string() : line.substr(blank + 1);
      break;
    }
    default:
      break;
  }
}

void SelectionRuleEditor::cmdBaseTestDone_Click(int index) {
  if (state_ == State::Browsing) return;
  if (index == 1) {
    ReturnToBrowsing();
    return;
  }
  if (index != 0) return;
  // Item 0 is "-- SELECT --".
  if (kindItem_ <= 0) {
    messages_.ShowMessage(kNoKindMessage, "");
    return;
  }
  const SelectionRuleKind& kind = KindRow(kindItem_);
  std::string codes;
  if (kind.CodesRequired == kCodesRequired || kind.CodesRequired == kCodesOptional) {
    codes = Trim(codesText_);
    if (kind.CodesRequired == kCodesRequired && codes.empty()) {
      messages_.ShowMessage(kNoCodesMessage, "");
      return;
    }
  }
  // Trim drops the blank left behind when codes is empty, so a kind without codes gives just its
  // code.
  std::string line = Trim(std::string(kind.Code) + " " + codes);
  if (state_ == State::Adding) {
    lines_.push_back(std::move(line));
    SelectLine(static_cast<int>(lines_.size()) - 1);
  } else if (HasSelection()) {
    lines_[static_cast<std::size_t>(selected_)] = std::move(line);
    // The explanation under the list follows the changed rule.
    lstBaseTest_Click();
  }
  ReturnToBrowsing();
}

void SelectionRuleEditor::cmdBaseTestUpDown_Click(int index) {
  // moving_ makes any nested call during a move do nothing.
  if (moving_ || state_ != State::Browsing || !HasSelection()) return;
  moving_ = true;
  const int last = static_cast<int>(lines_.size()) - 1;
  int neighbour = -1;
  if (index == 0 && selected_ > 0) neighbour = selected_ - 1;
  if (index == 1 && selected_ < last) neighbour = selected_ + 1;
  if (neighbour >= 0) {
    std::swap(lines_[static_cast<std::size_t>(selected_)], lines_[static_cast<std::size_t>(neighbour)]);
    SelectLine(neighbour);
  }
  moving_ = false;
}

void SelectionRuleEditor::cmbBaseTest_Click() {
  // kindItem_ is always in range because SelectKindItem clamps it.
  const std::string& label = RuleKindChooserItems()[static_cast<std::size_t>(kindItem_)];
  kindExplanation_ = ShowRuleKindExplanation(label);
  kindCodesHelp_ = ShowRuleKindCodesHelp(label);
}

void SelectionRuleEditor::lstBaseTest_Click() {
  ruleExplanation_ = HasSelection() ? ShowRuleKindExplanation(lines_[static_cast<std::size_t>(selected_)])
                                    : std::string();
}

}  // namespace tamsel::app
