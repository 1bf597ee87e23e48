#pragma once
// The catalogue client's stored preferences (application "ZerudidCat",
// section "Preferences"). On this platform a small preferences file in the
// configuration folder stands in for the client's registry key.
#include <string>
#include <string_view>

namespace tamsel {

// Profile file (named without a folder, so in the configuration folder) that
// holds the preferences under the section below.
inline constexpr std::string_view kCatalogueClientPreferencesFile = "ZerudidCat.Preferences.ini";
inline constexpr std::string_view kCatalogueClientPreferencesSection = "Preferences";

// The stored text of a preference; "" when it is not stored.
std::string ReadCatalogueClientPreference(std::string_view name);

// The stored text of "BypassAutoDecompose" ("TRUE", in any case, turns the
// decomposition of UTF-8 input off; deciding that is the caller's).
std::string BypassAutoDecomposePreference();

}  // namespace tamsel
