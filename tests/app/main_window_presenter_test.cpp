#include "app/main_window_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "marc/ini.h"
#include "run/loop/run_end.h"
#include "run/settings/connection_settings_storage.h"
#include "scoped_current_folder.h"
#include "file_contents.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

// Holds one presenter wired to its own state, session and prompts. presenter_ is declared after
// the three members it takes by reference, so they are constructed before it.
class MainWindowPresenterTest : public ShellCatalogueTest {
 protected:
  // Writes shell.ini in the configuration folder and keeps its path in settingsFile_. The file
  // holds the given DSN and TNP, the fixture's user as read UID, an input file name and two online
  // location ids. No PWD line is written.
  void WriteSettings(const std::string& dsn, const std::string& prefix) {
    settingsFile_ = configFolder_ + "/shell.ini";
    std::ofstream out(settingsFile_);
    out << "[Read]\nUID=" << db_.user << "\n[Connection]\nDSN=" << dsn << "\nTNP=" << prefix
        << "\n[File]\nName=/data/oclc/in.mrc\n[General]\nLocationsThatMeanOnline=57 99\n";
  }
  // Set by WriteSettings or directly by a test; the tests pass it to StartUp after "-i ".
  std::string settingsFile_;
  RunState state_;
  CatalogueSession session_;
  ScriptedPrompts prompts_;
  MainWindowPresenter presenter_{state_, session_, prompts_};
};

TEST_P(MainWindowPresenterTest, StartUpReadsTheSettingsAndTheLocations) {
  WriteSettings(db_.dsn, db_.prefix);
  // A password put on the state before StartUp does not count. The list below stays empty and no
  // message is given.
  state_.Settings.Connection.ReadPwd = "x";
  presenter_.StartUp("-i " + settingsFile_);
  EXPECT_EQ(state_.Settings.Connection.SettingsFile, settingsFile_);
  EXPECT_EQ(presenter_.InputFileText, "/data/oclc/in.mrc");
  // The stored "57 99" is shown with a blank at each end, " 57 99 ".
  EXPECT_EQ(presenter_.Form().Shown.LocationsThatMeanOnline, " 57 99 ");
  // Without a read-only password the sign-on values are incomplete: no list.
  EXPECT_TRUE(presenter_.AllLocations().empty());
  EXPECT_TRUE(prompts_.messages.empty());
}

// "-i shell.ini" is the current folder's shell.ini, not the namesake in the
// configuration folder.
TEST_P(MainWindowPresenterTest, ANameWithoutAFolderIsTheCurrentFoldersFile) {
  WriteSettings(db_.dsn, db_.prefix);
  const std::string here = configFolder_ + "/here";
  std::filesystem::create_directories(here);
  std::ofstream(here + "/shell.ini") << "[File]\nName=/data/oclc/here.mrc\n[General]\nLocationsThatMeanOnline=12\n";
  {
    // ScopedCurrentFolder makes here the working folder only for this block, so StartUp resolves
    // the bare name against it rather than the configuration folder.
    ScopedCurrentFolder current(here);
    presenter_.StartUp("-i shell.ini");
  }
  // The path is recorded relative to the current folder, as "./shell.ini", not as an absolute
  // path.
  EXPECT_EQ(state_.Settings.Connection.SettingsFile, "./shell.ini");
  EXPECT_EQ(presenter_.InputFileText, "/data/oclc/here.mrc");
  EXPECT_EQ(presenter_.Form().Shown.LocationsThatMeanOnline, " 12 ");
  // Empty because here/shell.ini has no [Connection] section; the DSN that WriteSettings put in
  // the configuration folder's file was not read.
  EXPECT_EQ(state_.Settings.Connection.Dsn, "");
}

// A sign-on value longer than the settings file can keep is said at start-up
// and signs nothing on; it is kept whole, never cut into another name.
TEST_P(MainWindowPresenterTest, AConnectionValueTooLongIsRefusedAtStartUp) {
  settingsFile_ = configFolder_ + "/shell.ini";
  // Thirty extra characters on the fixture's DSN take it past the 29 the message names as the
  // limit.
  const std::string longDsn = db_.dsn + std::string(30, 'x');
  std::ofstream(settingsFile_) << "[Read]\nUID=reader\nPWD=pw\n[Connection]\nDSN=" << longDsn
                               << "\nTNP=main.\n";
  presenter_.StartUp("-i " + settingsFile_);
  // Exactly one message, built with the value's real length through std::to_string.
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.LastMessage(), "The value of [Connection] DSN has " + std::to_string(longDsn.size()) +
                                        " characters, more than the 29 that can be kept; the list of locations "
                                        "stays empty. Correct it in the Options.");
  // The over-long DSN is kept whole in the state, not shortened to fit.
  EXPECT_EQ(state_.Settings.Connection.Dsn, longDsn);
  EXPECT_TRUE(presenter_.AllLocations().empty());
  // No statement was submitted, so no sign-on was tried with the refused value.
  EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), 0);
}

// Any other value longer than its room is said too: read whole, it stops
// the run (and a connection value the sign-on) until it is shortened.
TEST_P(MainWindowPresenterTest, ValuesTooLongAreSaidAtStartUpAndRefusedAtPerform) {
  settingsFile_ = configFolder_ + "/shell.ini";
  // With its slash this is 301 characters against the 259 allowed for the folder. The input name
  // below is 261 against 254, and the rule "TAG " plus 400 digits is 404 against 299.
  const std::string folder = "/" + std::string(300, 'r');
  const std::string input = "/" + std::string(260, 'i');
  std::ofstream(settingsFile_) << "[Read]\nUID=reader\nPWD=pw\n[Connection]\nDSN=" << db_.dsn
                               << "\nTNP=main.\n[Folders]\nFolderForReports=" << folder << "\n[File]\nName=" << input
                               << "\n[General]\nTest0=TAG " << std::string(400, '5') << "\n";
  presenter_.StartUp("-i " + settingsFile_);
  // Three messages in the order folder, input name, selection rule. The folder's message says the
  // location list stays empty even though the DSN itself fits.
  ASSERT_EQ(prompts_.messages.size(), 3u);
  EXPECT_EQ(prompts_.messages[0].text,
            "The value of [Folders] FolderForReports has 301 characters, more than the 259 that can be kept; the "
            "list of locations stays empty. Correct it in the Options.");
  EXPECT_EQ(prompts_.messages[1].text,
            "The value of [File] Name has 261 characters, more than the 254 that can be kept; it was read whole. "
            "Supply a shorter name before Perform.");
  EXPECT_EQ(prompts_.messages[2].text,
            "Selection rule 1 on the \"Select the base record\" tab ([General] Test0) has 404 characters, more "
            "than the 299 that can be kept; it was read whole, and no run starts until it is shortened.");
  // The too-long folder alone keeps the catalogue from being queried.
  EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), 0);
  EXPECT_EQ(state_.Settings.Connection.FolderForReports, folder);
  EXPECT_EQ(presenter_.InputFileText, input);
  // Captures the file's bytes before Perform, so the final comparison shows that the refused
  // Perform wrote nothing.
  const std::string before = [&] {
    std::ifstream in(settingsFile_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  SilentProgress progress;
  NeverCancel cancel;
  // Perform refuses with NotStarted, and its message names only the folder value.
  EXPECT_EQ(presenter_.Perform(progress, cancel), PerformOutcome::NotStarted);
  EXPECT_EQ(prompts_.LastMessage(),
            "The value of [Folders] FolderForReports has 301 characters, more than the 259 that can be kept; "
            "correct it in the Options. The run was not started.");
  std::ifstream in(settingsFile_, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
}

TEST_P(MainWindowPresenterTest, AnUnreachableCatalogueGivesAMessageAndKeepsTheStoredLists) {
  settingsFile_ = configFolder_ + "/shell.ini";
  // Online location ids stored in the file. Since the catalogue cannot be reached, these are all
  // the online list can show.
  Ini::WriteProfileString(settingsFile_, "General", "LocationsThatMeanOnline", "57 99");
  state_.Settings.Connection.SettingsFile = settingsFile_;
  // Complete sign-on values for a data source that does not exist.
  ConnectionSettings stored;
  stored.SettingsFile = settingsFile_;
  stored.Dsn = "tamsel_no_such_source";
  stored.TableNamePrefix = "main.";
  stored.ReadUid = "reader";
  stored.ReadPwd = "pw";
  stored.WriteUid = "cat1";
  stored.WritePwd = "pw";
  std::string message;
  // SaveConnectionSettings reports failure through its return value and fills message, which is
  // streamed into the assertion output.
  ASSERT_TRUE(SaveConnectionSettings(stored, settingsFile_, message)) << message;
  presenter_.StartUp("-i " + settingsFile_);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  // rfind(prefix, 0) == 0 is a starts-with test: only the opening is fixed, and the driver's
  // reason after the colon may vary.
  EXPECT_EQ(prompts_.LastMessage().rfind("The list of locations could not be read from the catalogue:", 0), 0u);
  EXPECT_TRUE(presenter_.AllLocations().empty());
  // Picking the online list shows its two stored ids even though AllLocations is empty.
  presenter_.Locations().PickListType(LocationListsEditor::kOnline);
  EXPECT_EQ(presenter_.Locations().ShownItems().size(), 2u);
  ASSERT_TRUE(presenter_.SaveRunOptions());
  // The save leaves the stored value as "57 99".
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "LocationsThatMeanOnline", 100), "57 99");
}

// A location list shown on the Locations tab and left as it was is no
// change: stored with blanks of its own between the ids, Exit writes
// nothing; changed, it is written one blank apart.
TEST_P(MainWindowPresenterTest, ALocationListShownAndLeftAsItWasIsNotWritten) {
  settingsFile_ = configFolder_ + "/shell.ini";
  {
    std::ofstream out(settingsFile_);
    // Ids separated by uneven blanks and a tab, and a microform id with blanks around it.
    out << "[General]\nLocationsThatMeanOnline=57   99\t12\nLocationsThatMeanMicroform= 31 \n";
  }
  const std::string before = ReadFile(settingsFile_);
  presenter_.StartUp("-i " + settingsFile_);
  // Shown with single blanks and a blank at each end.
  EXPECT_EQ(presenter_.Form().Shown.LocationsThatMeanOnline, " 57 99 12 ");
  presenter_.Locations().PickListType(LocationListsEditor::kOnline);
  presenter_.Locations().PickListType(LocationListsEditor::kMicroform);
  // The lists were only picked, not edited, so the file must stay byte for byte as it was.
  ASSERT_TRUE(presenter_.SaveRunOptionsForExit());
  EXPECT_EQ(ReadFile(settingsFile_), before);
  presenter_.Locations().PickListType(LocationListsEditor::kOnline);
  // Removing index 1 of the online list takes 99, so "57 12" is written with one blank between.
  presenter_.Locations().RemoveLocations({1});
  ASSERT_TRUE(presenter_.SaveRunOptionsForExit());
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "LocationsThatMeanOnline", 100), "57 12");
  // The microform value reads back as "31".
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(settingsFile_, "General", "LocationsThatMeanMicroform", 100), "31");
}

TEST_P(MainWindowPresenterTest, APrefixThatIsNoPlainNameNeverReachesSql) {
  settingsFile_ = configFolder_ + "/shell.ini";
  ConnectionSettings stored;
  stored.Dsn = db_.dsn;
  // A prefix carrying a semicolon and an SQL comment marker.
  stored.TableNamePrefix = "main.LOCATION; --";
  stored.ReadUid = "reader";
  stored.ReadPwd = "pw";
  stored.WriteUid = "cat1";
  stored.WritePwd = "pw";
  // Written by hand, as the dialog would refuse it.
  Ini::WriteProfileString(settingsFile_, "Connection", "DSN", stored.Dsn);
  Ini::WriteProfileString(settingsFile_, "Connection", "TNP", stored.TableNamePrefix);
  Ini::WriteProfileString(settingsFile_, "Read", "UID", stored.ReadUid);
  std::string message;
  // SaveConnectionSettings is given a plain prefix so that it accepts the record and stores the
  // passwords. The bad prefix is then written back over TNP by hand.
  ConnectionSettings withPassword = stored;
  withPassword.TableNamePrefix = "main.";
  ASSERT_TRUE(SaveConnectionSettings(withPassword, settingsFile_, message)) << message;
  Ini::WriteProfileString(settingsFile_, "Connection", "TNP", stored.TableNamePrefix);
  presenter_.StartUp("-i " + settingsFile_);
  ASSERT_EQ(prompts_.messages.size(), 1u);
  // StartUp reports the prefix with the phrase "is not a plain name" and submits no SQL at all.
  EXPECT_NE(prompts_.LastMessage().find("is not a plain name"), std::string::npos);
  EXPECT_EQ(session_.Reader().SqlStatementsSubmitted(), 0);
}

TEST_P(MainWindowPresenterTest, StartUpWithCompleteSignOnFillsTheLocationList) {
  settingsFile_ = configFolder_ + "/shell.ini";
  ConnectionSettings stored;
  stored.Dsn = db_.dsn;
  stored.TableNamePrefix = db_.prefix;
  stored.ReadUid = db_.user;
  // An empty fixture password is replaced by "unused", so the stored read password is never empty.
  stored.ReadPwd = db_.password.empty() ? "unused" : db_.password;
  stored.WriteUid = "cat1";
  stored.WritePwd = "pw";
  std::string message;
  ASSERT_TRUE(SaveConnectionSettings(stored, settingsFile_, message)) << message;
  // The file name is wrapped in double quotes, which StartUp must strip from the -i argument.
  presenter_.StartUp("-i \"" + settingsFile_ + "\"");
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.LastMessage();
  // Four locations come from the catalogue. The editor's second item joins code, name and id in
  // brackets, as in "MAIN Main stacks [12]".
  ASSERT_EQ(presenter_.AllLocations().size(), 4u);
  EXPECT_EQ(presenter_.Locations().AllItems()[1], "MAIN Main stacks [12]");
}

// The program ends with its run: a run whose summary report holds an error
// says so first, naming the error and the report; a run that could not write
// its summary has said so already, and a refused Perform gives its reason.
TEST_P(MainWindowPresenterTest, ARunThatEndsInAnErrorSaysSoWithItsSummaryReport) {
  // One row per way a run can end. Each row sets the input name to use, whether the reports folder
  // is created, and the outcome Perform must return. It also gives how the only message must begin
  // and whether SummaryReportPath ends up set.
  const struct {
    const char* name;
    std::string input;
    bool reportsFolder;  // false: the reports folder does not exist
    PerformOutcome outcome;
    std::string message;  // how the only message begins
    const char* caption;
    bool namesSummary;
  } cases[] = {
      {"missing input", configFolder_ + "/absent.mrc", true, PerformOutcome::EndedWithError,
       "The run ended with an error:\n\nError opening your input file: ", "Tamsel", true},
      {"input is a folder", configFolder_, true, PerformOutcome::EndedWithError,
       "The run ended with an error:\n\nError opening your input file: ", "Tamsel", true},
      {"no reports folder", configFolder_ + "/absent.mrc", false, PerformOutcome::EndedWithError,
       "Cannot create summary report ", "Tamsel", false},
      {"no input named", "   ", true, PerformOutcome::NotStarted, "Supply a file name", "Tamsel", false},
      {"only a tab named", "\t", true, PerformOutcome::NotStarted, "Supply a file name", "Tamsel", false},
  };
  // Each row gets its own numbered folder, reports-1/ through reports-5/, so one row's summary
  // cannot be found by another.
  int row = 0;
  for (const auto& c : cases) {
    const std::string reports = configFolder_ + "/reports-" + std::to_string(++row) + "/";
    if (c.reportsFolder) {
      ASSERT_TRUE(std::filesystem::create_directory(reports)) << c.name;
    }
    // The settings are rewritten for each row and pointed at that row's reports folder. A fresh
    // state, session, prompts and presenter keep the rows apart.
    WriteSettings(db_.dsn, db_.prefix);
    ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Folders", "FolderForReports", reports));
    RunState state;
    CatalogueSession session;
    ScriptedPrompts prompts;
    MainWindowPresenter presenter(state, session, prompts);
    presenter.StartUp("-i " + settingsFile_);
    // Set after StartUp, replacing the input name read from the settings file.
    presenter.InputFileText = c.input;
    SilentProgress progress;
    NeverCancel cancel;
    const PerformOutcome outcome = presenter.Perform(progress, cancel);
    EXPECT_EQ(outcome, c.outcome) << c.name;
    // ReportRunEnd is called for NotStarted too. In every row exactly one message results in all,
    // whether it came from Perform or from ReportRunEnd.
    presenter.ReportRunEnd(outcome);
    ASSERT_EQ(prompts.messages.size(), 1u) << c.name << ": " << prompts.LastMessage();
    EXPECT_EQ(prompts.LastMessage().rfind(c.message, 0), 0u) << c.name << ": " << prompts.LastMessage();
    EXPECT_EQ(prompts.messages[0].caption, c.caption) << c.name;
    const std::string& summary = state.SummaryReportPath;
    // Only the first two rows have a written summary, and only they go on to check its text.
    EXPECT_EQ(!summary.empty(), c.namesSummary) << c.name;
    if (!c.namesSummary) continue;
    EXPECT_EQ(summary.rfind(reports, 0), 0u) << summary;
    const std::string& error = state.Counters.Tallies.RunErrorText;
    const bool production = state.Settings.Options.ProductionRun;
    // The full message joins the run's error, a count line worded by ProductionRun from the
    // settings, and the summary's path.
    EXPECT_EQ(prompts.LastMessage(), "The run ended with an error:\n\n" + error + "\n\n" +
                                         (production ? "The production run ended: 0 records read, 0 records updated"
                                                     : "The test run ended: 0 records read, 0 records would have "
                                                       "been updated") +
                                         ".\n\nThe summary report is " + summary);
    std::ifstream in(summary, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The summary report holds the error as a line of its own between CRLF line endings.
    EXPECT_NE(text.find("\r\n" + error + "\r\n"), std::string::npos) << text;
  }
}

// Perform on a settings file made read-only: with nothing changed the run
// starts and the file is not touched; a changed input file name, which
// would have to be saved, stops it with the file and the system's reason.
TEST_P(MainWindowPresenterTest, PerformOnAReadOnlySettingsFileWritesNothing) {
  WriteSettings(db_.dsn, db_.prefix);
  const std::string reports = configFolder_ + "/reports/";
  ASSERT_TRUE(std::filesystem::create_directory(reports));
  ASSERT_TRUE(Ini::WriteProfileString(settingsFile_, "Folders", "FolderForReports", reports));
  // 0444 makes the file read-only for everyone; it is set back to 0600 after the loop.
  std::filesystem::permissions(settingsFile_, std::filesystem::perms(0444));
  std::ifstream in(settingsFile_, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // false keeps the input name as read, so Perform runs and ends in error on the missing input.
  // true changes the name, which Perform would have to save, so it refuses with the write error
  // and starts nothing.
  for (const bool renamed : {false, true}) {
    RunState state;
    CatalogueSession session;
    ScriptedPrompts prompts;
    MainWindowPresenter presenter(state, session, prompts);
    presenter.StartUp("-i " + settingsFile_);
    if (renamed) presenter.InputFileText = configFolder_ + "/other.mrc";
    SilentProgress progress;
    NeverCancel cancel;
    const PerformOutcome outcome = presenter.Perform(progress, cancel);
    EXPECT_EQ(outcome, renamed ? PerformOutcome::NotStarted : PerformOutcome::EndedWithError);
    presenter.ReportRunEnd(outcome);
    ASSERT_EQ(prompts.messages.size(), 1u);
    if (renamed) {
      EXPECT_EQ(prompts.LastMessage(), "The input file name was not saved: cannot write the settings file " +
                                           settingsFile_ + ": Permission denied.");
    } else {
      EXPECT_EQ(prompts.LastMessage().rfind("The run ended with an error:\n\nError opening your input file: ", 0), 0u)
          << prompts.LastMessage();
    }
    // In both cases the file's bytes and its permission bits are unchanged.
    std::ifstream after(settingsFile_, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
    EXPECT_EQ(std::filesystem::status(settingsFile_).permissions(), std::filesystem::perms(0444));
  }
  std::filesystem::permissions(settingsFile_, std::filesystem::perms(0600));
}

// A run from the window ends saying what the command line says: the counts,
// the records a production run could not replace (no success) or a test run
// would leave alone, where a cancelled run stopped, and the summary's path;
// also after an error. Catalogue records whose own text is not well-formed
// UTF-8, cannot be held as read or whose history is dated ahead of the clock
// are counted apart from the catalogue's refusals, and a record in two lists
// is one record. Records that may have been replaced (the answer to the commit lost) are
// named apart from both.
TEST(MainWindowPresenterRunEnd, TheCountsAndTheRecordsLeftAloneAreShownWithTheSummary) {
  // Fields after message have defaults, so the short rows leave them at zero, false and 22 records
  // read. In the ill-formed row, for example, 1 failed plus 2 ill-formed gives "3 records could
  // not be updated". In the may-have-been-replaced row, the 1 such record is counted neither as
  // updated nor as not updated.
  const struct {
    const char* name;
    bool production;
    std::int32_t failed, notAllowed;
    PerformOutcome outcome;
    std::string message;
    std::int32_t illFormed = 0;
    bool cancelled = false;
    std::int32_t historyAhead = 0;
    std::int32_t changed = 0;
    std::int32_t read = 22;
    std::int32_t maybeReplaced = 0;
    std::int32_t notHeld = 0;
  } cases[] = {
      {"refused", true, 22, 0, PerformOutcome::Completed,
       "The production run ended: 22 records read, 0 records updated; 22 records could not be updated (22 due to "
       "Zerudid errors, 0 not allowed to the operator)."},
      {"not allowed", true, 0, 1, PerformOutcome::Completed,
       "The production run ended: 22 records read, 0 records updated; 1 record could not be updated (0 due to "
       "Zerudid errors, 1 not allowed to the operator)."},
      {"after an error", true, 3, 0, PerformOutcome::EndedWithError,
       "The run ended with an error:\n\nlost\n\nThe production run ended: 22 records read, 0 records updated; 3 "
       "records could not be updated (3 due to Zerudid errors, 0 not allowed to the operator)."},
      {"ill-formed catalogue text", true, 1, 0, PerformOutcome::Completed,
       "The production run ended: 22 records read, 0 records updated; 3 records could not be updated (1 due to "
       "Zerudid errors, 2 not well-formed UTF-8 in the catalogue, 0 not allowed to the operator).",
       2},
      {"history ahead of the clock", true, 0, 0, PerformOutcome::Completed,
       "The production run ended: 22 records read, 1 record updated; 20 records could not be updated (0 due to "
       "Zerudid errors, 20 with a history row dated ahead of the clock, 0 not allowed to the operator).",
       0, false, 20, 1},
      {"cancelled", true, 0, 0, PerformOutcome::Completed,
       "The production run was cancelled: 22 records read, 0 records updated.\n\nRun cancelled by the operator "
       "after input record 22; no later record was read.",
       0, true},
      {"cancelled with a refusal", true, 1, 0, PerformOutcome::Completed,
       "The production run was cancelled: 22 records read, 0 records updated; 1 record could not be updated (1 due "
       "to Zerudid errors, 0 not allowed to the operator).\n\nRun cancelled by the operator after input record 22; "
       "no later record was read.",
       0, true},
      {"test run", false, 22, 0, PerformOutcome::Completed,
       "The test run ended: 22 records read, 0 records would have been updated; 22 records would not be updated (22 "
       "due to Zerudid errors, 0 not allowed to the operator)."},
      {"test run of a history ahead of the clock", false, 0, 0, PerformOutcome::Completed,
       "The test run ended: 21 records read, 1 record would have been updated; 20 records would not be updated (0 "
       "due to Zerudid errors, 20 with a history row dated ahead of the clock, 0 not allowed to the operator).",
       0, false, 20, 1, 21},
      {"test run of one record", false, 0, 0, PerformOutcome::Completed,
       "The test run ended: 1 record read, 1 record would have been updated.", 0, false, 0, 1, 1},
      {"test run cancelled", false, 0, 0, PerformOutcome::Completed,
       "The test run was cancelled: 22 records read, 0 records would have been updated.\n\nRun cancelled by the "
       "operator after input record 22; no later record was read.",
       0, true},
      {"all replaced", true, 0, 0, PerformOutcome::Completed,
       "The production run ended: 22 records read, 22 records updated.", 0, false, 0, 22},
      {"catalogue text not held as read", true, 0, 0, PerformOutcome::Completed,
       "The production run ended: 22 records read, 0 records updated; 3 records could not be updated (0 due to "
       "Zerudid errors, 1 not well-formed UTF-8 in the catalogue, 2 not held as read in the catalogue, 0 not allowed "
       "to the operator).",
       1, false, 0, 0, 22, 0, 2},
      {"may have been replaced", true, 0, 0, PerformOutcome::EndedWithError,
       "The run ended with an error:\n\nlost\n\nThe production run ended: 22 records read, 2 records updated; 1 "
       "record may have been replaced: the connection was lost before the answer to its commit came.",
       0, false, 0, 2, 22, 1},
      {"refused, then may have been replaced", true, 2, 0, PerformOutcome::EndedWithError,
       "The run ended with an error:\n\nlost\n\nThe production run ended: 22 records read, 0 records updated; 2 "
       "records could not be updated (2 due to Zerudid errors, 0 not allowed to the operator); 1 record may have "
       "been replaced: the connection was lost before the answer to its commit came.",
       0, false, 0, 0, 22, 1},
  };
  // A fresh state, session, prompts and presenter for each row; tallies are filled directly and
  // Perform is never called.
  for (const auto& c : cases) {
    RunState state;
    CatalogueSession session;
    ScriptedPrompts prompts;
    MainWindowPresenter presenter(state, session, prompts);
    state.Settings.Options.ProductionRun = c.production;
    RunTallies& tallies = state.Counters.Tallies;
    tallies.RecordsRead = c.read;
    // Each list names records of its own, some of them twice.
    int number = 0;
    for (std::int32_t i = 0; i < c.changed; ++i) {
      const std::string record = std::to_string(++number);
      EXPECT_TRUE(tallies.Changed.Add(record));
      EXPECT_FALSE(tallies.Changed.Add(record));
    }
    // Pairs each table with its count from the row, so one loop fills them all.
    const std::pair<RecordTable*, std::int32_t> lists[] = {
        {&tallies.FailedUpdate, c.failed},
        {&tallies.NotAllowed, c.notAllowed},  {&tallies.IllFormedCatalogue, c.illFormed},
        {&tallies.HistoryAhead, c.historyAhead}, {&tallies.MaybeReplaced, c.maybeReplaced},
        {&tallies.NotHeldCatalogue, c.notHeld}};
    for (const auto& [list, count] : lists) {
      for (std::int32_t i = 0; i < count; ++i) {
        const std::string record = std::to_string(++number);
        EXPECT_TRUE(list->Add(record, "B " + record));
        EXPECT_FALSE(list->Add(record, "B " + record));
      }
    }
    if (c.cancelled) {
      tallies.CancelledText = "Run cancelled by the operator after input record 22; no later record was read";
    }
    // RunErrorText is set only for the error rows, whose expected message then opens with "lost".
    if (c.outcome == PerformOutcome::EndedWithError) tallies.RunErrorText = "lost";
    // A fixed path that every row's expected message ends with.
    state.SummaryReportPath = "/r/T.Report.txt";
    presenter.ReportRunEnd(c.outcome);
    ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
    EXPECT_EQ(prompts.LastMessage(), c.message + "\n\nThe summary report is /r/T.Report.txt") << c.name;
    EXPECT_EQ(prompts.messages[0].caption, "Tamsel") << c.name;
  }
}

// A record listed for two reasons (refused by one OCLC record's change, left
// alone for its history at another's) is one record not updated.
TEST(MainWindowPresenterRunEnd, ARecordInTwoListsIsOneRecord) {
  RunState state;
  state.Settings.Options.ProductionRun = true;
  RunTallies& tallies = state.Counters.Tallies;
  // Record 7 sits in two lists and record 8 in a third. Each list counts 1, but only 2 distinct
  // records are not replaced.
  tallies.FailedUpdate.Add("7", "B 7.  Reason: 41");
  tallies.HistoryAhead.Add("7", "B 7.  Reason: its history holds ...");
  tallies.NotAllowed.Add("8", "B 8");
  EXPECT_EQ(RecordsNotReplaced(state), 2);
  EXPECT_EQ(RecordsNotReplacedText(state),
            "2 records could not be updated (1 due to Zerudid errors, 1 with a history row dated ahead of the clock, "
            "1 not allowed to the operator)");
  // In a test run none count as not replaced; the same 2 records count as left alone instead.
  state.Settings.Options.ProductionRun = false;
  EXPECT_EQ(RecordsNotReplaced(state), 0);
  EXPECT_EQ(RecordsLeftAlone(state), 2);
}

TEST(MainWindowPresenterBrowse, StartsInTheInputFilesFolder) {
  // The start folder is the text before the last slash or backslash. With no separator, or only a
  // leading one, it is empty.
  EXPECT_EQ(MainWindowPresenter::InputFileStartFolder("C:\\data\\oclc.mrc"), "C:\\data");
  EXPECT_EQ(MainWindowPresenter::InputFileStartFolder("/data/oclc.mrc"), "/data");
  EXPECT_EQ(MainWindowPresenter::InputFileStartFolder("oclc.mrc"), "");
  EXPECT_EQ(MainWindowPresenter::InputFileStartFolder("\\oclc.mrc"), "");
  RunState state;
  CatalogueSession session;
  ScriptedPrompts prompts;
  MainWindowPresenter presenter(state, session, prompts);
  presenter.InputFileText = "/data/oclc.mrc";
  // No file is queued in ScriptedPrompts, so the chooser returns nothing and the text is kept. The
  // chooser still received the title, the filter and the current name's folder.
  presenter.BrowseInputFile();  // cancelled
  EXPECT_EQ(presenter.InputFileText, "/data/oclc.mrc");
  EXPECT_EQ(prompts.chooserTitle, "Find file of record numbers");
  EXPECT_EQ(prompts.chooserFilter, "all files (*.*)|*.*");
  EXPECT_EQ(prompts.chooserFolder, "/data");
  // With a file queued, the chooser's answer replaces the input name.
  prompts.files = {"/other/new.mrc"};
  presenter.BrowseInputFile();
  EXPECT_EQ(presenter.InputFileText, "/other/new.mrc");
}

// The settings file keeps a prefix of at most 29 characters, shorter than the
// test schemas' names on PostgreSQL; the queries are tested on both engines
// with the lists themselves.
TEST(MainWindowPresenterPerform, NoCommandIsAllowedWhilePerformIsInHand) {
  RunState state;
  CatalogueSession session;
  ScriptedPrompts prompts;
  MainWindowPresenter presenter(state, session, prompts);
  // BeginPerform takes the commands away, and a second BeginPerform while one is in hand returns
  // false. EndPerform gives the commands back, so BeginPerform succeeds again.
  EXPECT_TRUE(presenter.MenuCommandsAllowed());
  ASSERT_TRUE(presenter.BeginPerform());
  EXPECT_FALSE(presenter.MenuCommandsAllowed());
  EXPECT_FALSE(presenter.BeginPerform());
  EXPECT_FALSE(presenter.MenuCommandsAllowed());
  // A Perform refused by its checks gives the commands back.
  presenter.EndPerform();
  EXPECT_TRUE(presenter.MenuCommandsAllowed());
  EXPECT_TRUE(presenter.BeginPerform());
}

// Only SQLite is instantiated here; EngineParamName is passed as gtest's name generator for the
// instances.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowPresenterTest, ::testing::Values(Engine::SQLite),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
