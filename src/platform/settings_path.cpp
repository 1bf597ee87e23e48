/*
 * Resolves a path one name at a time, holding each folder reached open as an O_PATH descriptor and
 * reading every link itself, so that the folder of the last name stays held and each link can be
 * judged by its owner and its folder. Walk does the resolving and builds the path with links
 * followed in `real`; Follow wraps it and drops the folder on any error, so a held folder means a
 * finished walk. Only the first link that is not trusted is recorded, and UntrustedLinkProblem
 * turns it into a message.
 */
#include "platform/settings_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/accounts.h"

namespace tamsel {
namespace {

// Links followed at most, as the system itself follows them.
constexpr int kMaxLinks = 40;

// Splits at every '/', keeping empty names: "/a//b" gives "", "a", "", "b". With `inFront` the
// names go before the rest, so a link's target "x/y" ahead of ["z"] gives ["x", "y", "z"].
void SplitInto(std::string_view path, std::deque<std::string>& parts, bool inFront) {
  std::vector<std::string> split;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    split.emplace_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  if (inFront) {
    parts.insert(parts.begin(), split.begin(), split.end());
  } else {
    parts.insert(parts.end(), split.begin(), split.end());
  }
}

// ["home", "u"] gives "/home/u"; no names give "/".
std::string Joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

bool OfThisAccountOrTheSuperuser(uid_t uid) { return uid == ::geteuid() || uid == 0; }

}  // namespace

FileInFolder::~FileInFolder() { Close(); }

FileInFolder::FileInFolder(FileInFolder&& other) noexcept { *this = std::move(other); }

// The descriptor is taken with exchange so that the other object's destructor does not close it.
FileInFolder& FileInFolder::operator=(FileInFolder&& other) noexcept {
  if (this == &other) return *this;
  Close();
  folder_ = std::exchange(other.folder_, -1);
  base_ = std::move(other.base_);
  real_ = std::move(other.real_);
  viaLink_ = other.viaLink_;
  untrustedLink_ = std::move(other.untrustedLink_);
  untrustedLinkOwner_ = other.untrustedLinkOwner_;
  untrustedLinkIsTheName_ = other.untrustedLinkIsTheName_;
  untrustedLinkFolder_ = std::move(other.untrustedLinkFolder_);
  return *this;
}

void FileInFolder::Close() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

// "/a/b" gives "/a", and "/a" gives "/".
std::string FileInFolder::FolderPath() const {
  const std::size_t slash = real_.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : real_.substr(0, slash);
}

std::string FileInFolder::UntrustedLinkProblem() const {
  if (untrustedLink_.empty()) return {};
  std::string said = untrustedLinkIsTheName_ ? "is a link" : "is reached through the link " + untrustedLink_;
  // When the link's owner is this account or the superuser, the message names the folder as the
  // reason; otherwise it names the link's owner.
  if (OfThisAccountOrTheSuperuser(untrustedLinkOwner_)) {
    said += " in the folder " + untrustedLinkFolder_ + ", which other accounts may write";
  } else {
    said += " made by the account " + AccountName(untrustedLinkOwner_) + ", in the folder " + untrustedLinkFolder_;
  }
  return said + ": another account could have put that link there, so a save does not follow it, and nothing was "
                "written";
}

int FileInFolder::Follow(const std::string& path) {
  const int error = Walk(path);
  // Stopped on the way: no folder is held, so nothing can be made in one.
  if (error != 0) Close();
  return error;
}

int FileInFolder::Walk(const std::string& path) {
  Close();
  base_.clear();
  real_.clear();
  viaLink_ = false;
  untrustedLink_.clear();
  if (path.empty()) return ENOENT;
  std::deque<std::string> rest;
  SplitInto(path, rest, false);
  std::vector<std::string> real;
  // Starts the walk over at the root or at the working folder; a relative start seeds `real` with
  // the working folder's names so Real is a whole path, and a working folder longer than the
  // buffer stops the walk with getcwd's error.
  const auto startAt = [&](bool absolute) {
    Close();
    real.clear();
    if (!absolute) {
      char cwd[4096];
      if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
      std::deque<std::string> parts;
      SplitInto(cwd, parts, false);
      for (std::string& part : parts) {
        if (!part.empty()) real.push_back(std::move(part));
      }
    }
    folder_ = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder_ >= 0;
  };
  if (!startAt(path.front() == '/')) return errno;
  int links = 0;
  while (!rest.empty()) {
    std::string part = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    if (part.empty() || part == ".") {
      // A name that ends in "/" or "." names a folder, not a file.
      if (last) return EISDIR;
      continue;
    }
    if (part == "..") {
      if (last) return EISDIR;
      const int up = ::openat(folder_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (up < 0) return errno;
      Close();
      folder_ = up;
      if (!real.empty()) real.pop_back();
      continue;
    }
    struct stat st {};
    if (::fstatat(folder_, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // A missing last name is accepted, since the file need not exist; a missing folder on the
      // way gives ENOENT.
      if (errno == ENOENT && last) {
        base_ = std::move(part);
        real.push_back(base_);
        real_ = Joined(real);
        return 0;
      }
      return errno;
    }
    if (S_ISLNK(st.st_mode)) {
      // At most kMaxLinks links, counted across the whole walk, then ELOOP.
      if (++links > kMaxLinks) return ELOOP;
      struct stat folder {};
      if (::fstat(folder_, &folder) != 0) return errno;
      // Trusted only when the link and its folder are this account's or the superuser's and the
      // folder's mode gives no write permission to group or others.
      const bool trusted = OfThisAccountOrTheSuperuser(st.st_uid) && OfThisAccountOrTheSuperuser(folder.st_uid) &&
                           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
      if (!trusted && untrustedLink_.empty()) {
        untrustedLink_ = (real.empty() ? std::string() : Joined(real)) + "/" + part;
        untrustedLinkOwner_ = st.st_uid;
        untrustedLinkIsTheName_ = last;
        untrustedLinkFolder_ = Joined(real);
      }
      // Sized from the link's length plus one; a read that fills the buffer may be cut short, so
      // the buffer doubles and the link is read again.
      std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      for (;;) {
        const ssize_t n = ::readlinkat(folder_, part.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < target.size()) {
          target.resize(static_cast<std::size_t>(n));
          break;
        }
        target.resize(target.size() * 2);
      }
      if (target.empty()) return ENOENT;
      if (last) viaLink_ = true;
      SplitInto(target, rest, true);
      // A relative target goes on from the current folder; an absolute one starts again at the
      // root, its leading empty name then skipped.
      if (target.front() == '/' && !startAt(true)) return errno;
      continue;
    }
    // The last name is taken whatever its kind; only the names on the way must be folders.
    if (last) {
      base_ = std::move(part);
      real.push_back(base_);
      real_ = Joined(real);
      return 0;
    }
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // Not followed if it became a link meanwhile: the walk starts again.
    const int next = ::openat(folder_, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return errno;
    Close();
    folder_ = next;
    real.push_back(std::move(part));
  }
  return EISDIR;
}

}  // namespace tamsel
