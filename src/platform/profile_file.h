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
// - Every read and write goes through the road of profile_save.h: under the
//   file's lock, never seeing a save half-done.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/profile_save.h"

namespace tamsel {

// A profile file read whole, once, under its lock (profile_save.h), so that
// every key a load takes comes from one text, as one save left it: never
// some keys from one save and the rest from the next.
class ProfileText {
 public:
  // A text with no keys, as of a missing file.
  ProfileText() = default;
  // The keys of a text at hand.
  explicit ProfileText(std::string text);
  // The file the name stands for (a name without a folder in the
  // configuration folder), read now.
  static ProfileText Read(std::string_view fileName);

  // How the reading went, and why it failed, said after the file's name;
  // Error() the error number (EINVAL for a name that is no regular file).
  ProfileReadResult Result() const { return result_; }
  const std::string& Problem() const { return problem_; }
  int Error() const { return error_; }
  const std::string& Text() const { return text_; }

  // As ReadProfileValue reads the file.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // As GetPrivateProfileString reads the file.
  std::string String(std::string_view section, std::string_view key, std::string_view defaultValue, int room) const;

 private:
  void Index();
  std::string text_;
  ProfileReadResult result_ = ProfileReadResult::kMissing;
  std::string problem_;
  int error_ = 0;
  // Section and key, lower-cased and joined by a line feed, to the value's
  // place in the text: the first key of the first section of a name.
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> values_;
};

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

// Writes every key=value in one save, as WritePrivateProfileString writes
// one, so that no reader takes some of them and not the others. With
// `ownerOnly` the file becomes readable by its owner only (and only a file
// of this account's is written so). False, with the file as it was, when
// the save failed or a name or value would break the file's structure.
bool WritePrivateProfileStrings(const std::vector<ProfileKeyValue>& keys, std::string_view fileName,
                                bool ownerOnly = false);

// The value of a key in a profile file's text, read as ReadProfileValue
// reads it from the file.
std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section, std::string_view key);

// The text with each key written into it in turn, as WritePrivateProfileString
// writes one into a file. False, with `refused` the index of the first key
// whose name or value would break the file's structure, when there is one.
bool ProfileTextWithValues(std::string_view text, const std::vector<ProfileKeyValue>& keys, std::string& updated,
                           std::size_t& refused);

// 0 when this account may replace the file (a regular file, a link
// followed): the mode's bits for the owner, the group or others, whichever
// this account falls under, let it write, and the system does too (not
// immutable, not on a read-only file system); otherwise the error number
// that says why (EACCES, EPERM, EROFS, ...). 0 also when the file is
// missing.
int ProfileFileWriteRefusal(const std::string& path);

// Why the file cannot be read, said after its name: "cannot be read
// (Permission denied)", "is held by another program: ...", "was left cut
// short by a save that did not end, and ..."; "" when it can be read whole
// or is missing.
std::string ProfileFileReadProblem(const std::string& path);

// The lines of a section as they stand in the file (without their line
// endings), blank lines left out; comment lines and lines without "=" are
// included. Empty when the file or the section is missing.
std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  std::string_view fileName);

}  // namespace tamsel
