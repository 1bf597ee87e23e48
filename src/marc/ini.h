#pragma once
// Ini: the one door through which every settings file of the system is read
// and written. Holds no state.
#include <ostream>
#include <string>
#include <string_view>

#include "platform/profile_file.h"

namespace tamsel::Ini {

// Default that ReadProfileStringOrEmpty passes to tell a missing key.
inline constexpr std::string_view kMissingKeySentinel = "NO9!9!9!9NE";

// The key's value, or `defaultValue` when the file, section or key is missing,
// at most size - 1 octets either way. Yields to window events once.
std::string ReadProfileString(std::string_view fileName, std::string_view section,
                              std::string_view key, std::string_view defaultValue, int size);

// The key's value, or "" when it is missing (an empty value, and a value equal
// to the sentinel, read the same). A size too small for the sentinel reads
// with 16.
std::string ReadProfileStringOrEmpty(std::string_view fileName, std::string_view section,
                                     std::string_view key, int size);

// The same of a file read once (ProfileText::Read), so that every key of a
// load comes from one text.
std::string ReadProfileString(const ProfileText& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, int size);
std::string ReadProfileStringOrEmpty(const ProfileText& file, std::string_view section, std::string_view key,
                                     int size);

// Writes key=value, creating file, section and key as needed. Returns false
// when the write failed (the file is then unchanged). With a trace stream,
// prints what was written and the result to it.
bool WriteProfileString(std::string_view fileName, std::string_view section,
                        std::string_view key, std::string_view value,
                        std::ostream* traceFile = nullptr);

// True when the line is a key=value entry: its first character, upper-cased,
// is one of "_|A-Z0-9" and it holds "=". Then pos1 is the 1-based position of
// the first "="; a line with an accepted first character but no "=" sets pos1
// to 0; any other line leaves pos1 unchanged.
bool IsKeyValueLine(std::string_view line, int& pos1);

// A whole section read as the platform's section reader gives it: each line
// of the section followed by a NUL, the whole followed by a second NUL, cut to
// fit `size` octets (a cut section still ends with two NULs). A missing file
// or section gives two NULs.
std::string ReadProfileSection(std::string_view fileName, std::string_view section, int size);

}  // namespace tamsel::Ini
