#pragma once
// The settings files of the program and the writing of a group of keys to
// one of them: every value checked against the room it is read back with
// before anything is written, every failed write reported.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The settings file when the command line names none.
inline constexpr std::string_view kDefaultSettingsFile = "Tamsel.INI";
// Room [File] Name is read back with.
inline constexpr int kInputFileRoom = 255;
// Connection values that the settings file lacks come from here.
inline constexpr std::string_view kFallbackConnectionFile = "DravikDefaultConnection.ini";

// The value as one line of a settings file: each line break (CR LF, CR or
// LF) becomes one blank.
std::string OneLineValue(std::string_view text);

// "the value of [section] key has N characters, more than the M that can be
// kept", where M is room - 1.
std::string ValueTooLongText(std::string_view section, std::string_view key, std::size_t length, int room);

// True when a group of the file ([Read], [Write], [Login]) has a PWD key
// with a value.
bool SettingsHoldPassword(std::string_view fileName);

// Keys to write to one settings file, in the order they are added.
class SettingsWrite {
 public:
  // `room` is the room the key is read back with: at most room - 1 octets.
  void Add(std::string_view section, std::string_view key, std::string_view value, int room);

  // Writes every key to the file, in order. Nothing is written when a value
  // would not fit its room; the first failure stops the writing. With
  // `ownerOnly`, and whenever the file holds a password or the keys bring
  // one, the file is made readable by its owner only first. On failure
  // `message` says what failed and false is returned.
  bool WriteTo(std::string_view fileName, std::string& message, bool ownerOnly = false) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
    int room;
  };
  std::vector<Entry> entries_;
};

}  // namespace tamsel
