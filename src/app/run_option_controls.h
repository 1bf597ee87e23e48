#pragma once
// The run-option controls of the main window that are neither a direction
// tab nor the Locations tab: the production box, the $5 rules, the OCLC
// number form, the retention of cancelled numbers, the RDA switches, the
// overlay box, the three "Not quite a match" groups and the 040 codes of
// unmatched records. Each part is a page or a frame the main window places on
// its tabs. (The default direction belongs to the selection-rule editor.)
#include <QWidget>
#include <array>

#include "run/settings/run_options_storage.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tamsel {

class RunOptionControls {
 public:
  explicit RunOptionControls(QWidget* owner);

  // "General actions" (the CIP frame included), "Additional actions" and
  // "Not quite a match" pages; the overlay box, the production box and the
  // 040 frame, placed by the main window.
  QWidget* GeneralActionsPage() const { return generalActions_; }
  QWidget* AdditionalActionsPage() const { return additionalActions_; }
  QWidget* NotQuiteAMatchPage() const { return notQuiteAMatch_; }
  QCheckBox* OverlayAlwaysBox() const { return overlayAlways_; }
  QCheckBox* ProductionRunBox() const { return productionRun_; }
  QWidget* Omit040Frame() const { return omit040Frame_; }

  void Show(const RunOptionsForm& form);
  void Read(RunOptionsForm& form) const;

 private:
  struct Switch {
    QCheckBox* box;
    bool RunOptions::*value;
  };
  QCheckBox* AddSwitch(const char* name, const char* caption, bool RunOptions::*value, QWidget* parent);
  QButtonGroup* AddOptionGroup(const char* name, const std::vector<const char*>& captions, QWidget* frame);
  void BuildGeneralActions(QWidget* owner);
  void BuildAdditionalActions(QWidget* owner);
  void BuildNotQuiteAMatch(QWidget* owner);

  QWidget* generalActions_ = nullptr;
  QWidget* additionalActions_ = nullptr;
  QWidget* notQuiteAMatch_ = nullptr;
  QCheckBox* overlayAlways_ = nullptr;
  QCheckBox* productionRun_ = nullptr;
  QWidget* omit040Frame_ = nullptr;
  QPlainTextEdit* omit040_ = nullptr;
  QCheckBox* add33x_ = nullptr;
  QCheckBox* both33x_ = nullptr;
  std::vector<Switch> switches_;
  std::array<QCheckBox*, 5> subfield5Boxes_{};
  std::array<QLineEdit*, 5> subfield5Texts_{};
  std::array<QCheckBox*, 4> cip_{};
  QButtonGroup* cancelledOclc_ = nullptr;
  std::array<QButtonGroup*, 3> mismatch_{};
};

}  // namespace tamsel
