/*
 * Creates files that must not exist beforehand and counts the octets written so that truncation
 * can be checked against that count. NewFileStream wraps a NewFile in a 64 KiB streambuf. Small
 * writes collect in the buffer, and each Drain hands the pending octets to NewFile::Write and
 * empties the buffer. Failures are kept in NewFile's ErrorText and show on the stream as badbit.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tamsel {
namespace {

std::string ErrorTextOf(int error) {
  // With O_EXCL a link of the name gives EEXIST too; O_NOFOLLOW's ELOOP is
  // the same refusal.
  if (error == EEXIST || error == ELOOP) return "a file or link of that name already exists";
  return std::strerror(error);
}

}  // namespace

NewFile::NewFile(std::string path) : path_(std::move(path)) {
  do {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) error_ = ErrorTextOf(errno);
}

NewFile::~NewFile() { Close(); }

bool NewFile::Failed(int error) {
  error_ = ErrorTextOf(error);
  return false;
}

bool NewFile::Write(std::string_view text) {
  if (fd_ < 0) return false;
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed(errno);
    }
    // Octets the system accepted are counted even when a later chunk fails, so size_ matches what
    // reached the file.
    size_ += n;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool NewFile::Sync() {
  if (fd_ < 0) return false;
  return ::fsync(fd_) == 0 || Failed(errno);
}

bool NewFile::TruncateTo(long long size) {
  // Only shrinking is allowed: after 100 octets, TruncateTo(40) keeps 40, while TruncateTo(120) or
  // TruncateTo(-1) fails without touching the file or ErrorText.
  if (fd_ < 0 || size < 0 || size > size_) return false;
  // The offset is moved back too; otherwise the next write would land at the old end and leave a
  // hole of zeros.
  if (::ftruncate(fd_, size) != 0 || ::lseek(fd_, size, SEEK_SET) < 0) return Failed(errno);
  size_ = size;
  return true;
}

bool NewFile::Close() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  // The descriptor is forgotten before close, so a failing close is never retried on a number the
  // system may already have reused.
  fd_ = -1;
  return ::close(fd) == 0 || Failed(errno);
}

bool NameIsTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The stream's buffer: collects octets and hands them to the file in large
// writes.
class NewFileStream::Buffer : public std::streambuf {
 public:
  explicit Buffer(std::string path) : file_(std::move(path)), space_(1 << 16) {
    setp(space_.data(), space_.data() + space_.size());
  }

  NewFile& File() { return file_; }

  bool Drain() {
    const std::ptrdiff_t pending = pptr() - pbase();
    if (pending == 0) return true;
    const bool ok = file_.Write(std::string_view(pbase(), static_cast<std::size_t>(pending)));
    // The buffer is emptied even when the write failed, so the lost octets are dropped rather than
    // written again later.
    setp(space_.data(), space_.data() + space_.size());
    return ok;
  }

  long long Pending() const { return pptr() - pbase(); }

 protected:
  int_type overflow(int_type c) override {
    if (!file_.IsOpen() || !Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!file_.IsOpen()) return 0;
    if (n <= 0) return 0;
    // Text that fits is copied into the buffer; larger text goes straight to the file after the
    // pending octets are drained, keeping their order.
    if (n <= epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    if (!Drain() || !file_.Write(std::string_view(s, static_cast<std::size_t>(n)))) return 0;
    return n;
  }

  int sync() override { return file_.IsOpen() && Drain() ? 0 : -1; }

 private:
  NewFile file_;
  std::vector<char> space_;
};

NewFileStream::NewFileStream(std::string path)
    : std::ostream(nullptr), buffer_(std::make_unique<Buffer>(std::move(path))) {
  rdbuf(buffer_.get());
  // The Buffer has already tried to create the file here, so a refused name sets badbit before any
  // write.
  if (!buffer_->File().IsOpen()) setstate(std::ios::badbit);
}

NewFileStream::~NewFileStream() { close(); }

bool NewFileStream::is_open() const { return buffer_->File().IsOpen(); }

const std::string& NewFileStream::Path() const { return buffer_->File().Path(); }

const std::string& NewFileStream::ErrorText() const { return buffer_->File().ErrorText(); }

bool NewFileStream::Sync() {
  if (!buffer_->Drain() || !buffer_->File().Sync()) {
    setstate(std::ios::badbit);
    return false;
  }
  return good();
}

long long NewFileStream::Size() { return buffer_->File().Size() + buffer_->Pending(); }

bool NewFileStream::TruncateTo(long long size) {
  if (!buffer_->Drain() || !buffer_->File().TruncateTo(size)) {
    setstate(std::ios::badbit);
    return false;
  }
  return true;
}

bool NewFileStream::close() {
  if (!is_open()) return false;
  const bool drained = buffer_->Drain();
  const bool closed = buffer_->File().Close();
  if (!drained || !closed) setstate(std::ios::badbit);
  // A badbit or failbit left by an earlier failed write also makes close report failure.
  return drained && closed && !fail();
}

}  // namespace tamsel
