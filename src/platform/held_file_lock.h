#pragma once
// A lock that one process at a time holds on a file named after something it
// works on, with a line saying who holds it. The system lets go of the lock
// when the holder ends, however it ends, so a file left behind holds no one.
//
// The file is made new (O_EXCL) when missing and opened when a holder that
// ended without removing it left it; never through a link, and only a
// regular file. The holder removes it before it lets go; whoever took the
// lock on a file that was removed meanwhile (opened before the removal)
// looks again, so two never hold it at once.
#include <string>
#include <string_view>

namespace tamsel {

class HeldFileLock {
 public:
  HeldFileLock() = default;
  ~HeldFileLock() { Release(); }
  HeldFileLock(const HeldFileLock&) = delete;
  HeldFileLock& operator=(const HeldFileLock&) = delete;

  enum class Outcome { Taken, HeldByAnother, Failed };

  // Takes the lock of the file at `path` and writes `holder` into it. With
  // HeldByAnother, HolderText() is the holder's line, waited for a moment
  // when the holder has only just taken the lock (as far as it goes, or "",
  // when it is not whole by then); with Failed, ErrorText() says why the
  // file could not be made, opened or locked.
  Outcome Take(const std::string& path, std::string_view holder);
  // Removes the file and lets go of the lock; nothing when none is held.
  void Release();

  bool Held() const { return fd_ >= 0; }
  const std::string& HolderText() const { return holderText_; }
  const std::string& ErrorText() const { return error_; }

 private:
  Outcome Fail(const std::string& what, int error);

  int fd_ = -1;
  std::string path_;
  std::string holderText_;
  std::string error_;
};

}  // namespace tamsel
