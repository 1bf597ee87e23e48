#include "platform/profile_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <utility>

#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/private_file.h"
#include "platform/string_basics.h"
#include "platform/write_all.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

enum class LineKind { kBlank, kSection, kComment, kKey, kOther };

struct ProfileLine {
  std::size_t start = 0;      // offset of the line in the file text
  std::size_t bodyEnd = 0;    // offset just after the line's text (before CR LF)
  std::size_t end = 0;        // offset just after the line ending
  LineKind kind = LineKind::kBlank;
  std::string_view name;      // section name or key, trimmed
  std::string_view value;     // value, trimmed
};

std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

ProfileLine ClassifyLine(std::string_view text, std::size_t start, std::size_t end) {
  ProfileLine line;
  line.start = start;
  line.end = end;
  std::size_t bodyEnd = end;
  if (bodyEnd > start && text[bodyEnd - 1] == '\n') --bodyEnd;
  if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
  line.bodyEnd = bodyEnd;

  std::string_view body = text.substr(start, bodyEnd - start);
  // A byte-order mark in front of the first line is not part of its text.
  if (start == 0 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  const std::string_view trimmed = TrimBlanksAndTabs(body);
  if (trimmed.empty()) {
    line.kind = LineKind::kBlank;
  } else if (trimmed.front() == '[') {
    line.kind = LineKind::kSection;
    std::string_view name = trimmed.substr(1);
    name = name.substr(0, name.find(']'));
    line.name = TrimBlanksAndTabs(name);
  } else if (trimmed.front() == ';') {
    line.kind = LineKind::kComment;
  } else if (const std::size_t equals = trimmed.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::kKey;
    line.name = TrimBlanksAndTabs(trimmed.substr(0, equals));
    line.value = TrimBlanksAndTabs(trimmed.substr(equals + 1));
  } else {
    line.kind = LineKind::kOther;
  }
  return line;
}

std::vector<ProfileLine> SplitLines(std::string_view text) {
  std::vector<ProfileLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    lines.push_back(ClassifyLine(text, start, end));
    start = end;
  }
  return lines;
}

// Index range [first, last) of the lines of a section (header excluded), and
// the header's index; found false when the section is missing.
struct SectionRange {
  bool found = false;
  std::size_t header = 0;
  std::size_t first = 0;
  std::size_t last = 0;
};

SectionRange FindSection(const std::vector<ProfileLine>& lines, std::string_view section) {
  const std::string_view wanted = TrimBlanksAndTabs(section);
  SectionRange range;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection && EqualsNoCase(lines[i].name, wanted)) {
      range.found = true;
      range.header = i;
      range.first = i + 1;
      range.last = i + 1;
      while (range.last < lines.size() && lines[range.last].kind != LineKind::kSection) {
        ++range.last;
      }
      return range;
    }
  }
  return range;
}

// Index of the key's line inside the section, or npos.
std::size_t FindKey(const std::vector<ProfileLine>& lines, const SectionRange& range,
                    std::string_view key) {
  const std::string_view wanted = TrimBlanksAndTabs(key);
  for (std::size_t i = range.first; i < range.last; ++i) {
    if (lines[i].kind == LineKind::kKey && EqualsNoCase(lines[i].name, wanted)) return i;
  }
  return std::string::npos;
}

enum class ReadResult { kRead, kMissing, kFailed };

// Only a regular file is read: opened without waiting (a FIFO would block the
// opening) and checked before the first octet is read (a device would never
// end), so a name that is anything else fails, and a write refuses it rather
// than replace it with a regular file. A failure leaves errno saying why.
ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    return ReadResult::kFailed;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return ReadResult::kFailed;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadResult::kFailed;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    errno = EINVAL;
  }
  if (ok) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const int failure = errno;
  ::close(fd);
  if (!ok) {
    text.clear();
    errno = failure;
  }
  return ok ? ReadResult::kRead : ReadResult::kFailed;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool WritableNames(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (section.find(']') != std::string_view::npos) return false;
  if (key.find('=') != std::string_view::npos) return false;
  const std::string_view trimmedKey = TrimBlanksAndTabs(key);
  if (trimmedKey.empty() || trimmedKey.front() == '[' || trimmedKey.front() == ';') return false;
  return true;
}

// The length of the UTF-8 sequence that this octet begins; 0 for an octet
// that begins none of more than one octet.
std::size_t Utf8SequenceLength(unsigned char first) {
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

// A value cut to its room ends between characters: a UTF-8 sequence that the
// cut would split is left out whole. Octets that form no UTF-8 sequence (a
// value in a single-byte character set) are cut where the room ends.
std::size_t CutBetweenCharacters(std::string_view text, std::size_t cut) {
  if (cut >= text.size()) return cut;
  const auto continuation = [&text](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  if (!continuation(cut)) return cut;
  std::size_t lead = cut;
  while (lead > 0 && cut - lead < 3 && continuation(lead)) --lead;
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[lead]));
  if (length == 0 || lead + length <= cut || lead + length > text.size()) return cut;
  for (std::size_t i = lead + 1; i < lead + length; ++i) {
    if (!continuation(i)) return cut;
  }
  return lead;
}

std::string CutToRoom(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, CutBetweenCharacters(text, limit)));
}

// The text with key=value written into it: the value of an existing key
// replaced in place, or the key added at the end of its section, or the
// section added at the end of the text; every other line as it stood.
std::string TextWithValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
  const auto lines = SplitLines(text);
  // New lines follow the file's own line ending.
  const std::string_view eol =
      (!lines.empty() && lines.front().end - lines.front().bodyEnd == 2) ? "\r\n" : "\n";
  const std::string_view keyText = TrimBlanksAndTabs(key);

  std::string updated;
  updated.reserve(text.size() + key.size() + value.size() + section.size() + 8);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) {
    updated = text;
    if (!updated.empty() && updated.back() != '\n') updated += eol;
    updated += '[';
    updated += TrimBlanksAndTabs(section);
    updated += ']';
    updated += eol;
    updated += keyText;
    updated += '=';
    updated += value;
    updated += eol;
  } else if (const std::size_t index = FindKey(lines, range, key); index != std::string::npos) {
    const ProfileLine& line = lines[index];
    // The key keeps its spelling and indentation; only the value changes.
    const auto keyEnd = static_cast<std::size_t>(line.name.data() + line.name.size() - text.data());
    updated.append(text, 0, keyEnd);
    updated += '=';
    updated += value;
    updated.append(text, line.bodyEnd, std::string::npos);
  } else {
    // After the section's last non-blank line, so blank separator lines stay
    // before the next section.
    std::size_t after = range.header;
    for (std::size_t i = range.first; i < range.last; ++i) {
      if (lines[i].kind != LineKind::kBlank) after = i;
    }
    const ProfileLine& line = lines[after];
    updated.append(text, 0, line.end);
    if (line.end == line.bodyEnd) updated += eol;  // last line of the file had no ending
    updated += keyText;
    updated += '=';
    updated += value;
    updated += eol;
    updated.append(text, line.end, std::string::npos);
  }
  return updated;
}

}  // namespace

std::optional<std::string> ReadProfileValue(std::string_view fileName, std::string_view section,
                                            std::string_view key) {
  std::string text;
  if (ReadWholeFile(ResolveSettingsPath(fileName), text) != ReadResult::kRead) return std::nullopt;
  const auto lines = SplitLines(text);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) return std::nullopt;
  const std::size_t index = FindKey(lines, range, key);
  if (index == std::string::npos) return std::nullopt;
  return std::string(lines[index].value);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int room,
                                    std::string_view fileName) {
  if (room < 2) return {};
  const auto limit = static_cast<std::size_t>(room - 1);
  std::optional<std::string> value = ReadProfileValue(fileName, section, key);
  if (!value) return CutToRoom(defaultValue, limit);
  if (value->size() > limit) return CutToRoom(*value, limit);
  return std::move(*value);
}

// The file a settings name stands for, through a link to it; false when the
// link leads nowhere.
static bool SettingsFileTarget(std::string_view fileName, fs::path& target) {
  std::error_code error;
  if (!HasFolderPart(fileName)) fs::create_directories(ConfigurationFolder(), error);
  target = ResolveSettingsPath(fileName);
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::canonical(target, error);
    if (error) return false;
  }
  return true;
}

bool KeepProfileFilePrivate(std::string_view fileName) {
  fs::path target;
  if (!SettingsFileTarget(fileName, target)) return false;
  return PreparePrivateFile(target.string());
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) {
  ProfileFileReplacement replacement;
  return replacement.Prepare(fileName, {{std::string(section), std::string(key), std::string(value)}}) &&
         replacement.PutInPlace();
}

bool ProfileFileCanBePrivate(std::string_view fileName) {
  fs::path target;
  if (!SettingsFileTarget(fileName, target)) return false;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  if (errno != ENOENT) return false;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  struct stat folderStat {};
  return ::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

namespace {

bool InAccountsGroups(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  }
  return false;
}

// The write bit of the class this account falls under. Read so also for the
// superuser: a file made read-only says "do not change this", whoever runs.
bool ModeLetsThisAccountWrite(const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InAccountsGroups(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

// The rename is on the disk only once the folder is: without this, a power
// loss can bring back the old file, or none.
void FlushFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is in place whatever this says; some file systems cannot flush
  // a folder at all.
  (void)::fsync(fd);
  ::close(fd);
}

// A name for a new file beside `target`, of this process's own: several
// files made ready at once may go into one folder, one of them twice.
fs::path NameBeside(const fs::path& target, std::string_view kind) {
  static std::atomic<unsigned> made{0};
  fs::path name = target;
  name += std::string(kind) + std::to_string(::getpid()) + "." + std::to_string(made++);
  ::unlink(name.c_str());  // a leftover of ours, or something planted there
  return name;
}

// Gives the new file the old one's owner and group; false when this account
// may not (only the superuser gives a file to another account, and only a
// member of a group gives a file to it).
bool GivenOwnerAndGroupOf(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
  return ::fchown(fd, made.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
                  made.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid) == 0;
}

}  // namespace

int ProfileFileWriteRefusal(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  // The system's own answer first: an immutable file (EPERM) or a read-only
  // file system (EROFS) refuses the superuser too.
  if (::access(path.c_str(), W_OK) != 0) return errno;
  return ModeLetsThisAccountWrite(st) ? 0 : EACCES;
}

ProfileFileReplacement::~ProfileFileReplacement() { Discard(); }

ProfileFileReplacement::ProfileFileReplacement(ProfileFileReplacement&& other) noexcept { *this = std::move(other); }

ProfileFileReplacement& ProfileFileReplacement::operator=(ProfileFileReplacement&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    inPlace_ = std::exchange(other.inPlace_, -1);
    copy_ = std::exchange(other.copy_, {});
    oldText_ = std::move(other.oldText_);
    newText_ = std::move(other.newText_);
    narrowTo_ = other.narrowTo_;
    copyKept_ = std::move(other.copyKept_);
    keyRefused_ = other.keyRefused_;
    error_ = other.error_;
  }
  return *this;
}

void ProfileFileReplacement::Discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  // Written into nothing yet: the file is as it was, and its copy goes.
  if (inPlace_ >= 0) ::close(inPlace_);
  inPlace_ = -1;
  if (!copy_.empty()) ::unlink(copy_.c_str());
  copy_.clear();
}

bool ProfileFileReplacement::Fail(int error) {
  error_ = error;
  Discard();
  return false;
}

bool ProfileFileReplacement::Prepare(std::string_view fileName, const std::vector<ProfileKeyValue>& keys,
                                     bool ownerOnly) {
  Discard();
  target_.clear();
  copyKept_.clear();
  keyRefused_.reset();
  error_ = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (WritableNames(keys[i].Section, keys[i].Key, keys[i].Value)) continue;
    keyRefused_ = i;
    return false;
  }
  const std::string path = ResolveSettingsPath(fileName);
  std::error_code error;
  if (!HasFolderPart(fileName)) fs::create_directories(ConfigurationFolder(), error);
  std::string text;
  errno = 0;
  if (ReadWholeFile(path, text) == ReadResult::kFailed) return Fail(errno != 0 ? errno : EINVAL);
  std::string updated = text;
  for (const ProfileKeyValue& key : keys) updated = TextWithValue(updated, key.Section, key.Key, key.Value);
  // Nothing to change: the file is not touched, its mode included.
  if (updated == text) return true;
  // The new file goes beside the file a link names, and replaces that one.
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::canonical(target, error);
    if (error) return Fail(error.value());
  }
  // Asked before anything is made: a file its mode or the system keeps from
  // this account is never replaced, though its folder would allow it.
  if (const int refusal = ProfileFileWriteRefusal(target.string()); refusal != 0) return Fail(refusal);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  fs::path temporary = NameBeside(target, ".tmp");
  // Created for its owner alone before anything is written into it, and only
  // then given the permissions of the file it replaces (or, for a new file,
  // those the umask allows): a file that holds a password is never on disk,
  // even briefly, with wider permissions than the file already had.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(errno);
  temporary_ = temporary.string();
  // The new file is the old one's owner's and group's. Where this account
  // cannot make it so, the file is not replaced but written into.
  if (exists && !GivenOwnerAndGroupOf(fd, old)) {
    ::close(fd);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return PrepareInPlace(target.string(), keys, ownerOnly);
  }
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
    // Read by nobody but its owner: group and other bits are taken away,
    // nothing is given.
    if (ownerOnly) mode &= ~mode_t{0077};
  } else if (ownerOnly) {
    mode = 0600;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // On the disk before it replaces the old file: else a power loss could
  // leave an empty file in its place.
  bool ok = WriteAll(fd, updated) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int failure = errno;
  if (::close(fd) != 0 && ok) return Fail(errno);
  if (!ok) return Fail(failure);
  target_ = target.string();
  return true;
}

bool ProfileFileReplacement::PrepareInPlace(const std::string& target, const std::vector<ProfileKeyValue>& keys,
                                            bool ownerOnly) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  inPlace_ = fd;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return Fail(errno);
  if (!S_ISREG(opened.st_mode)) return Fail(EINVAL);
  // The text is taken from the file as opened, which another writer may
  // have replaced or changed since it was read, at any length.
  oldText_.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) break;
    oldText_.append(buffer, static_cast<std::size_t>(n));
  }
  newText_ = oldText_;
  for (const ProfileKeyValue& key : keys) newText_ = TextWithValue(newText_, key.Section, key.Key, key.Value);
  // Only a file of this account's can be narrowed; a secret goes only into
  // such a file (KeepProfileFilePrivate).
  narrowTo_.reset();
  if (ownerOnly && opened.st_uid == ::geteuid() && (opened.st_mode & 0077) != 0) {
    narrowTo_ = opened.st_mode & 07700;
  }
  // The room for the new text is taken before anything is written, where
  // the file system can say: a full disk refuses the save here, with the
  // file untouched.
  if (newText_.size() > oldText_.size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newText_.size())) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return Fail(errno);
  }
  // The old text, on the disk under a name of its own, before the file is
  // touched.
  const fs::path copy = NameBeside(target, ".old");
  const int copyFd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (copyFd < 0) return Fail(errno);
  copy_ = copy.string();
  const bool copied = WriteAll(copyFd, oldText_) && ::fsync(copyFd) == 0;
  const int failure = errno;
  if (::close(copyFd) != 0 && copied) return Fail(errno);
  if (!copied) return Fail(failure);
  FlushFolderOf(copy_);
  target_ = target;
  return true;
}

namespace {

// The whole text into the open file from its start, cut to its length and
// put on the disk.
bool WriteWholeInto(int fd, std::string_view text) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 &&
         ::fsync(fd) == 0;
}

}  // namespace

bool ProfileFileReplacement::PutInPlace() {
  if (inPlace_ >= 0) {
    bool ok = WriteWholeInto(inPlace_, newText_);
    int failure = errno;
    if (ok && narrowTo_ && ::fchmod(inPlace_, *narrowTo_) != 0) {
      ok = false;
      failure = errno;
    }
    if (!ok) {
      // The old text back, so that the file is whole; else its copy stays.
      if (!WriteWholeInto(inPlace_, oldText_)) {
        copyKept_ = std::exchange(copy_, {});
      }
      return Fail(failure);
    }
    ::close(std::exchange(inPlace_, -1));
    ::unlink(copy_.c_str());
    copy_.clear();
    return true;
  }
  if (temporary_.empty()) return true;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  temporary_.clear();
  FlushFolderOf(target_);
  return true;
}

int ProfileFileReadRefusal(const std::string& path) {
  std::string text;
  errno = 0;
  if (ReadWholeFile(path, text) != ReadResult::kFailed) return 0;
  return errno != 0 ? errno : EIO;
}

std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  std::string_view fileName) {
  std::vector<std::string> result;
  std::string text;
  if (ReadWholeFile(ResolveSettingsPath(fileName), text) != ReadResult::kRead) return result;
  const auto lines = SplitLines(text);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) return result;
  for (std::size_t i = range.first; i < range.last; ++i) {
    if (lines[i].kind == LineKind::kBlank) continue;
    result.emplace_back(text, lines[i].start, lines[i].bodyEnd - lines[i].start);
  }
  return result;
}

}  // namespace tamsel
