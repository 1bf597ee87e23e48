// tamsel-run's command line and what a run writes into its settings file:
// each option once, never a test run turned into a production run, a file
// given with --input read for that run only, and a settings file that holds
// a password left for its owner alone.
#include "run/loop/run_command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "catalogue/zerudid_reader_class7.h"
#include "marc/ini.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "run/loop/perform.h"
#include "as_other_account.h"
#include "immutable_file.h"
#include "scoped_environment.h"
#include "scoped_current_folder.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

class RunCommandLineTest : public SettingsFolderTest {
 protected:
  // A settings file of a run that reaches no catalogue: it stops at its
  // input file, after Perform has saved what it saves.
  // `reports` names a folder of its own for the reports, made here.
  std::string WriteSettings(const std::string& reports = "") {
    const std::string settings = PathOf("Tamsel.INI");
    if (!reports.empty()) std::filesystem::create_directory(PathOf(reports));
    WriteWhole(settings, "[File]\nName=" + PathOf("saved.mrc") +
                             "\n[Connection]\nDSN=tamsel_nowhere\nTNP=main.\n[Read]\nUID=reader\nPWD=r3ad\n"
                             "[Write]\nUID=writer\nPWD=wr1te\n[Folders]\nFolderForReports=" +
                             PathOf(reports) + "/\n[General]\nProductionDefault=False\n");
    std::filesystem::permissions(settings, std::filesystem::perms(0644));
    return settings;
  }

  int Run(std::vector<std::string> arguments, std::string& output) {
    std::vector<const char*> argv = {"tamsel-run"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::ostringstream err;
    NeverCancel never;
    const int code = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, never, false);
    output = out.str() + err.str();
    return code;
  }
};

TEST_F(RunCommandLineTest, AnOptionTwiceOrBothKindsOfRunAreRefused) {
  const std::string s = WriteSettings();
  const std::string before = ReadWhole(s);
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"-i", s, "--test", "--production"}, "--production and --test cannot be given together"},
      {{"-i", s, "--production", "--test"}, "--production and --test cannot be given together"},
      {{"--test", "-i", s, "--production"}, "--production and --test cannot be given together"},
      {{"-i", s, "--test", "--test"}, "the option --test is given twice"},
      {{"-i", s, "--production", "--production"}, "the option --production is given twice"},
      {{"-i", s, "-i", s}, "the option -i is given twice"},
      {{"-i" + s, "-i", s}, "the option -i is given twice"},
      {{"-i", s, "--input", "a.mrc", "--input", "b.mrc"}, "the option --input is given twice"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(Run(c.arguments, output), kRunExitNotStarted) << c.message;
    EXPECT_NE(output.find("tamsel-run: " + c.message + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: tamsel-run"), std::string::npos) << output;
  }
  // Nothing ran and nothing was saved.
  EXPECT_EQ(ReadWhole(s), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// Refused before the run, with exit 2 and a message saying why; the settings
// file is left as it was and no report is made.
TEST_F(RunCommandLineTest, WhatPerformOrTheSettingsFileRefusesEndsWith2) {
  const std::string s = WriteSettings();
  const std::string before = ReadWhole(s);
  std::filesystem::create_directory(PathOf("folder.INI"));
  auto withLine = [&](const std::string& line, const std::string& value) {
    std::string text = before;
    const std::size_t at = text.find("\n" + line + "=") + line.size() + 2;
    text.replace(at, text.find('\n', at) - at, value);
    return text;
  };
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string settingsText;  // "" keeps the file as WriteSettings wrote it
    std::string message;
  } cases[] = {
      {"empty --input", {"-i", s, "--test", "--input", ""}, "", "Tamsel: Supply a file name\n"},
      {"blank --input", {"-i", s, "--test", "--input", "   "}, "", "Tamsel: Supply a file name\n"},
      {"white-space --input", {"-i", s, "--test", "--input", " \t\n"}, "", "Tamsel: Supply a file name\n"},
      {"long input file in the settings", {"-i", s, "--test"}, withLine("Name", "/" + std::string(260, 'n')),
       "Tamsel: The value of [File] Name has 261 characters, more than the 254 that can be kept; supply a shorter "
       "name. The run was not started.\n"},
      {"long reports folder", {"-i", s, "--test"}, withLine("FolderForReports", "/" + std::string(300, 'r')),
       "Tamsel: The value of [Folders] FolderForReports has 301 characters, more than the 259 that can be kept; "
       "correct it in the Options. The run was not started.\n"},
      {"long 040 list", {"-i", s, "--test", "--input", "given.mrc"},
       before + "OmitRecordsWithCertain040Codes=" + std::string(1000, 'a') + "\n",
       "Tamsel: The box \"Ignore 'no match found' records with these 040 characteristics\" on the \"Reports\" tab "
       "([General] OmitRecordsWithCertain040Codes) has 1000 characters, more than the 999 that can be kept; shorten "
       "it. The run was not started.\n"},
      {"a device as settings file", {"-i", "/dev/zero", "--test"}, "",
       "tamsel-run: the settings file /dev/zero is not a regular file\n"},
      {"a folder as settings file", {"-i", PathOf("folder.INI"), "--test"}, "",
       "tamsel-run: the settings file " + PathOf("folder.INI") + " is not a regular file\n"},
      {"no settings file", {"-i", PathOf("absent.INI"), "--test"}, "",
       "tamsel-run: the settings file " + PathOf("absent.INI") + " does not exist\n"},
      {"empty prefix", {"-i", s, "--test"}, withLine("TNP", ""), "Tamsel: The table name prefix is empty"},
      {"long data source", {"-i", s, "--test"}, withLine("DSN", "abcdefghijabcdefghijabcdefghijXYZ"),
       "Tamsel: The value of [Connection] DSN has 33 characters, more than the 29 that can be kept; correct it in "
       "the Options. The run was not started.\n"},
      {"long prefix", {"-i", s, "--test"}, withLine("TNP", "abcdefghijabcdefghijabcdefghijklmnopqrs."),
       "Tamsel: The value of [Connection] TNP has 40 characters, more than the 29 that can be kept"},
      {"long user", {"-i", s, "--test"}, withLine("UID", "readerreaderreaderreaderreader1"),
       "Tamsel: The value of [Read] UID has 31 characters, more than the 29 that can be kept"},
      // Run, such a list would make every match a title mismatch or a
      // record the catalogue refuses, blamed on the catalogue.
      {"245 in the OCLC record's remove list", {"-i", s, "--test"}, before + "[OBase]\nRemoveThese=650 245\n",
       "Tamsel: The remove list on the \"When OCLC is base record\" tab ([OBase] RemoveThese) takes the 245, whose "
       "titles the run compares and which every catalogue record must hold; take it out of the list. The run was "
       "not started.\n"},
      {"245 in a group of the catalogue record's remove list", {"-i", s, "--test"},
       before + "[VBase]\nRemoveThese=2XX 650\n",
       "Tamsel: The remove list on the \"When Zerudid is base record\" tab ([VBase] RemoveThese) takes the 245"},
      {"001 in a range", {"-i", s, "--test"}, before + "[VBase]\nRemoveThese=001-009\n",
       "([VBase] RemoveThese) takes the 001, the record's control number, which the OCLC search reads and the "
       "catalogue record must keep; take it out of the list."},
      // A group of the tag 000 alone names no field: said, not passed over.
      {"0XX in a remove list", {"-i", s, "--test"}, before + "[OBase]\nRemoveThese=650 0XX\n",
       "Tamsel: The remove list on the \"When OCLC is base record\" tab ([OBase] RemoveThese) has \"0XX\", which "
       "names no field; correct it or take it out of the list. The run was not started.\n"},
      // A tab between two tags separates them: the 245 is taken.
      {"a tab between two tags", {"-i", s, "--test"}, before + "[OBase]\nRemoveThese=650\t245\n",
       "([OBase] RemoveThese) takes the 245, whose titles the run compares"},
  };
  for (const auto& c : cases) {
    const std::string settingsText = c.settingsText.empty() ? before : c.settingsText;
    WriteWhole(s, settingsText);
    std::string output;
    EXPECT_EQ(Run(c.arguments, output), kRunExitNotStarted) << c.name << ": " << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
    EXPECT_EQ(output.find("records read"), std::string::npos) << c.name << ": " << output;
    EXPECT_EQ(ReadWhole(s), settingsText) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2) << c.name;
  }
}

// A settings file that cannot be read, or a default connection file that
// the settings file takes values from and that cannot be read, is said so
// with the system's reason, and nothing runs: run on defaults, it would be
// another run ("The table name prefix is empty", or another catalogue).
TEST_F(RunCommandLineTest, AFileThatCannotBeReadIsSaidSoAndNothingRuns) {
  const std::string s = WriteSettings();
  const std::string config = PathOf("config");
  std::filesystem::create_directory(config);
  const std::string fallback = config + "/DravikDefaultConnection.ini";
  WriteWhole(fallback, "[Connection]\nDSN=tamsel_nowhere\nTNP=main.\n");
  ScopedEnvironment configFolder("TAMSEL_CONFIG_DIR", config.c_str());
  // An ordinary account reaches the files, and cannot read the one made so.
  std::filesystem::permissions(folder_, std::filesystem::perms(0711));
  std::filesystem::permissions(config, std::filesystem::perms(0711));
  const uid_t account = testing::OrdinaryAccount();
  ASSERT_EQ(::chown(s.c_str(), account, account), 0);
  ASSERT_EQ(::chown(fallback.c_str(), account, account), 0);
  const std::string withoutConnection = "[Folders]\nFolderForReports=" + PathOf("") + "/\n";
  const struct {
    const char* name;
    std::string settingsText;
    std::string unreadable;
    std::string message;
  } cases[] = {
      {"the settings file", ReadWhole(s), s,
       "tamsel-run: the settings file " + s + " cannot be read (Permission denied); the run was not started\n"},
      {"the default file the data source comes from", withoutConnection, fallback,
       "Tamsel: The default connection file " + fallback +
           " cannot be read (Permission denied), and the settings file takes [Read] UID from it. The run was not "
           "started.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWhole(s, c.settingsText);
    std::filesystem::permissions(c.unreadable, std::filesystem::perms::none);
    // The output goes back through a pipe.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int code = testing::RunAsOrdinaryAccount([&] {
      std::string output;
      const int status = Run({"-i", s, "--test"}, output);
      (void)!::write(pipe[1], output.data(), output.size());
      return status;
    });
    ::close(pipe[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    std::filesystem::permissions(c.unreadable, std::filesystem::perms(0644));
    EXPECT_EQ(code, kRunExitNotStarted) << output;
    EXPECT_EQ(output, c.message);
    EXPECT_EQ(ReadWhole(s), c.settingsText);
  }
  // Readable, the settings file runs.
  WriteWhole(s, cases[0].settingsText);
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitRunError) << output;
  EXPECT_NE(output.find("Test run ended"), std::string::npos) << output;
}

// A settings file that takes its data source from the default connection
// file, when there is no such file, is refused naming the missing file; a
// settings file that holds its own connection needs none.
TEST_F(RunCommandLineTest, AMissingDefaultConnectionFileIsNamed) {
  const std::string s = WriteSettings();
  const std::string withConnection = ReadWhole(s);
  const std::string config = PathOf("config");
  std::filesystem::create_directory(config);
  ScopedEnvironment configFolder("TAMSEL_CONFIG_DIR", config.c_str());
  const std::string fallback = config + "/DravikDefaultConnection.ini";
  // Without its connection group (the accounts stay).
  std::string without = withConnection;
  const std::size_t from = without.find("[Connection]");
  without.erase(from, without.find("[Read]") - from);
  WriteWhole(s, without);
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitNotStarted) << output;
  EXPECT_EQ(output, "Tamsel: The default connection file " + fallback +
                        " does not exist, and the settings file takes [Connection] DSN and TNP from it; name the data "
                        "source in the Options. The run was not started.\n");
  // There, it gives the connection.
  WriteWhole(fallback, "[Connection]\nDSN=tamsel_nowhere\nTNP=main.\n");
  EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitRunError) << output;
  EXPECT_NE(output.find("Test run ended"), std::string::npos) << output;
  // A settings file with its own connection runs without it.
  std::filesystem::remove(fallback);
  WriteWhole(s, withConnection);
  EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitRunError) << output;
  EXPECT_NE(output.find("Test run ended"), std::string::npos) << output;
}

// -i with a name and no folder reads the file of that name in the current
// folder, never its namesake in the configuration folder.
TEST_F(RunCommandLineTest, ANameWithoutAFolderIsTheCurrentFoldersFile) {
  const std::string here = WriteSettings();
  const std::string hereText = ReadWhole(here);
  const std::string namesake = ConfigurationFolder() + "/Tamsel.INI";
  std::filesystem::create_directories(ConfigurationFolder());
  WriteWhole(namesake, "[File]\nName=" + PathOf("namesake.mrc") +
                           "\n[Connection]\nDSN=tamsel_namesake\nTNP=other.\n[Folders]\nFolderForReports=" +
                           PathOf("") + "/\n[General]\nProductionDefault=True\n");
  const std::string namesakeText = ReadWhole(namesake);
  {
    ScopedCurrentFolder current(folder_);
    std::string output;
    EXPECT_EQ(Run({"-i", "Tamsel.INI"}, output), kRunExitRunError) << output;
    // This folder's settings: a test run of saved.mrc.
    EXPECT_NE(output.find("Test run ended"), std::string::npos) << output;
    const std::size_t at = output.find("Summary report: ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string summary = ReadWhole(output.substr(at + 16, output.find('\n', at) - at - 16));
    EXPECT_NE(summary.find("Source file: " + PathOf("saved.mrc")), std::string::npos) << summary;
    EXPECT_NE(summary.find("tamsel_nowhere"), std::string::npos) << summary;
  }
  // The run writes into neither file.
  EXPECT_EQ(ReadWhole(here), hereText);
  EXPECT_EQ(ReadWhole(namesake), namesakeText);
  std::filesystem::remove(namesake);
}

// With neither --test nor --production the settings file's default decides,
// and a file without one makes a production run.
TEST_F(RunCommandLineTest, WithoutEitherFlagTheSettingsDefaultDecides) {
  const std::string s = WriteSettings();
  const std::string before = ReadWhole(s);
  const std::size_t at = before.find("ProductionDefault=False\n");
  ASSERT_NE(at, std::string::npos);
  const struct {
    std::string general;
    const char* ended;
  } cases[] = {
      {"", "Production run ended"},
      {"ProductionDefault=True\n", "Production run ended"},
      {"ProductionDefault=False\n", "Test run ended"},
  };
  for (const auto& c : cases) {
    WriteWhole(s, before.substr(0, at) + c.general);
    std::string output;
    EXPECT_EQ(Run({"-i", s}, output), kRunExitRunError) << output;
    EXPECT_NE(output.find(c.ended), std::string::npos) << c.general << output;
  }
}

// A summary report that could not be made is not named as if it were there.
TEST_F(RunCommandLineTest, ASummaryReportNotWrittenIsSaidSo) {
  const std::string s = WriteSettings();
  Ini::WriteProfileString(s, "Folders", "FolderForReports", PathOf("absent") + "/");
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitRunError) << output;
  EXPECT_EQ(output.find("Summary report: "), std::string::npos) << output;
  EXPECT_NE(output.find("No summary report: " + PathOf("absent") + "/"), std::string::npos) << output;
  EXPECT_NE(output.find(" was not written. This run changed nothing.\n"), std::string::npos) << output;
}

// Two runs with the same report names in the same second: the second finds
// the first one's summary under its own summary's name. It never names that
// report as its own, and says that it changed nothing.
TEST_F(RunCommandLineTest, ARunWhoseSummaryNameIsTakenSaysItIsAnotherRunsAndItChangedNothing) {
  const std::string s = WriteSettings();
  struct FixedClock {
    FixedClock() { SetNowForTesting(DateTimeValue{2024, 1, 2, 3, 4, 5}); }
    ~FixedClock() { SetNowForTesting(std::nullopt); }
  } sameSecond;
  std::string first;
  EXPECT_EQ(Run({"-i", s, "--test"}, first), kRunExitRunError) << first;
  const std::size_t at = first.find("Summary report: ");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string summary = first.substr(at + 16, first.find('\n', at) - at - 16);
  const std::string firstReport = ReadWhole(summary);
  std::string second;
  EXPECT_EQ(Run({"-i", s, "--test"}, second), kRunExitRunError) << second;
  EXPECT_EQ(second.find("Summary report: "), std::string::npos) << second;
  EXPECT_EQ(second.find(" was not written"), std::string::npos) << second;
  EXPECT_NE(second.find("No summary report: " + summary + " is another run's or another file's; this run changed "
                        "nothing.\n"),
            std::string::npos)
      << second;
  // The reason is said once.
  const std::string why = "Cannot create summary report " + summary +
                          ": a file or link of that name already exists, most likely the summary of another run with "
                          "the same report names, started in the same second. This run stopped before it read or "
                          "changed anything.\n";
  const std::size_t said = second.find(why);
  EXPECT_NE(said, std::string::npos) << second;
  EXPECT_EQ(second.find(why, said + 1), std::string::npos) << second;
  EXPECT_EQ(ReadWhole(summary), firstReport);
}

TEST_F(RunCommandLineTest, InputIsForThisRunOnlyAndTheSettingsFileIsNotTouched) {
  const std::string s = WriteSettings();
  const std::string before = ReadWhole(s);
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test", "--input", PathOf("other.mrc")}, output), kRunExitRunError) << output;
  EXPECT_NE(output.find("Error opening your input file"), std::string::npos) << output;
  // The run read the other file ...
  const std::size_t at = output.find("Summary report: ");
  ASSERT_NE(at, std::string::npos) << output;
  const std::string summary = ReadWhole(output.substr(at + 16, output.find('\n', at) - at - 16));
  EXPECT_NE(summary.find("Source file: " + PathOf("other.mrc")), std::string::npos) << summary;
  // ... and the settings file still names its own: the run options are the
  // file's own, so the run leaves it as it was, mode and all.
  EXPECT_EQ(ReadWhole(s), before);
  EXPECT_EQ(ModeOf(s), 0644u);
}

// A settings file made read-only (or immutable) is how a library says "do
// not change this": a test run on it runs, and leaves it as it was, mode,
// file and all.
TEST_F(RunCommandLineTest, ARunOnAReadOnlySettingsFileLeavesItAsItWas) {
  for (const bool immutable : {false, true}) {
    SCOPED_TRACE(immutable ? "immutable" : "mode 444");
    const std::string s = WriteSettings(immutable ? "immutable" : "read-only");
    std::filesystem::permissions(s, std::filesystem::perms(0444));
    const std::string before = ReadWhole(s);
    struct stat was {};
    ASSERT_EQ(::stat(s.c_str(), &was), 0);
    std::optional<testing::ScopedImmutableFile> flag;
    if (immutable) {
      flag.emplace(s);
      if (!flag->Refusal().empty()) {
        if (testing::ScopedImmutableFile::InContinuousIntegration()) FAIL() << flag->Refusal();
        GTEST_SKIP() << flag->Refusal();
      }
    }
    std::string output;
    EXPECT_EQ(Run({"-i", s, "--test"}, output), kRunExitRunError) << output;
    EXPECT_NE(output.find("Error opening your input file"), std::string::npos) << output;
    EXPECT_EQ(output.find("not saved"), std::string::npos) << output;
    struct stat is {};
    ASSERT_EQ(::stat(s.c_str(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(ReadWhole(s), before);
    flag.reset();
    std::filesystem::permissions(s, std::filesystem::perms(0644));
  }
}

TEST_F(RunCommandLineTest, PerformFromTheWindowKeepsTheInputFileAndTheSettingsPrivate) {
  RunState state;
  state.Settings.Connection.SettingsFile = WriteSettings();
  state.Settings.Connection.FolderForReports = PathOf("") + "/";
  state.Settings.Connection.TableNamePrefix = "main.";
  state.Settings.Connection.Dsn = "tamsel_nowhere";  // as the settings file names it
  PerformRequest request;
  request.InputFileText = PathOf("chosen.mrc");
  ZerudidReaderClass7 reader;
  SilentProgress progress;
  NeverCancel cancel;
  RecordedMessages messages;
  NoFileChooser files;
  RunUi ui{progress, cancel, messages, files};
  EXPECT_EQ(Perform(request, state, reader, ui), PerformOutcome::EndedWithError);
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(state.Settings.Connection.SettingsFile, "File", "Name", 1000),
            PathOf("chosen.mrc"));
  EXPECT_EQ(ModeOf(state.Settings.Connection.SettingsFile), 0600u);
}

TEST_F(RunCommandLineTest, ASettingsFileWithoutAPasswordKeepsItsMode) {
  const std::string s = PathOf("NoPassword.INI");
  WriteWhole(s, "[Connection]\nDSN=tamsel_nowhere\nTNP=main.\n[Read]\nUID=reader\nPWD=\n[Folders]\nFolderForReports=" +
                    PathOf("") + "/\n");
  std::filesystem::permissions(s, std::filesystem::perms(0644));
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test", "--input", PathOf("missing.mrc")}, output), kRunExitRunError) << output;
  EXPECT_EQ(ModeOf(s), 0644u);
}

}  // namespace
}  // namespace tamsel
