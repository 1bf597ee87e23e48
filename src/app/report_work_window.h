#pragma once
// The dialog `frmReportWork` in which a report gets its name and elements:
// modal over the main window, fixed in size, its result handed back through
// the presenter.
#include <QDialog>

#include "app/report_editor.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace tamsel::app {

class ReportWorkWindow : public QDialog, public ReportWorkRunner {
 public:
  explicit ReportWorkWindow(QWidget* parent = nullptr);

  // Shows the dialog modally until a button or the window's close hides it.
  void RunReportWork(ReportWorkDialog& dialog) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Refresh();
  void TakeSelections();
  void Press(void (ReportWorkDialog::*handler)(int), int index);

  ReportWorkDialog* dialog_ = nullptr;
  QLineEdit* txtReportName_;
  QListWidget* lstContains_;
  QListWidget* lstAvailable_;
  QLabel* lblSecret_;
};

}  // namespace tamsel::app
