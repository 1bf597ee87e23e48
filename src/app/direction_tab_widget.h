#pragma once
// One direction tab of "How to copy": what the run copies into the base
// record when the OCLC record ('O') or the catalogue record ('V') is the base.
#include <QWidget>
#include <array>

#include "run/settings/direction_options_storage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tamsel {

class DirectionTabWidget : public QWidget {
 public:
  DirectionTabWidget(char direction, QWidget* parent = nullptr);

  void Show(const DirectionTab& tab);
  void Read(DirectionTab& tab) const;

  // "Second indicator 7 and these codes in subfield $2:" (box 6): follows
  // its text box, is never stored.
  QCheckBox* SubjectCodesBox() const { return subjects_[6]; }

 private:
  char direction_;
  std::array<QCheckBox*, 5> callNumbers_{};
  std::array<QCheckBox*, 7> subjects_{};
  std::array<QCheckBox*, 2> notes_{};
  std::array<QCheckBox*, 3> fields33x_{};
  QCheckBox* tocUrl_ = nullptr;
  QLineEdit* removeThese_;
  QLabel* keptFieldsTaken_;
  QLineEdit* otherSubjects_;
  QLineEdit* note040Copy_;
  QLineEdit* otherCall_;
};

}  // namespace tamsel
