// The progress window of a run: when it started, the step in hand, the
// records read and changed, and the Cancel button that asks the run to stop.
#pragma once

#include <QDialog>

#include "run/state/run_interfaces.h"

class QLabel;
class QPushButton;

namespace tamsel {

class frmCorvelSplash : public QDialog, public RunProgress, public CancelQuery {
 public:
  explicit frmCorvelSplash(QWidget* parent = nullptr);

  void ShowStarted(std::string_view startedText) override;
  void SetProcessingStep(std::string_view text) override;
  void SetRecordsRetrieved(std::string_view text) override;
  void SetRecordsChanged(std::string_view text) override;
  void SetCancelButton(CancelButton state) override;

  // Set by the Cancel button; nothing resets it (a program performs one run).
  bool CancelRequested() const override { return cancelRequested_; }

 protected:
  // The window stays for the whole run: Escape and the close button ask the
  // run to stop as "&Cancel" does (while it may be pressed), and nothing more.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Repaint();
  void AskToCancel();

  QLabel* lblStarted_;
  QLabel* lblProcessingStepText_;
  QLabel* lblRecordsRetrieved_;
  QLabel* lblRecordsChanged_;
  QPushButton* command1_;
  bool cancelRequested_ = false;
};

}  // namespace tamsel
