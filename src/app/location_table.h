#pragma once
// The list of all locations of the catalogue, read once at start-up, and the
// text that shows one location in the location list boxes.
#include <string>
#include <vector>

#include "catalogue/zerudid_reader_class7.h"

namespace tamsel {

struct LocationEntry {
  std::string LocationCode;
  std::string LocationName;
  std::string LocationDisplayName;
  int LocationId = 0;
  int LibraryId = 0;

  bool operator==(const LocationEntry&) const = default;
};

// "MAIN Main stacks [12]": the code, the display name and the id in brackets.
std::string LocationItemText(const LocationEntry& location);

// Every location of the catalogue, ordered by upper-case location code.
// The reader must be signed on; its errors are raised to the caller.
std::vector<LocationEntry> ReadAllLocations(ZerudidReaderClass7& reader, int& resultSet);

}  // namespace tamsel
