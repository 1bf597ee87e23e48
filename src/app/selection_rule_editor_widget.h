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
class QRadioButton;
class QVBoxLayout;

namespace tamsel::app {

class SelectionRuleEditorWidget : public QWidget {
 public:
  SelectionRuleEditorWidget(SelectionRuleEditor& editor, QWidget* parent = nullptr);

  // The frame "If none of the above rules applies" with the default
  // direction, shown in the place of the add-or-change frame while browsing.
  // The widget has its own until the caller sets another.
  void SetDefaultDirectionFrame(QWidget* frame);

  // The default direction of the widget's own frame: true when the catalogue
  // record is the base record (`optDirectionOfTransfer(0)`).
  bool DefaultZerudidBase() const;
  void SetDefaultZerudidBase(bool catalogueIsBase);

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
  QRadioButton* optDirectionOfTransfer_[2] = {};
};

}  // namespace tamsel::app
