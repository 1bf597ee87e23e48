/*
 * Gives SelectionRuleEditor its Qt widgets: the rule-list frame, the add-or-change frame and the
 * default-direction frame, with each button and input wired to the editor. Button clicks go
 * through Handle, which runs the editor's handler and then Refresh. List and chooser selections
 * call SelectLine or SelectKindItem, then Refresh. Typing only updates the editor's codes text.
 * Refresh redraws everything from the editor's accessors and blocks the list's and chooser's
 * signals while writing them, so its own updates are not fed back as selections. The direction
 * radio buttons hold their state only in the widgets, read and set through DefaultZerudidBase and
 * SetDefaultZerudidBase.
 */
#include "app/selection_rule_editor_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tamsel::app {
namespace {

QPushButton* Button(const char* caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  return button;
}

QLabel* WrappingLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

SelectionRuleEditorWidget::SelectionRuleEditorWidget(SelectionRuleEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  auto* layout = new QVBoxLayout(this);

  ruleListFrame_ = new QGroupBox(QStringLiteral("Selection rules"), this);
  ruleListFrame_->setObjectName(QStringLiteral("Frame2(15)"));
  auto* listLayout = new QGridLayout(ruleListFrame_);
  lstBaseTest_ = new QListWidget(ruleListFrame_);
  lstBaseTest_->setObjectName(QStringLiteral("lstBaseTest"));
  lstBaseTest_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list spans rows 0 to 3 of column 0; the action buttons fill rows 0 to 2 of column 1, and
  // the arrows fill row 3.
  listLayout->addWidget(lstBaseTest_, 0, 0, 4, 1);
  const char* actions[] = {"Add rule", "Remove rule", "Change rule"};
  // Index i becomes the handler's argument: 0 add, 1 remove, 2 change.
  for (int i = 0; i < 3; ++i) {
    auto* button = Button(actions[i], QStringLiteral("cmdBaseTestAction(%1)").arg(i), ruleListFrame_);
    listLayout->addWidget(button, i, 1);
    connect(button, &QPushButton::clicked, this,
            [this, i] { Handle(&SelectionRuleEditor::cmdBaseTestAction_Click, i); });
  }
  auto* moves = new QHBoxLayout;
  const char* arrows[] = {"^", "v"};
  for (int i = 0; i < 2; ++i) {
    auto* button = Button(arrows[i], QStringLiteral("cmdBaseTestUpDown(%1)").arg(i), ruleListFrame_);
    moves->addWidget(button);
    connect(button, &QPushButton::clicked, this,
            [this, i] { Handle(&SelectionRuleEditor::cmdBaseTestUpDown_Click, i); });
  }
  listLayout->addLayout(moves, 3, 1);
  ruleExplanation_ = WrappingLabel("lblBaseTestExplanation(0)", ruleListFrame_);
  listLayout->addWidget(ruleExplanation_, 4, 0, 1, 2);
  layout->addWidget(ruleListFrame_);

  frmBaseTestAddEdit_ = new QGroupBox(this);
  frmBaseTestAddEdit_->setObjectName(QStringLiteral("frmBaseTestAddEdit"));
  auto* editLayout = new QGridLayout(frmBaseTestAddEdit_);
  cmbBaseTest_ = new QComboBox(frmBaseTestAddEdit_);
  cmbBaseTest_->setObjectName(QStringLiteral("cmbBaseTest"));
  // The items come in RuleKindChooserItems order, so a combo index equals the editor's kind item.
  for (const std::string& item : RuleKindChooserItems()) cmbBaseTest_->addItem(ToQt(item));
  editLayout->addWidget(cmbBaseTest_, 0, 0, 1, 2);
  kindExplanation_ = WrappingLabel("lblBaseTestExplanation(1)", frmBaseTestAddEdit_);
  editLayout->addWidget(kindExplanation_, 1, 0, 1, 2);
  auto* codesLabel = new QLabel(QStringLiteral("Codes/Tags"), frmBaseTestAddEdit_);
  codesLabel->setObjectName(QStringLiteral("lblBaseTest"));
  editLayout->addWidget(codesLabel, 2, 0);
  txtBaseTestExtension_ = new QLineEdit(frmBaseTestAddEdit_);
  txtBaseTestExtension_->setObjectName(QStringLiteral("txtBaseTestExtension"));
  editLayout->addWidget(txtBaseTestExtension_, 2, 1);
  lblBaseTextFormatRule_ = WrappingLabel("lblBaseTextFormatRule", frmBaseTestAddEdit_);
  editLayout->addWidget(lblBaseTextFormatRule_, 3, 0, 1, 2);
  auto* done = new QHBoxLayout;
  const char* doneCaptions[] = {"OK", "Cancel"};
  for (int i = 0; i < 2; ++i) {
    auto* button = Button(doneCaptions[i], QStringLiteral("cmdBaseTestDone(%1)").arg(i), frmBaseTestAddEdit_);
    done->addWidget(button);
    connect(button, &QPushButton::clicked, this,
            [this, i] { Handle(&SelectionRuleEditor::cmdBaseTestDone_Click, i); });
  }
  editLayout->addLayout(done, 4, 0, 1, 2);

  // The add-or-change frame and the default-direction frame share one place.
  framePlace_ = new QVBoxLayout;
  // The add-or-change frame goes in first; the default frame is inserted above it at position 0,
  // and Refresh shows only one of the two.
  framePlace_->addWidget(frmBaseTestAddEdit_);
  auto* defaultFrame = new QGroupBox(QStringLiteral("If none of the above rules applies"), this);
  defaultFrame->setObjectName(QStringLiteral("frmBaseTestDefault"));
  auto* defaultLayout = new QVBoxLayout(defaultFrame);
  const char* directions[] = {
      "Zerudid record is the base record; copy information from OCLC into the Zerudid record",
      "OCLC record is the base record; copy information from Zerudid into the OCLC record"};
  for (int i = 0; i < 2; ++i) {
    optDirectionOfTransfer_[i] = new QRadioButton(QString::fromUtf8(directions[i]), defaultFrame);
    optDirectionOfTransfer_[i]->setObjectName(QStringLiteral("optDirectionOfTransfer(%1)").arg(i));
    defaultLayout->addWidget(optDirectionOfTransfer_[i]);
  }
  // Zerudid as base record stays the default until SetDefaultZerudidBase says otherwise.
  optDirectionOfTransfer_[0]->setChecked(true);
  frmBaseTestDefault_ = defaultFrame;
  framePlace_->insertWidget(0, defaultFrame);
  layout->addLayout(framePlace_);
  layout->addStretch();

  // When the list empties the row is -1, which SelectLine keeps as no selection.
  connect(lstBaseTest_, &QListWidget::currentRowChanged, this, [this](int row) {
    editor_.SelectLine(row);
    Refresh();
  });
  // activated fires only on a user choice, not when Refresh sets the index.
  connect(cmbBaseTest_, qOverload<int>(&QComboBox::activated), this, [this](int item) {
    editor_.SelectKindItem(item);
    Refresh();
  });
  // textEdited ignores Refresh's setText, so no loop arises; Refresh is not needed here because
  // the codes text changes no other display.
  connect(txtBaseTestExtension_, &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.SetCodesText(FromQt(text)); });

  Refresh();
}

bool SelectionRuleEditorWidget::DefaultZerudidBase() const { return optDirectionOfTransfer_[0]->isChecked(); }

void SelectionRuleEditorWidget::SetDefaultZerudidBase(bool catalogueIsBase) {
  // true checks option 0 (Zerudid is base) and false checks option 1.
  optDirectionOfTransfer_[catalogueIsBase ? 0 : 1]->setChecked(true);
}

// The given frame takes the default frame's place: the old one is hidden, the new one goes above
// the add-or-change frame, and Refresh sets its visibility at once.
void SelectionRuleEditorWidget::SetDefaultDirectionFrame(QWidget* frame) {
  if (frmBaseTestDefault_ != nullptr) frmBaseTestDefault_->hide();
  frmBaseTestDefault_ = frame;
  framePlace_->insertWidget(0, frame);
  Refresh();
}

void SelectionRuleEditorWidget::Handle(void (SelectionRuleEditor::*handler)(int), int index) {
  (editor_.*handler)(index);
  Refresh();
}

void SelectionRuleEditorWidget::Refresh() {
  {
    const QSignalBlocker blockList(lstBaseTest_);
    const auto& lines = editor_.Lines();
    if (lstBaseTest_->count() != static_cast<int>(lines.size())) {
      lstBaseTest_->clear();
      for (const std::string& line : lines) lstBaseTest_->addItem(ToQt(line));
    } else {
      for (int i = 0; i < lstBaseTest_->count(); ++i) {
        const QString text = ToQt(lines[static_cast<std::size_t>(i)]);
        if (lstBaseTest_->item(i)->text() != text) lstBaseTest_->item(i)->setText(text);
      }
    }
    // setCurrentRow(-1) clears the current row, and clearSelection also removes any remaining
    // highlight.
    lstBaseTest_->setCurrentRow(editor_.SelectedLine());
    if (editor_.SelectedLine() < 0) lstBaseTest_->clearSelection();
  }
  ruleExplanation_->setText(ToQt(editor_.RuleExplanation()));
  // Disabling the frame also disables the list and all five of its buttons while a rule is edited.
  ruleListFrame_->setEnabled(editor_.RuleListEnabled());

  frmBaseTestAddEdit_->setTitle(ToQt(editor_.AddEditCaption()));
  frmBaseTestAddEdit_->setVisible(editor_.AddEditFrameVisible());
  if (frmBaseTestDefault_ != nullptr) frmBaseTestDefault_->setVisible(editor_.DefaultFrameVisible());
  {
    const QSignalBlocker blockChooser(cmbBaseTest_);
    cmbBaseTest_->setCurrentIndex(editor_.KindItem());
  }
  kindExplanation_->setText(ToQt(editor_.KindExplanation()));
  lblBaseTextFormatRule_->setText(ToQt(editor_.KindCodesHelp()));
  // Writing only on a difference leaves the cursor alone when the text already matches; Add's
  // cleared text and Change's loaded codes do get written.
  if (txtBaseTestExtension_->text() != ToQt(editor_.CodesText())) {
    txtBaseTestExtension_->setText(ToQt(editor_.CodesText()));
  }
}

}  // namespace tamsel::app
