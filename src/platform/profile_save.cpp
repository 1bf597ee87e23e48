#include "platform/profile_save.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/file_attributes.h"
#include "platform/folders.h"
#include "platform/profile_file.h"
#include "platform/save_journal.h"
#include "platform/save_steps.h"
#include "platform/settings_path.h"
#include "platform/sha256.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Saves hold their locks for milliseconds; a lock not had by then is held
// by something that does not let go.
constexpr auto kLockWait = std::chrono::seconds(30);
constexpr const char* kHeldTooLong =
    "is held by another program: a save or a read of it did not end within 30 seconds";
// Fresh names tried before a save gives up: each is taken only by chance.
constexpr int kNameTries = 16;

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

// Why opening a file for writing failed, where the file itself refuses it.
bool RefusesWriting(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }

// Whether the name in the folder still stands for the file `id`.
bool StillNamed(const FileInFolder& where, const FileId& id) {
  struct stat now {};
  return ::fstatat(where.Folder(), where.Base().c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(now.st_mode) &&
         IdOf(now) == id;
}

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
    FileInFolder where;
    if (const int error = where.Follow(path); error != 0) {
      if (error == ENOENT) return ProfileReadResult::kMissing;
      return fail(error, error == EISDIR ? "is not a regular file" : std::string());
    }
    // Only a regular file is read: opened without waiting (a FIFO would
    // block the opening) and checked before the first octet is read.
    struct stat named {};
    if (::fstatat(where.Folder(), where.Base().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return ProfileReadResult::kMissing;
      return fail(errno, {});
    }
    if (S_ISLNK(named.st_mode)) continue;  // made a link meanwhile: followed afresh
    if (!S_ISREG(named.st_mode)) return fail(EINVAL, "is not a regular file");
    const int fd = ::openat(where.Folder(), where.Base().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;  // removed or replaced meanwhile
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
      if (!StillNamed(where, id)) {
        ::close(fd);
        continue;
      }
      const int marked = CutSaveMark(fd);
      if (marked < 0) {
        const int error = errno;
        ::close(fd);
        return fail(error, {});
      }
      if (marked > 0) {
        // A save cut short (or the record of one that never marked the
        // file): put right by whoever may write the file, under the
        // exclusive lock, where no link another account could have made
        // leads to it; read as it settles by anyone else.
        const int writer = where.Trusted() ? ::openat(where.Folder(), where.Base().c_str(),
                                                      O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)
                                           : -1;
        if (writer < 0 && where.Trusted() && !RefusesWriting(errno)) {
          const int error = errno;
          ::close(fd);
          return fail(error, {});
        }
        CutSaveSettled settled;
        std::string said;
        if (writer < 0) {
          if (!SettleCutSave(fd, where, false, settled, said)) {
            const int error = errno;
            ::close(fd);
            return fail(error, said);
          }
          if (settled.readText) {
            ::close(fd);
            text = std::move(settled.text);
            return ProfileReadResult::kRead;
          }
        } else {
          ::close(fd);
          int error = LockWithin(writer, LOCK_EX, deadline);
          if (error == 0 && !StillNamed(where, id)) {
            ::close(writer);
            continue;
          }
          bool read = error == 0 && SettleCutSave(writer, where, true, settled, said) && ReadAll(writer, text);
          if (error == 0 && !read) error = errno != 0 ? errno : EIO;
          if (read && !settled.permissionsPending) SweepLeftovers(where, {});
          ::close(writer);
          if (!read) {
            text.clear();
            return fail(error, error == EWOULDBLOCK ? kHeldTooLong : said);
          }
          return ProfileReadResult::kRead;
        }
      } else if (where.Trusted()) {
        // What a save no longer under way left beside the file goes, where
        // no link another account could have made leads here.
        SweepLeftovers(where, {});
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
  FileInFolder where;  // the name followed to its folder
  std::string target;  // the name with every link followed, for messages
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
  // Made ready: a new file (unnamed, or named `newName` in the folder), or
  // the marks of a save into the file itself.
  int newFd = -1;
  std::string newName;
  bool inPlace = false;
  SaveRecord record;
  bool recorded = false;
  bool marked = false;

  ~File() { Discard(); Unlock(); }

  void Discard() {
    if (newFd >= 0) ::close(newFd);
    newFd = -1;
    if (!newName.empty()) ::unlinkat(where.Folder(), newName.c_str(), 0);
    newName.clear();
    // Made ready, or written and put right: the marks go.
    if ((marked || recorded) && fd >= 0) {
      if (RemoveSaveMarks(fd)) SaveStep("file unmarked");
      (void)::fsync(fd);
    }
    marked = false;
    recorded = false;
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

bool ProcessFdsReachable() {
  static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
  return reachable;
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new file in the folder of `file`, for its owner alone: unnamed where
// the file system can make one (a save stopped before it is put in place
// leaves nothing), else under a fresh name of its own beside the file.
bool MakeNewFile(ProfileSave::File& file) {
  const int folder = file.where.Folder();
  if (ProcessFdsReachable()) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file.newFd = fd;
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  }
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string name = FreshName(file.where.Base(), ".tmp-");
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;  // taken: another is drawn
    if (fd < 0) return false;
    file.newFd = fd;
    file.newName = name;
    SaveStep("new file named");
    return true;
  }
  errno = EEXIST;
  return false;
}

// Gives the new file made by MakeNewFile the name `name` in the folder,
// only while no other file has it. False with errno set (EEXIST for a name
// taken).
bool LinkNewFile(ProfileSave::File& file, const std::string& name) {
  const int folder = file.where.Folder();
  if (file.newName.empty()) {
    return ::linkat(AT_FDCWD, FdPath(file.newFd).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  return ::linkat(folder, file.newName.c_str(), folder, name.c_str(), 0) == 0;
}

// Gives the new file a fresh name of its own in the folder, one no other
// file has; `name` is that name.
bool NameNewFile(ProfileSave::File& file, std::string_view kind, std::string& name,
                 const std::function<std::string()>& fresh) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    name = fresh ? fresh() : FreshName(file.where.Base(), kind);
    if (LinkNewFile(file, name)) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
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

bool ProfileSave::LeftMarked(std::size_t file, int error) {
  File& left = *files_[file];
  left.marked = false;
  left.recorded = false;
  return Fail(file, error, "could not be saved (" + SystemReason(error) + "), nor the save undone: the file is "
                           "left marked, and the next program that opens it gives it the whole text of before "
                           "this save or the whole text of it");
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
      auto file = std::make_unique<File>();
      file->name = slot.name;
      file->write = write;
      const std::string path = ResolveSettingsPath(slot.name);
      const int followed = file->where.Follow(path);
      file->target = followed == 0 ? file->where.Real() : path;
      const auto failHere = [&](int error, std::string said) {
        files_.push_back(std::move(file));
        slot.file = files_.size() - 1;
        return Fail(slot.file, error, std::move(said));
      };
      std::size_t index = files_.size();
      if (followed != 0) {
        // A folder on the way that does not exist: the file is missing, and
        // no new file can be made there (Prepare says so).
        if (followed != ENOENT) {
          file->readProblem = "cannot be read (" + SystemReason(followed) + ")";
          if (write) return failHere(followed, {});
        }
      } else if (write && !file->where.Trusted()) {
        return failHere(EPERM, file->where.UntrustedLinkProblem());
      } else if (::fstatat(file->where.Folder(), file->where.Base().c_str(), &file->st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(file->st.st_mode)) {
          again = true;  // made a link meanwhile: followed afresh
          break;
        }
        file->exists = true;
        if (const auto found = byId.find(IdOf(file->st)); found != byId.end()) index = found->second;
      } else if (errno == ENOENT) {
        // A link to nothing names no file that could be made.
        if (file->where.ViaLink()) {
          file->readProblem = "is a link to a file that does not exist";
          if (write) return failHere(ENOENT, {});
        }
        if (const auto found = byMissingName.find(file->target); found != byMissingName.end()) index = found->second;
      } else {
        const int error = errno;
        file->readProblem = "cannot be read (" + SystemReason(error) + ")";
        if (write) return failHere(error, {});
      }
      if (index < files_.size()) {
        files_[index]->write = files_[index]->write || write;
      } else {
        if (file->exists) {
          byId.emplace(IdOf(file->st), index);
        } else {
          byMissingName.emplace(file->target, index);
        }
        files_.push_back(std::move(file));
      }
      slot.file = index;
    }
    if (again) continue;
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
      const int folder = file.where.Folder();
      const char* base = file.where.Base().c_str();
      if (file.write) {
        file.fd = ::openat(folder, base, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        file.writable = file.fd >= 0;
        if (file.fd < 0 && RefusesWriting(errno)) file.notWritable = errno;
      }
      if (file.fd < 0 && (!file.write || file.notWritable != 0)) {
        file.fd = ::openat(folder, base, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
        if (!StillNamed(file.where, IdOf(file.st))) {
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
      const bool putsRight = file.write && file.writable && file.locked;
      CutSaveSettled settled;
      std::string said;
      bool read = SettleCutSave(file.fd, file.where, putsRight, settled, said);
      if (read && settled.permissionsPending && file.write) {
        return Fail(i, EPERM, "was left cut short by a save that did not end; its text was put back, but the mode "
                              "and ACL it had before cannot be given back by this account: its owner's program gives "
                              "them back when it next opens the file");
      }
      if (read && settled.readText) {
        file.asRead = std::move(settled.text);
      } else if (read) {
        read = ReadAll(file.fd, file.asRead);
        if (!read) said.clear();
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
      if (settled.marked && putsRight && ::fstat(file.fd, &file.st) != 0) return Fail(i, errno);
      // What a save no longer under way left beside it goes.
      if (file.locked && file.where.Trusted() && !settled.readText) SweepLeftovers(file.where, {});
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
      if (file.where.Folder() < 0) return Fail(i, ENOENT);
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
    attributes.erase(kSaveAttribute);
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

    // Written into: the file marked before it is touched, with what the
    // next program needs to put it right from the file alone.
    file.inPlace = true;
    file.record = SaveRecord{file.asRead.size(), Sha256Hex(file.asRead), file.text.size(), Sha256Hex(file.text),
                             file.st.st_mode & 07777, acl, true};
    const std::size_t end = file.record.NewTextAt() + file.text.size();
    if (!WithinSizeLimit(end)) return Fail(i, EFBIG);
    // The room the new text needs, had before anything is written.
    if (::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(end)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
      return Fail(i, errno);
    }
    const std::string record = file.record.Text();
    const auto refusal = [&](int error) {
      if (error == ENOTSUP || error == EOPNOTSUPP) {
        return Fail(i, error, "cannot be saved: this account cannot give a new file its owner, group and "
                              "attributes, and the file system keeps no extended attributes, without which a save "
                              "written into the file could be left cut short");
      }
      return Fail(i, error);
    };
    if (::fsetxattr(file.fd, kSaveAttribute, record.data(), record.size(), 0) != 0) return refusal(errno);
    file.recorded = true;
    SaveStep("save recorded");
    if (::fsetxattr(file.fd, kJournalAttribute, kInFileMark.data(), kInFileMark.size(), XATTR_CREATE) != 0) {
      return refusal(errno);
    }
    file.marked = true;
    SaveStep("file marked");
    if (::fsync(file.fd) != 0) return Fail(i, errno);
  }
  return true;
}

bool ProfileSave::PutInPlace() {
  filesSaved_ = 0;
  raced_ = false;
  std::vector<bool> done(files_.size());
  for (const Slot& slot : slots_) {
    const std::size_t i = slot.file;
    File& file = *files_[i];
    if (done[i] || !file.write || !file.changed) continue;
    done[i] = true;
    const int folder = file.where.Folder();
    if (!file.exists) {
      // Given its name only while the name is free. A name of its own that
      // another program removed meanwhile is met as a race too.
      if (!LinkNewFile(file, file.where.Base())) {
        raced_ = errno == EEXIST || (errno == ENOENT && !file.newName.empty());
        return Fail(i, errno);
      }
      file.Discard();
      FlushFolder(folder);
    } else if (!file.inPlace) {
      if (file.newName.empty()) {
        std::string name;
        if (!NameNewFile(file, ".tmp-", name, {})) return Fail(i, errno);
        file.newName = name;
        SaveStep("new file named");
      }
      if (::renameat(folder, file.newName.c_str(), folder, file.where.Base().c_str()) != 0) return Fail(i, errno);
      file.newName.clear();
      SaveStep("renamed");
      file.Discard();
      FlushFolder(folder);
    } else {
      // Until the new text stands whole beyond the old, the old text is
      // whole at the start; after, the new text is whole in the file, and
      // goes to the start. So a save cut short anywhere is put right from
      // the file alone (SettleCutSave).
      // A secret goes in only once the file is its owner's alone.
      bool ok = true;
      if (file.ownerOnly) {
        ok = ::fchmod(file.fd, file.st.st_mode & 07700) == 0 &&
             (::fremovexattr(file.fd, kAccessAclAttribute) == 0 || errno == ENODATA || errno == ENOTSUP ||
              errno == EOPNOTSUPP);
        if (ok) SaveStep("file narrowed");
      }
      if (ok) {
        ok = WriteAt(file.fd, file.text, static_cast<off_t>(file.record.NewTextAt()), "new text beyond the old") &&
             ::fsync(file.fd) == 0;
      }
      if (!ok) {
        // The old text is whole at the start: the file is cut back to it.
        const int error = errno;
        if (::ftruncate(file.fd, static_cast<off_t>(file.asRead.size())) != 0 || ::fsync(file.fd) != 0 ||
            !RestorePermissions(file.fd, file.record)) {
          return LeftMarked(i, error);
        }
        return Fail(i, error);
      }
      SaveStep("new text whole");
      if (!WriteWholeInto(file.fd, file.text, "file itself")) {
        // The old text back from memory; if even that fails, the new text
        // stays whole in the file, marked.
        const int error = errno;
        if (!WriteWholeInto(file.fd, file.asRead, "old text back") || !RestorePermissions(file.fd, file.record)) {
          return LeftMarked(i, error);
        }
        return Fail(i, error);
      }
      SaveStep("file written");
      file.Discard();
    }
    ++filesSaved_;
  }
  return true;
}

}  // namespace tamsel
