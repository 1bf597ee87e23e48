#pragma once
// The "Locations" tab: the list of all catalogue locations, the list being
// edited, the type box that picks it and the buttons that move locations.
#include <QWidget>

#include "app/location_lists_editor.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace tamsel {

class LocationsTabWidget : public QWidget {
 public:
  LocationsTabWidget(LocationListsEditor& editor, QWidget* parent = nullptr);

  // Shows the location table (after the start-up read it) and the editor's state.
  void Refresh();

 private:
  void ShowShownList();

  LocationListsEditor& editor_;
  QComboBox* cmbLocationType_;
  QListWidget* lstAllLocations_;
  QListWidget* lstSelectedLocations_;
  QLabel* lblLocationType_;
};

}  // namespace tamsel
