#pragma once
// The owning libraries and the operator's cataloguing ("happening")
// locations that the Options dialog offers, read live from the catalogue.
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue_session.h"

namespace tamsel {

struct OwningLibraryEntry {
  std::string LibraryIdText;  // LIBRARY_ID as the database gives it
  std::string LibraryName;
  int ItemIndex = 0;  // the library's item in the list box

  bool operator==(const OwningLibraryEntry&) const = default;
};

struct HappeningLocationEntry {
  int LocationId = 0;
  std::string Text;  // code, a blank and name

  bool operator==(const HappeningLocationEntry&) const = default;
};

// The catalogue's libraries ordered by name. False when the reader raised an
// error: `list` is then empty and `message` says what failed.
bool LoadOwningLibraries(CatalogueSession& session, std::vector<OwningLibraryEntry>& list, std::string& message);

// The cataloguing locations that the operator's cataloguing profiles allow,
// each once, ordered by text (character codes). False without a message when
// the operator id is empty; false with `message` and an empty list when the
// reader raised an error. The id reaches the SQL only as a quoted literal.
bool LoadHappeningLocations(CatalogueSession& session, std::string_view operatorId,
                            std::vector<HappeningLocationEntry>& list, std::string& message);

}  // namespace tamsel
