#include "app/options_dialog_presenter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "marc/ini.h"
#include "platform/folders.h"
#include "platform/string_basics.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/settings_files.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class OptionsDialogTest : public ShellCatalogueTest {
 protected:
  void SetUp() override {
    ShellCatalogueTest::SetUp();
    if (IsSkipped()) return;
    connection_.SettingsFile = configFolder_ + "/run.ini";
    connection_.Dsn = db_.dsn;
    connection_.TableNamePrefix = db_.prefix;
    connection_.ReadUid = db_.user;
    connection_.ReadPwd = db_.password.empty() ? "unused" : db_.password;
    connection_.WriteUid = "cat1";
    connection_.WritePwd = "secret";
    connection_.ZerudidPath = "/opt/zerudid/";
    connection_.FolderForReports = configFolder_ + "/reports/";  // stored only
    connection_.OwningLibraryString = " 3 17 ";
    connection_.Happening = 12;
    // As a start reads them from the settings file.
    std::string message;
    ASSERT_TRUE(SaveConnectionSettings(connection_, connection_.SettingsFile, message)) << message;
    LoadConnectionSettings(connection_, configFolder_ + "/none.ini");
    fileAtStart_ = ReadFile(connection_.SettingsFile);
  }

  std::string Stored(const std::string& section, const std::string& key) {
    return Ini::ReadProfileStringOrEmpty(connection_.SettingsFile, section, key, 300);
  }

  ConnectionSettings connection_;
  std::string fileAtStart_;
  RunOptions shown_;
  CatalogueSession session_;
  ScriptedPrompts prompts_;
  OptionsDialogPresenter dialog_{connection_, shown_, session_, prompts_};
};

TEST_P(OptionsDialogTest, OpensWithTheStoredValuesAndTheListsFromTheCatalogue) {
  dialog_.Open();
  const OptionsDialogFields& f = dialog_.Fields();
  EXPECT_EQ(f.Dsn, db_.dsn);
  EXPECT_EQ(f.WriteUid, "cat1");
  EXPECT_EQ(f.LibraryItems, (std::vector<std::string>{"Law library", "Main library", "Science library"}));
  EXPECT_EQ(f.LibrarySelected, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(f.HappeningItems, (std::vector<std::string>{"ART Art library", "MAIN Main stacks"}));
  EXPECT_EQ(f.HappeningIndex, 1);
  EXPECT_TRUE(f.LibraryListEnabled);
  EXPECT_EQ(f.FileNameOption, 2);
  EXPECT_TRUE(prompts_.messages.empty());
}

TEST_P(OptionsDialogTest, OkStoresTheSelectedLibrariesInListOrder) {
  dialog_.Open();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(connection_.OwningLibraryString, " 3 17 ");
  EXPECT_EQ(Stored("Miscellaneous", "OwningLibraryString"), "3 17");
  EXPECT_EQ(Stored("Miscellaneous", "Happening"), "12");
  EXPECT_EQ(connection_.Happening, 12);
}

TEST_P(OptionsDialogTest, AllLibrariesListsEveryLibraryInListOrder) {
  dialog_.Open();
  dialog_.Fields().AllOwningLibraries = true;
  dialog_.AllLibrariesClicked();
  EXPECT_FALSE(dialog_.Fields().LibraryListEnabled);
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(connection_.OwningLibraryString, " 3 17 9 ");
  EXPECT_TRUE(connection_.AllOwningLibraries);
}

TEST_P(OptionsDialogTest, RequiredFieldsAreCheckedInOrder) {
  struct Case {
    std::string OptionsDialogFields::*field;
    const char* message;
    const char* control;
  };
  const Case cases[] = {
      {&OptionsDialogFields::Dsn, "You must supply a Data Set Name.", "txtDSN"},
      {&OptionsDialogFields::TableNamePrefix, "You must supply a table name prefix.", "txtTNP"},
      {&OptionsDialogFields::ReadUid, "You must supply a read-only signon.", "txtReadUID"},
      {&OptionsDialogFields::ReadPwd, "You must supply a read-only password.", "txtReadPWD"},
      {&OptionsDialogFields::WriteUid, "You must supply a Zerudid user ID.", "txtWriteUID"},
      {&OptionsDialogFields::WritePwd, "You must supply a Zerudid user password.", "txtWritePWD"},
      {&OptionsDialogFields::ZerudidPath, "You must supply a path to Zerudid.INI.", "txtZerudidPath"},
  };
  for (const Case& c : cases) {
    dialog_.Open();
    dialog_.Fields().*c.field = "   ";
    EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
    EXPECT_EQ(prompts_.LastMessage(), c.message);
    EXPECT_EQ(prompts_.messages.back().caption, "Tamsel");
    EXPECT_EQ(dialog_.FocusControl(), c.control);
  }
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
}

TEST_P(OptionsDialogTest, APrefixIsStoredWithItsPointAndMustBeAPlainName) {
  dialog_.Open();
  std::string prefix = db_.prefix.substr(0, db_.prefix.size() - 1);
  dialog_.Fields().TableNamePrefix = prefix;
  // Typing the stored prefix without its point is no change: no reload.
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(connection_.TableNamePrefix, db_.prefix);
  for (const char* bad : {"x; DROP TABLE LOCATION --", "a b.", "main..", "."}) {
    dialog_.Open();
    dialog_.Fields().TableNamePrefix = bad;
    EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay) << bad;
    EXPECT_EQ(dialog_.FocusControl(), "txtTNP");
  }
  EXPECT_EQ(connection_.TableNamePrefix, db_.prefix);
}

TEST_P(OptionsDialogTest, ANewOperatorReloadsTheLocationsAndTheSecondOkStores) {
  AddOperator("cat2", 2);
  writer_->Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {2LL, 12LL});
  writer_->Commit();
  dialog_.Open();
  dialog_.Fields().WriteUid = "cat2";
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  // Nothing is written before the second OK, and the message says so.
  EXPECT_EQ(prompts_.LastMessage().rfind("Everything you've supplied so far is fine, but nothing has been saved yet.",
                                         0),
            0u)
      << prompts_.LastMessage();
  EXPECT_EQ(prompts_.LastMessage().find("have been saved"), std::string::npos) << prompts_.LastMessage();
  EXPECT_EQ(Stored("Write", "UID"), "cat1");
  EXPECT_EQ(dialog_.Fields().HappeningItems, (std::vector<std::string>{"MAIN Main stacks"}));
  EXPECT_EQ(connection_.WriteUid, "cat1");
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(connection_.WriteUid, "cat2");
  EXPECT_EQ(Stored("Write", "UID"), "cat2");
}

TEST_P(OptionsDialogTest, AnOperatorWithoutLocationsIsRefused) {
  dialog_.Open();
  dialog_.Fields().WriteUid = "nobody";
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage(), "There don't seem to be any Zerudid happening locations defined for this operator.");
}

TEST_P(OptionsDialogTest, NoSelectedLibraryIsRefused) {
  dialog_.Open();
  dialog_.Fields().LibrarySelected.assign(3, false);
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage(),
            "Select one or more owning libraries from the list, or check the 'all owning libraries' box");
  EXPECT_EQ(prompts_.messages.back().buttons, MessageButtons::Ok);
}

// A data source typed again, whose catalogue now has one library: after
// the reload and the second OK, that library is stored.
TEST_P(OptionsDialogTest, ACatalogueWithOneLibraryStoresItWhetherSelectedOrNot) {
  dialog_.Open();
  Exec("DELETE FROM " + db_.prefix + "LIBRARY WHERE LIBRARY_ID <> 17");
  dialog_.ConnectionFieldChanged();
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(dialog_.Fields().LibrarySelected, (std::vector<bool>{true}));
  dialog_.Fields().LibrarySelected = {false};
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(connection_.OwningLibraryString, " 17 ");
  EXPECT_EQ(Stored("Miscellaneous", "OwningLibraryString"), "17");
  // Opened on it, a one-library list merely shows the library: stored as
  // another list, it stays so until a choice is made.
  ASSERT_TRUE(Ini::WriteProfileString(connection_.SettingsFile, "Miscellaneous", "OwningLibraryString", "3 17"));
  LoadConnectionSettings(connection_, configFolder_ + "/none.ini");
  dialog_.Open();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(connection_.OwningLibraryString, " 3 17 ");
  EXPECT_EQ(Stored("Miscellaneous", "OwningLibraryString"), "3 17");
}

TEST_P(OptionsDialogTest, FoldersGetTheirFinalSeparator) {
  dialog_.Open();
  dialog_.Fields().ZerudidPath = "/opt/zerudid";
  dialog_.Fields().ValidationPath = "/opt/validation";
  dialog_.Fields().FolderForReports = "";
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(connection_.ZerudidPath, "/opt/zerudid/");
  EXPECT_EQ(connection_.ValidationPath, "/opt/validation/");
  EXPECT_EQ(connection_.FolderForReports, UserProfileFolder() + "/");
}

// A value read longer than its room is shown whole and refused on OK, never
// saved cut; shortened, it is saved and the note of the load goes.
TEST_P(OptionsDialogTest, AValueReadTooLongIsRefusedUntilShortened) {
  const std::string folder = "/" + std::string(300, 'r') + "/";
  connection_.FolderForReports = folder;
  connection_.ValueReadTooLong =
      "The value of [Folders] FolderForReports has 302 characters, more than the 259 that can be kept";
  dialog_.Open();
  EXPECT_EQ(dialog_.Fields().FolderForReports, folder);
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage(),
            "The value of \"Folder for reports\" has 302 characters, more than the 259 that the settings file can "
            "keep. Nothing was saved.");
  EXPECT_EQ(dialog_.FocusControl(), "txtFolderForReports");
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  dialog_.Fields().FolderForReports = "/srv/reports";
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(connection_.FolderForReports, "/srv/reports/");
  EXPECT_EQ(connection_.ValueReadTooLong, "");
}

// Every typed value is checked against the room the settings file keeps it
// in before anything connects with it: a data source or account over its
// room is never signed on with, a prefix over its room never queried. The
// character the store adds at the end (the prefix's "." and the folders'
// "/") counts, and the message says so.
TEST_P(OptionsDialogTest, ATypedValueOverItsRoomIsRefusedBeforeAnythingConnects) {
  const struct {
    const char* name;
    std::string OptionsDialogFields::*field;
    std::string value;
    std::string message;
    const char* control;
  } cases[] = {
      {"data source that does not exist", &OptionsDialogFields::Dsn, "tamsel_no_such_source_of_33_chars",
       "The value of \"ODBC connection name\" has 33 characters, more than the 29 that the settings file can keep.",
       "txtDSN"},
      {"data source one over", &OptionsDialogFields::Dsn, std::string(30, 'd'),
       "The value of \"ODBC connection name\" has 30 characters, more than the 29 that the settings file can keep.",
       "txtDSN"},
      {"prefix whose point is added", &OptionsDialogFields::TableNamePrefix, std::string(29, 'p'),
       "The value of \"Zerudid database prefix\" has 30 characters with the \".\" added at its end, more than the "
       "29 that the settings file can keep.",
       "txtTNP"},
      {"prefix typed with its point", &OptionsDialogFields::TableNamePrefix, std::string(29, 'p') + ".",
       "The value of \"Zerudid database prefix\" has 30 characters, more than the 29 that the settings file can "
       "keep.",
       "txtTNP"},
      {"read-only signon", &OptionsDialogFields::ReadUid, std::string(30, 'r'),
       "The value of \"ODBC read-only signon\" has 30 characters, more than the 29 that the settings file can keep.",
       "txtReadUID"},
      {"operator", &OptionsDialogFields::WriteUid, std::string(40, 'w'),
       "The value of \"Zerudid cat/acq signon\" has 40 characters, more than the 29 that the settings file can "
       "keep.",
       "txtWriteUID"},
      {"reports folder whose / is added", &OptionsDialogFields::FolderForReports, "/" + std::string(258, 'f'),
       "The value of \"Folder for reports\" has 260 characters with the \"/\" added at its end, more than the 259 "
       "that the settings file can keep.",
       "txtFolderForReports"},
      {"Zerudid folder whose / is added", &OptionsDialogFields::ZerudidPath, "/" + std::string(258, 'z'),
       "The value of \"Folder that contains 'Zerudid.INI'\" has 260 characters with the \"/\" added at its end, "
       "more than the 259 that the settings file can keep.",
       "txtZerudidPath"},
      {"validation folder far over", &OptionsDialogFields::ValidationPath, "/" + std::string(400, 'v') + "/",
       "The value of \"Folder for validation files\" has 402 characters, more than the 259 that the settings file "
       "can keep.",
       "txtValidationPath"},
      {"NUC code", &OptionsDialogFields::NucCode, std::string(25, 'N'),
       "The value of \"NUC code\" has 25 characters, more than the 24 that the settings file can keep.", "txtNUC"},
      {"read-only password", &OptionsDialogFields::ReadPwd, std::string(65, 'x'),
       "A password can have at most 64 characters.", "txtReadPWD"},
      {"operator password", &OptionsDialogFields::WritePwd, "sec\tret",
       "A password cannot hold control characters.", "txtWritePWD"},
  };
  for (const auto& c : cases) {
    dialog_.Open();
    prompts_ = ScriptedPrompts();
    const ZerudidReaderClass7* reader = &session_.Reader();
    const long statements = session_.Reader().SqlStatementsSubmitted();
    dialog_.Fields().*c.field = c.value;
    dialog_.ConnectionFieldChanged();
    EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay) << c.name;
    ASSERT_EQ(prompts_.messages.size(), 1u) << c.name << ": " << prompts_.LastMessage();
    EXPECT_EQ(prompts_.LastMessage(), c.message + " Nothing was saved.") << c.name;
    EXPECT_EQ(dialog_.FocusControl(), c.control) << c.name;
    EXPECT_TRUE(prompts_.questions.empty()) << c.name;
    EXPECT_EQ(&session_.Reader(), reader) << c.name;
    EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), statements) << c.name;
    EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_) << c.name;
  }
  // Read so from the settings file, such a value is not signed on with when
  // the dialog opens either; OK names it.
  connection_.Dsn = std::string(30, 'd');
  prompts_ = ScriptedPrompts();
  dialog_.Open();
  EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), 0);
  EXPECT_TRUE(dialog_.Fields().LibraryItems.empty());
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(dialog_.FocusControl(), "txtDSN");
  EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), 0);
  connection_.Dsn = db_.dsn;

  // At their room, with the added character counted, folders are stored.
  dialog_.Open();
  dialog_.Fields().FolderForReports = "/" + std::string(257, 'f');
  dialog_.Fields().ZerudidPath = "/" + std::string(257, 'z') + "/";
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(Stored("Folders", "FolderForReports").size(), 259u);
  EXPECT_EQ(connection_.ZerudidPath.size(), 259u);
}

// With every owning library included the run reads no list of them: a
// catalogue whose library ids take more than the settings file's room for
// the list neither stops the save nor the run, and the dialog shows the
// choice again. Chosen one by one, such a list is refused, saying why.
TEST_P(OptionsDialogTest, AllOwningLibrariesOfALargeCatalogueAreSavedAndRun) {
  std::string ids = "3 17 9";
  for (long long id = 1000001; id <= 1000040; ++id) {
    AddLibrary(id, "Branch " + std::to_string(id));
    ids += " " + std::to_string(id);
  }
  writer_->Commit();
  ASSERT_GT(ids.size(), 259u);
  dialog_.Open();
  ASSERT_EQ(dialog_.Fields().LibraryItems.size(), 43u);
  dialog_.Fields().LibrarySelected.assign(43, true);
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage(),
            "The owning libraries selected take " + std::to_string(ids.size()) +
                " characters in the settings file, more than the 259 that can be kept. Select fewer, or check the "
                "'all owning libraries' box. Nothing was saved.");
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);

  dialog_.Fields().AllOwningLibraries = true;
  dialog_.AllLibrariesClicked();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_TRUE(connection_.AllOwningLibraries);

  // What the run and the next start read from the file.
  ConnectionSettings loaded;
  loaded.SettingsFile = connection_.SettingsFile;
  LoadConnectionSettings(loaded, configFolder_ + "/no fallback.ini");
  EXPECT_TRUE(loaded.AllOwningLibraries);
  EXPECT_EQ(ConnectionValueTooLong(loaded), "");
  EXPECT_EQ(Trim(loaded.OwningLibraryString), Trim(connection_.OwningLibraryString));

  // The dialog opens on the choice again.
  connection_ = loaded;
  dialog_.Open();
  EXPECT_TRUE(dialog_.Fields().AllOwningLibraries);
  EXPECT_FALSE(dialog_.Fields().LibraryListEnabled);
  EXPECT_EQ(dialog_.Fields().LibrarySelected, std::vector<bool>(43, true));
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
}

TEST_P(OptionsDialogTest, FileNameOptionsAndBits) {
  dialog_.Open();
  dialog_.Fields().FileNameOption = 4;
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage().rfind("If you want the program to use selected parts", 0), 0u);
  EXPECT_EQ(shown_.FileNameOption, 2);
  dialog_.Fields().IncludeBits = {false, true, false};
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(shown_.FileNameIncludeBits, "FTFFFF");
  EXPECT_EQ(shown_.FileNameOption, 4);
  dialog_.Open();
  dialog_.Fields().FileNameOption = 1;
  dialog_.Fields().IncludeBits = {true, true, true};
  dialog_.Fields().ProductionRunDefault = true;
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
  EXPECT_EQ(shown_.FileNameIncludeBits, "FFFFFF");
  EXPECT_TRUE(shown_.ProductionDefault);
}

TEST_P(OptionsDialogTest, BrowseKeepsTheFolderOfZerudidIni) {
  dialog_.Open();
  prompts_.files = {"/mnt/d/Cat/zerudid.ini", "/mnt/d/Cat/other.ini"};
  dialog_.Browse();
  EXPECT_EQ(dialog_.Fields().ZerudidPath, "/mnt/d/Cat/");
  EXPECT_EQ(prompts_.chooserTitle, "Find Zerudid.INI");
  EXPECT_EQ(prompts_.chooserFilter, ".INI files|*.ini");
  EXPECT_EQ(prompts_.chooserFolder, "/opt/zerudid/");
  dialog_.Browse();
  EXPECT_EQ(dialog_.Fields().ZerudidPath, "/mnt/d/Cat/");
  dialog_.Browse();  // cancelled
  EXPECT_EQ(dialog_.Fields().ZerudidPath, "/mnt/d/Cat/");
}

TEST_P(OptionsDialogTest, TypingEmptiesTheListsUntilTheNextOkReloadsThem) {
  dialog_.Open();
  dialog_.Fields().ReadPwd = connection_.ReadPwd;  // typed again, same value
  dialog_.ConnectionFieldChanged();
  EXPECT_TRUE(dialog_.Fields().LibraryItems.empty());
  EXPECT_FALSE(dialog_.Fields().LibraryListEnabled);
  EXPECT_FALSE(dialog_.Fields().HappeningEnabled);
  // Reloaded, with the earlier choices selected again; the next OK stores.
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(dialog_.Fields().LibrarySelected, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(dialog_.Fields().HappeningIndex, 1);
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Saved);
}

// The run options set in the dialog go with the definition given up, also
// after an OK that had reloaded the lists ("nothing has been saved yet").
TEST_P(OptionsDialogTest, AnsweringNoToTryAgainStoresNothing) {
  const RunOptions opened = shown_;
  dialog_.Open();
  dialog_.Fields().ProductionRunDefault = true;
  dialog_.Fields().FileNameOption = 4;
  dialog_.Fields().IncludeBits = {true, false, true};
  dialog_.Fields().Dsn = "tamsel_no_such_source";
  prompts_.answers = {true, false};
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  ASSERT_EQ(prompts_.questions.size(), 1u);
  EXPECT_EQ(prompts_.questions[0].text,
            "There are one or more problems with your definition so far.\n\nDo you want to try again ?");
  EXPECT_EQ(shown_, opened);
  dialog_.Fields().Dsn = db_.dsn;
  dialog_.ConnectionFieldChanged();
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u) << prompts_.LastMessage();
  EXPECT_EQ(shown_, opened);
  dialog_.Fields().Dsn = "tamsel_no_such_source";
  dialog_.ConnectionFieldChanged();
  EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Abandoned);
  EXPECT_EQ(prompts_.questions.size(), 2u);
  EXPECT_EQ(connection_.Dsn, db_.dsn);
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  EXPECT_EQ(shown_, opened);
  // Stored, the same choices are taken.
  dialog_.Open();
  dialog_.Fields().ProductionRunDefault = true;
  dialog_.Fields().FileNameOption = 4;
  dialog_.Fields().IncludeBits = {true, false, true};
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_TRUE(shown_.ProductionDefault);
  EXPECT_EQ(shown_.FileNameOption, 4);
  EXPECT_EQ(shown_.FileNameIncludeBits, "TFTFFF");
}

TEST_P(OptionsDialogTest, GivingUpOnOkMakeDefaultGoesOnToTheFallbackFileAndStoresNeither) {
  dialog_.Open();
  dialog_.Fields().Dsn = "tamsel_no_such_source";
  prompts_.answers = {false, false};
  EXPECT_EQ(dialog_.OkMakeDefault(), OptionsOutcome::Abandoned);
  EXPECT_EQ(prompts_.questions.size(), 2u);
  EXPECT_EQ(connection_.Dsn, db_.dsn);
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(std::string(kFallbackConnectionFile), "Connection", "DSN", 300), "");
}

TEST_P(OptionsDialogTest, OkMakeDefaultWritesBothFiles) {
  dialog_.Open();
  ASSERT_EQ(dialog_.OkMakeDefault(), OptionsOutcome::Saved) << prompts_.LastMessage();
  const std::string fallback(kFallbackConnectionFile);
  for (const char* key : {"DSN", "TNP", "ZerudidPath"}) {
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(fallback, "Connection", key, 300), Stored("Connection", key)) << key;
  }
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(fallback, "Miscellaneous", "OwningLibraryString", 300), "3 17");
}

// Both files are made ready before either is replaced: when the default
// file cannot be written, neither file is, and the message says so.
TEST_P(OptionsDialogTest, OkMakeDefaultWritesNeitherFileWhenTheDefaultFileCannotBeWritten) {
  dialog_.Open();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  const std::string before = ReadFile(connection_.SettingsFile);
  std::filesystem::create_directories(configFolder_ + "/" + std::string(kFallbackConnectionFile));
  dialog_.Open();
  dialog_.Fields().NucCode = "XYZ";
  EXPECT_EQ(dialog_.OkMakeDefault(), OptionsOutcome::Stay);
  ASSERT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
  EXPECT_EQ(prompts_.LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                        configFolder_ + "/" + std::string(kFallbackConnectionFile) +
                                        ": it is a folder.");
  EXPECT_EQ(ReadFile(connection_.SettingsFile), before);
  EXPECT_EQ(connection_.NucCode, "");
}

// The default settings file, named without a folder, lives in the
// configuration folder: a failed save names it there.
TEST_P(OptionsDialogTest, TheDefaultSettingsFileIsNamedWithItsFolder) {
  connection_.SettingsFile = std::string(kDefaultSettingsFile);
  std::filesystem::create_directories(configFolder_ + "/" + std::string(kDefaultSettingsFile));
  for (const bool makeDefault : {false, true}) {
    dialog_.Open();
    dialog_.Fields().NucCode = "XYZ";
    EXPECT_EQ(makeDefault ? dialog_.OkMakeDefault() : dialog_.Ok(), OptionsOutcome::Stay);
    EXPECT_EQ(prompts_.LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                          configFolder_ + "/" + std::string(kDefaultSettingsFile) +
                                          ": it is a folder.");
  }
  std::filesystem::remove(configFolder_ + "/" + std::string(kDefaultSettingsFile));
  std::filesystem::create_directories(configFolder_ + "/" + std::string(kFallbackConnectionFile));
  dialog_.Open();
  dialog_.Fields().NucCode = "XYZ";
  EXPECT_EQ(dialog_.OkMakeDefault(), OptionsOutcome::Stay);
  EXPECT_EQ(prompts_.LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                        configFolder_ + "/" + std::string(kFallbackConnectionFile) +
                                        ": it is a folder.");
  EXPECT_FALSE(std::filesystem::exists(configFolder_ + "/" + std::string(kDefaultSettingsFile)));
}

// An OK that stores nothing (it only checked and reloaded the lists:
// "nothing has been saved yet"; or "OK; make default" found the default file
// unwritable) leaves the settings files, the connection, the run options and
// the shell's reader as they were when the dialog opened, for every box: the
// dialog's closing then has nothing to take back.
TEST_P(OptionsDialogTest, AnOkThatStoresNothingChangesNothingOfEveryBox) {
  AddOperator("cat2", 2);
  writer_->Insert("CAT_SECURITY_LOCS", {"CAT_PROFILE_ID", "LOCATION_ID"}, {2LL, 12LL});
  writer_->Commit();
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  using Fields = OptionsDialogFields;
  // What makes the OK reload the lists and stop with "nothing has been saved
  // yet": a connection box typed into, or another operator whose locations
  // are read anew; none for "OK; make default", which stops at the default
  // file before it writes either.
  enum class Reload { kTyped, kNewOperator, kNone };
  const struct Row {
    const char* box;
    std::function<void(Fields&)> change;
    Reload reload = Reload::kNewOperator;
    const char* message = "Everything you've supplied so far is fine, but nothing has been saved yet.";
  } rows[] = {
      {"txtDSN", [this](Fields& f) { f.Dsn = db_.readOnlyDsn; }, Reload::kTyped},
      {"txtTNP", [this](Fields& f) { f.TableNamePrefix = db_.prefix.substr(0, db_.prefix.size() - 1); },
       Reload::kTyped},
      {"txtReadUID", [](Fields& f) { f.ReadUid = "reader2"; }, Reload::kTyped},
      {"txtReadPWD", [](Fields& f) { f.ReadPwd = "another"; }, Reload::kTyped},
      {"txtWriteUID", [](Fields& f) { f.WriteUid = "cat2"; }, Reload::kTyped},
      {"txtWritePWD", [](Fields& f) { f.WritePwd = "another"; }, Reload::kTyped},
      {"lstOwningLibrary", [](Fields& f) { f.LibrarySelected = {false, false, true}; }},
      {"chkAllOwningLibraries", [](Fields& f) { f.AllOwningLibraries = true; }},
      {"cmbHappening", [](Fields& f) { f.HappeningIndex = 0; }},
      {"txtZerudidPath", [](Fields& f) { f.ZerudidPath = "/srv/zerudid"; }},
      {"txtValidationPath", [](Fields& f) { f.ValidationPath = "/srv/validation"; }},
      {"txtFolderForReports", [](Fields& f) { f.FolderForReports = "/srv/reports"; }},
      {"txtNUC", [](Fields& f) { f.NucCode = "XYZ"; }},
      {"chkProductionRunDefault", [](Fields& f) { f.ProductionRunDefault = !f.ProductionRunDefault; }},
      {"optReportFile", [](Fields& f) { f.FileNameOption = 1; }},
      {"chkIncludeBit",
       [](Fields& f) {
         f.FileNameOption = 4;
         f.IncludeBits = {true, false, true};
       }},
      {"txtNUC, OK; make default",
       [](Fields& f) {
         f.NucCode = "XYZ";
         f.ProductionRunDefault = !f.ProductionRunDefault;
       },
       Reload::kNone, "The connection settings were not saved: cannot write the settings file "},
  };
  // A settings file as a start would find it, run options included.
  dialog_.Open();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  ASSERT_TRUE(Ini::WriteProfileString(connection_.SettingsFile, "General", "ProductionDefault", "False"));
  const std::string fileBefore = ReadFile(connection_.SettingsFile);
  const ConnectionSettings connectionBefore = connection_;
  const RunOptions shownBefore = shown_;
  for (const Row& row : rows) {
    // "OK; make default" stops at the default file: a folder stands there.
    const bool makeDefault = row.reload == Reload::kNone;
    if (makeDefault) std::filesystem::create_directories(fallback);
    prompts_ = ScriptedPrompts();
    dialog_.Open();
    row.change(dialog_.Fields());
    if (row.reload == Reload::kTyped) dialog_.ConnectionFieldChanged();
    if (row.reload == Reload::kNewOperator) dialog_.Fields().WriteUid = "cat2";
    EXPECT_EQ(makeDefault ? dialog_.OkMakeDefault() : dialog_.Ok(), OptionsOutcome::Stay) << row.box;
    EXPECT_EQ(prompts_.LastMessage().rfind(row.message, 0), 0u) << row.box << ": " << prompts_.LastMessage();
    EXPECT_EQ(ReadFile(connection_.SettingsFile), fileBefore) << row.box;
    EXPECT_EQ(connection_, connectionBefore) << row.box;
    EXPECT_EQ(shown_, shownBefore) << row.box;
    EXPECT_EQ(session_.Reader().DSN(), connectionBefore.Dsn) << row.box;
    EXPECT_EQ(session_.Reader().uID(), connectionBefore.ReadUid) << row.box;
    dialog_.Closed();
    EXPECT_EQ(ReadFile(connection_.SettingsFile), fileBefore) << row.box;
    EXPECT_EQ(std::filesystem::is_directory(fallback), makeDefault) << row.box;
    if (makeDefault) std::filesystem::remove(fallback);
    EXPECT_FALSE(std::filesystem::exists(fallback)) << row.box;
  }
  // Nothing of a dialog that stored nothing stays for the next one to store.
  dialog_.Open();
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(connection_, connectionBefore);
  EXPECT_EQ(shown_, shownBefore);
  EXPECT_EQ(Stored("General", "ProductionDefault"), "False");
}

// Nothing goes into the settings file, nor is a default file made, before an
// OK stores them:
// not by typing, and not by "OK; make default" that cannot write the default
// file (nothing is said of the settings file, which it did not write).
TEST_P(OptionsDialogTest, NothingIsWrittenBeforeAnOkStoresIt) {
  dialog_.Open();
  dialog_.Fields().NucCode = "XYZ";
  dialog_.Closed();
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  std::filesystem::create_directories(ResolveSettingsPath(kFallbackConnectionFile));
  dialog_.Open();
  dialog_.Fields().NucCode = "XYZ";
  EXPECT_EQ(dialog_.OkMakeDefault(), OptionsOutcome::Stay);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.LastMessage(), "The connection settings were not saved: cannot write the settings file " +
                                        ResolveSettingsPath(kFallbackConnectionFile) + ": it is a folder.");
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  dialog_.Closed();
  EXPECT_EQ(ReadFile(connection_.SettingsFile), fileAtStart_);
  EXPECT_TRUE(std::filesystem::is_directory(ResolveSettingsPath(kFallbackConnectionFile)));
  EXPECT_EQ(connection_.NucCode, "");
  EXPECT_EQ(prompts_.messages.size(), 1u) << prompts_.LastMessage();
}

// The settings file without the groups the default file gives it (the
// sign-ons, the data source): its text before the first of them.
std::string WithoutGroups(const std::string& text, const std::vector<std::string>& sections) {
  std::string kept;
  bool dropped = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line[0] == '[') {
      dropped = std::find(sections.begin(), sections.end(), line) != sections.end();
    }
    if (!dropped) kept += line + "\n";
  }
  return kept;
}

// A group the settings file does not hold is written whole when a value of
// it is changed, its other values taken from the default file as it stands
// at the save. While that file is gone, cannot be read, or no longer holds
// the group's data source, nothing is saved and the message says which file
// and why: a save never writes a value it could not read (an empty data
// source would have the next start take the whole group from the default
// file again, and the folder saved would not be used).
TEST_P(OptionsDialogTest, AGroupIsNotSavedWhileTheFileItsOtherValuesComeFromCannotGiveThem) {
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  const std::string fallbackText = "[Connection]\nDSN=" + db_.dsn + "\nTNP=" + db_.prefix + "\nZerudidPath=/fb/\n";
  const std::string settingsText = WithoutGroups(fileAtStart_, {"[Connection]"});
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::string said;
  } cases[] = {
      {"moved away", [&] { std::filesystem::remove(fallback); }, "does not exist"},
      {"a FIFO", [&] {
         std::filesystem::remove(fallback);
         ASSERT_EQ(::mkfifo(fallback.c_str(), 0600), 0);
       },
       "is not a regular file"},
      {"its data source gone", [&] { WriteText(fallback, "[Connection]\nTNP=" + db_.prefix + "\n"); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(connection_.SettingsFile, settingsText);
    std::filesystem::remove(fallback);
    WriteText(fallback, fallbackText);
    LoadConnectionSettings(connection_);
    ASSERT_EQ(connection_.Dsn, db_.dsn);
    prompts_ = ScriptedPrompts();
    dialog_.Open();
    c.spoil();
    dialog_.Fields().ZerudidPath = "/new/zerudid";
    EXPECT_EQ(dialog_.Ok(), OptionsOutcome::Stay);
    const std::string expected =
        c.said.empty()
            ? "The connection settings were not saved: the default connection file " + fallback +
                  " holds no value of [Connection] DSN, which the settings file would take from it with what was "
                  "changed."
            : "The connection settings were not saved: the default connection file " + fallback + " " + c.said +
                  ", and the settings file would take [Connection] DSN and TNP from it.";
    EXPECT_EQ(prompts_.LastMessage(), expected);
    EXPECT_EQ(ReadFile(connection_.SettingsFile), settingsText);
    // Given back, the save goes through with the values it gives.
    std::filesystem::remove(fallback);
    WriteText(fallback, fallbackText);
    ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
    EXPECT_EQ(Stored("Connection", "DSN"), db_.dsn);
    EXPECT_EQ(Stored("Connection", "TNP"), db_.prefix);
    EXPECT_EQ(Stored("Connection", "ZerudidPath"), "/new/zerudid/");
    dialog_.Closed();
  }
  std::filesystem::remove(fallback);
}

// A settings file the staff share holds no password (each account's
// sign-ons live in its own default file): an OK keeps its permissions, for
// every value changed but a password. A password saved into it makes it the
// owner's alone.
TEST_P(OptionsDialogTest, AFileWithoutAPasswordKeepsItsPermissions) {
  const std::string fallback = ResolveSettingsPath(kFallbackConnectionFile);
  WriteText(fallback, WithoutGroups(fileAtStart_, {"[Connection]", "[Folders]", "[Miscellaneous]", "[File]"}));
  const std::string settingsText = WithoutGroups(fileAtStart_, {"[Read]", "[Write]"});
  ASSERT_EQ(settingsText.find("PWD"), std::string::npos);
  WriteText(connection_.SettingsFile, settingsText);
  std::filesystem::permissions(connection_.SettingsFile, std::filesystem::perms(0664));
  LoadConnectionSettings(connection_);
  ASSERT_EQ(connection_.WritePwd, "secret");
  const auto mode = [this] {
    struct stat st {};
    return ::stat(connection_.SettingsFile.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
  };
  dialog_.Open();
  dialog_.Fields().NucCode = "N1";
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_EQ(Stored("Miscellaneous", "NucCode"), "N1");
  EXPECT_EQ(mode(), 0664u);
  dialog_.Open();
  dialog_.Fields().WritePwd = "changed";
  dialog_.Fields().NucCode = "N2";
  ASSERT_EQ(dialog_.Ok(), OptionsOutcome::Saved) << prompts_.LastMessage();
  EXPECT_NE(Stored("Write", "PWD"), "");
  EXPECT_EQ(mode(), 0600u);
  std::filesystem::remove(fallback);
}

// The settings file keeps a prefix of at most 29 characters, shorter than the
// test schemas' names on PostgreSQL; the queries are tested on both engines
// with the lists themselves.
INSTANTIATE_TEST_SUITE_P(Engines, OptionsDialogTest, ::testing::Values(Engine::SQLite),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
