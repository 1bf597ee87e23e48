/*
 * Builds one direction tab of check boxes and text boxes and moves a DirectionTab's values into it
 * (Show) and back out (Read). The direction letter goes into every control's object name, so the
 * 'O' and 'V' tabs can be told apart by name. Only the tab that is not 'O' gets the
 * table-of-contents URL box. The remove list is checked as it is typed, and the subject-code box
 * is kept checked exactly while its codes are present.
 */
#include "app/direction_tab_widget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace tamsel {
namespace {

// Object name from the base, the direction letter and, when index is 0 or more, the index in
// brackets: ("chkAddCall", 'V', 2) gives "chkAddCallV(2)", and ("txtOtherCall", 'O') gives
// "txtOtherCallO".
QString Named(const char* base, char direction, int index = -1) {
  QString name = QString::fromLatin1(base) + QChar::fromLatin1(direction);
  if (index >= 0) name += QStringLiteral("(%1)").arg(index);
  return name;
}

// Fills every slot of `boxes` with a new box captioned in order from `captions`, owned by `frame`
// and named by its index, so Show and Read can later reach each box by its position.
template <std::size_t N>
void AddBoxes(std::array<QCheckBox*, N>& boxes, const std::array<const char*, N>& captions, const char* base,
              char direction, QGroupBox* frame, QBoxLayout* layout) {
  for (std::size_t i = 0; i < N; ++i) {
    boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), frame);
    boxes[i]->setObjectName(Named(base, direction, static_cast<int>(i)));
    layout->addWidget(boxes[i]);
  }
}

// Sets the first M boxes from M values; M must not exceed N, and boxes past M keep their state.
template <std::size_t N, std::size_t M>
void ShowBoxes(const std::array<QCheckBox*, N>& boxes, const std::array<bool, M>& values) {
  for (std::size_t i = 0; i < M; ++i) boxes[i]->setChecked(values[i]);
}

// Reads the first M boxes into M values; values past those boxes are not touched.
template <std::size_t N, std::size_t M>
void ReadBoxes(const std::array<QCheckBox*, N>& boxes, std::array<bool, M>& values) {
  for (std::size_t i = 0; i < M; ++i) values[i] = boxes[i]->isChecked();
}

}  // namespace

DirectionTabWidget::DirectionTabWidget(char direction, QWidget* parent) : QWidget(parent), direction_(direction) {
  // Only 'O' counts as the OCLC base; any other letter gets the Zerudid caption and the URL box.
  const bool oclcBase = direction == 'O';
  auto* layout = new QGridLayout(this);

  auto* removeFrame = new QGroupBox(oclcBase ? QStringLiteral("Remove these fields from the base record (OCLC)")
                                             : QStringLiteral("Remove these fields from the base record (Zerudid)"),
                                    this);
  auto* removeLayout = new QVBoxLayout(removeFrame);
  removeThese_ = new QLineEdit(removeFrame);
  removeThese_->setObjectName(Named("txtRemoveTheseFields", direction));
  removeLayout->addWidget(removeThese_);
  // Said where the list is typed, not only when a run is refused for it.
  keptFieldsTaken_ = new QLabel(removeFrame);
  keptFieldsTaken_->setObjectName(Named("lblKeptFieldsTaken", direction));
  keptFieldsTaken_->setWordWrap(true);
  keptFieldsTaken_->setVisible(false);
  removeLayout->addWidget(keptFieldsTaken_);
  // On each edit the list is checked again: an empty fault hides the note, otherwise the fault's
  // words complete "No run starts while this list … .".
  connect(removeThese_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string fault = RemoveListFault(FromQt(text));
    keptFieldsTaken_->setText(fault.empty() ? QString() : ToQt("No run starts while this list " + fault + "."));
    keptFieldsTaken_->setVisible(!fault.empty());
  });

  auto* callFrame = new QGroupBox(QStringLiteral("Call numbers"), this);
  auto* callLayout = new QHBoxLayout(callFrame);
  AddBoxes<5>(callNumbers_, {"LC", "Dewey", "NAL", "NLM", "SuDocs"}, "chkAddCall", direction, callFrame, callLayout);

  auto* subjectFrame = new QGroupBox(QStringLiteral("Subject headings"), this);
  auto* subjectLayout = new QVBoxLayout(subjectFrame);
  // Box 6, the last one, is the subject-code box that otherSubjects_ drives and SubjectCodesBox
  // returns.
  AddBoxes<7>(subjects_,
              {"LCSH", "MeSH", "Children's", "NAL", "Canadian English", "Canadian French",
               "Second indicator 7 and these codes in subfield $2:"},
              "chkAddSubject", direction, subjectFrame, subjectLayout);
  otherSubjects_ = new QLineEdit(subjectFrame);
  otherSubjects_->setObjectName(Named("txtOtherSubjects", direction));
  subjectLayout->addWidget(otherSubjects_);
  // The box follows its codes: checked while they are there.
  connect(otherSubjects_, &QLineEdit::textChanged, this,
          [this](const QString& text) { subjects_[6]->setChecked(!text.isEmpty()); });

  auto* notesFrame = new QGroupBox(QStringLiteral("Notes"), this);
  auto* notesLayout = new QVBoxLayout(notesFrame);
  auto* noteBoxes = new QHBoxLayout;
  AddBoxes<2>(notes_, {"505", "520"}, "chkAddNote", direction, notesFrame, noteBoxes);
  notesLayout->addLayout(noteBoxes);
  auto* note040Label = new QLabel(QStringLiteral("When copying 505 or 520, also copy these codes from 040 $d:"), notesFrame);
  note040Label->setWordWrap(true);
  notesLayout->addWidget(note040Label);
  note040Copy_ = new QLineEdit(notesFrame);
  note040Copy_->setObjectName(Named("txtNote040Copy", direction));
  notesLayout->addWidget(note040Copy_);

  auto* fieldsFrame = new QGroupBox(QStringLiteral("33X fields"), this);
  auto* fieldsLayout = new QHBoxLayout(fieldsFrame);
  AddBoxes<3>(fields33x_, {"336", "337", "338"}, "chkAddOther", direction, fieldsFrame, fieldsLayout);

  auto* otherFrame = new QGroupBox(QStringLiteral("Other fields"), this);
  auto* otherLayout = new QVBoxLayout(otherFrame);
  otherCall_ = new QLineEdit(otherFrame);
  otherCall_->setObjectName(Named("txtOtherCall", direction));
  otherLayout->addWidget(otherCall_);

  auto* tagHelp = new QLabel(QStringLiteral("List fields individually by tag, or by tag group (6XX; 857-899). Separate "
                                            "each tag or tag group from its neighbors with a space."),
                             this);
  tagHelp->setWordWrap(true);

  // The subject frame spans rows 2 and 3 of column 0, beside the notes frame (row 2) and the
  // other-fields frame (row 3).
  layout->addWidget(removeFrame, 0, 0, 1, 2);
  layout->addWidget(callFrame, 1, 0);
  layout->addWidget(fieldsFrame, 1, 1);
  layout->addWidget(subjectFrame, 2, 0, 2, 1);
  layout->addWidget(notesFrame, 2, 1);
  layout->addWidget(otherFrame, 3, 1);
  layout->addWidget(tagHelp, 4, 0, 1, 2);
  // On the 'O' tab tocUrl_ stays null, which Show and Read check. Its name is fixed as
  // "chkUrlV(0)" rather than built by Named.
  if (!oclcBase) {
    auto* urlFrame = new QGroupBox(QStringLiteral("URLs"), this);
    auto* urlLayout = new QHBoxLayout(urlFrame);
    tocUrl_ = new QCheckBox(QStringLiteral("Copy URL for Table of contents"), urlFrame);
    tocUrl_->setObjectName(QStringLiteral("chkUrlV(0)"));
    urlLayout->addWidget(tocUrl_);
    layout->addWidget(urlFrame, 5, 0, 1, 2);
  }
  // The empty stretching row below every frame keeps the frames packed at the top.
  layout->setRowStretch(6, 1);
}

// The boxes are set first and the texts after them.
void DirectionTabWidget::Show(const DirectionTab& tab) {
  ShowBoxes(callNumbers_, tab.CallNumbers);
  ShowBoxes(notes_, tab.Notes);
  ShowBoxes(fields33x_, tab.Fields33x);
  ShowBoxes(subjects_, tab.Subjects);
  otherSubjects_->setText(ToQt(tab.SubjectCodes));
  // setText emits no textChanged when the text is unchanged, so box 6 is set here from the codes,
  // overriding the stored Subjects value.
  subjects_[6]->setChecked(!tab.SubjectCodes.empty());
  otherCall_->setText(ToQt(tab.OtherFields));
  removeThese_->setText(ToQt(tab.RemoveThese));
  note040Copy_->setText(ToQt(tab.Note040Copy));
  if (tocUrl_ != nullptr) tocUrl_->setChecked(tab.TocUrl);
}

void DirectionTabWidget::Read(DirectionTab& tab) const {
  ReadBoxes(callNumbers_, tab.CallNumbers);
  ReadBoxes(notes_, tab.Notes);
  ReadBoxes(fields33x_, tab.Fields33x);
  ReadBoxes(subjects_, tab.Subjects);
  tab.SubjectCodes = FromQt(otherSubjects_->text(), tab.SubjectCodes);
  tab.OtherFields = FromQt(otherCall_->text(), tab.OtherFields);
  tab.RemoveThese = FromQt(removeThese_->text(), tab.RemoveThese);
  tab.Note040Copy = FromQt(note040Copy_->text(), tab.Note040Copy);
  // A tab without the URL box always reads false.
  tab.TocUrl = tocUrl_ != nullptr && tocUrl_->isChecked();
}

}  // namespace tamsel
