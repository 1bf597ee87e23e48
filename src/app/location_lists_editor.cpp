/*
 * Keeps the shown location list of the Locations tab as two parallel vectors, item texts and ids.
 * Picking a list type stores the shown ids into the run option the current caption names, then
 * loads the picked option's ids. Add and Remove change both vectors together. The caller's
 * location table and run options are held by reference and must outlive the editor.
 */
#include "app/location_lists_editor.h"

#include <algorithm>
#include <sstream>

#include "platform/numeric_value.h"
#include "platform/yield_to_events.h"

namespace tamsel {

const std::vector<std::string>& LocationListsEditor::TypeItems() {
  static const std::vector<std::string> items = {"-- SELECT --", "Locations that mean 'microform'",
                                                 "Locations that mean 'online'"};
  return items;
}

LocationListsEditor::LocationListsEditor(const std::vector<LocationEntry>& allLocations, RunOptions& shown)
    : all_(allLocations), options_(shown) {}

std::string LocationListsEditor::UnknownLocationItem(std::string_view id) {
  return "(not in the catalogue) [" + std::string(id) + "]";
}

std::vector<std::string> LocationListsEditor::AllItems() const {
  std::vector<std::string> items;
  items.reserve(all_.size());
  for (const LocationEntry& location : all_) items.push_back(LocationItemText(location));
  return items;
}

// Each id is preceded by a space and a non-empty list ends with one: ids 12 and 7 give " 12 7 ",
// and none give "". With an empty caption nothing is stored.
void LocationListsEditor::StoreShownList() {
  std::string list;
  for (const std::string& id : shownIds_) list += " " + id;
  if (!list.empty()) list += " ";
  if (caption_ == "online") {
    options_.LocationsThatMeanOnline = list;
  } else if (caption_ == "microform") {
    options_.LocationsThatMeanMicroform = list;
  }
}

// Out-of-range items are ignored; the shown list is saved before the switch, so edits survive a
// change of type.
void LocationListsEditor::PickListType(int item) {
  if (item < kSelect || item > kOnline) return;
  StoreShownList();
  picked_ = item;
  if (item == kSelect) {
    caption_.clear();
  } else if (item == kMicroform) {
    caption_ = "microform";
    ShowList(options_.LocationsThatMeanMicroform);
  } else {
    caption_ = "online";
    ShowList(options_.LocationsThatMeanOnline);
  }
}

void LocationListsEditor::ShowList(const std::string& codeList) {
  shown_.clear();
  shownIds_.clear();
  std::istringstream ids(codeList);
  std::string id;
  // Ids are split on whitespace and kept as typed text; ValInt gives only the number used to find
  // the table row.
  while (ids >> id) {
    YieldToEvents();
    const int number = ValInt(id);
    const auto row = std::find_if(all_.begin(), all_.end(),
                                  [number](const LocationEntry& location) { return location.LocationId == number; });
    shown_.push_back(row == all_.end() ? UnknownLocationItem(id) : LocationItemText(*row));
    shownIds_.push_back(id);
  }
}

void LocationListsEditor::AddLocations(const std::vector<int>& selectedInAll) {
  for (int index : selectedInAll) {
    if (index < 0 || static_cast<std::size_t>(index) >= all_.size()) continue;
    const LocationEntry& location = all_[static_cast<std::size_t>(index)];
    std::string item = LocationItemText(location);
    // Duplicates are found by item text, so a location already shown is not added twice.
    if (std::find(shown_.begin(), shown_.end(), item) != shown_.end()) continue;
    shown_.push_back(std::move(item));
    shownIds_.push_back(std::to_string(location.LocationId));
  }
}

void LocationListsEditor::RemoveLocations(const std::vector<int>& selectedShown) {
  std::vector<int> indexes = selectedShown;
  // Sorted, duplicate-free and erased from the highest index down, so each erase leaves the lower
  // indexes valid.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (*it < 0 || static_cast<std::size_t>(*it) >= shown_.size()) continue;
    shown_.erase(shown_.begin() + *it);
    shownIds_.erase(shownIds_.begin() + *it);
  }
}

}  // namespace tamsel
