#include "platform/file_itself_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace tamsel {
namespace {

// The locked byte: below SQLite's lock bytes (from 1 GiB up), so that its
// locks never meet this one. The lock is advisory: the byte is read and
// written as ever, should the file reach that far.
constexpr off_t kLockByte = (off_t{1} << 30) - 16;

struct OpenFile {
  int fd = -1;
  bool held = false;  // by a lock of this process
};

// The process's descriptor of each file it has locked, by device and inode.
std::mutex& FilesMutex() {
  static std::mutex m;
  return m;
}
std::map<std::pair<dev_t, ino_t>, OpenFile>& Files() {
  static std::map<std::pair<dev_t, ino_t>, OpenFile> files;
  return files;
}

bool SetLock(int fd, short type) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = kLockByte;
  region.l_len = 1;
  int result = -1;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &region);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

FileItselfLock::Outcome FileItselfLock::Fail(const std::string& what, int error) {
  error_ = what + " " + path_ + ": " + std::strerror(error);
  return Outcome::Failed;
}

FileItselfLock::Outcome FileItselfLock::Take(const std::string& path) {
  Release();
  path_ = path;
  error_.clear();
  // Looked up by its inode first: a descriptor of this process is used
  // again, never a second one opened and closed.
  struct stat named {};
  if (::stat(path_.c_str(), &named) != 0) return Fail("cannot find", errno);
  if (!S_ISREG(named.st_mode)) {
    error_ = path_ + " is not a regular file";
    return Outcome::Failed;
  }
  std::lock_guard<std::mutex> guard(FilesMutex());
  auto found = Files().find({named.st_dev, named.st_ino});
  if (found == Files().end()) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return Fail("cannot open", errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
      // Kept open all the same: see the header.
      return Fail("cannot look at", errno);
    }
    found = Files().emplace(std::make_pair(opened.st_dev, opened.st_ino), OpenFile{fd, false}).first;
  }
  OpenFile& file = found->second;
  if (file.held) return Outcome::HeldInThisProcess;
  if (!SetLock(file.fd, F_WRLCK)) {
    const int error = errno;
    if (error == EAGAIN || error == EACCES) return Outcome::HeldByAnotherProcess;
    return Fail("cannot lock", error);
  }
  file.held = true;
  fd_ = file.fd;
  held_ = true;
  return Outcome::Taken;
}

void FileItselfLock::Release() {
  if (!held_) return;
  std::lock_guard<std::mutex> guard(FilesMutex());
  SetLock(fd_, F_UNLCK);
  for (auto& [key, file] : Files()) {
    if (file.fd == fd_) file.held = false;
  }
  held_ = false;
  fd_ = -1;
}

}  // namespace tamsel
