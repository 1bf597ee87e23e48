/*
 * A fixed-size progress dialog that shows a start time, the current step and two record counts,
 * with a Cancel button that only sets a flag. Each setter changes one label, then pumps the event
 * queue so the window repaints and a Cancel click is taken between calls. Escape and the close box
 * ask to cancel rather than close.
 */
#include "app/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "app/shell_prompts.h"

namespace tamsel {
namespace {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // The minimum width keeps the fixed-size dialog from shrinking to short label texts.
  label->setMinimumWidth(320);
  return label;
}

}  // namespace

frmCorvelSplash::frmCorvelSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmCorvelSplash"));
  setWindowTitle(ToQt(kProgramTitle));
  auto* layout = new QVBoxLayout(this);
  lblStarted_ = NamedLabel("lblStarted", QStringLiteral("Started:"), this);
  lblProcessingStepText_ = NamedLabel("lblProcessingStepText", QString(), this);
  lblRecordsRetrieved_ = NamedLabel("lblRecordsRetrieved", QString(), this);
  lblRecordsChanged_ = NamedLabel("lblRecordsChanged", QString(), this);
  command1_ = new QPushButton(QStringLiteral("&Cancel"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  layout->addWidget(lblStarted_);
  layout->addWidget(lblProcessingStepText_);
  layout->addWidget(lblRecordsRetrieved_);
  layout->addWidget(lblRecordsChanged_);
  layout->addWidget(command1_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(command1_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
}

void frmCorvelSplash::AskToCancel() {
  // A hidden or disabled Cancel button means cancelling is not offered now, so Escape and the
  // close box then do nothing.
  if (!command1_->isHidden() && command1_->isEnabled()) cancelRequested_ = true;
}

void frmCorvelSplash::reject() { AskToCancel(); }

void frmCorvelSplash::closeEvent(QCloseEvent* event) {
  // Ignored, so the user can never close the window this way.
  event->ignore();
  AskToCancel();
}

void frmCorvelSplash::Repaint() { QApplication::processEvents(); }

void frmCorvelSplash::ShowStarted(std::string_view startedText) {
  lblStarted_->setText(ToQt(startedText));
  lblProcessingStepText_->clear();
  lblRecordsRetrieved_->clear();
  lblRecordsChanged_->clear();
  show();
  adjustSize();
  // Sized to its new texts, then centred on its screen's available area: for example, a 1920-wide
  // area and a 400-wide dialog give x = 760.
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  Repaint();
}

void frmCorvelSplash::SetProcessingStep(std::string_view text) {
  lblProcessingStepText_->setText(ToQt(text));
  Repaint();
}

void frmCorvelSplash::SetRecordsRetrieved(std::string_view text) {
  lblRecordsRetrieved_->setText(ToQt(text));
  Repaint();
}

void frmCorvelSplash::SetRecordsChanged(std::string_view text) {
  lblRecordsChanged_->setText(ToQt(text));
  Repaint();
}

void frmCorvelSplash::SetCancelButton(CancelButton state) {
  command1_->setVisible(state != CancelButton::Hidden);
  command1_->setEnabled(state == CancelButton::Enabled);
  Repaint();
}

}  // namespace tamsel
