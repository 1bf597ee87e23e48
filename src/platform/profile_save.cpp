#include "platform/profile_save.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/file_attributes.h"
#include "platform/folders.h"
#include "platform/profile_file.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Saves hold their locks for milliseconds; a lock not had by then is held
// by something that does not let go.
constexpr auto kLockWait = std::chrono::seconds(30);
constexpr const char* kHeldTooLong =
    "is held by another program: a save or a read of it did not end within 30 seconds";

// The attribute that names the journal of a save written into the file.
constexpr const char* kJournalAttribute = "user.tamsel.journal";
constexpr std::string_view kJournalStart = "TAMSEL SETTINGS JOURNAL 1\n";

using FileId = std::pair<dev_t, ino_t>;

FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// The files whose lock this thread holds: a read of one of them inside a
// save (a message that looks at the file) reads it as it stands, under the
// save's own lock, instead of waiting for that lock.
thread_local std::map<FileId, int> tHeldHere;

bool HeldHere(const FileId& id) { return tHeldHere.contains(id); }
void MarkHeld(const FileId& id) { ++tHeldHere[id]; }
void UnmarkHeld(const FileId& id) {
  const auto found = tHeldHere.find(id);
  if (found != tHeldHere.end() && --found->second <= 0) tHeldHere.erase(found);
}

// Tests' hook on every write of a save.
struct WriteHook {
  std::function<void(std::string_view, std::size_t)> step;
  std::size_t piece = 0;
};
WriteHook& Hook() {
  static WriteHook hook;
  return hook;
}

int LockWithin(int fd, int operation, Clock::time_point deadline) {
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (Clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(2));
  }
}

std::string SystemReason(int error) { return std::strerror(error); }

// The text written at `offset` in pieces (the tests' hook sees each), again
// after EINTR and short writes.
bool WriteAt(int fd, std::string_view text, off_t offset, std::string_view what) {
  const WriteHook& hook = Hook();
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t size = text.size() - done;
    if (hook.step && hook.piece > 0) size = std::min(size, hook.piece);
    const ssize_t n = ::pwrite(fd, text.data() + done, size, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
    if (hook.step) hook.step(what, done);
  }
  return true;
}

// The whole text into the open file from its start, cut to its length and
// put on the disk.
bool WriteWholeInto(int fd, std::string_view text, std::string_view what) {
  return WriteAt(fd, text, 0, what) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

bool ReadAll(int fd, std::string& text) {
  text.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// A text larger than this process may write (its limit on a file's size)
// is refused before anything is written, rather than let the system stop
// the process part-way.
bool WithinSizeLimit(std::size_t size) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return size <= limit.rlim_cur;
}

void FlushFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot flush a folder at all; what was done stands.
  (void)::fsync(fd);
  ::close(fd);
}

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The journal's text: a header that ties it to its file and says what the
// old text is, then the old text.
std::string JournalText(const struct stat& file, std::string_view old) {
  char header[160];
  std::snprintf(header, sizeof header, "%llu %llu %zu %016llx\n", static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino), old.size(),
                static_cast<unsigned long long>(TextHash(old)));
  std::string text(kJournalStart);
  text += header;
  text += old;
  return text;
}

// The old text of a journal of this file; false for a journal cut short,
// damaged or of another file.
bool OldTextOfJournal(const std::string& journal, const struct stat& file, std::string& old) {
  if (journal.compare(0, kJournalStart.size(), kJournalStart) != 0) return false;
  const std::size_t lineEnd = journal.find('\n', kJournalStart.size());
  if (lineEnd == std::string::npos) return false;
  unsigned long long dev = 0, ino = 0, hash = 0;
  std::size_t length = 0;
  const std::string header = journal.substr(kJournalStart.size(), lineEnd - kJournalStart.size());
  if (std::sscanf(header.c_str(), "%llu %llu %zu %llx", &dev, &ino, &length, &hash) != 4) return false;
  if (dev != static_cast<unsigned long long>(file.st_dev) || ino != static_cast<unsigned long long>(file.st_ino)) {
    return false;
  }
  if (journal.size() - lineEnd - 1 != length) return false;
  old = journal.substr(lineEnd + 1);
  return TextHash(old) == hash;
}

// The file's real path, for the journal beside it.
std::string RealPathOf(int fd, const std::string& path) {
  char link[4096];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link, sizeof link - 1);
  if (n > 0 && link[0] == '/') return std::string(link, static_cast<std::size_t>(n));
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  return error ? path : real.string();
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// 1 when the file is marked as being written into (the journal's name in
// `journal`, its folder that of `realPath()`), 0 when not, -1 with errno set
// when that cannot be told.
template <typename RealPath>
int JournalNamed(int fd, const RealPath& realPath, std::string& journal) {
  char name[512];
  const ssize_t n = ::fgetxattr(fd, kJournalAttribute, name, sizeof name);
  if (n < 0) {
    if (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP) return 0;
    return -1;
  }
  const std::string value(name, static_cast<std::size_t>(n));
  // Only a journal beside the file, named as this road names them.
  if (value.empty() || value.find('/') != std::string::npos || value.find(".journal-") == std::string::npos) {
    errno = EBADMSG;
    return -1;
  }
  journal = FolderOf(realPath()) + "/" + value;
  return 1;
}

std::string CutShortProblem(const std::string& journal, const std::string& what) {
  return "was left cut short by a save that did not end, and its text before that save, kept in " + journal + ", " +
         what;
}

// The old text from the journal that the file's mark names; false with
// `problem` said.
bool ReadJournal(const std::string& journal, const struct stat& file, std::string& old, std::string& problem) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  std::string text;
  struct stat st {};
  bool read = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, text);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!read) {
    problem = CutShortProblem(journal, "cannot be read by this account (" + SystemReason(error) + ")");
    errno = error;
    return false;
  }
  if (!OldTextOfJournal(text, file, old)) {
    problem = CutShortProblem(journal, "is damaged; it was not put back");
    errno = EBADMSG;
    return false;
  }
  return true;
}

// Puts back the old text of a save cut short, under the exclusive lock on
// `fd` (open for writing); false with `problem` said.
bool PutBackCutSave(int fd, const std::string& realPath, std::string& problem) {
  std::string journal;
  const int marked = JournalNamed(fd, [&realPath] { return realPath; }, journal);
  if (marked < 0) {
    problem = "cannot be read (" + SystemReason(errno) + ")";
    return false;
  }
  if (marked == 0) return true;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    problem = "cannot be read (" + SystemReason(errno) + ")";
    return false;
  }
  std::string old;
  if (!ReadJournal(journal, st, old, problem)) return false;
  if (!WithinSizeLimit(old.size()) || !WriteWholeInto(fd, old, "old text back")) {
    const int error = WithinSizeLimit(old.size()) ? errno : EFBIG;
    problem = CutShortProblem(journal, "cannot be put back by this process (" + SystemReason(error) + ")");
    errno = error;
    return false;
  }
  if (::fremovexattr(fd, kJournalAttribute) != 0 && errno != ENODATA) {
    problem = CutShortProblem(journal, "was put back, but the file's mark cannot be taken away (" +
                                           SystemReason(errno) + ")");
    return false;
  }
  (void)::fsync(fd);
  // Dead now that nothing names it; one that this account may not remove
  // (another's, in a folder with the sticky bit) stays until its own
  // account's next save.
  if (::unlink(journal.c_str()) == 0) FlushFolderOf(journal);
  return true;
}

// Why opening a file for writing failed, where the file itself refuses it.
bool RefusesWriting(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }

}  // namespace

ProfileReadResult ReadProfileFileText(const std::string& path, std::string& text, std::string& problem) {
  text.clear();
  problem.clear();
  const Clock::time_point deadline = Clock::now() + kLockWait;
  const auto fail = [&problem](int error, std::string said) {
    problem = said.empty() ? "cannot be read (" + SystemReason(error) + ")" : std::move(said);
    errno = error;
    return ProfileReadResult::kFailed;
  };
  for (;;) {
    if (Clock::now() >= deadline) return fail(EWOULDBLOCK, kHeldTooLong);
    // Only a regular file is read: opened without waiting (a FIFO would
    // block the opening) and checked before the first octet is read.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
      if (errno == ENOENT) return ProfileReadResult::kMissing;
      return fail(errno, {});
    }
    if (!S_ISREG(named.st_mode)) return fail(EINVAL, "is not a regular file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // removed or replaced meanwhile
      return fail(errno, {});
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const int error = errno;
      ::close(fd);
      return fail(S_ISREG(opened.st_mode) ? error : EINVAL, {});
    }
    const FileId id = IdOf(opened);
    if (!HeldHere(id)) {
      if (const int error = LockWithin(fd, LOCK_SH, deadline); error != 0) {
        ::close(fd);
        return fail(error, error == EWOULDBLOCK ? kHeldTooLong : std::string());
      }
      // Replaced while this waited: the file now there is read.
      struct stat now {};
      if (::stat(path.c_str(), &now) != 0 || IdOf(now) != id) {
        ::close(fd);
        continue;
      }
      std::string journal;
      const int marked = JournalNamed(fd, [fd, &path] { return RealPathOf(fd, path); }, journal);
      if (marked < 0) {
        const int error = errno;
        ::close(fd);
        return fail(error, {});
      }
      if (marked > 0) {
        // A save cut short: put right by whoever may write the file, under
        // the exclusive lock; read from its journal by whoever may not.
        const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0 && !RefusesWriting(errno)) {
          const int error = errno;
          ::close(fd);
          return fail(error, {});
        }
        if (writer < 0) {
          std::string said;
          const bool read = ReadJournal(journal, opened, text, said);
          const int error = errno;
          ::close(fd);
          return read ? ProfileReadResult::kRead : fail(error, said);
        }
        ::close(fd);
        struct stat writing {};
        int error = LockWithin(writer, LOCK_EX, deadline);
        std::string said = error == EWOULDBLOCK ? kHeldTooLong : std::string();
        if (error == 0 && ::fstat(writer, &writing) == 0 && ::stat(path.c_str(), &now) == 0 &&
            IdOf(now) == IdOf(writing) && !PutBackCutSave(writer, RealPathOf(writer, path), said)) {
          error = errno != 0 ? errno : EIO;
        }
        ::close(writer);
        if (error != 0) return fail(error, said);
        continue;
      }
    }
    const bool read = ReadAll(fd, text);
    const int error = errno;
    ::close(fd);
    if (!read) {
      text.clear();
      return fail(error, {});
    }
    return ProfileReadResult::kRead;
  }
}

struct ProfileSave::File {
  std::string name;    // the first name it was added by, for messages
  std::string target;  // the name with a link followed
  bool write = false;
  bool exists = false;
  struct stat st {};
  int fd = -1;
  bool locked = false;
  bool heldMarked = false;
  bool writable = false;
  int notWritable = 0;  // why it could not be opened for writing
  std::string asRead;
  std::string text;
  std::string readProblem;
  bool changed = false;
  bool ownerOnly = false;
  // Made ready: a new file (unnamed, or named `newName`), or the journal of
  // a save into the file itself.
  int newFd = -1;
  std::string newName;
  bool inPlace = false;
  std::string journal;
  bool marked = false;

  ~File() { Discard(); Unlock(); }

  void Discard() {
    if (newFd >= 0) ::close(newFd);
    newFd = -1;
    if (!newName.empty()) ::unlink(newName.c_str());
    newName.clear();
    // Made ready, never written into: the file holds its old text, and its
    // mark and journal go.
    if (marked && fd >= 0) {
      (void)::fremovexattr(fd, kJournalAttribute);
      (void)::fsync(fd);
    }
    marked = false;
    if (!journal.empty() && ::unlink(journal.c_str()) == 0) FlushFolderOf(journal);
    journal.clear();
    inPlace = false;
  }
  void Unlock() {
    if (heldMarked) UnmarkHeld(IdOf(st));
    heldMarked = false;
    if (fd >= 0) ::close(fd);  // lets go of its lock
    fd = -1;
    locked = false;
  }
};

namespace {

// A name for a new file beside `target`, of this process's own.
std::string NameBeside(const std::string& target, std::string_view kind) {
  static std::atomic<unsigned> made{0};
  std::string name = target + std::string(kind) + std::to_string(::getpid()) + "." + std::to_string(made++);
  ::unlink(name.c_str());  // a leftover of ours, or something planted there
  return name;
}

bool ProcessFdsReachable() {
  static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
  return reachable;
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new file for `file`'s text in its folder, for its owner alone: unnamed
// where the file system can make one (a save stopped before it is put in
// place leaves nothing), else under a name of its own beside the file.
bool MakeNewFile(ProfileSave::File& file) {
  if (ProcessFdsReachable()) {
    const int fd = ::open(FolderOf(file.target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file.newFd = fd;
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  const std::string name = NameBeside(file.target, ".tmp");
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  file.newFd = fd;
  file.newName = name;
  return true;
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

// The write bit of the class this account falls under, for the superuser,
// whom the system lets write anything: a file made read-only says "do not
// change this", whoever runs. Any other account the system's own check binds
// (the ACL included), and it has said yes.
bool ModeLetsThisAccountWrite(const struct stat& st) {
  if (::geteuid() != 0) return true;
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InAccountsGroups(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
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

ProfileSave::ProfileSave() = default;

ProfileSave::~ProfileSave() { Release(); }

void ProfileSave::Release() {
  for (auto& file : files_) {
    file->Discard();
    file->Unlock();
  }
}

std::size_t ProfileSave::Add(std::string_view fileName, Use use) {
  slots_.push_back({std::string(fileName), use, 0});
  return slots_.size() - 1;
}

std::size_t ProfileSave::FileOf(std::size_t slot) const { return slots_.at(slot).file; }

const std::string& ProfileSave::TextAsRead(std::size_t slot) const { return files_.at(FileOf(slot))->asRead; }
const std::string& ProfileSave::Text(std::size_t slot) const { return files_.at(FileOf(slot))->text; }
bool ProfileSave::Exists(std::size_t slot) const { return files_.at(FileOf(slot))->exists; }
const std::string& ProfileSave::ReadProblem(std::size_t slot) const { return files_.at(FileOf(slot))->readProblem; }
bool ProfileSave::WritesInPlace(std::size_t slot) const { return files_.at(FileOf(slot))->inPlace; }

bool ProfileSave::MayBePrivate(std::size_t slot) const {
  const File& file = *files_.at(FileOf(slot));
  return !file.exists || file.st.st_uid == ::geteuid();
}

bool ProfileSave::Fail(std::size_t file, int error, std::string problem) {
  error_ = error;
  problem_ = std::move(problem);
  failedSlot_ = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].file == file) {
      failedSlot_ = i;
      break;
    }
  }
  Release();
  return false;
}

bool ProfileSave::Begin() {
  Release();
  files_.clear();
  error_ = 0;
  problem_.clear();
  const Clock::time_point deadline = Clock::now() + kLockWait;
  for (;;) {
    if (Clock::now() >= deadline) {
      // Replaced again and again while this waited: as held.
      std::size_t written = 0;
      while (written < files_.size() && !files_[written]->write) ++written;
      return Fail(written < files_.size() ? written : 0, EWOULDBLOCK, kHeldTooLong);
    }
    Release();
    files_.clear();
    // Each name to its file; names that reach one file share it.
    std::map<FileId, std::size_t> byId;
    std::map<std::string, std::size_t> byMissingName;
    bool again = false;
    for (Slot& slot : slots_) {
      const bool write = slot.use == Use::kWrite;
      std::error_code ignored;
      if (write && !HasFolderPart(slot.name)) fs::create_directories(ConfigurationFolder(), ignored);
      std::string target = ResolveSettingsPath(slot.name);
      struct stat link {};
      const bool isLink = ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
      if (isLink) {
        std::error_code error;
        const fs::path real = fs::canonical(target, error);
        if (!error) target = real.string();
      }
      auto file = std::make_unique<File>();
      file->name = slot.name;
      file->target = target;
      file->write = write;
      std::size_t index = files_.size();
      if (::stat(target.c_str(), &file->st) == 0) {
        file->exists = true;
        if (const auto found = byId.find(IdOf(file->st)); found != byId.end()) index = found->second;
      } else if (errno == ENOENT) {
        // A link to nothing names no file that could be made.
        if (isLink) {
          file->readProblem = "is a link to a file that does not exist";
          if (write) {
            files_.push_back(std::move(file));
            slot.file = files_.size() - 1;
            return Fail(slot.file, ENOENT);
          }
        }
        if (const auto found = byMissingName.find(target); found != byMissingName.end()) index = found->second;
      } else {
        const int error = errno;
        file->readProblem = "cannot be read (" + SystemReason(error) + ")";
        if (write) {
          files_.push_back(std::move(file));
          slot.file = files_.size() - 1;
          return Fail(slot.file, error);
        }
      }
      if (index < files_.size()) {
        files_[index]->write = files_[index]->write || write;
      } else {
        if (file->exists) {
          byId.emplace(IdOf(file->st), index);
        } else {
          byMissingName.emplace(target, index);
        }
        files_.push_back(std::move(file));
      }
      slot.file = index;
    }
    // Locks in one order, by device and inode.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (files_[i]->exists) order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return IdOf(files_[a]->st) < IdOf(files_[b]->st); });
    for (const std::size_t i : order) {
      File& file = *files_[i];
      // A file to write that cannot be read is said by the caller, from its
      // error number, as any other that cannot be written; only what that
      // number cannot say is said here.
      const auto cannotRead = [&](int error, std::string said) {
        if (file.write) return Fail(i, error, said);
        if (said.empty()) said = "cannot be read (" + SystemReason(error) + ")";
        file.readProblem = std::move(said);
        file.exists = false;
        file.Unlock();
        return true;
      };
      if (!S_ISREG(file.st.st_mode)) {
        if (!cannotRead(S_ISDIR(file.st.st_mode) ? EISDIR : EINVAL, file.write ? "" : "is not a regular file")) {
          return false;
        }
        continue;
      }
      if (file.write) {
        file.fd = ::open(file.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        file.writable = file.fd >= 0;
        if (file.fd < 0 && RefusesWriting(errno)) file.notWritable = errno;
      }
      if (file.fd < 0 && (!file.write || file.notWritable != 0)) {
        file.fd = ::open(file.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      }
      if (file.fd < 0) {
        if (errno == ENOENT || errno == ELOOP) {
          again = true;
          break;
        }
        if (!cannotRead(errno, {})) return false;
        continue;
      }
      struct stat opened {};
      if (::fstat(file.fd, &opened) != 0 || IdOf(opened) != IdOf(file.st)) {
        again = true;
        break;
      }
      file.st = opened;
      if (!HeldHere(IdOf(file.st))) {
        int error = LockWithin(file.fd, file.write ? LOCK_EX : LOCK_SH, deadline);
        // A lock some file systems take only on a file open for writing.
        if (error == EBADF && file.write) error = LockWithin(file.fd, LOCK_SH, deadline);
        if (error != 0) {
          if (!cannotRead(error, error == EWOULDBLOCK ? kHeldTooLong : std::string())) return false;
          continue;
        }
        file.locked = true;
        struct stat now {};
        if (::stat(file.target.c_str(), &now) != 0 || IdOf(now) != IdOf(file.st)) {
          again = true;
          break;
        }
      }
      MarkHeld(IdOf(file.st));
      file.heldMarked = true;
    }
    if (again) continue;
    // Each text, a save cut short put right first.
    for (std::size_t i = 0; i < files_.size(); ++i) {
      File& file = *files_[i];
      if (!file.exists) continue;
      std::string journal;
      const int marked = JournalNamed(file.fd, [&file] { return file.target; }, journal);
      if (marked < 0) {
        const int error = errno;
        if (file.write) return Fail(i, error);
        file.readProblem = "cannot be read (" + SystemReason(error) + ")";
        file.exists = false;
        continue;
      }
      std::string said;
      bool read = true;
      if (marked > 0 && file.write && file.writable && file.locked) {
        read = PutBackCutSave(file.fd, file.target, said) && ReadAll(file.fd, file.asRead);
      } else if (marked > 0) {
        // This account may not write it: the old text, as the journal
        // keeps it; a save of a change is refused as for any file it may
        // not write.
        read = ReadJournal(journal, file.st, file.asRead, said);
      } else {
        read = ReadAll(file.fd, file.asRead);
      }
      if (!read) {
        const int error = errno != 0 ? errno : EIO;
        if (file.write) return Fail(i, error, said);
        if (said.empty()) said = "cannot be read (" + SystemReason(error) + ")";
        file.readProblem = said;
        file.exists = false;
        file.asRead.clear();
        continue;
      }
      if (marked > 0 && file.write && file.writable && ::fstat(file.fd, &file.st) != 0) return Fail(i, errno);
      file.text = file.asRead;
    }
    return true;
  }
}

void ProfileSave::SetText(std::size_t slot, std::string text, bool ownerOnly) {
  File& file = *files_.at(FileOf(slot));
  file.text = std::move(text);
  file.ownerOnly = file.ownerOnly || ownerOnly;
  file.changed = file.text != file.asRead;
}

bool ProfileSave::Prepare() {
  error_ = 0;
  problem_.clear();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    File& file = *files_[i];
    if (!file.write || !file.changed) continue;
    if (!WithinSizeLimit(file.text.size())) return Fail(i, EFBIG);
    if (!file.exists) {
      // A new file: its owner's alone with a secret, else what the umask
      // allows; the folder gives its group where it is set so.
      if (!MakeNewFile(file)) return Fail(i, errno);
      mode_t mode = 0600;
      if (!file.ownerOnly) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
      if (!WriteAt(file.newFd, file.text, 0, "new file") || ::fchmod(file.newFd, mode) != 0 ||
          ::fsync(file.newFd) != 0) {
        return Fail(i, errno);
      }
      continue;
    }
    if (!file.writable) return Fail(i, file.notWritable != 0 ? file.notWritable : EACCES);
    // The system's own refusal (immutable, a read-only file system) came with
    // the opening; the mode's is asked here, which binds the superuser too.
    if (!ModeLetsThisAccountWrite(file.st)) return Fail(i, EACCES);
    // Only a file of this account's is made its owner's alone.
    if (file.ownerOnly && file.st.st_uid != ::geteuid()) return Fail(i, EPERM);
    std::map<std::string, std::string> attributes;
    if (!ReadFileAttributes(file.fd, attributes)) return Fail(i, errno);
    attributes.erase(kJournalAttribute);
    const std::string acl = attributes.contains(kAccessAclAttribute) ? attributes[kAccessAclAttribute] : "";
    if (file.ownerOnly) attributes.erase(kAccessAclAttribute);
    mode_t mode = file.st.st_mode & 07777;
    if (file.ownerOnly) mode &= ~mode_t{0077};

    // Replaced, where the new file can have all the old one had. Written for
    // its owner alone first, and only then given the old file's permissions:
    // a secret is never on disk with wider permissions than the file had.
    if (!MakeNewFile(file)) return Fail(i, errno);
    if (!WriteAt(file.newFd, file.text, 0, "new file")) return Fail(i, errno);
    bool keeps = GivenOwnerAndGroupOf(file.newFd, file.st) && ::fchmod(file.newFd, mode) == 0 &&
                 GiveFileAttributes(file.newFd, attributes) && ::fchmod(file.newFd, mode) == 0;
    if (keeps) {
      struct stat made {};
      std::map<std::string, std::string> has;
      keeps = ::fstat(file.newFd, &made) == 0 && made.st_uid == file.st.st_uid && made.st_gid == file.st.st_gid &&
              (made.st_mode & 07777) == mode && ReadFileAttributes(file.newFd, has) && has == attributes;
    }
    if (keeps) {
      if (::fsync(file.newFd) != 0) return Fail(i, errno);
      continue;
    }
    file.Discard();

    // Written into: the old text into the journal, on the disk, and the
    // file marked, before the file is touched.
    file.inPlace = true;
    if (file.text.size() > file.asRead.size() &&
        ::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(file.text.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
      return Fail(i, errno);
    }
    const std::string journalText = JournalText(file.st, file.asRead);
    if (!WithinSizeLimit(journalText.size())) return Fail(i, EFBIG);
    const std::string journal = file.target + ".journal-" + std::to_string(::geteuid());
    const auto noJournal = [&](int error) {
      return Fail(i, error, "cannot be saved: this account cannot give a new file its owner, group and attributes, "
                            "and the journal " + journal + " that a save written into the file needs cannot be made (" +
                            SystemReason(error) + ")");
    };
    // Made whole before it is given its name, as a new file is, so that a
    // save stopped while it is written leaves nothing. A journal of this
    // account's own that no mark names is dead, and goes.
    File made;
    made.target = journal;
    if (!MakeNewFile(made)) return noJournal(errno);
    bool written = WriteAt(made.newFd, journalText, 0, "journal") &&
                   GivePermissionsOf(made.newFd, file.st, acl) && ::fsync(made.newFd) == 0;
    if (!written) return Fail(i, errno);
    ::unlink(journal.c_str());
    if ((made.newName.empty()
             ? ::linkat(AT_FDCWD, FdPath(made.newFd).c_str(), AT_FDCWD, journal.c_str(), AT_SYMLINK_FOLLOW)
             : ::rename(made.newName.c_str(), journal.c_str())) != 0) {
      return noJournal(errno);
    }
    made.newName.clear();
    file.journal = journal;
    FlushFolderOf(journal);
    const std::string name = fs::path(journal).filename().string();
    if (::fsetxattr(file.fd, kJournalAttribute, name.data(), name.size(), XATTR_CREATE) != 0) {
      const int refusal = errno;
      if (refusal == ENOTSUP || refusal == EOPNOTSUPP) {
        return Fail(i, refusal, "cannot be saved: this account cannot give a new file its owner, group and "
                                "attributes, and the file system keeps no extended attributes, without which a save "
                                "written into the file could be left cut short");
      }
      return Fail(i, refusal);
    }
    file.marked = true;
    if (::fsync(file.fd) != 0) return Fail(i, errno);
  }
  return true;
}

bool ProfileSave::PutInPlace() {
  filesSaved_ = 0;
  raced_ = false;
  copyKept_.clear();
  std::vector<bool> done(files_.size());
  for (const Slot& slot : slots_) {
    const std::size_t i = slot.file;
    File& file = *files_[i];
    if (done[i] || !file.write || !file.changed) continue;
    done[i] = true;
    if (!file.exists) {
      // Given its name only while the name is free.
      const int linked = file.newName.empty()
                             ? ::linkat(AT_FDCWD, FdPath(file.newFd).c_str(), AT_FDCWD, file.target.c_str(),
                                        AT_SYMLINK_FOLLOW)
                             : ::link(file.newName.c_str(), file.target.c_str());
      if (linked != 0) {
        raced_ = errno == EEXIST;
        return Fail(i, errno);
      }
      file.Discard();
      FlushFolderOf(file.target);
    } else if (!file.inPlace) {
      std::string name = file.newName;
      if (name.empty()) {
        name = NameBeside(file.target, ".tmp");
        if (::linkat(AT_FDCWD, FdPath(file.newFd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
          return Fail(i, errno);
        }
        file.newName = name;
      }
      if (::rename(name.c_str(), file.target.c_str()) != 0) return Fail(i, errno);
      file.newName.clear();
      file.Discard();
      FlushFolderOf(file.target);
    } else {
      // A secret goes in only once the file is its owner's alone.
      bool ok = true;
      int error = 0;
      if (file.ownerOnly) {
        ok = ::fchmod(file.fd, file.st.st_mode & 07700) == 0 &&
             (::fremovexattr(file.fd, kAccessAclAttribute) == 0 || errno == ENODATA || errno == ENOTSUP ||
              errno == EOPNOTSUPP);
        error = errno;
      }
      if (ok) {
        ok = WriteWholeInto(file.fd, file.text, "file itself");
        error = errno;
      }
      if (!ok) {
        // The old text back, and the save is as if not begun; else the mark
        // and the journal stay, and the next program to open the file puts
        // the old text back.
        if (!WriteWholeInto(file.fd, file.asRead, "old text back")) {
          copyKept_ = file.journal;
          file.marked = false;
          file.journal.clear();
        }
        return Fail(i, error);
      }
      file.Discard();
    }
    ++filesSaved_;
  }
  return true;
}

void SetProfileSaveWriteHookForTesting(std::function<void(std::string_view, std::size_t)> step, std::size_t piece) {
  Hook() = {std::move(step), piece};
}

}  // namespace tamsel
