#pragma once
// Writing a whole text to a file descriptor: the one loop over short writes
// and interrupted calls that every file writer of this layer uses.
#include <string_view>

namespace tamsel {

// Writes every octet of text to fd, again after EINTR and after a short
// write. False with errno set when the system refuses (a write of nothing
// for something to write is told as EIO).
bool WriteAll(int fd, std::string_view text);

}  // namespace tamsel
