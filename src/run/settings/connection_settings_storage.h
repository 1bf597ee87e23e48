#pragma once
// Loading and saving of the connection settings: the settings file first,
// the fallback connection file for what it lacks, by key group.
#include <string>
#include <string_view>

#include "run/state/run_values.h"
#include "run/settings/settings_files.h"

namespace tamsel {

// Fills every field but `SettingsFile` from the file `settings.SettingsFile`
// names and from `fallbackFile`. Values are used as stored.
void LoadConnectionSettings(ConnectionSettings& settings,
                            std::string_view fallbackFile = kFallbackConnectionFile);

// Writes the connection keys of `settings` to `fileName`, in their fixed
// order, and makes the file readable by its owner only (it holds the
// passwords). Refused, with nothing written, when a password cannot be stored
// as it is or a value would not fit the room it is read back with; false with
// `message` set when the save was refused or a write failed.
bool SaveConnectionSettings(const ConnectionSettings& settings, std::string_view fileName,
                            std::string& message);

}  // namespace tamsel
