#pragma once
// The Options dialog: the connection, the sign-ons, the owning libraries, the
// cataloguing location, the folders and the file-name options, over the
// dialog's presenter.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/options_dialog_presenter.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;

namespace tamsel {

class frmCorvelOptions : public QDialog {
 public:
  // `closed` is told how the dialog ended (Saved, Abandoned, or Stay for
  // Cancel).
  frmCorvelOptions(OptionsDialogPresenter& presenter, std::function<void(OptionsOutcome)> closed,
                   QWidget* parent = nullptr);

  // Shows the presenter's fields in the controls.
  void ShowFields();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape and the window's close button end the dialog as "&Cancel" does.
  void reject() override;

 private:
  QLineEdit* AddText(const char* name, const char* label, bool password = false);
  void ReadFields();
  void Press(OptionsOutcome (OptionsDialogPresenter::*ok)());
  void Close(OptionsOutcome outcome);

  OptionsDialogPresenter& presenter_;
  std::function<void(OptionsOutcome)> closed_;
  std::vector<std::pair<QLineEdit*, std::string OptionsDialogFields::*>> texts_;
  QListWidget* lstOwningLibrary_;
  QCheckBox* chkAllOwningLibraries_;
  QComboBox* cmbHappening_;
  QCheckBox* chkProductionRunDefault_;
  QButtonGroup* optReportFile_;
  std::array<QCheckBox*, 3> chkIncludeBit_{};
  QWidget* fieldsPage_;
  QFormLayout* form_;
  bool ended_ = false;
};

}  // namespace tamsel
