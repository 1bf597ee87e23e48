#pragma once
// A file made immutable (as "chattr +i" makes it) for the object's life, so
// that not even the superuser can write, rename over or remove it; made
// mutable again at the end, so that the test's folder can go.
//
// It needs a file system that keeps the flag (ext4, xfs, btrfs; tmpfs before
// Linux 6.0 does not) and the right to set it. Where either is missing, a
// test skips with the reason; in continuous integration (CI set) it fails
// instead, so that the case is never lost quietly.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tamsel::testing {

class ScopedImmutableFile {
 public:
  explicit ScopedImmutableFile(std::string path) : path_(std::move(path)) { set_ = Flag(true); }
  ~ScopedImmutableFile() {
    if (set_) Flag(false);
  }
  ScopedImmutableFile(const ScopedImmutableFile&) = delete;
  ScopedImmutableFile& operator=(const ScopedImmutableFile&) = delete;

  // "" when the file is immutable now; otherwise why not.
  const std::string& Refusal() const { return refusal_; }
  static bool InContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
  }

 private:
  bool Flag(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refuse("cannot open " + path_);
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(fd);
    if (!ok) return Refuse("the immutable flag cannot be set on " + path_ + ": " + std::strerror(error));
    return true;
  }
  bool Refuse(std::string why) {
    refusal_ = std::move(why);
    return false;
  }

  std::string path_;
  std::string refusal_;
  bool set_ = false;
};

}  // namespace tamsel::testing

// In a test: makes the file immutable for the rest of the scope, or skips
// (fails in continuous integration) when the file system or account cannot.
#define TAMSEL_IMMUTABLE_OR_SKIP(variable, path)                                          \
  ::tamsel::testing::ScopedImmutableFile variable(path);                                 \
  if (!variable.Refusal().empty()) {                                                     \
    if (::tamsel::testing::ScopedImmutableFile::InContinuousIntegration()) {             \
      FAIL() << variable.Refusal();                                                      \
    }                                                                                    \
    GTEST_SKIP() << variable.Refusal();                                                  \
  }
