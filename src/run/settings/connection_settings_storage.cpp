#include "run/settings/connection_settings_storage.h"

#include <limits>

#include "marc/ini.h"
#include "platform/numeric_value.h"
#include "platform/password.h"
#include "platform/string_basics.h"
#include "run/settings/truth_text.h"

namespace tamsel {
namespace {

// Rooms the keys are read with (characters kept + 1). The password rooms hold
// the stored line of the longest password that is accepted.
constexpr int kUidRoom = 30;
constexpr int kPwdRoom = static_cast<int>(Password::kMaxStoredLength) + 1;
constexpr int kShortRoom = 30;  // DSN, TNP, Happening
constexpr int kPathRoom = 260;  // folders and the owning-library list
constexpr int kNucCodeRoom = 25;
constexpr int kFlagRoom = 20;

// The data source, the prefix and the user ids name a catalogue and an
// account: a cut value could name another one. They are read whole, and one
// longer than its room is refused before anything signs on with it.
constexpr int kWholeValueRoom = std::numeric_limits<int>::max();

constexpr std::string_view kAllTrueFlags = "TTTTTTTTTT";

std::string Read(std::string_view file, std::string_view section, std::string_view key, int room) {
  return Ini::ReadProfileStringOrEmpty(file, section, key, room);
}

std::string ReadWhole(std::string_view file, std::string_view section, std::string_view key) {
  return Ini::ReadProfileStringOrEmpty(file, section, key, kWholeValueRoom);
}

}  // namespace

void LoadConnectionSettings(ConnectionSettings& s, std::string_view fallbackFile) {
  const std::string& file = s.SettingsFile;

  s.ReadUid = ReadWhole(file, "Read", "UID");
  if (!s.ReadUid.empty()) {
    s.ReadPwd = Password::UnscramblePassword(Read(file, "Read", "PWD", kPwdRoom));
  } else {
    s.ReadUid = ReadWhole(fallbackFile, "Read", "UID");
    if (!s.ReadUid.empty()) s.ReadPwd = Password::UnscramblePassword(Read(fallbackFile, "Read", "PWD", kPwdRoom));
  }

  s.InputFile = Read(file, "File", "Name", kInputFileRoom);

  // The connection group comes whole from the file that has a data source.
  s.Dsn = ReadWhole(file, "Connection", "DSN");
  std::string_view connectionFile = file;
  if (s.Dsn.empty()) {
    connectionFile = fallbackFile;
    s.Dsn = ReadWhole(connectionFile, "Connection", "DSN");
  }
  s.TableNamePrefix = ReadWhole(connectionFile, "Connection", "TNP");
  s.ZerudidPath = Read(connectionFile, "Connection", "ZerudidPath", kPathRoom);

  s.OwningLibraryString = Read(file, "Miscellaneous", "OwningLibraryString", kPathRoom);
  if (s.OwningLibraryString.empty()) {
    s.OwningLibraryString = Read(fallbackFile, "Miscellaneous", "OwningLibraryString", kPathRoom);
  }
  s.OwningLibraryString = " " + s.OwningLibraryString + " ";

  s.NucCode = Read(file, "Miscellaneous", "NucCode", kNucCodeRoom);

  s.ValidationPath = Read(file, "Miscellaneous", "ValidationPath", kPathRoom);
  if (s.ValidationPath.empty()) s.ValidationPath = Read(fallbackFile, "Miscellaneous", "ValidationPath", kPathRoom);

  s.Happening = ValInt(Read(file, "Miscellaneous", "Happening", kShortRoom));
  if (s.Happening == 0) s.Happening = ValInt(Read(fallbackFile, "Miscellaneous", "Happening", kShortRoom));

  std::string flags = Read(file, "Miscellaneous", "BooleansDefaultTrue", kFlagRoom);
  if (flags.empty()) {
    flags = Ini::ReadProfileString(fallbackFile, "Miscellaneous", "BooleansDefaultTrue", kAllTrueFlags, kFlagRoom);
  }
  s.AllOwningLibraries = !flags.empty() && IsTruthText(flags.substr(0, 1));

  s.FolderForReports = Read(file, "Folders", "FolderForReports", kPathRoom);
  if (s.FolderForReports.empty()) s.FolderForReports = Read(fallbackFile, "Folders", "FolderForReports", kPathRoom);

  s.WriteUid = ReadWhole(file, "Write", "UID");
  std::string_view writeFile = file;
  if (s.WriteUid.empty()) {
    writeFile = fallbackFile;
    s.WriteUid = ReadWhole(writeFile, "Write", "UID");
  }
  s.WritePwd = Password::UnscramblePassword(Read(writeFile, "Write", "PWD", kPwdRoom));
}

std::string ConnectionValueTooLong(const ConnectionSettings& s) {
  const struct {
    std::string_view section;
    std::string_view key;
    const std::string& value;
    int room;
  } named[] = {
      {"Connection", "DSN", s.Dsn, kShortRoom},
      {"Connection", "TNP", s.TableNamePrefix, kShortRoom},
      {"Read", "UID", s.ReadUid, kUidRoom},
      {"Write", "UID", s.WriteUid, kUidRoom},
  };
  for (const auto& n : named) {
    if (n.value.size() + 1 > static_cast<std::size_t>(n.room)) {
      std::string text = ValueTooLongText(n.section, n.key, n.value.size(), n.room);
      text.front() = 'T';
      return text;
    }
  }
  return {};
}

bool SaveConnectionSettings(const ConnectionSettings& s, std::string_view fileName, std::string& message) {
  for (const std::string* password : {&s.ReadPwd, &s.WritePwd}) {
    message = Password::CheckEnteredPassword(*password);
    if (!message.empty()) return false;
  }
  std::string flags(kAllTrueFlags);
  if (!s.AllOwningLibraries) flags[0] = 'F';

  SettingsWrite write;
  write.Add("Read", "UID", s.ReadUid, kUidRoom);
  write.Add("Read", "PWD", Password::ScramblePassword(s.ReadPwd), kPwdRoom);
  write.Add("Connection", "DSN", s.Dsn, kShortRoom);
  write.Add("Connection", "TNP", s.TableNamePrefix, kShortRoom);
  write.Add("Connection", "ZerudidPath", s.ZerudidPath, kPathRoom);
  write.Add("Folders", "FolderForReports", s.FolderForReports, kPathRoom);
  write.Add("Miscellaneous", "OwningLibraryString", Trim(s.OwningLibraryString), kPathRoom);
  write.Add("Miscellaneous", "BooleansDefaultTrue", flags, kFlagRoom);
  write.Add("Miscellaneous", "Happening", std::to_string(s.Happening), kShortRoom);
  write.Add("Miscellaneous", "ValidationPath", s.ValidationPath, kPathRoom);
  write.Add("Miscellaneous", "NucCode", s.NucCode, kNucCodeRoom);
  write.Add("Write", "UID", s.WriteUid, kUidRoom);
  write.Add("Write", "PWD", Password::ScramblePassword(s.WritePwd), kPwdRoom);
  return write.WriteTo(fileName, message, /*ownerOnly=*/true);
}

}  // namespace tamsel
