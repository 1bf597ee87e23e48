/*
 * Derives folder names from environment variables, each checked in a fixed order with a built-in
 * default last, and puts user-given names into forward-slash form without a trailing slash.
 * Settings names are placed in ConfigurationFolder only when they hold no folder part.
 * PrivateLogFolder also creates its folder and checks who owns it.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tamsel {
namespace {

// An unset variable and one set to "" both give an empty view, so each caller falls through to its
// next choice either way.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Strips every trailing slash but never the last character: "/tmp//" becomes "/tmp", and "/" stays
// "/".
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
  // Only this variable has its backslashes turned into slashes; the XDG and HOME values are used
  // as given.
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
  // "sub\a.ini" becomes "sub/a.ini" and stays outside the configuration folder, while "a.ini"
  // becomes "<configuration folder>/a.ini".
  if (HasFolderPart(fileName)) return ToForwardSlashes(fileName);
  return ConfigurationFolder() + "/" + std::string(fileName);
}

std::string FromCurrentFolder(std::string_view fileName) {
  if (fileName.empty() || HasFolderPart(fileName)) return std::string(fileName);
  return "./" + std::string(fileName);
}

std::string TemporaryFolder() {
  if (const auto tmp = Environment("TMPDIR"); !tmp.empty()) {
    return WithoutFinalSlash(std::string(tmp));
  }
  return "/tmp";
}

namespace {

// Makes the folder (and, for the last one, its parent) when missing; true
// when it is a real folder of this user's that no one else may write into.
bool OwnFolder(const std::string& path, bool makeParent) {
  // Only the immediate parent is made (for $HOME/.cache/tamsel that is $HOME/.cache); a mkdir
  // failure, such as an existing folder, is left to the checks below.
  if (makeParent) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place is refused, as is a
  // folder owned by another user.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // Any group or other permission bit is cleared; a folder already at 0700 is left alone.
  if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

std::string PrivateLogFolder() {
  std::string folder;
  bool makeParent = false;
  if (const auto runtime = Environment("XDG_RUNTIME_DIR"); !runtime.empty()) {
    folder = WithoutFinalSlash(std::string(runtime)) + "/tamsel";
  } else if (const auto cache = Environment("XDG_CACHE_HOME"); !cache.empty()) {
    folder = WithoutFinalSlash(std::string(cache)) + "/tamsel";
    makeParent = true;
  } else if (const auto home = Environment("HOME"); !home.empty()) {
    folder = WithoutFinalSlash(std::string(home)) + "/.cache/tamsel";
    makeParent = true;
  } else {
    return {};
  }
  return OwnFolder(folder, makeParent) ? folder : std::string();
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
