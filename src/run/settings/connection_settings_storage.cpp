#include "run/settings/connection_settings_storage.h"

#include "marc/ini.h"
#include "platform/numeric_value.h"
#include "platform/password.h"
#include "platform/string_basics.h"
#include "run/settings/truth_text.h"

namespace tamsel {
namespace {

// Rooms the keys are kept with in the settings file (characters kept + 1).
// The password rooms hold the stored line of the longest password that is
// accepted.
constexpr int kUidRoom = 30;
constexpr int kPwdRoom = static_cast<int>(Password::kMaxStoredLength) + 1;
constexpr int kShortRoom = 30;  // DSN, TNP, Happening
constexpr int kPathRoom = 260;  // folders and the owning-library list
constexpr int kNucCodeRoom = 25;
constexpr int kFlagRoom = 20;

constexpr std::string_view kAllTrueFlags = "TTTTTTTTTT";

// With every owning library included, the run reads no list of them: the
// list is kept whole, however long, for the summary and for the Options to
// show the libraries again, and is no reason to refuse the settings.
int OwningLibraryRoom(bool allOwningLibraries) { return allOwningLibraries ? kWholeValueRoom : kPathRoom; }

// The connection keys in the order they are stored. The passwords go in
// scrambled when `withPasswords`; otherwise they are left out: an entered
// one is checked as it is entered, and a stored one as it is read.
void AddConnectionKeys(const ConnectionSettings& s, SettingsWrite& write, bool withPasswords) {
  std::string flags(kAllTrueFlags);
  if (!s.AllOwningLibraries) flags[0] = 'F';

  write.Add("Read", "UID", s.ReadUid, kUidRoom);
  if (withPasswords) write.Add("Read", "PWD", Password::ScramblePassword(s.ReadPwd), kPwdRoom);
  write.Add("Connection", "DSN", s.Dsn, kShortRoom);
  write.Add("Connection", "TNP", s.TableNamePrefix, kShortRoom);
  write.Add("Connection", "ZerudidPath", s.ZerudidPath, kPathRoom);
  write.Add("Folders", "FolderForReports", s.FolderForReports, kPathRoom);
  write.Add("Miscellaneous", "OwningLibraryString", Trim(s.OwningLibraryString),
            OwningLibraryRoom(s.AllOwningLibraries));
  write.AddLetters("Miscellaneous", "BooleansDefaultTrue", flags, kFlagRoom);
  write.Add("Miscellaneous", "Happening", std::to_string(s.Happening), kShortRoom);
  write.Add("Miscellaneous", "ValidationPath", s.ValidationPath, kPathRoom);
  write.Add("Miscellaneous", "NucCode", s.NucCode, kNucCodeRoom);
  write.Add("Write", "UID", s.WriteUid, kUidRoom);
  if (withPasswords) write.Add("Write", "PWD", Password::ScramblePassword(s.WritePwd), kPwdRoom);
}

}  // namespace

void LoadConnectionSettings(ConnectionSettings& s, std::string_view fallbackFile) {
  const std::string& file = s.SettingsFile;
  s.ValueReadTooLong.clear();
  s.KeysFromDefaultFile.clear();
  const auto fromDefaultFile = [&s](std::initializer_list<std::string_view> keys, std::string_view section) {
    for (const std::string_view key : keys) s.KeysFromDefaultFile.emplace_back(section, key);
  };
  // Every value but the flag string is read whole: cut, a name could be
  // another catalogue's, account's, file's or folder's, a list could leave
  // out a library. One longer than its room is noted, and refused before
  // anything signs on or runs with it. Only the flag string's first letter
  // counts, so it is read cut.
  const auto read = [&firstTooLong = s.ValueReadTooLong](std::string_view from, std::string_view section,
                                                         std::string_view key, int room) {
    std::string value = Ini::ReadProfileStringOrEmpty(from, section, key, kWholeValueRoom);
    if (firstTooLong.empty() && value.size() + 1 > static_cast<std::size_t>(room)) {
      firstTooLong = ValueTooLongSentence(section, key, value.size(), room);
    }
    return value;
  };

  s.ReadUid = read(file, "Read", "UID", kUidRoom);
  if (!s.ReadUid.empty()) {
    s.ReadPwd = Password::UnscramblePassword(read(file, "Read", "PWD", kPwdRoom));
  } else {
    fromDefaultFile({"UID", "PWD"}, "Read");
    s.ReadUid = read(fallbackFile, "Read", "UID", kUidRoom);
    if (!s.ReadUid.empty()) s.ReadPwd = Password::UnscramblePassword(read(fallbackFile, "Read", "PWD", kPwdRoom));
  }

  // The input file is the window's to replace before a run, so its length
  // is checked where it is used (InputFileTooLong).
  s.InputFile = Ini::ReadProfileStringOrEmpty(file, "File", "Name", kWholeValueRoom);

  // The connection group comes whole from the file that has a data source.
  s.Dsn = read(file, "Connection", "DSN", kShortRoom);
  std::string_view connectionFile = file;
  if (s.Dsn.empty()) {
    connectionFile = fallbackFile;
    fromDefaultFile({"DSN", "TNP", "ZerudidPath"}, "Connection");
    s.Dsn = read(connectionFile, "Connection", "DSN", kShortRoom);
  }
  s.TableNamePrefix = read(connectionFile, "Connection", "TNP", kShortRoom);
  s.ZerudidPath = read(connectionFile, "Connection", "ZerudidPath", kPathRoom);

  // The flag first: it decides whether the list of libraries has a room.
  std::string flags = Ini::ReadProfileStringOrEmpty(file, "Miscellaneous", "BooleansDefaultTrue", kFlagRoom);
  if (flags.empty()) {
    fromDefaultFile({"BooleansDefaultTrue"}, "Miscellaneous");
    flags = Ini::ReadProfileString(fallbackFile, "Miscellaneous", "BooleansDefaultTrue", kAllTrueFlags, kFlagRoom);
  }
  s.AllOwningLibraries = !flags.empty() && IsTruthText(flags.substr(0, 1));

  const int librariesRoom = OwningLibraryRoom(s.AllOwningLibraries);
  s.OwningLibraryString = read(file, "Miscellaneous", "OwningLibraryString", librariesRoom);
  if (s.OwningLibraryString.empty()) {
    fromDefaultFile({"OwningLibraryString"}, "Miscellaneous");
    s.OwningLibraryString = read(fallbackFile, "Miscellaneous", "OwningLibraryString", librariesRoom);
  }
  s.OwningLibraryString = " " + s.OwningLibraryString + " ";

  s.NucCode = read(file, "Miscellaneous", "NucCode", kNucCodeRoom);

  s.ValidationPath = read(file, "Miscellaneous", "ValidationPath", kPathRoom);
  if (s.ValidationPath.empty()) {
    fromDefaultFile({"ValidationPath"}, "Miscellaneous");
    s.ValidationPath = read(fallbackFile, "Miscellaneous", "ValidationPath", kPathRoom);
  }

  s.Happening = ValInt(read(file, "Miscellaneous", "Happening", kShortRoom));
  if (s.Happening == 0) {
    fromDefaultFile({"Happening"}, "Miscellaneous");
    s.Happening = ValInt(read(fallbackFile, "Miscellaneous", "Happening", kShortRoom));
  }

  s.FolderForReports = read(file, "Folders", "FolderForReports", kPathRoom);
  if (s.FolderForReports.empty()) {
    fromDefaultFile({"FolderForReports"}, "Folders");
    s.FolderForReports = read(fallbackFile, "Folders", "FolderForReports", kPathRoom);
  }

  s.WriteUid = read(file, "Write", "UID", kUidRoom);
  std::string_view writeFile = file;
  if (s.WriteUid.empty()) {
    writeFile = fallbackFile;
    fromDefaultFile({"UID", "PWD"}, "Write");
    s.WriteUid = read(writeFile, "Write", "UID", kUidRoom);
  }
  s.WritePwd = Password::UnscramblePassword(read(writeFile, "Write", "PWD", kPwdRoom));
}

std::optional<OverlongValue> OverlongConnectionValue(const ConnectionSettings& s) {
  SettingsWrite stored;
  AddConnectionKeys(s, stored, /*withPasswords=*/false);
  return stored.FirstOverlong();
}

std::string ConnectionValueTooLong(const ConnectionSettings& s) {
  if (!s.ValueReadTooLong.empty()) return s.ValueReadTooLong;
  // Values set since the load, as they would be stored.
  const std::optional<OverlongValue> overlong = OverlongConnectionValue(s);
  return overlong ? ValueTooLongSentence(*overlong) : std::string();
}

bool SaveConnectionSettings(const ConnectionSettings& s, std::string_view fileName, std::string& message,
                            std::string_view notSaved) {
  // A refused password says so itself.
  for (const std::string* password : {&s.ReadPwd, &s.WritePwd}) {
    message = Password::CheckEnteredPassword(*password);
    if (!message.empty()) return false;
  }
  std::size_t saved = 0;
  if (SaveConnectionSettings(s, {std::string(fileName)}, message, saved)) return true;
  message = std::string(notSaved) + ": " + message;
  return false;
}

bool SaveConnectionSettings(const ConnectionSettings& s, const std::vector<std::string>& fileNames, std::string& why,
                            std::size_t& filesSaved, const ConnectionSettings* asRead) {
  filesSaved = 0;
  for (const std::string* password : {&s.ReadPwd, &s.WritePwd}) {
    why = Password::CheckEnteredPassword(*password);
    if (!why.empty()) return false;
  }
  SettingsWrite write;
  AddConnectionKeys(s, write, /*withPasswords=*/true);
  if (asRead == nullptr || fileNames.empty()) return write.WriteEach(fileNames, why, filesSaved, /*ownerOnly=*/true);
  SettingsWrite read;
  AddConnectionKeys(*asRead, read, /*withPasswords=*/true);
  for (const auto& [section, key] : asRead->KeysFromDefaultFile) read.Drop(section, key);
  // The settings file takes what changed; a file made the default takes the
  // whole connection.
  const SettingsWrite changed = write.ChangedFrom(read);
  std::vector<SettingsWrite::FileKeys> files{{fileNames.front(), &changed}};
  for (std::size_t i = 1; i < fileNames.size(); ++i) files.push_back({fileNames[i], &write});
  return SettingsWrite::WriteFiles(files, why, filesSaved, /*ownerOnly=*/true);
}

}  // namespace tamsel
