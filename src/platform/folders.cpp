#include "platform/folders.h"

#include <cstdlib>

namespace tamsel {
namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string ToForwardSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool HasFolderPart(std::string_view path) {
  return path.find_first_of("\\/") != std::string_view::npos;
}

std::string ConfigurationFolder() {
  if (const auto own = Environment("TAMSEL_CONFIG_DIR"); !own.empty()) {
    return WithoutFinalSlash(ToForwardSlashes(own));
  }
  if (const auto xdg = Environment("XDG_CONFIG_HOME"); !xdg.empty()) {
    return WithoutFinalSlash(std::string(xdg)) + "/tamsel";
  }
  if (const auto home = Environment("HOME"); !home.empty()) {
    return WithoutFinalSlash(std::string(home)) + "/.config/tamsel";
  }
  return "./.config/tamsel";
}

std::string ResolveSettingsPath(std::string_view fileName) {
  if (HasFolderPart(fileName)) return ToForwardSlashes(fileName);
  return ConfigurationFolder() + "/" + std::string(fileName);
}

std::string TemporaryFolder() {
  if (const auto tmp = Environment("TMPDIR"); !tmp.empty()) {
    return WithoutFinalSlash(std::string(tmp));
  }
  return "/tmp";
}

std::string UserProfileFolder() {
  if (const auto profile = Environment("USERPROFILE"); !profile.empty()) {
    return WithoutFinalSlash(ToForwardSlashes(profile));
  }
  if (const auto home = Environment("HOME"); !home.empty()) {
    return WithoutFinalSlash(std::string(home));
  }
  return TemporaryFolder();
}

}  // namespace tamsel
