#pragma once
// The writes and steps of a save of a profile file, each seen by the
// tests' hook (SetProfileSaveWriteHookForTesting), which stops a save
// there (a kill, a limit) or starts a reader.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// A step of a save done ("save recorded", "file marked", "file narrowed",
// "renamed", ...), for the hook, with 0 octets written.
void SaveStep(std::string_view what);

// The text written at `offset` in pieces (the hook sees each, as `what`),
// again after EINTR and short writes. False with errno set.
bool WriteAt(int fd, std::string_view text, off_t offset, std::string_view what);

// The whole text into the open file from its start, cut to its length and
// put on the disk.
bool WriteWholeInto(int fd, std::string_view text, std::string_view what);

// The whole of the open file from its start.
bool ReadAll(int fd, std::string& text);

// A text larger than this process may write (its limit on a file's size)
// is refused before anything is written, rather than let the system stop
// the process part-way.
bool WithinSizeLimit(std::size_t size);

// Puts the folder (open as a path) on the disk, where the file system can.
void FlushFolder(int folder);

// A fresh name beside `base` that nobody can foresee: `base` followed by
// `kind` and sixteen hexadecimal digits of chance (".tmp-").
std::string FreshName(std::string_view base, std::string_view kind);

}  // namespace tamsel
