#include "run/settings/connection_settings_storage.h"

#include <algorithm>
#include <cerrno>

#include "marc/ini.h"
#include "platform/folders.h"
#include "platform/numeric_value.h"
#include "platform/profile_file.h"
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

  // Groups as the load reads them: each from the settings file while it
  // holds the first key, else from the default file.
  write.BeginGroup("UID");
  write.Add("Read", "UID", s.ReadUid, kUidRoom);
  if (withPasswords) write.Add("Read", "PWD", Password::ScramblePassword(s.ReadPwd), kPwdRoom);
  write.EndGroup();
  write.BeginGroup("DSN");
  write.Add("Connection", "DSN", s.Dsn, kShortRoom);
  write.Add("Connection", "TNP", s.TableNamePrefix, kShortRoom);
  write.Add("Connection", "ZerudidPath", s.ZerudidPath, kPathRoom);
  write.EndGroup();
  write.Add("Folders", "FolderForReports", s.FolderForReports, kPathRoom);
  write.Add("Miscellaneous", "OwningLibraryString", Trim(s.OwningLibraryString),
            OwningLibraryRoom(s.AllOwningLibraries));
  write.AddLetters("Miscellaneous", "BooleansDefaultTrue", flags, kFlagRoom);
  write.Add("Miscellaneous", "Happening", std::to_string(s.Happening), kShortRoom);
  write.Add("Miscellaneous", "ValidationPath", s.ValidationPath, kPathRoom);
  write.Add("Miscellaneous", "NucCode", s.NucCode, kNucCodeRoom);
  write.BeginGroup("UID");
  write.Add("Write", "UID", s.WriteUid, kUidRoom);
  if (withPasswords) write.Add("Write", "PWD", Password::ScramblePassword(s.WritePwd), kPwdRoom);
  write.EndGroup();
}

// The library identifiers of a code list, each once, in order of value.
std::vector<std::string_view> LibraryIds(std::string_view list) {
  std::vector<std::string_view> ids;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t blank = std::min(list.find(' ', start), list.size());
    if (blank > start) ids.push_back(list.substr(start, blank - start));
    start = blank + 1;
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace

void LoadConnectionSettings(ConnectionSettings& s, std::string_view fallbackFile) {
  LoadConnectionSettings(s, ProfileText::Read(s.SettingsFile), ProfileText::Read(fallbackFile),
                         ResolveSettingsPath(fallbackFile));
}

void LoadConnectionSettings(ConnectionSettings& s, const ProfileText& file, const ProfileText& fallbackFile,
                            const std::string& fallbackPath) {
  s.ValueReadTooLong.clear();
  s.DefaultFileNotRead.clear();
  s.DefaultFileMissing.clear();
  // The default file is read only for what the settings file lacks; that it
  // cannot be read is said once, naming the first such value. A name that
  // stands for no file (a folder) is no default file, as none.
  const bool fallbackNotRead =
      fallbackFile.Result() == ProfileReadResult::kFailed && fallbackFile.Error() != EINVAL;
  const auto fromDefaultFile = [&s, &fallbackFile, &fallbackPath, fallbackNotRead](std::string_view section,
                                                                                    std::string_view key) {
    if (!s.DefaultFileNotRead.empty() || !fallbackNotRead) return;
    s.DefaultFileNotRead = "The default connection file " + fallbackPath + " " + fallbackFile.Problem() +
                           ", and the settings file takes [" + std::string(section) + "] " + std::string(key) +
                           " from it";
  };
  // Every value but the flag string is read whole: cut, a name could be
  // another catalogue's, account's, file's or folder's, a list could leave
  // out a library. One longer than its room is noted, and refused before
  // anything signs on or runs with it. Only the flag string's first letter
  // counts, so it is read cut.
  const auto read = [&firstTooLong = s.ValueReadTooLong](const ProfileText& from, std::string_view section,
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
    fromDefaultFile("Read", "UID");
    s.ReadUid = read(fallbackFile, "Read", "UID", kUidRoom);
    if (!s.ReadUid.empty()) s.ReadPwd = Password::UnscramblePassword(read(fallbackFile, "Read", "PWD", kPwdRoom));
  }

  // The input file is the window's to replace before a run, so its length
  // is checked where it is used (InputFileTooLong).
  s.InputFile = Ini::ReadProfileStringOrEmpty(file, "File", "Name", kWholeValueRoom);

  // The connection group comes whole from the file that has a data source.
  s.Dsn = read(file, "Connection", "DSN", kShortRoom);
  const ProfileText* connectionFile = &file;
  if (s.Dsn.empty()) {
    connectionFile = &fallbackFile;
    fromDefaultFile("Connection", "DSN");
    s.Dsn = read(*connectionFile, "Connection", "DSN", kShortRoom);
    // No data source anywhere because the default file is not there: said
    // so, naming the file, rather than only that the prefix is empty.
    if (s.Dsn.empty() && s.DefaultFileNotRead.empty() && fallbackFile.Result() == ProfileReadResult::kMissing) {
      s.DefaultFileMissing = "The default connection file " + fallbackPath +
                             " does not exist, and the settings file takes [Connection] DSN and TNP from it";
    }
  }
  s.TableNamePrefix = read(*connectionFile, "Connection", "TNP", kShortRoom);
  s.ZerudidPath = read(*connectionFile, "Connection", "ZerudidPath", kPathRoom);

  // The flag first: it decides whether the list of libraries has a room.
  std::string flags = Ini::ReadProfileStringOrEmpty(file, "Miscellaneous", "BooleansDefaultTrue", kFlagRoom);
  if (flags.empty()) {
    fromDefaultFile("Miscellaneous", "BooleansDefaultTrue");
    flags = Ini::ReadProfileString(fallbackFile, "Miscellaneous", "BooleansDefaultTrue", kAllTrueFlags, kFlagRoom);
  }
  s.AllOwningLibraries = !flags.empty() && IsTruthText(flags.substr(0, 1));

  const int librariesRoom = OwningLibraryRoom(s.AllOwningLibraries);
  s.OwningLibraryString = read(file, "Miscellaneous", "OwningLibraryString", librariesRoom);
  if (s.OwningLibraryString.empty()) {
    fromDefaultFile("Miscellaneous", "OwningLibraryString");
    s.OwningLibraryString = read(fallbackFile, "Miscellaneous", "OwningLibraryString", librariesRoom);
  }
  s.OwningLibraryString = " " + s.OwningLibraryString + " ";

  s.NucCode = read(file, "Miscellaneous", "NucCode", kNucCodeRoom);

  s.ValidationPath = read(file, "Miscellaneous", "ValidationPath", kPathRoom);
  if (s.ValidationPath.empty()) {
    fromDefaultFile("Miscellaneous", "ValidationPath");
    s.ValidationPath = read(fallbackFile, "Miscellaneous", "ValidationPath", kPathRoom);
  }

  s.Happening = ValInt(read(file, "Miscellaneous", "Happening", kShortRoom));
  if (s.Happening == 0) {
    fromDefaultFile("Miscellaneous", "Happening");
    s.Happening = ValInt(read(fallbackFile, "Miscellaneous", "Happening", kShortRoom));
  }

  s.FolderForReports = read(file, "Folders", "FolderForReports", kPathRoom);
  if (s.FolderForReports.empty()) {
    fromDefaultFile("Folders", "FolderForReports");
    s.FolderForReports = read(fallbackFile, "Folders", "FolderForReports", kPathRoom);
  }

  s.WriteUid = read(file, "Write", "UID", kUidRoom);
  const ProfileText* writeFile = &file;
  if (s.WriteUid.empty()) {
    writeFile = &fallbackFile;
    fromDefaultFile("Write", "UID");
    s.WriteUid = read(*writeFile, "Write", "UID", kUidRoom);
  }
  s.WritePwd = Password::UnscramblePassword(read(*writeFile, "Write", "PWD", kPwdRoom));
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

bool SameLibraries(std::string_view a, std::string_view b) { return LibraryIds(a) == LibraryIds(b); }

bool SaveConnectionSettings(const ConnectionSettings& s, const std::vector<std::string>& fileNames, std::string& why,
                            std::size_t& filesSaved, const ConnectionSettings* asShown, std::string_view fallbackFile) {
  filesSaved = 0;
  for (const std::string* password : {&s.ReadPwd, &s.WritePwd}) {
    why = Password::CheckEnteredPassword(*password);
    if (!why.empty()) return false;
  }
  SettingsWrite write;
  AddConnectionKeys(s, write, /*withPasswords=*/true);
  if (asShown == nullptr || fileNames.empty()) return write.WriteEach(fileNames, why, filesSaved);
  // The same libraries in another order (the list's own) are no change.
  ConnectionSettings shown = *asShown;
  if (SameLibraries(shown.OwningLibraryString, s.OwningLibraryString)) {
    shown.OwningLibraryString = s.OwningLibraryString;
  }
  SettingsWrite read;
  AddConnectionKeys(shown, read, /*withPasswords=*/true);
  // The settings file takes what changed; a file made the default takes the
  // whole connection, and a group written with a changed key takes the rest
  // of its values from there too. Otherwise they come from the default file
  // as it stands: the group reads as it did but for what changed.
  SettingsWrite changed = write.ChangedFrom(read);
  const bool makesDefault =
      std::find(fileNames.begin() + 1, fileNames.end(), std::string(fallbackFile)) != fileNames.end();
  changed.FillGroupsFrom(makesDefault ? std::string_view() : fallbackFile);
  std::vector<SettingsWrite::FileKeys> files{{fileNames.front(), &changed}};
  for (std::size_t i = 1; i < fileNames.size(); ++i) files.push_back({fileNames[i], &write});
  return SettingsWrite::WriteFiles(files, why, filesSaved);
}

void TakeChangedValues(ConnectionSettings& stored, const ConnectionSettings& shown, const ConnectionSettings& saved) {
  const auto take = [](auto& value, const auto& was, const auto& now) {
    if (was != now) value = now;
  };
  take(stored.ReadUid, shown.ReadUid, saved.ReadUid);
  take(stored.ReadPwd, shown.ReadPwd, saved.ReadPwd);
  take(stored.Dsn, shown.Dsn, saved.Dsn);
  take(stored.TableNamePrefix, shown.TableNamePrefix, saved.TableNamePrefix);
  take(stored.ZerudidPath, shown.ZerudidPath, saved.ZerudidPath);
  if (!SameLibraries(shown.OwningLibraryString, saved.OwningLibraryString)) {
    stored.OwningLibraryString = saved.OwningLibraryString;
  }
  take(stored.NucCode, shown.NucCode, saved.NucCode);
  take(stored.ValidationPath, shown.ValidationPath, saved.ValidationPath);
  take(stored.Happening, shown.Happening, saved.Happening);
  take(stored.AllOwningLibraries, shown.AllOwningLibraries, saved.AllOwningLibraries);
  take(stored.FolderForReports, shown.FolderForReports, saved.FolderForReports);
  take(stored.WriteUid, shown.WriteUid, saved.WriteUid);
  take(stored.WritePwd, shown.WritePwd, saved.WritePwd);
  // Saved afresh, the values fit.
  stored.ValueReadTooLong.clear();
}

}  // namespace tamsel
