#pragma once
// A lock that one holder at a time takes on a file itself: on its device and
// inode, so that every name of the file (a hard link, a symbolic link, a
// path through another folder) reaches the same lock. The system lets go of
// it when the holding process ends, however it ends, so none is ever left
// behind, and it leaves nothing beside the file.
//
// The lock is an open-file-description lock on one byte that SQLite's own
// locks never take; being advisory, it keeps no one from reading or writing
// the file, so the file's own users do not see it. The descriptor that
// holds it is kept open for the life of the process and used again by the
// next lock on the same file: closing any descriptor of a file would let go
// of the POSIX locks that a database library of this process holds on it.
#include <string>

namespace tamsel {

class FileItselfLock {
 public:
  FileItselfLock() = default;
  ~FileItselfLock() { Release(); }
  FileItselfLock(const FileItselfLock&) = delete;
  FileItselfLock& operator=(const FileItselfLock&) = delete;

  enum class Outcome { Taken, HeldByAnotherProcess, HeldInThisProcess, Failed };

  // Takes the lock of the file at `path`, which must exist and be a regular
  // file this process may write. With Failed, ErrorText() says why.
  Outcome Take(const std::string& path);
  void Release();

  bool Held() const { return held_; }
  const std::string& ErrorText() const { return error_; }

 private:
  Outcome Fail(const std::string& what, int error);

  int fd_ = -1;  // the process's descriptor of the file, never closed
  bool held_ = false;
  std::string path_;
  std::string error_;
};

}  // namespace tamsel
