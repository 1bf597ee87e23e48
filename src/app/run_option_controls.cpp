/*
 * Builds the run-option widgets that the main window places on its tabs, and copies a
 * RunOptionsForm into them and back out. The constructor makes the production box, the overlay box
 * and the 040 frame itself, and each Build method makes one page, all parented to owner. Every
 * plain yes/no option goes through AddSwitch, which stores the box with a pointer to its
 * RunOptions member in switches_, so Show and Read each handle all of them in one loop. The $5,
 * CIP, cancelled-number and mismatch controls sit in fixed arrays and are copied index by index.
 * Show fills the controls from a form, and Read writes the controls' state back into a form.
 */
#include "app/run_option_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tamsel {
namespace {

// Long captions wrap, so a frame need not grow to the caption's full width.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The mismatch groups: option 0 transfers anyway, option 1 changes nothing.
const std::array<int RunOptions::*, 3> kMismatchValues = {
    &RunOptions::FormatMismatchAction, &RunOptions::TitleMismatchAction, &RunOptions::Mismatch880Action};

}  // namespace

// The production box has no entry in switches_ because it maps to the form's ProductionRunBox, not
// to a RunOptions member.
RunOptionControls::RunOptionControls(QWidget* owner) {
  productionRun_ = new QCheckBox(QStringLiteral("Pro&duction run"), owner);
  productionRun_->setObjectName(QStringLiteral("chkProductionRun"));
  // Registered through AddSwitch, so Show and Read handle the overlay box with every other switch,
  // even though the main window places it.
  overlayAlways_ = AddSwitch("chkOclcBaseOverlayAlways",
                             "When the OCLC record is the base record, overlay the Zerudid record with the OCLC "
                             "record in all cases",
                             &RunOptions::OclcBaseOverlayAlways, owner);

  omit040Frame_ = new QWidget(owner);
  auto* omitLayout = new QVBoxLayout(omit040Frame_);
  // Zero margins let the frame's label and text box line up with the layout the main window puts
  // the frame into.
  omitLayout->setContentsMargins(0, 0, 0, 0);
  omitLayout->addWidget(
      WrappedLabel(QStringLiteral("Ignore 'no match found' records with these 040 characteristics:"), omit040Frame_));
  omit040_ = new QPlainTextEdit(omit040Frame_);
  omit040_->setObjectName(QStringLiteral("txtOmitRecordsWithCertain040Codes"));
  // A 60-pixel cap keeps the code list to a few visible lines.
  omit040_->setMaximumHeight(60);
  omitLayout->addWidget(omit040_);
  omitLayout->addWidget(WrappedLabel(
      QStringLiteral("Supply subfield code plus institution code, with spaces between each. Example: aGPO cGPO dGPO"),
      omit040Frame_));

  // Each Build call appends its switches to switches_ and leaves its page reachable only through
  // the page getters.
  BuildGeneralActions(owner);
  BuildAdditionalActions(owner);
  BuildNotQuiteAMatch(owner);
}

// Pairs a box with its option. For example, chkRdaAbbrev245 is paired with &RunOptions::Expand245,
// so Show sets the box from form.Shown.Expand245 and Read writes it back.
QCheckBox* RunOptionControls::AddSwitch(const char* name, const char* caption, bool RunOptions::*value,
                                        QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  switches_.push_back({box, value});
  return box;
}

// Button ids are caption positions, so a four-caption group has ids 0 to 3 and its checked id is
// the stored integer itself. Object names follow name(i), such as optCancelledOCLC(2). The group
// lays nothing out, so callers add its buttons to a layout.
QButtonGroup* RunOptionControls::AddOptionGroup(const char* name, const std::vector<const char*>& captions,
                                                QWidget* frame) {
  auto* group = new QButtonGroup(frame);
  group->setObjectName(QString::fromLatin1(name));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    button->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
    group->addButton(button, static_cast<int>(i));
  }
  return group;
}

// Grid rows: the $5 frame spans row 0, the number-format and cancelled frames share row 1, the CIP
// frame spans row 2, and the stretch in row 3 keeps them at the top.
void RunOptionControls::BuildGeneralActions(QWidget* owner) {
  generalActions_ = new QWidget(owner);
  auto* layout = new QGridLayout(generalActions_);

  auto* subfield5Frame = new QGroupBox(QStringLiteral("Fields with subfield $5 in the OCLC record"), generalActions_);
  auto* subfield5Layout = new QGridLayout(subfield5Frame);
  // Index i is the same index used in subfield5Boxes_, subfield5Texts_ and the form's Subfield5
  // arrays, so index 2 is always 6XX.
  const char* groups[] = {"2XX", "5XX", "6XX", "7XX", "8XX"};
  for (int i = 0; i < 5; ++i) {
    auto* box = new QCheckBox(QStringLiteral("%1: Delete all with $5 unless $5 code begins").arg(QLatin1String(groups[i])),
                              subfield5Frame);
    box->setObjectName(QStringLiteral("chkSubfield5(%1)").arg(i));
    auto* text = new QLineEdit(subfield5Frame);
    text->setObjectName(QStringLiteral("txtSubfield5(%1)").arg(i));
    // Typing codes turns the rule on; emptying them leaves the box as it is.
    QObject::connect(text, &QLineEdit::textChanged, box, [box](const QString& codes) {
      if (!codes.isEmpty() && !box->isChecked()) box->setChecked(true);
    });
    subfield5Layout->addWidget(box, i, 0);
    subfield5Layout->addWidget(text, i, 1);
    subfield5Boxes_[static_cast<std::size_t>(i)] = box;
    subfield5Texts_[static_cast<std::size_t>(i)] = text;
  }

  auto* oclcFrame = new QGroupBox(QStringLiteral("OCLC number format"), generalActions_);
  auto* oclcLayout = new QVBoxLayout(oclcFrame);
  oclcLayout->addWidget(AddSwitch("chkOclcIncludePrefix", "Include prefix (ocm, ocn, etc.)",
                                  &RunOptions::IncludeOclcPrefix, oclcFrame));
  oclcLayout->addWidget(AddSwitch("chkOclcIncludeZeroes", "Including leading zeroes if < 10,000,000",
                                  &RunOptions::IncludeLeadingZeroes, oclcFrame));

  auto* cancelledFrame = new QGroupBox(QStringLiteral("Cancelled/invalid OCLC numbers"), generalActions_);
  auto* cancelledLayout = new QVBoxLayout(cancelledFrame);
  // The option ids 0 to 3 are the values of CancelledOclcRetention.
  cancelledOclc_ = AddOptionGroup("optCancelledOCLC",
                                  {"Retain in 019 only", "Retain in 035 $z only", "Retain in both 019 and 035 $z",
                                   "Do not retain at all"},
                                  cancelledFrame);
  for (QAbstractButton* button : cancelledOclc_->buttons()) cancelledLayout->addWidget(button);

  auto* cipFrame = new QGroupBox(QStringLiteral("When the base record is CIP"), generalActions_);
  auto* cipLayout = new QVBoxLayout(cipFrame);
  // The CIP boxes map to form.Cip by position rather than to RunOptions members, so they are not
  // switches.
  const char* cipCaptions[] = {"Replace the 300 field", "Replace the 26X fields", "Replace the 008 date type and dates",
                               "Replace the 504 field"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(cipCaptions[i]), cipFrame);
    box->setObjectName(QStringLiteral("chkCIP(%1)").arg(i));
    cipLayout->addWidget(box);
    cip_[static_cast<std::size_t>(i)] = box;
  }
  cipLayout->addWidget(WrappedLabel(QStringLiteral("For the purposes of this program, a CIP record is a record whose "
                                                   "300 field contains place-holder text such as 'p. cm.'"),
                                    cipFrame));

  layout->addWidget(subfield5Frame, 0, 0, 1, 2);
  layout->addWidget(oclcFrame, 1, 0);
  layout->addWidget(cancelledFrame, 1, 1);
  layout->addWidget(cipFrame, 2, 0, 1, 2);
  // Row 3 is empty; its stretch takes the spare height.
  layout->setRowStretch(3, 1);
}

// The page holds the description frame, a free-standing switch, then the access frame, pushed to
// the top by the final stretch.
void RunOptionControls::BuildAdditionalActions(QWidget* owner) {
  additionalActions_ = new QWidget(owner);
  auto* layout = new QVBoxLayout(additionalActions_);
  auto* descriptionFrame = new QGroupBox(QStringLiteral("RDA changes to description"), additionalActions_);
  auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
  descriptionLayout->addWidget(
      AddSwitch("chkRdaAbbrev245", "Expand abbreviations in 245", &RunOptions::Expand245, descriptionFrame));
  descriptionLayout->addWidget(
      AddSwitch("chkRdaAbbrev255", "Expand abbreviations in 255", &RunOptions::Expand255, descriptionFrame));
  descriptionLayout->addWidget(
      AddSwitch("chkRdaAbbrev260", "Expand abbreviations in 260", &RunOptions::Expand260, descriptionFrame));
  descriptionLayout->addWidget(
      AddSwitch("chkRdaAbbrev300", "Expand abbreviations in 300", &RunOptions::Expand300, descriptionFrame));
  descriptionLayout->addWidget(
      AddSwitch("chkRdaAbbrev5xx", "Expand abbreviations in 5XX", &RunOptions::Expand5xx, descriptionFrame));
  // Kept as members because Show must set the enabled state of both33x_ from add33x_.
  add33x_ = AddSwitch("chkRdaAdd33x", "Add 33X fields if not already present", &RunOptions::Add33x, descriptionFrame);
  descriptionLayout->addWidget(add33x_);
  both33x_ = AddSwitch("chkRda33xBothAandB", "33X fields contain both $a and $b", &RunOptions::Add33xBothAandB,
                       descriptionFrame);
  descriptionLayout->addWidget(both33x_);
  descriptionLayout->addWidget(AddSwitch("chkRdaRecast502", "Recast 502 field with new subfields",
                                         &RunOptions::Recast502, descriptionFrame));
  descriptionLayout->addWidget(AddSwitch("chkRdaRemove245h", "Remove 245 $h if 33X fields present",
                                         &RunOptions::Remove245H, descriptionFrame));
  // The 33X box governs only the box that shapes the fields it adds; the tab
  // holding it stays usable whatever its state.
  QObject::connect(add33x_, &QCheckBox::toggled, both33x_, &QCheckBox::setEnabled);

  // This switch sits between the two frames, in neither, but Show and Read still handle it through
  // switches_.
  auto* additional = AddSwitch("chkAdditionalChanges",
                               "Make these changes to the base record only if information is transferred from the "
                               "source record into the base record",
                               &RunOptions::ChangesOnlyIfTransferred, additionalActions_);

  auto* accessFrame = new QGroupBox(QStringLiteral("RDA changes to access fields"), additionalActions_);
  auto* accessLayout = new QVBoxLayout(accessFrame);
  accessLayout->addWidget(AddSwitch("chkRdaStandardChanges", "Make standard RDA changes to access fields",
                                    &RunOptions::StandardRdaAccessChanges, accessFrame));
  accessLayout->addWidget(AddSwitch("chkRdaVioloncello655", "Change 'violoncello' in 655 fields",
                                    &RunOptions::Violoncello655, accessFrame));
  layout->addWidget(descriptionFrame);
  layout->addWidget(additional);
  layout->addWidget(accessFrame);
  layout->addStretch(1);
}

void RunOptionControls::BuildNotQuiteAMatch(QWidget* owner) {
  notQuiteAMatch_ = new QWidget(owner);
  auto* layout = new QVBoxLayout(notQuiteAMatch_);
  const char* frames[] = {
      "OCLC number found in Zerudid, but OCLC and Zerudid records have different formats",
      "OCLC number found in Zerudid, but OCLC and Zerudid records have different titles",
      "OCLC number found in Zerudid, but linked fields in the two records don't correspond",
  };
  // The order of these frames and names matches kMismatchValues: index 0 is format, 1 is title and
  // 2 is linked fields.
  const char* names[] = {"optOclcMatchFormatNoMatch", "optOclcMatchTitleNoMatch", "optOclcMatch880NoMatch"};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* frame = new QGroupBox(QString::fromLatin1(frames[i]), notQuiteAMatch_);
    auto* frameLayout = new QVBoxLayout(frame);
    // Id 0 means transfer anyway and id 1 means no change, matching the 0 or 1 stored in each
    // mismatch member.
    mismatch_[i] = AddOptionGroup(names[i],
                                  {"Even though the match isn't perfect, go ahead and transfer information anyway",
                                   "Don't make any change to this Zerudid record based on the OCLC record"},
                                  frame);
    for (QAbstractButton* button : mismatch_[i]->buttons()) frameLayout->addWidget(button);
    layout->addWidget(frame);
  }
  layout->addStretch(1);
}

void RunOptionControls::Show(const RunOptionsForm& form) {
  productionRun_->setChecked(form.ProductionRunBox);
  // setChecked emits toggled only on a real change, so add33x_ may already have the loaded state
  // without re-enabling both33x_.
  for (const Switch& s : switches_) s.box->setChecked(form.Shown.*s.value);
  // This line sets the enabled state directly to cover the case where add33x_ did not change.
  both33x_->setEnabled(add33x_->isChecked());
  for (std::size_t i = 0; i < 5; ++i) {
    // The text comes first because setText fires textChanged, which may check the box. Setting the
    // box afterwards lets the stored value win; for example, text "DLC" with a false box ends
    // unchecked.
    subfield5Texts_[i]->setText(ToQt(form.Subfield5Texts[i]));
    subfield5Boxes_[i]->setChecked(form.Subfield5Boxes[i]);
  }
  for (std::size_t i = 0; i < 4; ++i) cip_[i]->setChecked(form.Cip[i]);
  // A stored value outside 0 to 3 finds no button, so whatever the group had checked stays
  // checked.
  if (QAbstractButton* b = cancelledOclc_->button(form.Shown.CancelledOclcRetention)) b->setChecked(true);
  // Any stored value other than 1 shows as option 0; for example, a stored 2 checks "transfer
  // anyway".
  for (std::size_t i = 0; i < 3; ++i) mismatch_[i]->button(form.Shown.*kMismatchValues[i] == 1 ? 1 : 0)->setChecked(true);
  omit040_->setPlainText(ToQt(form.Omit040Text));
}

void RunOptionControls::Read(RunOptionsForm& form) const {
  form.ProductionRunBox = productionRun_->isChecked();
  // This writes only the members listed in switches_; the form's other RunOptions members keep
  // their values.
  for (const Switch& s : switches_) form.Shown.*s.value = s.box->isChecked();
  for (std::size_t i = 0; i < 5; ++i) {
    form.Subfield5Boxes[i] = subfield5Boxes_[i]->isChecked();
    form.Subfield5Texts[i] = FromQt(subfield5Texts_[i]->text(), form.Subfield5Texts[i]);
  }
  for (std::size_t i = 0; i < 4; ++i) form.Cip[i] = cip_[i]->isChecked();
  // No option chosen keeps the value as it was.
  if (cancelledOclc_->checkedId() >= 0) form.Shown.CancelledOclcRetention = cancelledOclc_->checkedId();
  // Here no checked button gives -1, which is stored as 0 (transfer anyway).
  for (std::size_t i = 0; i < 3; ++i) form.Shown.*kMismatchValues[i] = mismatch_[i]->checkedId() == 1 ? 1 : 0;
  form.Omit040Text = FromQt(omit040_->toPlainText(), form.Omit040Text);
}

}  // namespace tamsel
