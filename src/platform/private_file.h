#pragma once
// Files only their owner may read: debug logs, traces and settings that hold
// a password. They are never opened through a symbolic link, never written
// when another user owns them, and are made with mode 0600; an existing one
// loses its group and other permissions and gains none.
#include <string>
#include <string_view>

namespace tamsel {

// Writes text to the file, emptying it first (append false) or adding to its
// end (append true); creates it with mode 0600 when missing and narrows an
// existing file of ours to its owner's permissions. False, with nothing written, when the name
// is a symbolic link or something other than a regular file owned by this
// user, or when the write fails.
bool WritePrivateFile(const std::string& path, std::string_view text, bool append);

// Creates the file (empty, mode 0600) when missing, narrows it to its owner's
// permissions when it is ours; false on the same refusals as WritePrivateFile. Used before the
// name is handed to code that opens the file itself.
bool PreparePrivateFile(const std::string& path);

}  // namespace tamsel
