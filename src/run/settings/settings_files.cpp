#include "run/settings/settings_files.h"

#include "marc/ini.h"
#include "platform/profile_file.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

constexpr std::string_view kPasswordKey = "PWD";

bool IsPassword(std::string_view key, std::string_view value) {
  return EqualsNoCase(TrimView(key), kPasswordKey) && !TrimView(value).empty();
}

}  // namespace

bool SettingsHoldPassword(std::string_view fileName) {
  for (const std::string_view section : {"Read", "Write", "Login"}) {
    const std::optional<std::string> value = ReadProfileValue(fileName, section, kPasswordKey);
    if (value && IsPassword(kPasswordKey, *value)) return true;
  }
  return false;
}

std::string ValueTooLongText(std::string_view section, std::string_view key, std::size_t length, int room) {
  return "the value of [" + std::string(section) + "] " + std::string(key) + " has " + std::to_string(length) +
         " characters, more than the " + std::to_string(room - 1) + " that can be kept";
}

std::string OneLineValue(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += c;
    }
  }
  return line;
}

void SettingsWrite::Add(std::string_view section, std::string_view key, std::string_view value, int room) {
  entries_.push_back({std::string(section), std::string(key), std::string(value), room});
}

bool SettingsWrite::WriteTo(std::string_view fileName, std::string& message, bool ownerOnly) const {
  message.clear();
  for (const Entry& entry : entries_) {
    if (entry.value.size() + 1 > static_cast<std::size_t>(entry.room)) {
      message = "The settings were not saved: " +
                ValueTooLongText(entry.section, entry.key, entry.value.size(), entry.room) + ".";
      return false;
    }
  }
  // A file that holds a password, or is about to, is its owner's alone
  // after every write, whoever made it readable to others before.
  bool password = ownerOnly || SettingsHoldPassword(fileName);
  for (const Entry& entry : entries_) password = password || IsPassword(entry.key, entry.value);
  if (password && !KeepProfileFilePrivate(fileName)) {
    message = "Cannot make the settings file " + std::string(fileName) + " private to its owner.";
    return false;
  }
  for (const Entry& entry : entries_) {
    if (!Ini::WriteProfileString(fileName, entry.section, entry.key, entry.value)) {
      message = "Cannot write [" + entry.section + "] " + entry.key + " to the settings file " +
                std::string(fileName) + ".";
      return false;
    }
  }
  return true;
}

}  // namespace tamsel
