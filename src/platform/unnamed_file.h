#pragma once
// A file a program keeps for itself while it runs: it has no name in its
// folder from the moment it is made, so nobody else can open, replace or
// link it, and it goes when the program lets go of it, however it ends.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

class UnnamedFile {
 public:
  // Nothing is made until the first Append.
  explicit UnnamedFile(std::string folder);
  ~UnnamedFile();
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  // Adds `text` at the end of the file, made in the folder at the first
  // call (mode 0600); `at` gets where it begins. False, with ErrorText,
  // when the file cannot be made or the text cannot be written whole.
  bool Append(std::string_view text, std::uint64_t& at);
  // The `size` octets from `at`, as Append wrote them; false (and
  // ErrorText) when they cannot be read back.
  bool ReadAt(std::uint64_t at, std::size_t size, std::string& text) const;

  const std::string& Folder() const { return folder_; }
  const std::string& ErrorText() const { return error_; }

 private:
  bool Make();

  std::string folder_;
  mutable std::string error_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace tamsel
