/*
 * Reads and sets a file's extended attributes through its descriptor, and decides write access
 * from the mode and an access ACL in the system's binary form. GiveFileAttributes builds on
 * ReadFileAttributes: it writes only what differs, removes what is extra, then reads back to
 * confirm. AclLetsWrite parses the ACL and checks the owner, named users, the group class and
 * others in that order, the first class that matches deciding.
 */
#include "platform/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace tamsel {
namespace {

// The system's ACL form: a version word, then entries of tag, permission
// and id, all little-endian.
constexpr std::uint32_t kAclVersion = 2;
// Entry tags as bit values; only kUser and kGroup entries carry a meaningful id.
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10,
                        kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

struct AclEntry {
  std::uint16_t tag = 0;
  std::uint16_t perm = 0;
  std::uint32_t id = kNoId;
};

std::uint32_t LittleEndian(const std::string& text, std::size_t at, std::size_t octets) {
  std::uint32_t value = 0;
  // Octets are read from the last to the first, so 02 00 00 00 gives 2.
  for (std::size_t i = octets; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(text[at + i]);
  return value;
}

// The entries of an ACL attribute; false for one not in the system's form.
bool ParseAcl(const std::string& acl, std::vector<AclEntry>& entries) {
  entries.clear();
  // A version word then 8-octet entries: three entries make 28 octets; any other length or version
  // is refused.
  if (acl.size() < 4 || (acl.size() - 4) % 8 != 0 || LittleEndian(acl, 0, 4) != kAclVersion) return false;
  for (std::size_t at = 4; at < acl.size(); at += 8) {
    entries.push_back({static_cast<std::uint16_t>(LittleEndian(acl, at, 2)),
                       static_cast<std::uint16_t>(LittleEndian(acl, at + 2, 2)), LittleEndian(acl, at + 4, 4)});
  }
  return true;
}

// A file system without attribute support counts as a file with none, so reading succeeds with an
// empty map.
bool NoAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENODATA; }


}  // namespace

bool ReadFileAttributes(int fd, std::map<std::string, std::string>& attributes) {
  attributes.clear();
  std::vector<char> names;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return NoAttributes(errno);
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
    // The list can grow between the sizing call and the filling one; ERANGE then means measure
    // again.
    if (got < 0 && errno == ERANGE) continue;  // one added meanwhile
    if (got < 0) return NoAttributes(errno);
    names.resize(static_cast<std::size_t>(got));
    break;
  }
  for (std::size_t at = 0; at < names.size();) {
    // Names are NUL-separated; each string stops at its NUL and the step skips it.
    const std::string name(names.data() + at);
    at += name.size() + 1;
    if (name.empty()) continue;
    std::string value;
    for (;;) {
      const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
      // An attribute removed after the list was read is skipped rather than failing the whole
      // read.
      if (size < 0 && errno == ENODATA) break;  // removed meanwhile
      if (size < 0) return false;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
      if (got < 0 && errno == ERANGE) continue;
      if (got < 0) return false;
      value.resize(static_cast<std::size_t>(got));
      attributes.emplace(name, std::move(value));
      break;
    }
  }
  return true;
}

bool GiveFileAttributes(int fd, const std::map<std::string, std::string>& attributes) {
  std::map<std::string, std::string> has;
  if (!ReadFileAttributes(fd, has)) return false;
  for (const auto& [name, value] : attributes) {
    const auto found = has.find(name);
    if (found != has.end() && found->second == value) continue;
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  for (const auto& [name, value] : has) {
    if (attributes.contains(name)) continue;
    // ENODATA means it is gone already, which is the wanted end.
    if (::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  // Asked again: the system may have refused quietly, or added one of its own.
  return ReadFileAttributes(fd, has) && has == attributes;
}

bool AclLetsWrite(const struct stat& file, const std::string& acl, uid_t uid, const std::vector<gid_t>& groups) {
  constexpr std::uint16_t kWrite = 02;
  const auto member = [&groups](std::uint32_t gid) {
    return std::find(groups.begin(), groups.end(), static_cast<gid_t>(gid)) != groups.end();
  };
  std::vector<AclEntry> entries;
  // Without a usable ACL only mode bits count, and the first class that matches decides: an owner
  // of a file with mode 0466 may not write, even though the group and others may.
  if (acl.empty() || !ParseAcl(acl, entries)) {
    if (uid == file.st_uid) return (file.st_mode & S_IWUSR) != 0;
    if (member(file.st_gid)) return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
  }
  // With no mask entry nothing is masked; the mask limits named users and groups, never the owner
  // or others.
  std::uint16_t mask = 07;
  for (const AclEntry& entry : entries) {
    if (entry.tag == kMask) mask = entry.perm;
  }
  if (uid == file.st_uid) {
    for (const AclEntry& entry : entries) {
      // The owner entry is not masked.
      if (entry.tag == kUserObj) return (entry.perm & kWrite) != 0;
    }
    return (file.st_mode & S_IWUSR) != 0;
  }
  for (const AclEntry& entry : entries) {
    if (entry.tag == kUser && entry.id == uid) return (entry.perm & mask & kWrite) != 0;
  }
  bool inGroupClass = false;
  // Any matching group entry that grants write is enough; groups that match but grant none deny,
  // without falling through to others.
  for (const AclEntry& entry : entries) {
    const bool matches = (entry.tag == kGroupObj && member(file.st_gid)) || (entry.tag == kGroup && member(entry.id));
    if (!matches) continue;
    inGroupClass = true;
    if ((entry.perm & mask & kWrite) != 0) return true;
  }
  if (inGroupClass) return false;
  // The other entry is not masked; without one the mode's bits decide.
  for (const AclEntry& entry : entries) {
    if (entry.tag == kOther) return (entry.perm & kWrite) != 0;
  }
  return (file.st_mode & S_IWOTH) != 0;
}


}  // namespace tamsel
