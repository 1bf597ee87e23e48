#pragma once
// The selection-rule editor on the tab "Select the base record": the group
// "Selection rules" with its list and buttons, and the add-or-change frame
// that takes the place of the default-direction frame while a rule is edited.
#include <QWidget>

#include "app/selection_rule_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tamsel::app {

class SelectionRuleEditorWidget : public QWidget {
 public:
  SelectionRuleEditorWidget(SelectionRuleEditor& editor, QWidget* parent = nullptr);

  // The frame "If none of the above rules applies" with the default
  // direction, shown in the place of the add-or-change frame while browsing.
  void SetDefaultDirectionFrame(QWidget* frame);

  // Shows the presenter's state (after the lines were loaded or changed).
  void Refresh();

 private:
  void Handle(void (SelectionRuleEditor::*handler)(int), int index);

  SelectionRuleEditor& editor_;
  QGroupBox* ruleListFrame_;
  QListWidget* lstBaseTest_;
  QLabel* ruleExplanation_;
  QGroupBox* frmBaseTestAddEdit_;
  QComboBox* cmbBaseTest_;
  QLabel* kindExplanation_;
  QLineEdit* txtBaseTestExtension_;
  QLabel* lblBaseTextFormatRule_;
  QVBoxLayout* framePlace_;
  QWidget* frmBaseTestDefault_ = nullptr;
};

}  // namespace tamsel::app
