#pragma once
// A folder of a test's own: made by mkdtemp (a new name, mode 0700, so no
// other user can plant a file or a link in it) and removed with everything
// in it when the object goes. Every file a test writes lives in one.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tamsel {

class ScopedTempFolder {
 public:
  // `stem` starts the folder's name, to tell whose it is.
  explicit ScopedTempFolder(std::string_view stem = "tamsel-test") {
    std::error_code noTemp;
    std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
    if (noTemp) temp = "/tmp";
    std::string pattern = (temp / (std::string(Cleaned(stem)) + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
  }
  ~ScopedTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string PathOf(std::string_view name) const { return (path_ / name).string(); }

 private:
  // Test names may hold "/" (parameterised tests).
  static std::string Cleaned(std::string_view stem) {
    std::string name(stem);
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace tamsel
