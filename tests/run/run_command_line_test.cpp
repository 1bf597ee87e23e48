// tamsel-run's command line and what a run writes into its settings file:
// each option once, never a test run turned into a production run, a file
// given with --input read for that run only, and a settings file that holds
// a password left for its owner alone.
#include "run/loop/run_command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "catalogue/zerudid_reader_class7.h"
#include "marc/ini.h"
#include "run/loop/perform.h"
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
  std::string WriteSettings() {
    const std::string settings = PathOf("Tamsel.INI");
    WriteWhole(settings, "[File]\nName=" + PathOf("saved.mrc") +
                             "\n[Connection]\nDSN=tamsel_nowhere\n[Read]\nUID=reader\nPWD=r3ad\n"
                             "[Write]\nUID=writer\nPWD=wr1te\n[Folders]\nFolderForReports=" +
                             PathOf("") + "/\n[General]\nProductionDefault=False\n");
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

TEST_F(RunCommandLineTest, InputIsForThisRunOnlyAndTheSettingsStayPrivate) {
  const std::string s = WriteSettings();
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--test", "--input", PathOf("other.mrc")}, output), kRunExitRunError) << output;
  EXPECT_NE(output.find("Error opening your input file"), std::string::npos) << output;
  // The run read the other file ...
  const std::size_t at = output.find("Summary report: ");
  ASSERT_NE(at, std::string::npos) << output;
  const std::string summary = ReadWhole(output.substr(at + 16, output.find('\n', at) - at - 16));
  EXPECT_NE(summary.find("Source file: " + PathOf("other.mrc")), std::string::npos) << summary;
  // ... and the settings file still names its own; the run options it saved
  // left the file with the passwords readable by its owner only.
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(s, "File", "Name", 1000), PathOf("saved.mrc"));
  EXPECT_EQ(ModeOf(s), 0600u);
}

TEST_F(RunCommandLineTest, PerformFromTheWindowKeepsTheInputFileAndTheSettingsPrivate) {
  RunState state;
  state.Settings.Connection.SettingsFile = WriteSettings();
  state.Settings.Connection.FolderForReports = PathOf("") + "/";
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
  WriteWhole(s, "[Connection]\nDSN=tamsel_nowhere\n[Read]\nUID=reader\nPWD=\n[Folders]\nFolderForReports=" +
                    PathOf("") + "/\n");
  std::filesystem::permissions(s, std::filesystem::perms(0644));
  std::string output;
  EXPECT_EQ(Run({"-i", s, "--input", PathOf("missing.mrc")}, output), kRunExitRunError) << output;
  EXPECT_EQ(ModeOf(s), 0644u);
}

}  // namespace
}  // namespace tamsel
