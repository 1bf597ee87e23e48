/*
 * Builds the Options dialog's controls in code and keeps them in step with the presenter's
 * OptionsDialogFields. Each handler copies the controls into the fields (ReadFields), calls the
 * presenter, then copies the fields back (ShowFields), so the presenter alone decides the values
 * shown. Text boxes are tied to their fields through member pointers collected by AddText.
 * Controls are found by object name when the presenter says where the focus goes. Close ends the
 * dialog once and reports the outcome to the callback.
 */
#include "app/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tamsel {
namespace {

// The text boxes whose whole text is selected when they take the focus.
constexpr const char* kSelectOnFocus[] = {"txtDSN",      "txtTNP",         "txtReadUID",          "txtReadPWD",
                                          "txtWriteUID", "txtWritePWD",    "txtZerudidPath",      "txtFolderForReports"};

}  // namespace

frmCorvelOptions::frmCorvelOptions(OptionsDialogPresenter& presenter, std::function<void(OptionsOutcome)> closed,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      presenter_(presenter),
      closed_(std::move(closed)) {
  setObjectName(QStringLiteral("frmCorvelOptions"));
  setWindowTitle(ToQt(std::string(kProgramTitle) + " - Options"));
  auto* outer = new QHBoxLayout(this);
  fieldsPage_ = new QWidget(this);
  form_ = new QFormLayout(fieldsPage_);
  AddText("txtDSN", "ODBC connection name");
  AddText("txtTNP", "Zerudid database prefix");
  AddText("txtReadUID", "ODBC read-only signon");
  AddText("txtReadPWD", "Password", true);
  AddText("txtWriteUID", "Zerudid cat/acq signon");
  AddText("txtWritePWD", "Password", true);

  lstOwningLibrary_ = new QListWidget(fieldsPage_);
  lstOwningLibrary_->setObjectName(QStringLiteral("lstOwningLibrary"));
  // Several libraries may be chosen; ReadFields reads each row's selection into LibrarySelected by
  // position.
  lstOwningLibrary_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstOwningLibrary_->setMaximumHeight(90);
  form_->addRow(QStringLiteral("Zerudid owning library"), lstOwningLibrary_);
  chkAllOwningLibraries_ = new QCheckBox(QStringLiteral("Perform work for records of all owning libraries"), fieldsPage_);
  chkAllOwningLibraries_->setObjectName(QStringLiteral("chkAllOwningLibraries"));
  form_->addRow(QString(), chkAllOwningLibraries_);
  // A list of choices only: typed text would name no location.
  cmbHappening_ = new QComboBox(fieldsPage_);
  cmbHappening_->setObjectName(QStringLiteral("cmbHappening"));
  cmbHappening_->setEditable(false);
  form_->addRow(QStringLiteral("Zerudid cataloging location"), cmbHappening_);

  AddText("txtZerudidPath", "Folder that contains 'Zerudid.INI'");
  auto* browse = new QPushButton(QStringLiteral("&Browse ..."), fieldsPage_);
  // Buttons are named Command1(n): Browse is 0, Cancel 1, OK 2, the make-default button 3.
  browse->setObjectName(QStringLiteral("Command1(0)"));
  // Enter in a text box confirms; it must never open the folder chooser.
  browse->setAutoDefault(false);
  form_->addRow(QString(), browse);
  AddText("txtValidationPath", "Folder for validation files");
  AddText("txtFolderForReports", "Folder for reports");
  AddText("txtNUC", "NUC code");
  outer->addWidget(fieldsPage_, 1);

  auto* side = new QVBoxLayout;
  chkProductionRunDefault_ = new QCheckBox(QStringLiteral("Default value for 'Production run' box"), this);
  chkProductionRunDefault_->setObjectName(QStringLiteral("chkProductionRunDefault"));
  side->addWidget(chkProductionRunDefault_);
  auto* fileNameFrame = new QGroupBox(QStringLiteral("The input file name can be included in report file names"), this);
  auto* fileNameLayout = new QVBoxLayout(fileNameFrame);
  // Button ids 0 to 4 are the FileNameOption values. ShowFields checks the button with that id,
  // and ReadFields stores checkedId, which is -1 when none is checked.
  optReportFile_ = new QButtonGroup(fileNameFrame);
  const char* options[] = {"Do not include any part of the name", "Include the full name",
                           "Include name beginning with D segment", "Include just the D segment",
                           "Include just these bits:"};
  for (int i = 0; i < 5; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(options[i]), fileNameFrame);
    button->setObjectName(QStringLiteral("optReportFile(%1)").arg(i));
    optReportFile_->addButton(button, i);
    fileNameLayout->addWidget(button);
  }
  // The bits belong to the last option: set in under it.
  auto* bitsLayout = new QVBoxLayout;
  bitsLayout->setContentsMargins(24, 0, 0, 0);
  const char* bits[] = {"D segment", "T segment", "Sequential number"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(bits[i]), fileNameFrame);
    box->setObjectName(QStringLiteral("chkIncludeBit(%1)").arg(i));
    bitsLayout->addWidget(box);
    // chkIncludeBit_[i] matches IncludeBits[i]: D segment, T segment, sequential number.
    chkIncludeBit_[static_cast<std::size_t>(i)] = box;
  }
  fileNameLayout->addLayout(bitsLayout);
  side->addWidget(fileNameFrame);
  side->addStretch(1);
  const struct {
    int index;
    const char* caption;
  } buttons[] = {{2, "&OK"}, {3, "OK; &make default"}, {1, "&Cancel"}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QStringLiteral("Command1(%1)").arg(b.index));
    side->addWidget(button);
    if (b.index == 2) {
      // As the default button, OK is pressed by Enter in a text box.
      button->setDefault(true);
      connect(button, &QPushButton::clicked, this, [this] { Press(&OptionsDialogPresenter::Ok); });
    }
    if (b.index == 3) {
      connect(button, &QPushButton::clicked, this, [this] { Press(&OptionsDialogPresenter::OkMakeDefault); });
    }
    // Cancel closes with Stay without asking the presenter, so nothing is read or stored.
    if (b.index == 1) connect(button, &QPushButton::clicked, this, [this] { Close(OptionsOutcome::Stay); });
  }
  outer->addLayout(side);
  // The dialog keeps its layout's size and cannot be resized.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // clicked fires only on a user's click, not on the setChecked in ShowFields, so showing the
  // fields never reruns this handler.
  connect(chkAllOwningLibraries_, &QCheckBox::clicked, this, [this] {
    ReadFields();
    presenter_.AllLibrariesClicked();
    ShowFields();
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    ReadFields();
    presenter_.Browse();
    ShowFields();
  });
  // Only the boxes named in kSelectOnFocus get the filter; txtValidationPath and txtNUC keep the
  // caret where the click put it.
  for (const char* name : kSelectOnFocus) {
    if (auto* box = findChild<QLineEdit*>(QString::fromLatin1(name))) box->installEventFilter(this);
  }
}

QLineEdit* frmCorvelOptions::AddText(const char* name, const char* label, bool password) {
  // A box whose name is missing here is never filled by ShowFields or read by ReadFields.
  static const std::pair<const char*, std::string OptionsDialogFields::*> kFields[] = {
      {"txtDSN", &OptionsDialogFields::Dsn},
      {"txtTNP", &OptionsDialogFields::TableNamePrefix},
      {"txtReadUID", &OptionsDialogFields::ReadUid},
      {"txtReadPWD", &OptionsDialogFields::ReadPwd},
      {"txtWriteUID", &OptionsDialogFields::WriteUid},
      {"txtWritePWD", &OptionsDialogFields::WritePwd},
      {"txtZerudidPath", &OptionsDialogFields::ZerudidPath},
      {"txtValidationPath", &OptionsDialogFields::ValidationPath},
      {"txtFolderForReports", &OptionsDialogFields::FolderForReports},
      {"txtNUC", &OptionsDialogFields::NucCode},
  };
  auto* box = new QLineEdit(fieldsPage_);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumWidth(260);
  if (password) box->setEchoMode(QLineEdit::Password);
  form_->addRow(QString::fromLatin1(label), box);
  for (const auto& [boxName, field] : kFields) {
    if (std::string_view(boxName) == name) texts_.emplace_back(box, field);
  }
  // The six connection fields empty the lists until the next OK reloads them.
  const std::string_view n(name);
  if (n == "txtDSN" || n == "txtTNP" || n == "txtReadUID" || n == "txtReadPWD" || n == "txtWriteUID" ||
      n == "txtWritePWD") {
    // textEdited fires only on typing, not on setText, so ShowFields writing a box does not clear
    // the lists again.
    connect(box, &QLineEdit::textEdited, this, [this] {
      ReadFields();
      presenter_.ConnectionFieldChanged();
      ShowFields();
    });
  }
  return box;
}

bool frmCorvelOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The zero-time single shot runs selectAll after the focus change has been processed, rather
    // than inside it.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
  }
  // The event is always passed on, never consumed here.
  return QDialog::eventFilter(watched, event);
}

void frmCorvelOptions::ShowFields() {
  const OptionsDialogFields& f = presenter_.Fields();
  for (const auto& [box, field] : texts_) {
    const QString text = ToQt(f.*field);
    // Setting only a changed text keeps the caret and selection of a box whose text did not
    // change.
    if (box->text() != text) box->setText(text);
  }
  // The list and combo box are rebuilt on every call; a row past the end of LibrarySelected shows
  // as unselected.
  lstOwningLibrary_->clear();
  for (std::size_t i = 0; i < f.LibraryItems.size(); ++i) {
    lstOwningLibrary_->addItem(ToQt(f.LibraryItems[i]));
    lstOwningLibrary_->item(static_cast<int>(i))->setSelected(i < f.LibrarySelected.size() && f.LibrarySelected[i]);
  }
  lstOwningLibrary_->setEnabled(f.LibraryListEnabled);
  chkAllOwningLibraries_->setChecked(f.AllOwningLibraries);
  cmbHappening_->clear();
  for (const std::string& item : f.HappeningItems) cmbHappening_->addItem(ToQt(item));
  // An index of -1 leaves the combo box with no current item.
  cmbHappening_->setCurrentIndex(f.HappeningIndex);
  cmbHappening_->setEnabled(f.HappeningEnabled);
  chkProductionRunDefault_->setChecked(f.ProductionRunDefault);
  // An id outside 0 to 4, such as -1, names no button and leaves the radio buttons as they were.
  if (QAbstractButton* b = optReportFile_->button(f.FileNameOption)) b->setChecked(true);
  for (std::size_t i = 0; i < 3; ++i) chkIncludeBit_[i]->setChecked(f.IncludeBits[i]);
}

void frmCorvelOptions::ReadFields() {
  OptionsDialogFields& f = presenter_.Fields();
  for (const auto& [box, field] : texts_) f.*field = FromQt(box->text(), f.*field);
  // LibrarySelected is resized to the presenter's items first, so a list box with more rows cannot
  // write past it; rows beyond the list box count stay unselected.
  f.LibrarySelected.assign(f.LibraryItems.size(), false);
  for (int i = 0; i < lstOwningLibrary_->count() && static_cast<std::size_t>(i) < f.LibrarySelected.size(); ++i) {
    f.LibrarySelected[static_cast<std::size_t>(i)] = lstOwningLibrary_->item(i)->isSelected();
  }
  f.AllOwningLibraries = chkAllOwningLibraries_->isChecked();
  f.HappeningIndex = cmbHappening_->currentIndex();
  f.ProductionRunDefault = chkProductionRunDefault_->isChecked();
  f.FileNameOption = optReportFile_->checkedId();
  for (std::size_t i = 0; i < 3; ++i) f.IncludeBits[i] = chkIncludeBit_[i]->isChecked();
}

// Runs Ok or OkMakeDefault between reading and showing the fields. Any outcome but Stay closes the
// dialog; on Stay, the control the presenter named takes the focus.
void frmCorvelOptions::Press(OptionsOutcome (OptionsDialogPresenter::*ok)()) {
  ReadFields();
  const OptionsOutcome outcome = (presenter_.*ok)();
  ShowFields();
  if (outcome != OptionsOutcome::Stay) {
    Close(outcome);
    return;
  }
  if (!presenter_.FocusControl().empty()) {
    // A name that matches no child leaves the focus where it was.
    if (auto* box = findChild<QWidget*>(ToQt(presenter_.FocusControl()))) box->setFocus();
  }
}

// QDialog's own reject is not called: Close hides the dialog and tells the callback, with Stay as
// Cancel does.
void frmCorvelOptions::reject() { Close(OptionsOutcome::Stay); }

void frmCorvelOptions::Close(OptionsOutcome outcome) {
  // Told once: the main window keeps a closed dialog only until the next one.
  if (ended_) return;
  ended_ = true;
  // Cancel has nothing to take back: only an OK stores anything.
  presenter_.Closed();
  hide();
  // An empty callback is skipped.
  if (closed_) closed_(outcome);
}

}  // namespace tamsel
