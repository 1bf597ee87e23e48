#pragma once
// Input files are read only when they are regular files: a folder, a device
// (/dev/zero), a pipe or a socket is refused before a single read, so that
// nothing waits on an endless or blocking source.
#include <string>

namespace tamsel {

// Opens a regular file for reading and gives its descriptor; -1 with
// `reason` ("it is a folder, not a file", "it is not a regular file", or the
// system's text) otherwise. Never blocks on opening.
int OpenRegularFileForReading(const std::string& path, std::string& reason);

// The same check, the file closed again.
bool RegularFileCanBeRead(const std::string& path, std::string& reason);

}  // namespace tamsel
