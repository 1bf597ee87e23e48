// Windows in processes of their own saving one settings file at the same
// moment, through the presenters the shell drives: two or three of them,
// each with its Options dialog open and a value changed in it (or a run
// option changed in the main window), press OK (or Exit) within a few
// milliseconds of each other, in a random order. Every window is told its
// change was saved, and the file holds every window's change and reads as
// before but for them. The sweep is sampled here; TAMSEL_FULL_SWEEP=1 runs
// it whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window_presenter.h"
#include "app/options_dialog_presenter.h"
#include "file_contents.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/run_options_storage.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

// What a window changes: a value of its Options dialog, or a run option of
// the main window saved by Exit.
enum class Change { kNucCode, kFolderForReports, kValidationPath, kRetention, kSubfield5 };

class SettingsSaveRaceTest : public ShellCatalogueTest {
 protected:
  void SetUp() override {
    ShellCatalogueTest::SetUp();
    if (IsSkipped()) return;
    settingsFile_ = configFolder_ + "/shared.ini";
  }

  std::string SettingsText() const {
    return "[File]\nName=/srv/oclc/batch.mrc\n[Read]\nUID=" + db_.user + "\nPWD=" +
           Password::ScramblePassword(db_.password.empty() ? "unused" : db_.password) + "\n[Write]\nUID=cat1\nPWD=" +
           Password::ScramblePassword("pw1") + "\n[Connection]\nDSN=" + db_.dsn + "\nTNP=" + db_.prefix +
           "\nZerudidPath=/opt/zerudid/\n[Folders]\nFolderForReports=/srv/reports/\n[Miscellaneous]\n"
           "OwningLibraryString=17 3\nHappening=30\nBooleansDefaultTrue=FTTTTTTTTT\nNucCode=N0\n"
           "ValidationPath=/srv/validation/\n[General]\nCancelledOclcRetention=2\n[Subfield5]\n5=F\n8=TXY\n";
  }

  // In a child: a window opens on the file, changes its value, waits for the
  // start, then saves after `delay`. 0 when it was told its change was saved.
  int SaveInAWindow(Change change, const std::string& value, int ready, int start, std::chrono::microseconds delay) {
    RunState state;
    CatalogueSession catalogue;
    ScriptedPrompts prompts;
    MainWindowPresenter main(state, catalogue, prompts);
    if (main.StartUp("-i " + settingsFile_) != StartUpOutcome::Opened) return 2;
    std::unique_ptr<OptionsDialogPresenter> dialog;
    switch (change) {
      case Change::kNucCode:
      case Change::kFolderForReports:
      case Change::kValidationPath: {
        dialog = std::make_unique<OptionsDialogPresenter>(state.Settings.Connection, main.Form().Shown, catalogue,
                                                          prompts);
        dialog->Open();
        OptionsDialogFields& fields = dialog->Fields();
        if (change == Change::kNucCode) fields.NucCode = value;
        if (change == Change::kFolderForReports) fields.FolderForReports = value;
        if (change == Change::kValidationPath) fields.ValidationPath = value;
        break;
      }
      case Change::kRetention: main.Form().Shown.CancelledOclcRetention = std::stoi(value); break;
      case Change::kSubfield5:
        main.Form().Subfield5Boxes[1] = true;
        main.Form().Subfield5Texts[1] = value;
        break;
    }
    char c = 'r';
    if (::write(ready, &c, 1) != 1) return 3;
    if (::read(start, &c, 1) != 0) return 3;  // the start: the pipe closed
    std::this_thread::sleep_for(delay);
    if (dialog) {
      if (dialog->Ok() != OptionsOutcome::Saved) return 4;
      if (!main.SaveRunOptions("The connection settings were saved.")) return 5;
      return prompts.messages.empty() ? 0 : 6;
    }
    return main.SaveRunOptionsForExit() && prompts.messages.empty() && prompts.questions.empty() ? 0 : 7;
  }

  std::string settingsFile_;
};

TEST_P(SettingsSaveRaceTest, WindowsSavingAtOneMomentKeepEveryChange) {
  const bool full = std::getenv("TAMSEL_FULL_SWEEP") != nullptr && std::string(std::getenv("TAMSEL_FULL_SWEEP")) == "1";
  const int trials = full ? 40 : 4;
  std::mt19937 random(20260117);
  int saves = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const int windows = trial % 2 == 0 ? 2 : 3;
    SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(windows) + " windows");
    std::ofstream(settingsFile_, std::ios::binary | std::ios::trunc) << SettingsText();
    // Each window a change of its own, two of them Options dialogs.
    std::vector<Change> changes = {Change::kNucCode, Change::kFolderForReports, Change::kValidationPath,
                                   Change::kRetention, Change::kSubfield5};
    std::shuffle(changes.begin(), changes.end(), random);
    changes.resize(static_cast<std::size_t>(windows));
    std::vector<std::string> values;
    int start[2];
    int ready[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < windows; ++w) {
      const std::string tag = std::to_string(trial) + std::to_string(w);
      const Change change = changes[static_cast<std::size_t>(w)];
      values.push_back(change == Change::kRetention ? "1" : change == Change::kSubfield5 ? "DLC" + tag : "/v" + tag);
      const auto delay = std::chrono::microseconds(random() % 4000);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(start[1]);
        ::_exit(SaveInAWindow(change, values.back(), ready[1], start[0], delay));
      }
      children.push_back(child);
    }
    ::close(start[0]);
    ::close(ready[1]);
    // Every window open and changed before any saves.
    for (int w = 0; w < windows; ++w) {
      char c = 0;
      if (::read(ready[0], &c, 1) != 1) break;
    }
    ::close(ready[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a window was not told saved: " << status;
      ++saves;
    }
    ConnectionSettings loaded;
    loaded.SettingsFile = settingsFile_;
    LoadConnectionSettings(loaded);
    RunOptionsForm form;
    RunSettings scratch;
    LoadRunOptions(settingsFile_, form, scratch);
    for (int w = 0; w < windows; ++w) {
      const std::string& value = values[static_cast<std::size_t>(w)];
      switch (changes[static_cast<std::size_t>(w)]) {
        case Change::kNucCode: EXPECT_EQ(loaded.NucCode, value); break;
        case Change::kFolderForReports: EXPECT_EQ(loaded.FolderForReports, value + "/"); break;
        case Change::kValidationPath: EXPECT_EQ(loaded.ValidationPath, value + "/"); break;
        case Change::kRetention: EXPECT_EQ(form.Shown.CancelledOclcRetention, 1); break;
        case Change::kSubfield5: EXPECT_EQ(form.Subfield5Texts[1], value); break;
      }
    }
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << ReadFile(settingsFile_);
      return;
    }
  }
  std::cout << "[ property ] " << trials << " trials, " << saves << " windows saved at one moment, none lost\n";
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingsSaveRaceTest, ::testing::Values(Engine::SQLite), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
