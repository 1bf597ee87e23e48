/*
 * Puts the location list editor on screen: a list-type box, the list of all locations, the shown
 * list and the "v" and "^" buttons. Each control handler first calls the editor, then redraws the
 * shown list from the editor's items, so the widget keeps no list of its own. Refresh fills the
 * all-locations list and must be called before Add can pick anything from it.
 */
#include "app/locations_tab_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/qt_text.h"

namespace tamsel {
namespace {

// Row numbers of the selected items, in ascending order, as the editor expects them.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}

}  // namespace

LocationsTabWidget::LocationsTabWidget(LocationListsEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  auto* layout = new QGridLayout(this);
  cmbLocationType_ = new QComboBox(this);
  cmbLocationType_->setObjectName(QStringLiteral("cmbLocationType"));
  for (const std::string& item : LocationListsEditor::TypeItems()) cmbLocationType_->addItem(ToQt(item));
  lblLocationType_ = new QLabel(this);
  lblLocationType_->setObjectName(QStringLiteral("lblLocationType"));
  lstAllLocations_ = new QListWidget(this);
  lstAllLocations_->setObjectName(QStringLiteral("lstAllLocations"));
  lstAllLocations_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstSelectedLocations_ = new QListWidget(this);
  lstSelectedLocations_->setObjectName(QStringLiteral("lstSelectedLocations"));
  lstSelectedLocations_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* add = new QPushButton(QStringLiteral("v"), this);
  add->setObjectName(QStringLiteral("cmdGeneric(0)"));
  auto* remove = new QPushButton(QStringLiteral("^"), this);
  remove->setObjectName(QStringLiteral("cmdGeneric(1)"));

  layout->addWidget(cmbLocationType_, 0, 0);
  layout->addWidget(lblLocationType_, 0, 1);
  layout->addWidget(lstAllLocations_, 1, 0, 1, 3);
  layout->addWidget(add, 2, 0, Qt::AlignRight);
  layout->addWidget(remove, 2, 1, Qt::AlignLeft);
  layout->addWidget(lstSelectedLocations_, 3, 0, 1, 3);
  layout->setColumnStretch(2, 1);

  // activated fires only on the user's pick, not on setCurrentIndex, so Refresh never stores or
  // switches a list.
  connect(cmbLocationType_, &QComboBox::activated, this, [this](int item) {
    editor_.PickListType(item);
    lblLocationType_->setText(ToQt(editor_.Caption()));
    ShowShownList();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    editor_.AddLocations(SelectedRows(lstAllLocations_));
    // Selection is cleared, so the next press does not add the same rows again.
    lstAllLocations_->clearSelection();
    ShowShownList();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    editor_.RemoveLocations(SelectedRows(lstSelectedLocations_));
    ShowShownList();
  });
}

void LocationsTabWidget::ShowShownList() {
  lstSelectedLocations_->clear();
  for (const std::string& item : editor_.ShownItems()) lstSelectedLocations_->addItem(ToQt(item));
}

// Redraws every part from the editor; row numbers of the all-locations list match the editor's
// table indexes because both follow AllItems.
void LocationsTabWidget::Refresh() {
  lstAllLocations_->clear();
  for (const std::string& item : editor_.AllItems()) lstAllLocations_->addItem(ToQt(item));
  cmbLocationType_->setCurrentIndex(editor_.PickedItem());
  lblLocationType_->setText(ToQt(editor_.Caption()));
  ShowShownList();
}

}  // namespace tamsel
