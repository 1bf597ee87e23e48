/*
 * Qt window for the report dialog: a name box, the two element lists with arrow buttons between
 * them, OK and Cancel, and a hidden label that mirrors the result. It keeps no report state of its
 * own. `RunReportWork` attaches a `ReportWorkDialog` for one modal run. Each button press copies
 * the list selections into that dialog, calls its handler and redraws the window from it. The
 * modal loop ends once the dialog is no longer visible. Escape and the close button hide the
 * dialog without a result, which its caller reads as Cancel.
 */
#include "app/report_work_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tamsel::app {
namespace {

QListWidget* ElementList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

void Fill(QListWidget* list, const SortedNameList& names) {
  // Signals are blocked while the list is refilled from the model.
  const QSignalBlocker block(list);
  list->clear();
  for (int i = 0; i < static_cast<int>(names.Lines().size()); ++i) {
    // Passing the list as parent adds the item to it, and the list owns it.
    auto* item = new QListWidgetItem(ToQt(names.Lines()[static_cast<std::size_t>(i)]), list);
    item->setSelected(names.IsSelected(i));
  }
}

void TakeSelection(const QListWidget* list, SortedNameList& names) {
  // Widget row i matches list line i because `Fill` built both in the same order.
  for (int i = 0; i < list->count(); ++i) names.SetSelected(i, list->item(i)->isSelected());
}

}  // namespace

ReportWorkWindow::ReportWorkWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmReportWork"));
  // The title bar keeps only the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  auto* layout = new QGridLayout(this);
  auto* nameLabel = new QLabel(QStringLiteral("Report name "), this);
  layout->addWidget(nameLabel, 0, 0);
  txtReportName_ = new QLineEdit(this);
  txtReportName_->setObjectName(QStringLiteral("txtReportName"));
  nameLabel->setBuddy(txtReportName_);
  layout->addWidget(txtReportName_, 0, 1, 1, 2);

  layout->addWidget(new QLabel(QStringLiteral("Report contains:"), this), 1, 0, 1, 3);
  lstContains_ = ElementList("lstContains", this);
  layout->addWidget(lstContains_, 2, 0, 1, 3);

  auto* moves = new QHBoxLayout;
  const char* arrows[] = {"v", "^"};  // index 0 out of the report, 1 into it
  // The loop counts down so that "^" (index 1, into the report) is placed left of "v".
  for (int i = 1; i >= 0; --i) {
    auto* button = new QPushButton(QString::fromUtf8(arrows[i]), this);
    button->setObjectName(QStringLiteral("cmdReport(%1)").arg(i));
    // With auto-default off on every button, Enter in the name box presses none of them.
    button->setAutoDefault(false);
    moves->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, i] { Press(&ReportWorkDialog::cmdReport_Click, i); });
  }
  layout->addLayout(moves, 3, 0, 1, 3);

  layout->addWidget(new QLabel(QStringLiteral("Available:"), this), 4, 0, 1, 3);
  lstAvailable_ = ElementList("lstAvailable", this);
  layout->addWidget(lstAvailable_, 5, 0, 1, 3);

  const char* captions[] = {"&OK", "&Cancel"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
    button->setObjectName(QStringLiteral("cmdReportOK(%1)").arg(i));
    button->setAutoDefault(false);
    layout->addWidget(button, 6, 1 + i);
    connect(button, &QPushButton::clicked, this, [this, i] { Press(&ReportWorkDialog::cmdReportOK_Click, i); });
  }
  lblSecret_ = new QLabel(this);
  lblSecret_->setObjectName(QStringLiteral("lblSecret"));
  lblSecret_->hide();

  connect(txtReportName_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited fires only for user edits, not for setText in `Refresh`, so redrawing does not
    // feed back into the model.
    if (dialog_ != nullptr) dialog_->SetReportName(FromQt(text));
  });
  // The window is fixed at no less than 420 by 520.
  setFixedSize(sizeHint().expandedTo(QSize(420, 520)));
}

void ReportWorkWindow::RunReportWork(ReportWorkDialog& dialog) {
  dialog_ = &dialog;
  Refresh();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The window is centred on the primary screen's available area.
    move(area.center() - rect().center());
  }
  txtReportName_->setFocus();
  exec();
  // The dialog is hidden however exec returned, so the caller reads a final state from `Accepted`.
  if (dialog.Visible()) dialog.Hide();
  dialog_ = nullptr;
}

void ReportWorkWindow::Refresh() {
  if (dialog_ == nullptr) return;
  setWindowTitle(ToQt(dialog_->Caption()));
  // The text is replaced only when it differs, so the cursor in the name box stays put across
  // button presses.
  if (txtReportName_->text() != ToQt(dialog_->ReportName())) txtReportName_->setText(ToQt(dialog_->ReportName()));
  Fill(lstContains_, dialog_->Contains());
  Fill(lstAvailable_, dialog_->Available());
  lblSecret_->setText(ToQt(dialog_->Secret()));
}

void ReportWorkWindow::TakeSelections() {
  TakeSelection(lstContains_, dialog_->Contains());
  TakeSelection(lstAvailable_, dialog_->Available());
}

void ReportWorkWindow::Press(void (ReportWorkDialog::*handler)(int), int index) {
  if (dialog_ == nullptr) return;
  // Selections are read from the widgets first, since the handlers act on the model's selection
  // flags and nothing else updates them.
  TakeSelections();
  (dialog_->*handler)(index);
  Refresh();
  // The exit code follows `Accepted`: OK gives Accepted and Cancel gives Rejected.
  if (!dialog_->Visible()) done(dialog_->Accepted() ? QDialog::Accepted : QDialog::Rejected);
}

void ReportWorkWindow::closeEvent(QCloseEvent* event) {
  // Closing the window hides the dialog without a result.
  if (dialog_ != nullptr) dialog_->Hide();
  QDialog::closeEvent(event);
}

void ReportWorkWindow::reject() {
  // Escape and the window's close button: hidden without a result.
  if (dialog_ != nullptr) dialog_->Hide();
  // Hiding the dialog first means a dialog closed this way counts as Cancel.
  QDialog::reject();
}

}  // namespace tamsel::app
