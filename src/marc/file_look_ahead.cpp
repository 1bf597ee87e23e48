#include "marc/file_look_ahead.h"

#include <algorithm>

namespace tamsel {

namespace {

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

void FileLookAhead::Reset(std::FILE* file) {
  file_ = file;
  octets_.clear();
  pos_ = 0;
  base_ = 0;
  ended_ = file == nullptr;
  readError_ = false;
}

std::string_view FileLookAhead::Peek(std::size_t count) {
  const std::size_t held = octets_.size() - pos_;
  if (held < count && !ended_) {
    // Octets passed over go once they are at least as many as those kept,
    // so that each octet is moved at most once.
    if (pos_ >= held) {
      octets_.erase(0, pos_);
      base_ += pos_;
      pos_ = 0;
    }
    const std::size_t wanted = std::max(count - held, kChunk);
    const std::size_t old = octets_.size();
    octets_.resize(old + wanted);
    const std::size_t got = std::fread(octets_.data() + old, 1, wanted, file_);
    octets_.resize(old + got);
    if (got < wanted) {
      ended_ = true;
      readError_ = std::ferror(file_) != 0;
    }
  }
  return std::string_view(octets_).substr(pos_, count);
}

void FileLookAhead::Consume(std::size_t count) { pos_ += std::min(count, octets_.size() - pos_); }

}  // namespace tamsel
