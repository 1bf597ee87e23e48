#include "platform/held_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace tamsel {
namespace {

// Looks at the file a few times at most: each look that finds the file
// removed under it means another holder came and went meanwhile.
constexpr int kLooks = 8;
// What is read of the holder's line.
constexpr std::size_t kHolderRoom = 4096;
// A holder writes its line just after it takes the lock: a line not yet
// whole is read again a few times, a moment apart.
constexpr int kLineLooks = 50;
constexpr auto kLineWait = std::chrono::milliseconds(5);

int OpenLockFile(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string TextOf(int fd) {
  std::string text(kHolderRoom, '\0');
  ssize_t n = -1;
  do {
    n = ::pread(fd, text.data(), text.size(), 0);
  } while (n < 0 && errno == EINTR);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// The holder's line without its end; as far as it goes when the holder has
// not written it whole by the last look.
std::string HolderLineOf(int fd) {
  std::string text = TextOf(fd);
  for (int look = 1; look < kLineLooks && (text.empty() || text.back() != '\n'); ++look) {
    std::this_thread::sleep_for(kLineWait);
    text = TextOf(fd);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

bool WriteWhole(int fd, std::string_view text) {
  if (::ftruncate(fd, 0) != 0) return false;
  off_t at = 0;
  while (!text.empty()) {
    const ssize_t n = ::pwrite(fd, text.data(), text.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += n;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

HeldFileLock::Outcome HeldFileLock::Fail(const std::string& what, int error) {
  error_ = what + " " + path_ + ": " + (error == ELOOP ? "it is a link" : std::strerror(error));
  return Outcome::Failed;
}

HeldFileLock::Outcome HeldFileLock::Take(const std::string& path, std::string_view holder) {
  Release();
  path_ = path;
  holderText_.clear();
  error_.clear();
  for (int look = 0; look < kLooks; ++look) {
    const int fd = OpenLockFile(path_);
    if (fd < 0) {
      // Removed between the two opens: look again.
      if (errno == ENOENT) continue;
      return Fail("cannot make or open the lock file", errno);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
      const int error = errno;
      ::close(fd);
      return Fail("cannot look at the lock file", error);
    }
    if (!S_ISREG(opened.st_mode)) {
      ::close(fd);
      error_ = "the lock file " + path_ + " is not a regular file";
      return Outcome::Failed;
    }
    int locked = -1;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) holderText_ = HolderLineOf(fd);
      ::close(fd);
      return error == EWOULDBLOCK ? Outcome::HeldByAnother : Fail("cannot lock the lock file", error);
    }
    // The file may have been removed by the holder that let go just now:
    // a lock on it holds nothing.
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
      ::close(fd);
      continue;
    }
    if (!WriteWhole(fd, std::string(holder) + "\n")) {
      const int error = errno;
      ::close(fd);
      return Fail("cannot write the lock file", error);
    }
    fd_ = fd;
    return Outcome::Taken;
  }
  error_ = "the lock file " + path_ + " was removed and made again " + std::to_string(kLooks) +
           " times while this process looked at it";
  return Outcome::Failed;
}

void HeldFileLock::Release() {
  if (fd_ < 0) return;
  // Removed first: whoever opened it before then finds it gone once it has the lock.
  // Only while the name still is this file: one removed by hand and made anew
  // belongs to another holder.
  struct stat held {};
  struct stat named {};
  if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tamsel
