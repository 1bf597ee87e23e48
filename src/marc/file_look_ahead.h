#pragma once
// The octets of an open file ahead of the reader's position, held in one
// piece of memory: the reader looks at what follows as far as it needs and
// then passes over what it has taken. No octet is read from the file twice,
// and octets passed over are dropped in bulk, so a look of any length costs
// no more than reading the file once.
#include <cstdio>
#include <string>
#include <string_view>

namespace tamsel {

class FileLookAhead {
 public:
  // Starts at the current position of `file`, which stays the caller's;
  // nullptr empties it.
  void Reset(std::FILE* file);
  // The next `count` octets (fewer where the file ends) without passing over
  // them; valid until the next Peek or Reset.
  std::string_view Peek(std::size_t count);
  // Passes over octets that Peek has given.
  void Consume(std::size_t count);
  // Position of the next octet in the file, counted from 0.
  std::size_t Offset() const { return base_ + pos_; }
  bool ReadError() const { return readError_; }

 private:
  std::FILE* file_ = nullptr;
  std::string octets_;
  std::size_t pos_ = 0;   // the next octet in octets_
  std::size_t base_ = 0;  // file position of octets_[0]
  bool ended_ = false;
  bool readError_ = false;
};

}  // namespace tamsel
