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

// Why a list could not be read, when it could not.
struct ListReadFailure {
  // What failed, as the window says it.
  std::string Message;
  // The catalogue was busy or silent (CatalogueNotNow): nothing is wrong
  // with the definition, and `Words` (beginning "The catalogue is busy: "
  // or "The catalogue did not answer: ") say which.
  bool NotNow = false;
  std::string Words;
};

// The catalogue's libraries ordered by name. False when the reader raised an
// error: `list` is then empty and `failure` says what failed.
bool LoadOwningLibraries(CatalogueSession& session, std::vector<OwningLibraryEntry>& list, ListReadFailure& failure);

// The cataloguing locations that the operator's cataloguing profiles allow,
// each once, ordered by text (character codes). False with no message when
// the operator id is empty; false with `failure` and an empty list when the
// reader raised an error. The id reaches the SQL only as a quoted literal.
bool LoadHappeningLocations(CatalogueSession& session, std::string_view operatorId,
                            std::vector<HappeningLocationEntry>& list, ListReadFailure& failure);

}  // namespace tamsel
