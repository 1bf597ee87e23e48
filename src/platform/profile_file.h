#pragma once
// Profile (INI) files: sections headed by their name in square brackets and
// key=value lines under them.
//
// - Section and key names match without regard to ASCII case; the first
//   section and the first key of a name count.
// - Blanks and tabs around section names, keys and values are dropped on
//   reading; all other octets pass through unchanged (no quote stripping).
// - Lines whose first non-blank character is ";" are comments.
// - A name without a folder lives in the configuration folder (folders.h).
// - A write replaces the value of an existing key in place, or adds the key at
//   the end of its section, or adds the section at the end of the file, and
//   leaves every other line as it stood, line endings included.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The value of a key; nullopt when the file, the section or the key is
// missing (or the file cannot be read).
std::optional<std::string> ReadProfileValue(std::string_view fileName, std::string_view section,
                                            std::string_view key);

// The value of a key, or `defaultValue` when it is missing, cut to at most
// room - 1 octets (the room counts a terminating NUL); room < 2 gives "".
// The cut never splits a UTF-8 sequence: one that would not fit is left out
// whole, so the value may come back shorter than room - 1.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int room,
                                    std::string_view fileName);

// Writes key=value, creating the file, the section and the key as needed.
// False when the write failed: the file could not be read or written, or a
// name or value would break the file's structure (a line break anywhere, "]"
// in the section, "=" in the key, an empty key, or a key beginning with "["
// or ";"). On failure the file is left as it was.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName);

// Makes the profile file one that only its owner may read, before a secret
// goes into it: created empty with mode 0600 when missing (its folder too,
// for a name without a folder), narrowed to 0600 otherwise; a link is
// followed to the file it names, as the writes do. False when the file is
// not a regular file of this user's or cannot be made so; the caller then
// writes no secret into it.
bool KeepProfileFilePrivate(std::string_view fileName);

// Whether a file that is to hold a secret can be its owner's alone: it is a
// regular file of this user's (a link followed), or it is missing and its
// folder can take it. Nothing is created or changed but, for a name without
// a folder, the configuration folder.
bool ProfileFileCanBePrivate(std::string_view fileName);

// One key=value to write.
struct ProfileKeyValue {
  std::string Section;
  std::string Key;
  std::string Value;
};

// Several keys written into a profile file at once: the file's new text goes
// into a new file beside it (beside the file a link names), which is flushed
// to the disk and then renamed over it, the folder flushed after, so that the
// file is at every moment, a power loss included, either as it was or holds
// every key. Several files can be made ready first and put in place after,
// so that a failure in making any of them leaves them all as they were.
//
// A file that its mode keeps from this account (a read-only file, also for
// the superuser, whom permissions do not otherwise bind), an immutable file
// and a file on a read-only file system are never replaced. The new file
// carries the old one's permissions, owner and group: a file of a group
// stays the group's, and a second hard link to it keeps the old text.
//
// Where this account cannot give a new file the old one's owner and group
// (a member of the file's group saving another member's file), the new text
// is written into the file itself instead, as careful editors do: a copy of
// the old text is made beside it first ("<name>.old<process>.<n>", put on
// the disk before the file is touched) and removed once the new text is on
// the disk, so that a power loss or a failed write mid-way leaves either the
// file whole or that copy. Every link to the file then sees the new text.
class ProfileFileReplacement {
 public:
  ProfileFileReplacement() = default;
  // A new file not put in place is removed.
  ~ProfileFileReplacement();
  ProfileFileReplacement(const ProfileFileReplacement&) = delete;
  ProfileFileReplacement& operator=(const ProfileFileReplacement&) = delete;
  ProfileFileReplacement(ProfileFileReplacement&& other) noexcept;
  ProfileFileReplacement& operator=(ProfileFileReplacement&& other) noexcept;

  // Makes the file's new text, each key written into it in turn as
  // WritePrivateProfileString writes one, in a new file that carries the
  // file's permissions (with `ownerOnly`, less those of group and others).
  // True also when no key changes the file: nothing is then made, and the
  // file is not touched. False, with nothing changed, when a name or value
  // would break the file's structure (KeyRefused), the file cannot be read
  // or replaced, or the new file cannot be made (Error).
  bool Prepare(std::string_view fileName, const std::vector<ProfileKeyValue>& keys, bool ownerOnly = false);
  // The key that would break the file's structure, when Prepare refused one.
  std::optional<std::size_t> KeyRefused() const { return keyRefused_; }
  // The system's error number of the last failure (0 when a key was
  // refused): EACCES for a file its mode keeps from this account, EPERM for
  // an immutable one, ENOSPC for a full disk, ...
  int Error() const { return error_; }
  // Renames the new file over the old one, or writes the new text into it
  // (see above); true at once when nothing changed.
  bool PutInPlace();
  // True when the file is to be written into rather than replaced.
  bool WritesInPlace() const { return inPlace_ >= 0; }
  // After a write into the file failed and its old text could not be put
  // back: the copy that holds the old text; "" otherwise.
  const std::string& CopyKept() const { return copyKept_; }

 private:
  void Discard();
  bool Fail(int error);
  // Makes ready the writing of the new text into `target` itself, the
  // keys set in its text as read from it then; false with error_ set.
  bool PrepareInPlace(const std::string& target, const std::vector<ProfileKeyValue>& keys, bool ownerOnly);
  std::string target_;
  std::string temporary_;
  // Writing in place: the file open for it, the copy of its old text, and
  // both texts.
  int inPlace_ = -1;
  std::string copy_;
  std::string oldText_;
  std::string newText_;
  std::optional<mode_t> narrowTo_;
  std::string copyKept_;
  std::optional<std::size_t> keyRefused_;
  int error_ = 0;
};

// 0 when this account may replace the file (a regular file, a link
// followed): the mode's bits for the owner, the group or others, whichever
// this account falls under, let it write, and the system does too (not
// immutable, not on a read-only file system); otherwise the error number
// that says why (EACCES, EPERM, EROFS, ...). 0 also when the file is
// missing.
int ProfileFileWriteRefusal(const std::string& path);

// 0 when the file can be read whole (a link followed), or is missing;
// otherwise the error number that says why not (EACCES, EIO, ...). Only a
// regular file is read, so anything else is refused with EINVAL.
int ProfileFileReadRefusal(const std::string& path);

// The lines of a section as they stand in the file (without their line
// endings), blank lines left out; comment lines and lines without "=" are
// included. Empty when the file or the section is missing.
std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  std::string_view fileName);

}  // namespace tamsel
