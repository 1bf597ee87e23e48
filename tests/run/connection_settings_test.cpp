// Connection settings: the settings file, the fallback connection file by key
// group, and the save.
#include "run/settings/connection_settings_storage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "marc/ini.h"
#include "platform/password.h"
#include "platform/profile_file.h"
#include "platform/string_basics.h"
#include "as_other_account.h"
#include "immutable_file.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

class ConnectionSettingsTest : public SettingsFolderTest {
 protected:
  ConnectionSettings Load(std::string_view settingsText, std::string_view fallbackText) {
    WriteWhole(PathOf("Tamsel.INI"), settingsText);
    WriteWhole(PathOf("fallback.ini"), fallbackText);
    ConnectionSettings settings;
    settings.SettingsFile = PathOf("Tamsel.INI");
    LoadConnectionSettings(settings, PathOf("fallback.ini"));
    return settings;
  }
};

TEST_F(ConnectionSettingsTest, EachGroupFallsBackAsTheLoadSays) {
  const std::string fallback =
      "[Read]\nUID=fbread\nPWD=fbpass\n[Write]\nUID=fbwrite\nPWD=fbwpass\n"
      "[Connection]\nDSN=fbdsn\nTNP=FB.\nZerudidPath=c:\\fb\\\n[Folders]\nFolderForReports=c:\\fbreports\\\n"
      "[Miscellaneous]\nOwningLibraryString=9\nNucCode=FBNUC\nValidationPath=c:\\fbval\\\nHappening=112\n"
      "BooleansDefaultTrue=FTTTTTTTTT\n";
  struct Case {
    const char* name;
    const char* settings;
    ConnectionSettings expected;
  };
  auto make = [](auto edit) {
    ConnectionSettings s;
    s.ReadUid = "fbread";
    s.ReadPwd = "fbpass";
    s.Dsn = "fbdsn";
    s.TableNamePrefix = "FB.";
    s.ZerudidPath = "c:\\fb\\";
    s.OwningLibraryString = " 9 ";
    s.ValidationPath = "c:\\fbval\\";
    s.Happening = 112;
    s.AllOwningLibraries = false;
    s.FolderForReports = "c:\\fbreports\\";
    s.WriteUid = "fbwrite";
    s.WritePwd = "fbwpass";
    edit(s);
    return s;
  };
  const Case cases[] = {
      {"empty settings file: everything but Name and NucCode from the fallback", "", make([](auto&) {})},
      {"UID without PWD: no fallback for the read sign-on", "[Read]\nUID=me\n", make([](auto& s) {
         s.ReadUid = "me";
         s.ReadPwd = "";
       })},
      {"TNP and ZerudidPath without DSN come from the fallback",
       "[Connection]\nTNP=MINE.\nZerudidPath=c:\\mine\\\n", make([](auto&) {})},
      {"DSN takes the whole group from the settings file", "[Connection]\nDSN=mine\n", make([](auto& s) {
         s.Dsn = "mine";
         s.TableNamePrefix = "";
         s.ZerudidPath = "";
       })},
      // Cut, a name could be another catalogue's or account's: they stay
      // whole, and the first one read is noted for the run to refuse
      // (ConnectionValueTooLong).
      {"a data source, prefix and user ids longer than their room are kept whole",
       "[Connection]\nDSN=abcdefghijabcdefghijabcdefghijXYZ\nTNP=abcdefghijabcdefghijabcdefghijklmnopqrs.\n"
       "[Read]\nUID=readerreaderreaderreaderreader1\nPWD=rpw\n[Write]\nUID=writerwriterwriterwriterwriter2\n",
       make([](auto& s) {
         s.ValueReadTooLong = "The value of [Read] UID has 31 characters, more than the 29 that can be kept";
         s.Dsn = "abcdefghijabcdefghijabcdefghijXYZ";
         s.TableNamePrefix = "abcdefghijabcdefghijabcdefghijklmnopqrs.";
         s.ZerudidPath = "";
         s.ReadUid = "readerreaderreaderreaderreader1";
         s.ReadPwd = "rpw";
         s.WriteUid = "writerwriterwriterwriterwriter2";
         s.WritePwd = "";
       })},
      {"Happening 0 falls back", "[Miscellaneous]\nHappening=0\n", make([](auto&) {})},
      {"Happening read as a number", "[Miscellaneous]\nHappening=37abc\n", make([](auto& s) { s.Happening = 37; })},
      {"single keys fall back one by one, Name and NucCode never",
       "[File]\nName=in.mrc\n[Miscellaneous]\nOwningLibraryString=3 17\nBooleansDefaultTrue=TTTTTTTTTT\n"
       "[Write]\nUID=op\nPWD=oppw\n",
       make([](auto& s) {
         s.InputFile = "in.mrc";
         s.OwningLibraryString = " 3 17 ";
         s.AllOwningLibraries = true;
         s.WriteUid = "op";
         s.WritePwd = "oppw";
       })},
  };
  for (const Case& c : cases) {
    ConnectionSettings expected = c.expected;
    expected.SettingsFile = PathOf("Tamsel.INI");
    EXPECT_EQ(Load(c.settings, fallback), expected) << c.name;
  }
}

TEST_F(ConnectionSettingsTest, MissingFilesGiveTheStartValues) {
  ConnectionSettings settings;
  settings.SettingsFile = PathOf("missing.INI");
  LoadConnectionSettings(settings, PathOf("missing-fallback.ini"));
  ConnectionSettings expected;
  expected.SettingsFile = settings.SettingsFile;
  expected.OwningLibraryString = "  ";
  expected.AllOwningLibraries = true;
  // No data source anywhere, for want of the default file: said, naming it.
  expected.DefaultFileMissing = "The default connection file " + PathOf("missing-fallback.ini") +
                                " does not exist, and the settings file takes [Connection] DSN and TNP from it";
  EXPECT_EQ(settings, expected);
}

TEST_F(ConnectionSettingsTest, AllOwningLibrariesFromTheFirstFlagLetter) {
  struct Case {
    const char* settings;
    const char* fallback;
    bool all;
  } cases[] = {
      {"[Miscellaneous]\nBooleansDefaultTrue=FTTTTTTTTT\n", "", false},
      {"[Miscellaneous]\nBooleansDefaultTrue=TFFFFFFFFF\n", "", true},
      {"", "", true},
      {"", "[Miscellaneous]\nBooleansDefaultTrue=\n", false},
      {"", "[Miscellaneous]\nBooleansDefaultTrue=F\n", false},
      {"[Miscellaneous]\nBooleansDefaultTrue=y\n", "[Miscellaneous]\nBooleansDefaultTrue=F\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.settings, c.fallback).AllOwningLibraries, c.all) << c.settings;
}

TEST_F(ConnectionSettingsTest, OwningLibrariesAreACodeList) {
  const ConnectionSettings s = Load("[Miscellaneous]\nOwningLibraryString=3 17\n", "");
  EXPECT_EQ(s.OwningLibraryString, " 3 17 ");
  EXPECT_NE(s.OwningLibraryString.find(" 17 "), std::string::npos);
  EXPECT_EQ(s.OwningLibraryString.find(" 1 "), std::string::npos);
}

ConnectionSettings Sample() {
  ConnectionSettings s;
  s.ReadUid = "reader";
  s.ReadPwd = "read pw";
  s.Dsn = "Catalogue";
  s.TableNamePrefix = "ZERUDID.";
  s.ZerudidPath = "c:\\zerudid\\";
  s.OwningLibraryString = " 3 17 ";
  s.NucCode = "ABC";
  s.ValidationPath = "c:\\validation\\";
  s.Happening = 42;
  s.AllOwningLibraries = false;
  s.FolderForReports = "c:\\reports\\";
  s.WriteUid = "operator";
  s.WritePwd = std::string(64, 'w');
  return s;
}

TEST_F(ConnectionSettingsTest, SaveWritesTheKeysInOrderAndLoadsBackTheSame) {
  const std::string file = PathOf("Tamsel.INI");
  std::string message;
  ASSERT_TRUE(SaveConnectionSettings(Sample(), file, message)) << message;
  EXPECT_EQ(message, "");
  const std::string text = ReadWhole(file);
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    keys.push_back(line.substr(0, line.find('=')));
    start = end + 1;
  }
  const std::vector<std::string> expected = {
      "[Read]",        "UID", "PWD", "[Connection]", "DSN", "TNP", "ZerudidPath", "[Folders]", "FolderForReports",
      "[Miscellaneous]", "OwningLibraryString", "BooleansDefaultTrue", "Happening", "ValidationPath", "NucCode",
      "[Write]",       "UID", "PWD"};
  EXPECT_EQ(keys, expected);
  EXPECT_NE(text.find("OwningLibraryString=3 17\n"), std::string::npos);
  EXPECT_NE(text.find("BooleansDefaultTrue=FTTTTTTTTT\n"), std::string::npos);
  EXPECT_NE(text.find("Happening=42\n"), std::string::npos);
  EXPECT_EQ(text.find("read pw"), std::string::npos);
  EXPECT_EQ(text.find("www"), std::string::npos);

  const auto permissions = std::filesystem::status(file).permissions();
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  ConnectionSettings loaded;
  loaded.SettingsFile = file;
  LoadConnectionSettings(loaded, PathOf("no-fallback.ini"));
  ConnectionSettings expectedSettings = Sample();
  expectedSettings.SettingsFile = file;
  EXPECT_EQ(loaded, expectedSettings);

  // Saved again, the file reads the same but for the passwords' varying filler.
  ASSERT_TRUE(SaveConnectionSettings(loaded, file, message)) << message;
  ConnectionSettings again;
  again.SettingsFile = file;
  LoadConnectionSettings(again, PathOf("no-fallback.ini"));
  EXPECT_EQ(again, expectedSettings);
}

TEST_F(ConnectionSettingsTest, MakeDefaultWritesTheSameKeysToTheFallbackFile) {
  std::string message;
  ASSERT_TRUE(SaveConnectionSettings(Sample(), PathOf("Tamsel.INI"), message));
  ASSERT_TRUE(SaveConnectionSettings(Sample(), PathOf("fallback.ini"), message));
  ConnectionSettings fromFallback;
  fromFallback.SettingsFile = PathOf("empty.INI");
  LoadConnectionSettings(fromFallback, PathOf("fallback.ini"));
  ConnectionSettings expected = Sample();
  expected.SettingsFile = fromFallback.SettingsFile;
  expected.NucCode = "";  // never read from the fallback file
  EXPECT_EQ(fromFallback, expected);
}

TEST_F(ConnectionSettingsTest, ASaveThatWouldNotFitIsRefusedAndWritesNothing) {
  const std::string file = PathOf("Tamsel.INI");
  WriteWhole(file, "[Read]\nUID=old\n");
  struct Case {
    const char* name;
    void (*edit)(ConnectionSettings&);
  } cases[] = {
      {"long data source", [](ConnectionSettings& s) { s.Dsn = std::string(30, 'd'); }},
      {"long user", [](ConnectionSettings& s) { s.WriteUid = std::string(40, 'u'); }},
      {"long read-only user", [](ConnectionSettings& s) { s.ReadUid = std::string(30, 'r'); }},
      {"long prefix", [](ConnectionSettings& s) { s.TableNamePrefix = std::string(29, 'p') + "."; }},
      {"long reports folder", [](ConnectionSettings& s) { s.FolderForReports = "/" + std::string(259, 'f'); }},
      {"long validation folder", [](ConnectionSettings& s) { s.ValidationPath = "/" + std::string(259, 'v'); }},
      {"long Zerudid folder", [](ConnectionSettings& s) { s.ZerudidPath = "/" + std::string(259, 'z'); }},
      {"long owning-library list",
       [](ConnectionSettings& s) { s.OwningLibraryString = " " + std::string(260, '1') + " "; }},
      {"long NUC code", [](ConnectionSettings& s) { s.NucCode = std::string(25, 'N'); }},
      {"long password", [](ConnectionSettings& s) { s.ReadPwd = std::string(65, 'p'); }},
      {"password with an end blank", [](ConnectionSettings& s) { s.WritePwd = "secret "; }},
      {"password with a line break", [](ConnectionSettings& s) { s.WritePwd = "sec\nret"; }},
  };
  for (const Case& c : cases) {
    ConnectionSettings s = Sample();
    c.edit(s);
    std::string message;
    EXPECT_FALSE(SaveConnectionSettings(s, file, message)) << c.name;
    EXPECT_NE(message, "") << c.name;
    // What the save refuses, the run refuses as it stands in the file.
    // Passwords have their own check, on entry.
    const std::string tooLong = ConnectionValueTooLong(s);
    EXPECT_EQ(tooLong.empty(), std::string_view(c.name).find("password") != std::string_view::npos) << c.name;
    if (!tooLong.empty()) {
      EXPECT_EQ("The connection settings were not saved: t" + tooLong.substr(1) + ".", message) << c.name;
    }
    EXPECT_EQ(ReadWhole(file), "[Read]\nUID=old\n") << c.name;
  }
}

// A settings file that cannot be written says so, and why: it is not the
// file's privacy that failed.
TEST_F(ConnectionSettingsTest, AWriteFailureIsReported) {
  std::filesystem::create_directories(PathOf("folder.INI"));
  std::string message;
  EXPECT_FALSE(SaveConnectionSettings(Sample(), PathOf("folder.INI"), message));
  EXPECT_EQ(message, "The connection settings were not saved: cannot write the settings file " +
                         PathOf("folder.INI") + ": it is a folder.");
  EXPECT_FALSE(SaveConnectionSettings(Sample(), PathOf("absent/Tamsel.INI"), message));
  EXPECT_EQ(message, "The connection settings were not saved: cannot write the settings file " +
                         PathOf("absent/Tamsel.INI") + ": it cannot be made, as its folder " + PathOf("absent") +
                         " does not exist.");
  // A read-only file is refused by its mode, also to the superuser.
  WriteWhole(PathOf("read-only.INI"), "[Read]\nUID=old\n");
  std::filesystem::permissions(PathOf("read-only.INI"), std::filesystem::perms::owner_read);
  EXPECT_FALSE(SaveConnectionSettings(Sample(), PathOf("read-only.INI"), message));
  EXPECT_EQ(message, "The connection settings were not saved: cannot write the settings file " +
                         PathOf("read-only.INI") + ": Permission denied.");
  EXPECT_EQ(ReadWhole(PathOf("read-only.INI")), "[Read]\nUID=old\n");
}

// A password saved again as it was keeps its stored line, though every
// scrambling gives another: a save of unchanged settings leaves the file as
// it was, and a save that fails names a key that was changed, never an
// untouched password. One typed into the file in clear is scrambled.
TEST_F(ConnectionSettingsTest, AnUnchangedPasswordKeepsItsStoredLine) {
  const std::string file = PathOf("Tamsel.INI");
  std::string message;
  ASSERT_TRUE(SaveConnectionSettings(Sample(), file, message)) << message;
  const std::string first = ReadWhole(file);
  ASSERT_NE(Password::ScramblePassword("read pw"), Password::ScramblePassword("read pw"));
  ASSERT_TRUE(SaveConnectionSettings(Sample(), file, message)) << message;
  EXPECT_EQ(ReadWhole(file), first);
  ConnectionSettings changed = Sample();
  changed.NucCode = "XYZ";
  ASSERT_TRUE(SaveConnectionSettings(changed, file, message)) << message;
  EXPECT_EQ(ReadWhole(file), Replace(first, "NucCode=ABC", "NucCode=XYZ"));
  changed.ReadPwd = "new pw";
  ASSERT_TRUE(SaveConnectionSettings(changed, file, message)) << message;
  ConnectionSettings loaded;
  loaded.SettingsFile = file;
  LoadConnectionSettings(loaded, PathOf("no fallback.ini"));
  EXPECT_EQ(loaded.ReadPwd, "new pw");
  EXPECT_EQ(loaded.WritePwd, Sample().WritePwd);
  ASSERT_TRUE(Ini::WriteProfileString(file, "Read", "PWD", "new pw"));
  ASSERT_TRUE(SaveConnectionSettings(changed, file, message)) << message;
  const std::string stored = Ini::ReadProfileStringOrEmpty(file, "Read", "PWD", 300);
  EXPECT_NE(stored, "new pw");
  EXPECT_EQ(Password::UnscramblePassword(stored), "new pw");

  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  changed.NucCode = "ABC";
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(SaveConnectionSettings(changed, file, message));
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  EXPECT_EQ(message, "The connection settings were not saved: cannot write the settings file " + file +
                         ": its folder " + std::filesystem::path(file).parent_path().string() +
                         " cannot be written (Permission denied).");
}

// A settings file of another account's, writable to this one: that account
// could read it whatever its mode, so no password goes into it, and the
// message says why (also to the superuser, who could change its mode).
TEST_F(ConnectionSettingsTest, AFileOfAnotherAccountIsRefusedSayingWhy) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another account";
  const std::string file = PathOf("theirs.INI");
  WriteWhole(file, "[Read]\nUID=old\n");
  std::filesystem::permissions(file, std::filesystem::perms(0666));
  constexpr uid_t kOther = 65534;
  ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);
  std::string message;
  EXPECT_FALSE(SaveConnectionSettings(Sample(), file, message));
  const std::string start =
      "The connection settings were not saved: the settings file " + file + " belongs to the account ";
  EXPECT_EQ(message.rfind(start, 0), 0u) << message;
  EXPECT_NE(message.find("65534"), std::string::npos) << message;
  EXPECT_NE(message.find(", not to root (0) that runs this program, and that account could read the passwords in "
                         "it."),
            std::string::npos)
      << message;
  EXPECT_EQ(ReadWhole(file), "[Read]\nUID=old\n");
}

// A window writes only what it changed from what it read: another
// program's edits made meanwhile stay (a changed key, a key deleted by hand),
// a key both changed takes this window's value, and a save with nothing
// changed leaves the file untouched, even a read-only one (the passwords,
// scrambled afresh at every save, count as unchanged).
TEST_F(ConnectionSettingsTest, OnlyTheKeysTheWindowChangedAreWritten) {
  const std::string file = PathOf("Tamsel.INI");
  std::string message;
  ASSERT_TRUE(SaveConnectionSettings(Sample(), file, message)) << message;
  ConnectionSettings asRead;
  asRead.SettingsFile = file;
  LoadConnectionSettings(asRead, PathOf("no-fallback.ini"));

  // Another program, while the window is open.
  ASSERT_TRUE(Ini::WriteProfileString(file, "Miscellaneous", "NucCode", "OTHER"));
  ASSERT_TRUE(Ini::WriteProfileString(file, "Connection", "DSN", "TheirCatalogue"));
  ASSERT_TRUE(Ini::WriteProfileString(file, "Folders", "FolderForReports", "/theirs/"));
  std::string edited = ReadWhole(file);
  edited = Replace(edited, "ValidationPath=c:\\validation\\\n", "");
  WriteWhole(file, edited);

  ConnectionSettings mine = asRead;
  mine.FolderForReports = "/mine/";
  mine.Happening = 7;
  std::size_t saved = 0;
  ASSERT_TRUE(SaveConnectionSettings(mine, {file}, message, saved, &asRead)) << message;
  EXPECT_EQ(ReadWhole(file), Replace(Replace(edited, "FolderForReports=/theirs/", "FolderForReports=/mine/"),
                                     "Happening=42", "Happening=7"));

  // Nothing changed: not even the mode of a read-only file is touched.
  const std::string now = ReadWhole(file);
  std::filesystem::permissions(file, std::filesystem::perms(0444));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_TRUE(SaveConnectionSettings(mine, {file}, message, saved, &mine)) << message;
  EXPECT_EQ(saved, 1u);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(ReadWhole(file), now);
}

// A window writes only what it changed from what it showed. A group read
// from one file (a sign-on, the data source with its prefix and folder) is
// never left half in each: changed where the settings file holds no value
// of its first key at the save, the group goes in whole, its other keys with
// the values the default file gives them then; where the file holds it
// (another window saved it meanwhile), only the key changed goes in. Either
// way the file reads as before but for what the window changed.
TEST_F(ConnectionSettingsTest, AChangedGroupGoesInWholeOnlyWhereTheFileDoesNotHoldIt) {
  const std::string settings = PathOf("Tamsel.INI");
  const std::string fallback = PathOf("fallback.ini");
  const std::string fallbackText =
      "[Read]\nUID=fbread\nPWD=" + Password::ScramblePassword("fbpass") +
      "\n[Write]\nUID=fbwrite\nPWD=" + Password::ScramblePassword("fbwpass") +
      "\n[Connection]\nDSN=fbdsn\nTNP=FB.\nZerudidPath=/fb/\n[Folders]\nFolderForReports=/fbreports/\n"
      "[Miscellaneous]\nOwningLibraryString=9 3\nValidationPath=/fbval/\nHappening=112\n";
  using Change = std::function<void(ConnectionSettings&)>;
  using Key = std::pair<std::string, std::string>;
  const struct Case {
    const char* name;
    std::string before;                                      // the settings file when the window read it
    std::string meanwhile;                                   // the settings file at the save
    std::string fallbackMeanwhile;                           // the default file at the save ("" as it was)
    Change change;                                           // what the window changed
    std::vector<std::pair<Key, std::optional<std::string>>> keys;  // the settings file's keys after
    Change effective;                                        // what the file reads as after, from `meanwhile`
    bool untouched = false;                                  // the settings file not written at all
  } cases[] = {
      {"the data source of a file without the group", "[General]\nFileNameOption=1\n", "", "",
       [](ConnectionSettings& s) { s.Dsn = "mine"; },
       {{{"Connection", "DSN"}, "mine"}, {{"Connection", "TNP"}, "FB."}, {{"Connection", "ZerudidPath"}, "/fb/"}},
       [](ConnectionSettings& s) { s.Dsn = "mine"; }},
      {"the prefix alone of a file without the group", "", "", "",
       [](ConnectionSettings& s) { s.TableNamePrefix = "NEW."; },
       {{{"Connection", "DSN"}, "fbdsn"}, {{"Connection", "TNP"}, "NEW."}, {{"Connection", "ZerudidPath"}, "/fb/"}},
       [](ConnectionSettings& s) { s.TableNamePrefix = "NEW."; }},
      {"another window saved the group, this one the NUC code", "", "[Connection]\nDSN=catb\nTNP=B.\n", "",
       [](ConnectionSettings& s) { s.NucCode = "NUC"; },
       {{{"Connection", "DSN"}, "catb"}, {{"Connection", "TNP"}, "B."}, {{"Connection", "ZerudidPath"}, std::nullopt},
        {{"Miscellaneous", "NucCode"}, "NUC"}},
       [](ConnectionSettings& s) { s.NucCode = "NUC"; }},
      {"another window saved the group, this one the prefix", "", "[Connection]\nDSN=catb\nTNP=B.\n", "",
       [](ConnectionSettings& s) { s.TableNamePrefix = "NEW."; },
       {{{"Connection", "DSN"}, "catb"}, {{"Connection", "TNP"}, "NEW."}, {{"Connection", "ZerudidPath"}, std::nullopt}},
       [](ConnectionSettings& s) { s.TableNamePrefix = "NEW."; }},
      {"a prefix left behind without its data source", "[Connection]\nTNP=STALE.\n", "", "",
       [](ConnectionSettings& s) { s.Dsn = "mine"; },
       {{{"Connection", "DSN"}, "mine"}, {{"Connection", "TNP"}, "FB."}, {{"Connection", "ZerudidPath"}, "/fb/"}},
       [](ConnectionSettings& s) { s.Dsn = "mine"; }},
      {"an empty data source", "[Connection]\nDSN=\nTNP=\n", "", "",
       [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; },
       {{{"Connection", "DSN"}, "fbdsn"}, {{"Connection", "TNP"}, "FB."}, {{"Connection", "ZerudidPath"}, "/mine/"}},
       [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; }},
      {"the default file moved meanwhile", "", "", "[Connection]\nDSN=moved\nTNP=MOVED.\n",
       [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; },
       {{{"Connection", "DSN"}, "moved"}, {{"Connection", "TNP"}, "MOVED."}, {{"Connection", "ZerudidPath"}, "/mine/"}},
       [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; }},
      {"the data source deleted by hand meanwhile", "[Connection]\nDSN=mine\nTNP=MINE.\n",
       "[Connection]\nTNP=MINE.\n", "", [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; },
       {{{"Connection", "DSN"}, "fbdsn"}, {{"Connection", "TNP"}, "FB."}, {{"Connection", "ZerudidPath"}, "/mine/"}},
       [](ConnectionSettings& s) { s.ZerudidPath = "/mine/"; }},
      {"the read password of a file without the read sign-on", "", "", "",
       [](ConnectionSettings& s) { s.ReadPwd = "new pw"; },
       {{{"Read", "UID"}, "fbread"}, {{"Write", "UID"}, std::nullopt}},
       [](ConnectionSettings& s) { s.ReadPwd = "new pw"; }},
      {"the operator's password of a file with the operator", "[Write]\nUID=op\nPWD=\n", "", "",
       [](ConnectionSettings& s) { s.WritePwd = "new pw"; },
       {{{"Write", "UID"}, "op"}, {{"Read", "UID"}, std::nullopt}},
       [](ConnectionSettings& s) { s.WritePwd = "new pw"; }},
      {"the libraries in the list's own order", "[Miscellaneous]\nOwningLibraryString=3 9\n", "", "",
       [](ConnectionSettings& s) { s.OwningLibraryString = " 9 3 "; },
       {{{"Miscellaneous", "OwningLibraryString"}, "3 9"}}, [](ConnectionSettings&) {}, true},
      {"another library chosen", "[Miscellaneous]\nOwningLibraryString=3 9\n", "", "",
       [](ConnectionSettings& s) { s.OwningLibraryString = " 9 17 "; },
       {{{"Miscellaneous", "OwningLibraryString"}, "9 17"}},
       [](ConnectionSettings& s) { s.OwningLibraryString = " 9 17 "; }},
      {"nothing changed, values shown from the default file", "[Miscellaneous]\nNucCode=N\n", "", "",
       [](ConnectionSettings&) {}, {{{"Connection", "DSN"}, std::nullopt}, {{"Read", "UID"}, std::nullopt}},
       [](ConnectionSettings&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWhole(settings, c.before);
    WriteWhole(fallback, fallbackText);
    ConnectionSettings shown;
    shown.SettingsFile = settings;
    LoadConnectionSettings(shown, fallback);
    ConnectionSettings next = shown;
    c.change(next);
    if (!c.meanwhile.empty()) WriteWhole(settings, c.meanwhile);
    if (!c.fallbackMeanwhile.empty()) WriteWhole(fallback, c.fallbackMeanwhile);
    ConnectionSettings expected;
    expected.SettingsFile = settings;
    LoadConnectionSettings(expected, fallback);
    c.effective(expected);
    const std::string atTheSave = ReadWhole(settings);
    std::string why;
    std::size_t saved = 0;
    ASSERT_TRUE(SaveConnectionSettings(next, {settings}, why, saved, &shown, fallback)) << why;
    for (const auto& [key, value] : c.keys) {
      EXPECT_EQ(ReadProfileValue(settings, key.first, key.second), value) << key.first << " " << key.second;
    }
    ConnectionSettings after;
    after.SettingsFile = settings;
    LoadConnectionSettings(after, fallback);
    EXPECT_EQ(after, expected);
    if (c.untouched) {
      EXPECT_EQ(ReadWhole(settings), atTheSave);
    }
  }
}

// "OK; make default": a file that its mode keeps from this account or that
// is immutable, the settings file or the default file, leaves both files as
// they were, mode and all, and the message gives the file and the system's
// reason, not a key.
TEST_F(ConnectionSettingsTest, EitherFileRefusedLeavesBothUnwritten) {
  const std::string settings = PathOf("Tamsel.INI");
  const std::string fallback = PathOf("fallback.ini");
  const struct {
    bool settingsRefuses;
    bool immutable;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& c : cases) {
    const std::string& refusing = c.settingsRefuses ? settings : fallback;
    SCOPED_TRACE(refusing + (c.immutable ? " immutable" : " read-only"));
    std::string message;
    ASSERT_TRUE(SaveConnectionSettings(Sample(), settings, message)) << message;
    ASSERT_TRUE(SaveConnectionSettings(Sample(), fallback, message)) << message;
    const std::string settingsText = ReadWhole(settings);
    const std::string fallbackText = ReadWhole(fallback);
    ConnectionSettings asRead;
    asRead.SettingsFile = settings;
    LoadConnectionSettings(asRead, fallback);
    ConnectionSettings mine = asRead;
    mine.NucCode = "NEW";
    mine.ReadPwd = "typed again";
    std::size_t saved = 9;
    std::string why;
    if (c.immutable) {
      TAMSEL_IMMUTABLE_OR_SKIP(immutable, refusing);
      EXPECT_FALSE(SaveConnectionSettings(mine, {settings, fallback}, why, saved, &asRead));
      EXPECT_EQ(why, "cannot write the settings file " + refusing + ": Operation not permitted.");
    } else {
      std::filesystem::permissions(refusing, std::filesystem::perms(0400));
      EXPECT_FALSE(SaveConnectionSettings(mine, {settings, fallback}, why, saved, &asRead));
      EXPECT_EQ(why, "cannot write the settings file " + refusing + ": Permission denied.");
      EXPECT_EQ(std::filesystem::status(refusing).permissions(), std::filesystem::perms(0400));
      std::filesystem::permissions(refusing, std::filesystem::perms(0600));
    }
    EXPECT_EQ(saved, 0u);
    EXPECT_EQ(ReadWhole(settings), settingsText);
    EXPECT_EQ(ReadWhole(fallback), fallbackText);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2);
  }
}

// A settings file the library's staff share, daemon's, holding no password
// (each member's sign-ons live in the member's own default file): a save of
// a changed value keeps its owner, group and mode, whoever of the staff
// saves it; a member's save is written into the file, the owner's replaces
// it. A save that would put a password into it makes it the owner's alone,
// and is refused to a member, naming why.
TEST_F(ConnectionSettingsTest, AGroupFileWithoutAPasswordKeepsItsPermissionsWhoeverOfTheGroupSaves) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take the accounts of the library's staff";
  constexpr uid_t kDaemon = 1, kBin = 2, kNobody = 65534;
  constexpr gid_t kStaff = 50, kNogroup = 65534;
  std::filesystem::permissions(folder_, std::filesystem::perms(0711));
  const std::string shared = PathOf("shared");
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
  std::filesystem::permissions(shared, std::filesystem::perms(0775));
  const std::string file = shared + "/Tamsel.INI";
  const std::string text =
      "[Connection]\nDSN=catalogue\nTNP=MAIN.\nZerudidPath=/opt/zerudid/\n[Miscellaneous]\nNucCode=N0\n"
      "Happening=12\n[General]\nProductionDefault=False\n";
  const std::string nowhere = PathOf("none.ini");
  const struct {
    uid_t uid;
    gid_t gid;
    const char* name;
  } savers[] = {{kDaemon, kDaemon, "the owner"}, {kNobody, kNogroup, "a member"}, {kBin, kBin, "another member"}};
  for (const unsigned mode : {0664u, 0660u}) {
    WriteWhole(file, text);
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kStaff), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    int n = 0;
    for (const auto& saver : savers) {
      SCOPED_TRACE(std::string(saver.name) + ", " + std::to_string(mode));
      const std::string nuc = "N" + std::to_string(++n);
      const int result = testing::RunAsAccount(saver.uid, saver.gid, {kStaff}, [&] {
        ConnectionSettings shown;
        shown.SettingsFile = file;
        LoadConnectionSettings(shown, nowhere);
        ConnectionSettings next = shown;
        next.NucCode = nuc;
        std::string why;
        std::size_t saved = 0;
        return SaveConnectionSettings(next, {file}, why, saved, &shown) ? 0 : 1;
      });
      EXPECT_EQ(result, 0);
      struct stat after {};
      ASSERT_EQ(::stat(file.c_str(), &after), 0);
      EXPECT_EQ(after.st_uid, kDaemon);
      EXPECT_EQ(after.st_gid, kStaff);
      EXPECT_EQ(after.st_mode & 07777, mode);
      EXPECT_EQ(ReadWhole(file), Replace(text, "NucCode=N0", "NucCode=" + nuc));
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
    }
    // A password: refused to a member, saying why; the owner's own alone.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const auto savePassword = [&] {
      ConnectionSettings shown;
      shown.SettingsFile = file;
      LoadConnectionSettings(shown, nowhere);
      ConnectionSettings next = shown;
      next.WriteUid = "cat1";
      next.WritePwd = "pw";
      std::string why;
      std::size_t saved = 0;
      const bool done = SaveConnectionSettings(next, {file}, why, saved, &shown);
      (void)::write(pipe[1], why.data(), why.size());
      return done ? 0 : 1;
    };
    EXPECT_EQ(testing::RunAsAccount(kNobody, kNogroup, {kStaff}, savePassword), 1);
    ::close(pipe[1]);
    char said[1024];
    const ssize_t got = ::read(pipe[0], said, sizeof said);
    ::close(pipe[0]);
    EXPECT_EQ(std::string(said, got > 0 ? static_cast<std::size_t>(got) : 0),
              "the settings file " + file +
                  " belongs to the account daemon (1), not to nobody (65534) that runs this program, and that "
                  "account could read the passwords in it.");
    ASSERT_EQ(::pipe(pipe), 0);
    EXPECT_EQ(testing::RunAsAccount(kDaemon, kDaemon, {kStaff}, savePassword), 0);
    ::close(pipe[1]);
    ::close(pipe[0]);
    struct stat secret {};
    ASSERT_EQ(::stat(file.c_str(), &secret), 0);
    EXPECT_EQ(secret.st_mode & 07777, 0600u);
  }
}

// A group written whole takes its other values from the default file as it
// stands at the save; one that this account cannot read then gives none,
// and nothing is saved: no empty data source is written.
TEST_F(ConnectionSettingsTest, NoValueIsWrittenFromADefaultFileThatCannotBeReadAtTheSave) {
  const std::string settings = PathOf("Tamsel.INI");
  const std::string fallback = PathOf("fallback.ini");
  const std::string before = "[Miscellaneous]\nNucCode=N\n";
  WriteWhole(settings, before);
  WriteWhole(fallback, "[Connection]\nDSN=fbdsn\nTNP=FB.\nZerudidPath=/fb/\n");
  const uid_t account = testing::OrdinaryAccount();
  std::filesystem::permissions(folder_, std::filesystem::perms(0711));
  ASSERT_EQ(::chown(settings.c_str(), account, account), 0);
  ASSERT_EQ(::chown(fallback.c_str(), account, account), 0);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const int result = testing::RunAsOrdinaryAccount([&] {
    ConnectionSettings shown;
    shown.SettingsFile = settings;
    LoadConnectionSettings(shown, fallback);
    if (shown.Dsn != "fbdsn") return 2;
    ::chmod(fallback.c_str(), 0);
    ConnectionSettings next = shown;
    next.ZerudidPath = "/mine/";
    std::string why;
    std::size_t saved = 0;
    const bool done = SaveConnectionSettings(next, {settings}, why, saved, &shown, fallback);
    (void)::write(pipe[1], why.data(), why.size());
    return done ? 0 : 1;
  });
  ::close(pipe[1]);
  char said[1024];
  const ssize_t got = ::read(pipe[0], said, sizeof said);
  ::close(pipe[0]);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(said, got > 0 ? static_cast<std::size_t>(got) : 0),
            "the default connection file " + fallback +
                " cannot be read (Permission denied), and the settings file would take [Connection] DSN and TNP "
                "from it.");
  EXPECT_EQ(ReadWhole(settings), before);
}

}  // namespace
}  // namespace tamsel
