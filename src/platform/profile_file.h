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

// A profile file as it stood, to be put back with PutBackProfileFile.
struct ProfileFileCopy {
  bool Taken = false;    // false when the file was there but could not be read
  bool Existed = false;
  std::string Text;
};
ProfileFileCopy CopyOfProfileFile(std::string_view fileName);

// Puts the file back as the copy found it: its text (its permissions as they
// are now), or no file when there was none. True when the file already
// stands so or was put back; false when the copy was not taken or the file
// could not be replaced or removed.
bool PutBackProfileFile(std::string_view fileName, const ProfileFileCopy& copy);

// A key whose value differs between two copies of a profile file, as
// reading finds it; nullopt where a copy has no such key.
struct ProfileKeyChange {
  std::string Section;
  std::string Key;
  std::optional<std::string> Before;
  std::optional<std::string> After;
  bool SectionBefore = false;  // the first copy had the section
};
// The keys whose values differ from `before` to `after`: what a write made
// between the two copies changed.
std::vector<ProfileKeyChange> ChangedProfileKeys(const ProfileFileCopy& before, const ProfileFileCopy& after);

// Takes back `changes` (made to the file since `before` was taken) where
// the file still holds them: each key that holds its After value gets its
// Before value again, or goes when it had none (its section too, when
// `before` had no such section and nothing else is left in it), and a file
// that `before` found missing goes when nothing is left in it. A key that
// holds neither value was changed since by another writer: it is left as it
// stands and listed in `changedSince` with what it holds now. False when
// the file could not be read or written; it is then left as it was.
bool PutBackProfileKeys(std::string_view fileName, const ProfileFileCopy& before,
                        const std::vector<ProfileKeyChange>& changes, std::vector<ProfileKeyChange>& changedSince);

// The lines of a section as they stand in the file (without their line
// endings), blank lines left out; comment lines and lines without "=" are
// included. Empty when the file or the section is missing.
std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  std::string_view fileName);

}  // namespace tamsel
