#pragma once
// Faults a catalogue's writer meets on its disk, made at a moment a test
// chooses: a file-size limit that every write from now on is past (a write
// past it fails as a full disk's does: SIGXFSZ is ignored meanwhile), a
// small file system filled up, a folder that takes no new file. Each is
// undone when its object goes.
//
// The file system and the folder need the superuser's rights (mount,
// chattr); where they are missing, Refusal() says why, and a test skips
// with it (in continuous integration, CI set, it fails instead).
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tamsel::testing {

// Every write of the process past `octets` from now on fails (0: every
// write that makes a file longer than nothing).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t octets) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_;
    limit.rlim_cur = octets;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~ScopedFileSizeLimit() { Lift(); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  bool Set() const { return set_; }
  void Lift() {
    if (!set_) return;
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
    set_ = false;
  }

 private:
  struct rlimit old_ {};
  void (*oldHandler_)(int) = SIG_DFL;
  bool set_ = false;
};

// A small file system of its own mounted on `folder` (made if missing) for
// the object's life.
class ScopedSmallDisk {
 public:
  ScopedSmallDisk(std::string folder, std::size_t octets) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + std::to_string(octets);
    if (::mount("tamsel-test", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      refusal_ = "a small file system cannot be mounted on " + folder_ + ": " + std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~ScopedSmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScopedSmallDisk(const ScopedSmallDisk&) = delete;
  ScopedSmallDisk& operator=(const ScopedSmallDisk&) = delete;
  const std::string& Refusal() const { return refusal_; }

  // Takes the room left with a file of its own, to the last octet; Empty
  // gives it back.
  void Fill() {
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    for (std::size_t size = block.size(); size > 0;) {
      const ssize_t wrote = ::write(fd, block.data(), size);
      if (wrote <= 0) size /= 2;  // the last pieces, smaller and smaller
    }
    ::close(fd);
  }
  void Empty() { std::filesystem::remove(folder_ + "/filler"); }

 private:
  std::string folder_;
  std::string refusal_;
  bool mounted_ = false;
};

}  // namespace tamsel::testing
