/*
 * Wraps the platform's profile-file calls. Every read, by file name or from a ProfileText already
 * read, cuts the value at its first NUL and yields to window events once. The OrEmpty readers tell
 * a missing key by passing kMissingKeySentinel as the default and clearing a result equal to it.
 * They first raise the size with SentinelSize so the sentinel can come back whole.
 */
#include "marc/ini.h"

#include "platform/numeric_value.h"
#include "platform/profile_file.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel::Ini {

std::string ReadProfileString(std::string_view fileName, std::string_view section,
                              std::string_view key, std::string_view defaultValue, int size) {
  std::string value = GetPrivateProfileString(section, key, defaultValue, size, fileName);
  // A value holding a NUL ends there, as the caller's buffer would.
  if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  // Yielding after each read lets window events run between the many keys of a load.
  YieldToEvents();
  return value;
}

std::string ReadProfileString(const ProfileText& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, int size) {
  std::string value = file.String(section, key, defaultValue, size);
  if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  YieldToEvents();
  return value;
}

namespace {

// A size too small for the sentinel to come back whole reads with more.
int SentinelSize(int size) {
  // The sentinel is 11 octets, so any size under 12 reads with 16 and a size of 12 or more is
  // kept; a raised size can give a longer value than the caller asked for.
  return size < static_cast<int>(kMissingKeySentinel.size()) + 1 ? static_cast<int>(kMissingKeySentinel.size()) + 5
                                                                  : size;
}

}  // namespace

std::string ReadProfileStringOrEmpty(std::string_view fileName, std::string_view section,
                                     std::string_view key, int size) {
  std::string value = ReadProfileString(fileName, section, key, kMissingKeySentinel, SentinelSize(size));
  // A stored value equal to the sentinel clears here as well.
  if (value == kMissingKeySentinel) value.clear();
  return value;
}

std::string ReadProfileStringOrEmpty(const ProfileText& file, std::string_view section, std::string_view key,
                                     int size) {
  std::string value = ReadProfileString(file, section, key, kMissingKeySentinel, SentinelSize(size));
  if (value == kMissingKeySentinel) value.clear();
  return value;
}

bool WriteProfileString(std::string_view fileName, std::string_view section,
                        std::string_view key, std::string_view value, std::ostream* traceFile) {
  // The trace is written whether or not the write succeeded, its lines ended with CR LF and the
  // result shown as 1 or 0.
  const bool written = WritePrivateProfileString(section, key, value, fileName);
  if (traceFile != nullptr) {
    *traceFile << "File: " << fileName << "\r\n"
               << "   [" << section << "]\r\n"
               << "   " << key << '=' << value << "\r\n"
               << "   Returns: " << Str(written ? 1 : 0) << "\r\n";
  }
  return written;
}

bool IsKeyValueLine(std::string_view line, int& pos1) {
  static constexpr std::string_view kKeyStarts = "_|ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  if (line.empty()) {
    // The empty first character is accepted (a search for "" succeeds), so
    // the position reads "no =".
    pos1 = 0;
    return false;
  }
  // An unaccepted first character returns before pos1 is touched; lower-case letters pass through
  // UCaseChar.
  if (kKeyStarts.find(UCaseChar(line.front())) == std::string_view::npos) return false;
  // InStr gives a 1-based position or 0, and '=' is not among the accepted first characters, so
  // pos1 is 0 exactly when the line holds no "=". For example, "Key=1" gives 4.
  pos1 = static_cast<int>(InStr(line, "="));
  return pos1 > 0;
}

std::string ReadProfileSection(std::string_view fileName, std::string_view section, int size) {
  std::string packed;
  for (const std::string& line : GetPrivateProfileSection(section, fileName)) {
    packed += line;
    packed += '\0';
  }
  packed += '\0';
  // An empty or missing section has packed "\0" alone at this point; the second NUL makes it the
  // two-NUL empty list. With lines it is already "a=1\0b=2\0\0".
  if (packed.size() == 1) packed += '\0';
  // A size under 2 gives the two NULs regardless of the section.
  if (size < 2) return std::string(2, '\0');
  if (packed.size() > static_cast<std::size_t>(size)) {
    // Example: "a=1\0b=2\0\0" (9 octets) with size 6 keeps 4 octets and adds two NULs, giving
    // "a=1\0\0\0", still ending with two NULs.
    packed.resize(static_cast<std::size_t>(size) - 2);
    packed.append(2, '\0');
  }
  return packed;
}

}  // namespace tamsel::Ini
