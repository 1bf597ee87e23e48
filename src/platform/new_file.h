#pragma once
// Files a run creates in a folder others may share (the reports folder):
// always a new file, created exclusively and never through a symbolic link,
// so that a name planted in the folder beforehand (a file, or a link to
// somebody else's file) is refused instead of overwritten.
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tamsel {

// One new file, open for writing.
class NewFile {
 public:
  // Creates the file (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0666 less the
  // umask). IsOpen() tells whether it was created; ErrorText() why not.
  explicit NewFile(std::string path);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Why the last operation failed: "a file or link of that name already
  // exists" for a taken name, the system's text otherwise.
  const std::string& ErrorText() const { return error_; }

  // Writes all of `text`; false (and ErrorText) when it could not.
  bool Write(std::string_view text);
  // Puts what was written on the disk (fsync).
  bool Sync();
  // Octets written so far.
  long long Size() const { return size_; }
  // Drops everything written after the first `size` octets.
  bool TruncateTo(long long size);
  bool Close();

 private:
  bool Failed(int error);

  std::string path_;
  std::string error_;
  int fd_ = -1;
  long long size_ = 0;
};

// A buffered output stream over a NewFile, for code that writes with "<<".
// A failed creation or write sets the stream's badbit.
class NewFileStream : public std::ostream {
 public:
  explicit NewFileStream(std::string path);
  ~NewFileStream() override;

  bool is_open() const;
  const std::string& Path() const;
  const std::string& ErrorText() const;

  // Flushes the buffer and puts the file on the disk.
  bool Sync();
  // Octets written so far, the buffer included.
  long long Size();
  // Drops everything written after the first `size` octets.
  bool TruncateTo(long long size);
  // Flushes and closes; false when anything written was lost.
  bool close();

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
};

// The folder's entry `path` exists as anything at all, a dangling link
// included.
bool NameIsTaken(const std::string& path);

}  // namespace tamsel
