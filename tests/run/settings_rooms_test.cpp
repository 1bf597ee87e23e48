// Every settings value whose cut would change what a run reads, writes,
// selects or leaves out: read whole, and one longer than the room the
// settings file keeps it in is named, with its room, rather than cut.
#include <gtest/gtest.h>

#include "marc/ini.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/run_options_storage.h"
#include "run/settings/settings_files.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

// `length` characters of tags and blanks, a tag at each end: every loader
// and save keeps such a text as it is.
std::string Filler(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "500 ";
  text.resize(length);
  if (text.back() == ' ') text.back() = '0';
  return text;
}

class SettingsRoomsTest : public SettingsFolderTest {
 protected:
  // The first value named too long after a load of `settingsText`, as the
  // start-up and Perform check them; "" when all fit.
  std::string LoadAndCheck(const std::string& settingsText, const char* section = nullptr, const char* key = nullptr,
                           const std::string& value = {}) {
    WriteWhole(PathOf("Tamsel.INI"), settingsText);
    if (section != nullptr) {
      EXPECT_TRUE(Ini::WriteProfileString(PathOf("Tamsel.INI"), section, key, value));
    }
    ConnectionSettings connection;
    connection.SettingsFile = PathOf("Tamsel.INI");
    LoadConnectionSettings(connection, PathOf("no fallback.ini"));
    RunOptionsForm form;
    RunSettings settings;
    LoadRunOptions(connection.SettingsFile, form, settings);
    for (const std::string& found :
         {ConnectionValueTooLong(connection), InputFileTooLong(connection.InputFile), RunOptionValueTooLong(form)}) {
      if (!found.empty()) return found;
    }
    return {};
  }
};

TEST_F(SettingsRoomsTest, AValueLongerThanItsRoomIsNamedNeverCut) {
  const struct {
    const char* section;
    const char* key;
    int room;  // characters kept + 1
    const char* prefix = "";  // what the stored form puts before the text
    const char* named = "";   // how the message names it, when not by its key
  } rows[] = {
      {"File", "Name", 255},
      {"Connection", "DSN", 30},
      {"Connection", "TNP", 30},
      {"Connection", "ZerudidPath", 260},
      {"Read", "UID", 30},
      {"Read", "PWD", 261},
      {"Write", "UID", 30},
      {"Write", "PWD", 261},
      {"Folders", "FolderForReports", 260},
      {"Miscellaneous", "OwningLibraryString", 260},
      {"Miscellaneous", "NucCode", 25},
      {"Miscellaneous", "ValidationPath", 260},
      {"Miscellaneous", "Happening", 30},
      {"General", "OmitRecordsWithCertain040Codes", 1000, "",
       "The box \"Ignore 'no match found' records with these 040 characteristics\" on the \"Reports\" tab "
       "([General] OmitRecordsWithCertain040Codes)"},
      {"General", "LocationsThatMeanOnline", 1000},
      {"General", "LocationsThatMeanMicroform", 1000},
      {"General", "Test0", 300, "TAG ", "Selection rule 1 on the \"Select the base record\" tab ([General] Test0)"},
      {"General", "Test1", 300, "TAG ", "Selection rule 2 on the \"Select the base record\" tab ([General] Test1)"},
      {"Subfield5", "2", 200, "T"},
      {"Subfield5", "8", 200, "T"},
      {"Reports", "1", 5000, "Everything\t"},
      {"OBase", "OtherFields", 1000},
      {"OBase", "RemoveThese", 1000},
      {"VBase", "SubjectSubfield2", 1000},
      {"VBase", "Note040Copy", 1000},
  };
  for (const auto& row : rows) {
    const std::string name = std::string("[") + row.section + "] " + row.key;
    const std::string named = *row.named != '\0' ? std::string(row.named) : "The value of " + name;
    // The sign-on groups are read from the file that names their user; a
    // second rule needs a first; the owning libraries are chosen one by one
    // (with all of them included their list has no room).
    const std::string users =
        "[Read]\nUID=reader\n[Write]\nUID=writer\n[Connection]\nDSN=catalogue\n[General]\nTest0=TAG 500\n"
        "[Miscellaneous]\nBooleansDefaultTrue=FTTTTTTTTT\n";
    auto check = [&](std::size_t length) {
      const std::string prefix = row.prefix;
      return LoadAndCheck(users, row.section, row.key, prefix + Filler(length - prefix.size()));
    };
    const std::size_t room = static_cast<std::size_t>(row.room);
    EXPECT_EQ(check(room - 1), "") << name << " at its room";
    EXPECT_EQ(check(room), named + " has " + std::to_string(room) + " characters, more than the " +
                               std::to_string(room - 1) + " that can be kept")
        << name << " one over";
    EXPECT_EQ(check(room + 300), named + " has " + std::to_string(room + 300) + " characters, more than the " +
                                     std::to_string(room - 1) + " that can be kept")
        << name << " far over";
  }
}

// The values a run reads are the whole stored ones, not their first room's
// worth of characters.
TEST_F(SettingsRoomsTest, ValuesOverTheirRoomAreReadWhole) {
  const std::string libraries = Filler(300);
  const std::string rule = "TAG " + Filler(400);
  WriteWhole(PathOf("Tamsel.INI"), "[Miscellaneous]\nOwningLibraryString=" + libraries +
                                       "\nHappening=0000000000000000000000000000012\n[General]\nTest0=" + rule +
                                       "\n[Reports]\n1=Everything\t" + Filler(6000) + "\n");
  ConnectionSettings connection;
  connection.SettingsFile = PathOf("Tamsel.INI");
  LoadConnectionSettings(connection, PathOf("no fallback.ini"));
  EXPECT_EQ(connection.OwningLibraryString, " " + libraries + " ");
  EXPECT_EQ(connection.Happening, 12);
  RunOptionsForm form;
  RunSettings settings;
  LoadRunOptions(connection.SettingsFile, form, settings);
  ASSERT_EQ(form.RuleLines.size(), 1u);
  EXPECT_EQ(form.RuleLines[0], rule);
  ASSERT_EQ(settings.Reports.size(), 1u);
  EXPECT_EQ(settings.Reports[0].ElementIds, Filler(6000));
}

// With every owning library included the run reads no list of them: the
// list is no reason to refuse the file, however long, and is saved and read
// back whole; with the box off, the list decides and keeps its room.
TEST_F(SettingsRoomsTest, WithAllOwningLibrariesTheirListHasNoRoom) {
  const std::string libraries = Filler(1000);
  for (const bool all : {true, false}) {
    const std::string flags = all ? "TTTTTTTTTT" : "FTTTTTTTTT";
    const std::string refused = all ? std::string()
                                    : "The value of [Miscellaneous] OwningLibraryString has 1000 characters, more "
                                      "than the 259 that can be kept";
    EXPECT_EQ(LoadAndCheck("[Miscellaneous]\nBooleansDefaultTrue=" + flags + "\nOwningLibraryString=" + libraries +
                           "\n"),
              refused)
        << flags;
    // The flag may come from the fallback file too.
    WriteWhole(PathOf("fallback.ini"), "[Miscellaneous]\nBooleansDefaultTrue=" + flags + "\n");
    WriteWhole(PathOf("Tamsel.INI"), "[Miscellaneous]\nOwningLibraryString=" + libraries + "\n");
    ConnectionSettings fromFallback;
    fromFallback.SettingsFile = PathOf("Tamsel.INI");
    LoadConnectionSettings(fromFallback, PathOf("fallback.ini"));
    EXPECT_EQ(ConnectionValueTooLong(fromFallback), refused) << flags;

    ConnectionSettings saved;
    saved.AllOwningLibraries = all;
    saved.OwningLibraryString = " " + libraries + " ";
    std::string message;
    EXPECT_EQ(SaveConnectionSettings(saved, PathOf("saved.INI"), message), all) << message;
    if (!all) continue;
    ConnectionSettings loaded;
    loaded.SettingsFile = PathOf("saved.INI");
    LoadConnectionSettings(loaded, PathOf("no fallback.ini"));
    EXPECT_TRUE(loaded.AllOwningLibraries);
    EXPECT_EQ(loaded.OwningLibraryString, " " + libraries + " ");
    EXPECT_EQ(ConnectionValueTooLong(loaded), "");
  }
}

// Flag strings stand for nothing past their letters: they stay as read.
TEST_F(SettingsRoomsTest, FlagStringsAreNoReasonToRefuse) {
  EXPECT_EQ(LoadAndCheck("[Miscellaneous]\nBooleansDefaultTrue=" + std::string(300, 'T') + "\n[General]\n"
                         "BooleansDefaultTrue=" + std::string(300, 'F') + "\n[OBase]\nBooleanString=" +
                         std::string(300, 'T') + "\n"),
            "");
}

// Connection values set since the load (the Options dialog's) are checked as
// they would be stored; the dialog's save clears what the load found.
TEST_F(SettingsRoomsTest, ConnectionValuesSetSinceTheLoadAreCheckedToo) {
  ConnectionSettings connection;
  connection.FolderForReports = Filler(260);
  EXPECT_EQ(ConnectionValueTooLong(connection),
            "The value of [Folders] FolderForReports has 260 characters, more than the 259 that can be kept");
  connection.FolderForReports = Filler(259);
  EXPECT_EQ(ConnectionValueTooLong(connection), "");
  connection.ValueReadTooLong = "The value of [Read] PWD has 300 characters, more than the 260 that can be kept";
  EXPECT_EQ(ConnectionValueTooLong(connection), connection.ValueReadTooLong);
}

}  // namespace
}  // namespace tamsel
