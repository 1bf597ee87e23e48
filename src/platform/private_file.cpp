#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/write_all.h"

namespace tamsel {
namespace {

// Opens the file for writing without following a link and checks that it is
// a regular file of this user's; takes group and other permissions away
// (a read-only file stays read-only). -1 on refusal.
int OpenPrivate(const std::string& path, bool append) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : 0);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      ((st.st_mode & 0077) != 0 && ::fchmod(fd, st.st_mode & 07700) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool WritePrivateFile(const std::string& path, std::string_view text, bool append) {
  const int fd = OpenPrivate(path, append);
  if (fd < 0) return false;
  // Emptied only once the file is known to be ours.
  bool ok = append || ::ftruncate(fd, 0) == 0;
  ok = ok && WriteAll(fd, text);
  return ::close(fd) == 0 && ok;
}

bool PreparePrivateFile(const std::string& path) {
  const int fd = OpenPrivate(path, true);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

}  // namespace tamsel
