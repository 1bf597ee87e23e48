#pragma once
// Folders of this platform: the configuration folder (where the settings files
// named without a folder live), the temporary folder and the user-profile
// folder, and the reading of folder names written with "\" or "/".
#include <string>
#include <string_view>

namespace tamsel {

// The folder name with every "\" turned into "/".
std::string ToForwardSlashes(std::string_view path);

// True when the name holds a folder part ("\" or "/" anywhere).
bool HasFolderPart(std::string_view path);

// The configuration folder, without a final "/": $TAMSEL_CONFIG_DIR when set,
// else $XDG_CONFIG_HOME/tamsel, else $HOME/.config/tamsel (else
// ./.config/tamsel when even HOME is unset).
std::string ConfigurationFolder();

// A settings-file name as the profile functions take it: a name without a
// folder is placed in the configuration folder; any other name only has its
// "\" turned into "/".
std::string ResolveSettingsPath(std::string_view fileName);

// A settings-file name the user typed (after "-i"): the file it means from
// the current folder. A name without a folder gets "./" so that the profile
// functions do not take it for a configuration-folder file; any other name
// stays as it is. "" stays "".
std::string FromCurrentFolder(std::string_view fileName);

// The temporary folder without a final "/": $TMPDIR when set, else /tmp.
std::string TemporaryFolder();

// The user's own folder for logs and traces, without a final "/", created
// with mode 0700 when missing: $XDG_RUNTIME_DIR/tamsel, else
// $XDG_CACHE_HOME/tamsel, else $HOME/.cache/tamsel. Never a shared folder
// such as the temporary one, where another user could put a link in place of
// a log. "" when it cannot be made or is not this user's own folder.
std::string PrivateLogFolder();

// The user-profile folder without a final "/": $USERPROFILE when set (the
// name the settings speak of), else $HOME, else the temporary folder.
std::string UserProfileFolder();

}  // namespace tamsel
