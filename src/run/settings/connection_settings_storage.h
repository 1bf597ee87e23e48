#pragma once
// Loading and saving of the connection settings: the settings file first,
// the fallback connection file for what it lacks, by key group.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_file.h"
#include "run/state/run_values.h"
#include "run/settings/settings_files.h"

namespace tamsel {

// Fills every field but `SettingsFile` from the file `settings.SettingsFile`
// names and from `fallbackFile`. Values are used as stored, never cut to
// their room (only the flag string is): the first one longer than its room
// goes into `ValueReadTooLong`, for ConnectionValueTooLong to tell. The list
// of owning libraries has no room while all of them are included.
//
// Each file is read once, whole, under its lock: every value comes from one
// text of it, as one save left it.
void LoadConnectionSettings(ConnectionSettings& settings,
                            std::string_view fallbackFile = kFallbackConnectionFile);

// The same from the texts of the settings file and of the fallback file
// (`fallbackPath` names it in a message), each read once (ProfileText::Read):
// a start that loads the run options too takes them from the same text.
void LoadConnectionSettings(ConnectionSettings& settings, const ProfileText& settingsFile,
                            const ProfileText& fallbackFile, const std::string& fallbackPath);

// "The value of [Connection] DSN has 35 characters, more than the 29 that
// can be kept" for the first connection value, as loaded or as set since,
// that is longer than the settings file can keep; "" when all fit. Nothing
// may sign on or run with such a value: cut, it could name another catalogue,
// account or folder, or leave out a library.
std::string ConnectionValueTooLong(const ConnectionSettings& settings);

// The first connection value of `settings`, as it would be stored, that is
// longer than its room (the passwords aside: CheckEnteredPassword); nullopt
// when all fit. With all owning libraries included, their list has no room.
std::optional<OverlongValue> OverlongConnectionValue(const ConnectionSettings& settings);

// Writes the connection keys of `settings` to `fileName`, in their fixed
// order; a file that then holds a password is made readable by its owner
// only. Refused, with nothing written, when a password cannot be stored
// as it is or a value would not fit the room it is read back with; false with
// `message` set when the save was refused or a write failed, beginning with
// `notSaved` when the write failed.
bool SaveConnectionSettings(const ConnectionSettings& settings, std::string_view fileName,
                            std::string& message,
                            std::string_view notSaved = "The connection settings were not saved");

// The same keys to each of `fileNames` in order (the settings file, then the
// default file), in one save (SettingsWrite::WriteFiles): every file is made
// ready before any is put in place, so a refusal or a failure to make one
// ready leaves them all as they were. `filesSaved` is how many, from the first,
// hold the keys now (SettingsWrite::WriteFiles); `why` says what failed,
// without saying what was not saved.
//
// With `asShown` (the connection as the window showed it when it opened or
// last saved, in the form it would store it), the settings file takes only
// the values the window changed: a value it merely showed (from the default
// file, a default, or the libraries in the list's own order) is never
// written, whatever the file holds by then. A group read from one file
// (the read sign-on, the data source with its prefix and folder, the
// operator's sign-on) is never left half in each: when a window changed a
// key of a group that the settings file does not hold at the save, the
// group's other keys go in with it, with the values `fallbackFile` gives
// them then, read under its lock (those of the connection saved, when it is
// being made the default too); while `fallbackFile` cannot be read, is gone
// or lacks the group's deciding key, such a save is refused, naming it. The
// other files take every key.
bool SaveConnectionSettings(const ConnectionSettings& settings, const std::vector<std::string>& fileNames,
                            std::string& why, std::size_t& filesSaved, const ConnectionSettings* asShown = nullptr,
                            std::string_view fallbackFile = kFallbackConnectionFile);

// Whether two code lists of owning libraries name the same libraries, in
// whatever order.
bool SameLibraries(std::string_view a, std::string_view b);

// After a save of `saved` over `shown` (SaveConnectionSettings): `stored`
// takes the values that changed, and keeps the others as it holds them,
// as the settings file does.
void TakeChangedValues(ConnectionSettings& stored, const ConnectionSettings& shown, const ConnectionSettings& saved);

}  // namespace tamsel
