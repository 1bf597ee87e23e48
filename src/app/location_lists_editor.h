#pragma once
// The "Locations" tab: which catalogue locations mean "online" and which
// mean "microform". One list is shown at a time; the shown list goes back
// into its run value whenever another list is picked and when the run
// options are saved.
#include <string>
#include <vector>

#include "app/location_table.h"
#include "run/state/run_values.h"

namespace tamsel {

class LocationListsEditor {
 public:
  // Items of the list-type box.
  enum Item { kSelect = 0, kMicroform = 1, kOnline = 2 };
  static const std::vector<std::string>& TypeItems();

  // Works on the caller's location table and on the location lists of the
  // shown run options.
  LocationListsEditor(const std::vector<LocationEntry>& allLocations, RunOptions& shown);

  // A list type picked: the shown list is stored first, then the picked list
  // is shown ("-- SELECT --" leaves the items on screen, belonging to none).
  void PickListType(int item);
  // "v": the selected locations of the list of all locations are added to the
  // shown list, each once.
  void AddLocations(const std::vector<int>& selectedInAll);
  // "^": the selected items of the shown list are removed.
  void RemoveLocations(const std::vector<int>& selectedShown);
  // The shown items' ids become the list the caption names.
  void StoreShownList();

  // "online", "microform" or "" (lblLocationType).
  const std::string& Caption() const { return caption_; }
  int PickedItem() const { return picked_; }
  const std::vector<std::string>& ShownItems() const { return shown_; }
  std::vector<std::string> AllItems() const;

  // The item for a stored id with no row in the location table: it stays in
  // the list, so a short or out-of-date table never drops stored ids.
  static std::string UnknownLocationItem(std::string_view id);

 private:
  void ShowList(const std::string& codeList);

  const std::vector<LocationEntry>& all_;
  RunOptions& options_;
  std::string caption_;
  int picked_ = kSelect;
  std::vector<std::string> shown_;
  // The id of each shown item, kept beside its text so that a bracket in a
  // location's name cannot change the id stored.
  std::vector<std::string> shownIds_;
};

}  // namespace tamsel
