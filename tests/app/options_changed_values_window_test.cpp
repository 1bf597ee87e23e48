// The Options dialog writes only the values changed in it, driven through the
// windows on settings files as a library has them: two windows on one file,
// B's OK first; a file that lacks a group (kept in the default connection
// file); another program pointing the file at another catalogue while the
// dialog is open. A value the dialog merely showed (from the default file, a
// default, the libraries in the list's own order) is never written over what
// the file holds at the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/main_window.h"
#include "app/options_dialog.h"
#include "file_contents.h"
#include "marc/ini.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "platform/profile_file.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/settings_files.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

template <typename T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The lines of a text but those that begin with one of `starts`.
std::vector<std::string> LinesBut(const std::string& text, const std::vector<std::string>& starts) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    bool left = false;
    for (const std::string& start : starts) left = left || line.rfind(start, 0) == 0;
    if (!left) lines.push_back(line);
  }
  return lines;
}

// One main window on the settings file, with its Options dialog open.
struct Window {
  ScriptedPrompts prompts;
  frmCorvelMain main{&prompts};
  frmCorvelOptions& Dialog() { return *main.OptionsDialog(); }
  void Open(const std::string& settingsFile) {
    main.StartUp("-i " + settingsFile);
    main.show();
    main.OpenOptions();
    ASSERT_NE(main.OptionsDialog(), nullptr);
  }
  // OK, and the second OK that a reload of the lists asks for.
  void Ok() {
    QTest::mouseClick(Control<QPushButton>(Dialog(), "Command1(2)"), Qt::LeftButton);
    if (main.OptionsDialog() != nullptr &&
        prompts.LastMessage().rfind("Everything you've supplied so far is fine", 0) == 0) {
      QTest::mouseClick(Control<QPushButton>(Dialog(), "Command1(2)"), Qt::LeftButton);
    }
    ASSERT_EQ(main.OptionsDialog(), nullptr) << prompts.LastMessage();
  }
  void Type(const char* box, const std::string& text) {
    auto* line = Control<QLineEdit>(Dialog(), box);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QString::fromStdString(text));
  }
};

class OptionsChangedValuesWindowTest : public ShellCatalogueTest {
 protected:
  void SetUp() override {
    ShellCatalogueTest::SetUp();
    if (IsSkipped()) return;
    settingsFile_ = configFolder_ + "/cataloguer.ini";
    fallbackFile_ = ResolveSettingsPath(kFallbackConnectionFile);
  }
  // The configuration folder outlives the test: a default file left there
  // would be the next test's.
  void TearDown() override {
    if (!fallbackFile_.empty()) std::filesystem::remove(fallbackFile_);
    ShellCatalogueTest::TearDown();
  }

  // The groups of a settings file as the demo writes one (no validation
  // folder, no NUC code), the libraries in another order than the list's.
  std::string ConnectionGroup(const std::string& dsn) const {
    return "[Connection]\r\nDSN=" + dsn + "\r\nTNP=" + db_.prefix + "\r\nZerudidPath=/opt/zerudid/\r\n";
  }
  std::string ReadGroup() const {
    return "[Read]\r\nUID=" + db_.user + "\r\nPWD=" +
           Password::ScramblePassword(db_.password.empty() ? "unused" : db_.password) + "\r\n";
  }
  static std::string WriteGroup() { return "[Write]\r\nUID=cat1\r\nPWD=" + Password::ScramblePassword("pw") + "\r\n"; }
  std::string FoldersGroup() const { return "[Folders]\r\nFolderForReports=" + configFolder_ + "/reports/\r\n"; }
  static std::string MiscellaneousGroup() {
    return "[Miscellaneous]\r\nOwningLibraryString=17 3\r\nHappening=30\r\nBooleansDefaultTrue=FTTTTTTTTT\r\n";
  }
  static std::string RunOptions() {
    return "[General]\r\nProductionDefault=False\r\nFileNameOption=0\r\nCancelledOclcRetention=2\r\n";
  }
  std::string WholeFile() const {
    return "[File]\r\nName=" + configFolder_ + "/oclc.mrc\r\n" + ConnectionGroup(db_.dsn) + ReadGroup() +
           WriteGroup() + MiscellaneousGroup() + FoldersGroup() + RunOptions();
  }
  void WriteSettings(const std::string& text) {
    WriteText(settingsFile_, text);
    std::filesystem::permissions(settingsFile_, std::filesystem::perms(0600));
  }
  ConnectionSettings Loaded() const {
    ConnectionSettings loaded;
    loaded.SettingsFile = settingsFile_;
    LoadConnectionSettings(loaded);
    return loaded;
  }

  std::string settingsFile_;
  std::string fallbackFile_;
};

// Two windows on the demo's kind of settings file, both dialogs open. B
// picks one owning library, a validation folder and (where the data source
// lives in the default file) another data source, and presses OK first; A
// changes only the NUC code, then presses OK. Every change of both stands:
// B's library, folder and data source are not put back by A, whose dialog
// merely showed what it read; the next start runs on them.
TEST_P(OptionsChangedValuesWindowTest, TwoWindowsWithBsOkFirstKeepBothWindowsChanges) {
  for (const bool connectionInDefaultFile : {false, true}) {
    SCOPED_TRACE(connectionInDefaultFile ? "the data source in the default file" : "the data source in the file");
    if (connectionInDefaultFile) {
      WriteSettings(ReadGroup() + WriteGroup() + MiscellaneousGroup() + FoldersGroup() + RunOptions());
      WriteText(fallbackFile_, ConnectionGroup(db_.dsn));
    } else {
      WriteSettings(WholeFile());
      std::filesystem::remove(fallbackFile_);
    }
    const std::string before = ReadFile(settingsFile_);
    Window a;
    Window b;
    ASSERT_NO_FATAL_FAILURE(a.Open(settingsFile_));
    ASSERT_NO_FATAL_FAILURE(b.Open(settingsFile_));

    b.Type("txtValidationPath", "/srv/b");
    if (connectionInDefaultFile) {
      // Another data source: the first OK reloads the lists.
      b.Type("txtDSN", db_.readOnlyDsn);
      QTest::mouseClick(Control<QPushButton>(b.Dialog(), "Command1(2)"), Qt::LeftButton);
      ASSERT_EQ(b.prompts.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u)
          << b.prompts.LastMessage();
    }
    auto* libraries = Control<QListWidget>(b.Dialog(), "lstOwningLibrary");
    ASSERT_EQ(libraries->count(), 3);
    libraries->item(0)->setSelected(false);  // Law library [3]
    ASSERT_NO_FATAL_FAILURE(b.Ok());

    a.Type("txtNUC", "AAA");
    ASSERT_NO_FATAL_FAILURE(a.Ok());
    EXPECT_TRUE(a.prompts.messages.empty()) << a.prompts.LastMessage();

    const auto value = [this](const char* section, const char* key) {
      return ReadProfileValue(settingsFile_, section, key);
    };
    EXPECT_EQ(value("Miscellaneous", "OwningLibraryString"), "17");
    EXPECT_EQ(value("Miscellaneous", "ValidationPath"), "/srv/b/");
    EXPECT_EQ(value("Miscellaneous", "NucCode"), "AAA");
    EXPECT_EQ(value("Connection", "DSN"), connectionInDefaultFile ? db_.readOnlyDsn : db_.dsn);
    // B's data source took its whole group into the file: the prefix and
    // folder it read from the default file.
    EXPECT_EQ(value("Connection", "TNP"), db_.prefix);
    EXPECT_EQ(value("Connection", "ZerudidPath"), "/opt/zerudid/");
    // Exits with nothing changed in the main windows write nothing.
    const std::string saved = ReadFile(settingsFile_);
    a.main.Exit();
    b.main.Exit();
    EXPECT_EQ(ReadFile(settingsFile_), saved);

    // The file differs from what it was by the lines the windows changed.
    const std::vector<std::string> changed = {"OwningLibraryString=", "ValidationPath=", "NucCode=", "[Connection]",
                                              "DSN=", "TNP=", "ZerudidPath="};
    EXPECT_EQ(LinesBut(ReadFile(settingsFile_), changed), LinesBut(before, changed));
    const ConnectionSettings next = Loaded();
    EXPECT_EQ(next.OwningLibraryString, " 17 ");
    EXPECT_EQ(next.ValidationPath, "/srv/b/");
    EXPECT_EQ(next.NucCode, "AAA");
    EXPECT_EQ(next.Dsn, connectionInDefaultFile ? db_.readOnlyDsn : db_.dsn);
    EXPECT_EQ(next.Happening, 30);
    EXPECT_FALSE(next.AllOwningLibraries);
  }
}

// A settings file that lacks a group, which the default connection file
// holds (a sign-on, the data source, a library list, a cataloguing
// location, the reports folder, the flag string) or nobody does (the
// validation folder): an OK that changes only the NUC code adds that line
// and nothing else; the group stays where it was, in the default file.
TEST_P(OptionsChangedValuesWindowTest, AFileLackingAGroupTakesOnlyTheValueChanged) {
  const struct {
    const char* group;
    std::string settings;  // the settings file without the group
    std::string fallback;  // the default file with it
  } rows[] = {
      {"[Connection]", "[File]\r\nName=x\r\n" + ReadGroup() + WriteGroup() + MiscellaneousGroup() + FoldersGroup(),
       ConnectionGroup(db_.dsn)},
      {"[Read]", ConnectionGroup(db_.dsn) + WriteGroup() + MiscellaneousGroup() + FoldersGroup(), ReadGroup()},
      {"[Write]", ConnectionGroup(db_.dsn) + ReadGroup() + MiscellaneousGroup() + FoldersGroup(), WriteGroup()},
      {"[Folders]", ConnectionGroup(db_.dsn) + ReadGroup() + WriteGroup() + MiscellaneousGroup(), FoldersGroup()},
      {"OwningLibraryString and Happening, empty",
       ConnectionGroup(db_.dsn) + ReadGroup() + WriteGroup() +
           "[Miscellaneous]\r\nOwningLibraryString=\r\nHappening=\r\nBooleansDefaultTrue=FTTTTTTTTT\r\n" +
           FoldersGroup(),
       MiscellaneousGroup()},
      {"BooleansDefaultTrue, the libraries all included",
       ConnectionGroup(db_.dsn) + ReadGroup() + WriteGroup() +
           "[Miscellaneous]\r\nOwningLibraryString=17 3\r\nHappening=30\r\n" + FoldersGroup(),
       "[Miscellaneous]\r\nBooleansDefaultTrue=TTTTTTTTTT\r\n"},
      {"the reports folder in neither file", ConnectionGroup(db_.dsn) + ReadGroup() + WriteGroup() +
                                                 MiscellaneousGroup(),
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.group);
    WriteSettings(row.settings + RunOptions());
    WriteText(fallbackFile_, row.fallback);
    const std::string before = ReadFile(settingsFile_);
    const ConnectionSettings asRead = Loaded();
    Window window;
    ASSERT_NO_FATAL_FAILURE(window.Open(settingsFile_));
    window.Type("txtNUC", "XYZ");
    ASSERT_NO_FATAL_FAILURE(window.Ok());
    window.main.Exit();
    EXPECT_TRUE(window.prompts.messages.empty()) << window.prompts.LastMessage();
    // One line added, to the section that holds the key.
    std::string after = ReadFile(settingsFile_);
    const std::size_t at = after.find("NucCode=XYZ\r\n");
    ASSERT_NE(at, std::string::npos) << after;
    after.erase(at, std::string("NucCode=XYZ\r\n").size());
    EXPECT_EQ(after, before);
    ConnectionSettings expected = asRead;
    expected.NucCode = "XYZ";
    EXPECT_EQ(Loaded(), expected);
  }
}

// While the dialog is open, an administrator points the cataloguer's
// settings file at the test catalogue (another data source and prefix) and
// moves the default file's data source. The cataloguer presses OK having
// changed nothing, then OK again having changed the NUC code: the file keeps
// the administrator's catalogue, and a file that takes its data source from
// the default file keeps taking it from there.
TEST_P(OptionsChangedValuesWindowTest, AnotherProgramsDataSourceStandsThroughTheDialogsOk) {
  for (const bool inDefaultFile : {false, true}) {
    SCOPED_TRACE(inDefaultFile ? "moved in the default file" : "moved in the settings file");
    if (inDefaultFile) {
      WriteSettings("[File]\r\nName=x\r\n" + ReadGroup() + WriteGroup() + MiscellaneousGroup() + FoldersGroup() +
                    RunOptions());
      WriteText(fallbackFile_, ConnectionGroup(db_.dsn));
    } else {
      WriteSettings(WholeFile());
      std::filesystem::remove(fallbackFile_);
    }
    for (const char* nuc : {"", "XYZ"}) {
      Window window;
      ASSERT_NO_FATAL_FAILURE(window.Open(settingsFile_));
      const std::string& file = inDefaultFile ? fallbackFile_ : settingsFile_;
      ASSERT_TRUE(Ini::WriteProfileString(file, "Connection", "DSN", "test_catalogue"));
      ASSERT_TRUE(Ini::WriteProfileString(file, "Connection", "TNP", "TEST."));
      const std::string edited = ReadFile(settingsFile_);
      if (*nuc != '\0') window.Type("txtNUC", nuc);
      ASSERT_NO_FATAL_FAILURE(window.Ok());
      window.main.Exit();
      EXPECT_TRUE(window.prompts.messages.empty()) << window.prompts.LastMessage();
      const ConnectionSettings next = Loaded();
      EXPECT_EQ(next.Dsn, "test_catalogue");
      EXPECT_EQ(next.TableNamePrefix, "TEST.");
      EXPECT_EQ(ReadProfileValue(settingsFile_, "Connection", "DSN"),
                inDefaultFile ? std::nullopt : std::optional<std::string>("test_catalogue"));
      if (*nuc == '\0') {
        EXPECT_EQ(ReadFile(settingsFile_), edited);
      }
      // Back for the next round.
      ASSERT_TRUE(Ini::WriteProfileString(file, "Connection", "DSN", db_.dsn));
      ASSERT_TRUE(Ini::WriteProfileString(file, "Connection", "TNP", db_.prefix));
    }
  }
}

// A value written by another program in another code page (an octet that is
// no UTF-8, shown as U+FFFD) is shown, left as it was, and so never written:
// an OK with nothing changed leaves the file as it was, and one that changes
// the NUC code changes only that line.
TEST_P(OptionsChangedValuesWindowTest, AValueInAnotherCodePageIsNoChangeThroughOk) {
  const std::string folder = configFolder_ + "/biblioth\xE8que/";
  std::filesystem::create_directories(folder);
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } rows[] = {
      {"Folders", "FolderForReports", folder},
      {"Miscellaneous", "ValidationPath", folder},
      {"Connection", "ZerudidPath", folder},
      {"Miscellaneous", "NucCode", "Z\xFCR"},
  };
  std::filesystem::remove(fallbackFile_);
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("[") + row.section + "] " + row.key);
    for (const char* nuc : {"", "XYZ"}) {
      if (*nuc != '\0' && std::string_view(row.key) == "NucCode") continue;
      WriteSettings(WholeFile());
      ASSERT_TRUE(WritePrivateProfileString(row.section, row.key, row.value, settingsFile_));
      const std::string before = ReadFile(settingsFile_);
      Window window;
      ASSERT_NO_FATAL_FAILURE(window.Open(settingsFile_));
      if (*nuc != '\0') window.Type("txtNUC", nuc);
      ASSERT_NO_FATAL_FAILURE(window.Ok());
      window.main.Exit();
      EXPECT_TRUE(window.prompts.messages.empty()) << window.prompts.LastMessage();
      std::string after = ReadFile(settingsFile_);
      if (*nuc != '\0') {
        const std::string line = std::string("NucCode=") + nuc + "\r\n";
        const std::size_t at = after.find(line);
        ASSERT_NE(at, std::string::npos) << after;
        after.erase(at, line.size());
      }
      EXPECT_EQ(after, before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OptionsChangedValuesWindowTest, ::testing::Values(Engine::SQLite), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
