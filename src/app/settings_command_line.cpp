#include "app/settings_command_line.h"

#include "platform/folders.h"
#include "platform/string_basics.h"
#include "run/settings/settings_files.h"

namespace tamsel {

std::string SettingsFileFromCommandLine(std::string_view commandLine) {
  const std::string fallback(kDefaultSettingsFile);
  const std::string line = " " + std::string(commandLine);
  const std::size_t switchAt = line.find(" -i");
  if (switchAt == std::string::npos) return fallback;
  std::string value = Trim(std::string_view(line).substr(switchAt + 3));
  if (!value.empty() && value.front() == '"') {
    const std::size_t close = value.find('"', 1);
    value = close == std::string::npos ? value.substr(1) : value.substr(1, close - 1);
  } else if (!value.empty() && value.front() == '-') {
    // Only another switch follows.
    value.clear();
  } else {
    const std::size_t nextSwitch = value.find(" -");
    if (nextSwitch != std::string::npos) value = Trim(std::string_view(value).substr(0, nextSwitch));
  }
  // The default lives in the configuration folder; a typed name means the
  // file from the current folder.
  return value.empty() ? fallback : FromCurrentFolder(value);
}

}  // namespace tamsel
