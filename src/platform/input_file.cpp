/*
 * Opens a path without blocking and keeps the descriptor only when fstat shows a regular file,
 * then turns blocking reads back on. RegularFileCanBeRead runs the same steps and closes the
 * result.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamsel {

int OpenRegularFileForReading(const std::string& path, std::string& reason) {
  if (path.empty()) {
    reason = "no file name";
    return -1;
  }
  // Without O_NONBLOCK the opening of a pipe would wait for a writer.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    ::close(fd);
    return -1;
  }
  // Blocking mode is restored only once the file is known to be regular, so later reads behave as
  // ordinary file reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

bool RegularFileCanBeRead(const std::string& path, std::string& reason) {
  const int fd = OpenRegularFileForReading(path, reason);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace tamsel
