/*
 * Reads the catalogue client's preferences from one profile file section, giving empty text for
 * any preference not stored.
 */
#include "platform/catalogue_client_preferences.h"

#include "platform/profile_file.h"

namespace tamsel {

std::string ReadCatalogueClientPreference(std::string_view name) {
  return ReadProfileValue(kCatalogueClientPreferencesFile, kCatalogueClientPreferencesSection, name)
      .value_or(std::string());
}

std::string BypassAutoDecomposePreference() {
  return ReadCatalogueClientPreference("BypassAutoDecompose");
}

}  // namespace tamsel
