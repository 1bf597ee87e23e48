// Saves of one settings file that race each other, run by hand beside
// another build (bench/settings_save_sweep.sh builds this file against each
// and runs it under real accounts of a group). Only interfaces that both
// builds have are used, so the numbers compare the builds' saves.
//
//   settings_save_race presenters <template> <folder> <trials>
//   settings_save_race window <template> <folder> <trials>
//     two and three processes (in turn) open the settings file copied from
//     <template> into <folder>, each changes one value of its own (an Options
//     value, or a run option saved by Exit) and saves within a few
//     milliseconds of the others, through the presenters or through the real
//     windows (Qt offscreen); prints how many changes each trial lost and how
//     many windows were told "not saved".
//   settings_save_race save <file> <value>
//     one save of [Saves] P0=<value> by the road the Options take; exit 0
//     when saved (run under a limit on the file size, or killed, by the
//     caller).
//   settings_save_race read <file> <seconds>
//     reads the file through the profile functions again and again; prints
//     how many reads gave a text that no save left (its last section
//     [Z] end=1 missing, doubled or cut).
//   settings_save_race flip <file> <seconds>
//     saves [Saves] P0 again and again, long and short in turn.
//   settings_save_race load <file> <times>
//     loads the connection settings and the run options from the file as
//     the start does, <times> times (the cost of the reads, for callgrind).
// Before the mode, "--as uid:gid:group[,group...]" takes that account.
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "app/main_window_presenter.h"
#include "app/options_dialog.h"
#include "app/options_dialog_presenter.h"
#include "app/shell_prompts.h"
#include "platform/profile_file.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/run_options_storage.h"

namespace {

using namespace tamsel;

class CountedPrompts : public ShellPrompts {
 public:
  void ShowMessage(std::string_view text, std::string_view, MessageButtons) override {
    messages.emplace_back(text);
  }
  bool AskYesNo(std::string_view text, std::string_view, DefaultAnswer = DefaultAnswer::Yes) override {
    messages.emplace_back(text);
    return false;
  }
  bool ChooseFile(std::string_view, std::string_view, std::string_view, std::string&) override { return false; }
  std::vector<std::string> messages;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

enum class Change { kNucCode, kFolderForReports, kValidationPath, kRetention, kSubfield5 };

// In a child: a window opens on the file and changes its value; after the
// start (the pipe closed) and `delay`, it saves. 0 when it was told saved.
int SaveThroughPresenters(const std::string& file, Change change, const std::string& value, int ready, int start,
                          std::chrono::microseconds delay) {
  RunState state;
  CatalogueSession catalogue;
  CountedPrompts prompts;
  MainWindowPresenter main(state, catalogue, prompts);
  if (main.StartUp("-i " + file) != StartUpOutcome::Opened) return 2;
  std::unique_ptr<OptionsDialogPresenter> dialog;
  if (change == Change::kNucCode || change == Change::kFolderForReports || change == Change::kValidationPath) {
    dialog = std::make_unique<OptionsDialogPresenter>(state.Settings.Connection, main.Form().Shown, catalogue, prompts);
    dialog->Open();
    OptionsDialogFields& fields = dialog->Fields();
    if (change == Change::kNucCode) fields.NucCode = value;
    if (change == Change::kFolderForReports) fields.FolderForReports = value;
    if (change == Change::kValidationPath) fields.ValidationPath = value;
  } else if (change == Change::kRetention) {
    main.Form().Shown.CancelledOclcRetention = std::stoi(value);
  } else {
    main.Form().Subfield5Boxes[1] = true;
    main.Form().Subfield5Texts[1] = value;
  }
  char c = 'r';
  if (::write(ready, &c, 1) != 1 || ::read(start, &c, 1) != 0) return 3;
  std::this_thread::sleep_for(delay);
  if (dialog) {
    if (dialog->Ok() != OptionsOutcome::Saved) return 4;
    if (!main.SaveRunOptions("The connection settings were saved.")) return 5;
    return 0;
  }
  return main.SaveRunOptionsForExit() ? 0 : 7;
}

// The same through the real windows, on the offscreen platform.
int SaveThroughWindows(const std::string& file, Change change, const std::string& value, int ready, int start,
                       std::chrono::microseconds delay) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QT_LOGGING_RULES", "*.warning=false", 1);
  ::setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  int argc = 1;
  char name[] = "settings_save_race";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  CountedPrompts prompts;
  frmCorvelMain window(&prompts);
  window.StartUp("-i " + file);
  if (window.Ended()) return 2;
  window.show();
  QPushButton* ok = nullptr;
  if (change == Change::kNucCode || change == Change::kFolderForReports || change == Change::kValidationPath) {
    window.OpenOptions();
    QWidget* dialog = window.OptionsDialog();
    if (dialog == nullptr) return 8;
    const char* box = change == Change::kNucCode ? "txtNUC" : change == Change::kFolderForReports
                                                                 ? "txtFolderForReports"
                                                                 : "txtValidationPath";
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(box));
    ok = dialog->findChild<QPushButton*>(QStringLiteral("Command1(2)"));
    if (edit == nullptr || ok == nullptr) return 9;
    edit->setText(QString::fromStdString(value));
  } else if (change == Change::kRetention) {
    auto* button = window.findChild<QAbstractButton*>(QStringLiteral("optCancelledOCLC(%1)").arg(std::stoi(value)));
    if (button == nullptr) return 9;
    button->click();
  } else {
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("txtSubfield5(1)"));
    if (edit == nullptr) return 9;
    edit->setText(QString::fromStdString(value));
  }
  char c = 'r';
  if (::write(ready, &c, 1) != 1 || ::read(start, &c, 1) != 0) return 3;
  std::this_thread::sleep_for(delay);
  const std::size_t before = prompts.messages.size();
  if (ok != nullptr) {
    ok->click();
    if (window.OptionsDialog() != nullptr) return 4;
  }
  window.Exit();
  return prompts.messages.size() == before && window.Ended() ? 0 : 5;
}

int Race(bool windows, const std::string& templateFile, const std::string& folder, int trials) {
  const std::string file = folder + "/race.ini";
  const std::string text = ReadText(templateFile);
  std::mt19937 random(20260117);
  int lostTrials = 0, lostChanges = 0, notSaved = 0, saves = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const int count = trial % 2 == 0 ? 2 : 3;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    std::vector<Change> changes = {Change::kNucCode, Change::kFolderForReports, Change::kValidationPath,
                                   Change::kRetention, Change::kSubfield5};
    std::shuffle(changes.begin(), changes.end(), random);
    changes.resize(static_cast<std::size_t>(count));
    std::vector<std::string> values;
    int start[2], ready[2];
    if (::pipe(start) != 0 || ::pipe(ready) != 0) return 1;
    std::vector<pid_t> children;
    for (int w = 0; w < count; ++w) {
      const std::string tag = std::to_string(trial) + "x" + std::to_string(w);
      const Change change = changes[static_cast<std::size_t>(w)];
      const int retention = std::stoi(std::to_string(trial % 2 == 0 ? 1 : 3));
      values.push_back(change == Change::kRetention   ? std::to_string(retention)
                       : change == Change::kSubfield5 ? "DLC" + tag
                                                      : "/v" + tag);
      const auto delay = std::chrono::microseconds(random() % 4000);
      const pid_t child = ::fork();
      if (child < 0) return 1;
      if (child == 0) {
        ::close(start[1]);
        ::close(ready[0]);
        ::_exit(windows ? SaveThroughWindows(file, change, values.back(), ready[1], start[0], delay)
                        : SaveThroughPresenters(file, change, values.back(), ready[1], start[0], delay));
      }
      children.push_back(child);
    }
    ::close(start[0]);
    ::close(ready[1]);
    for (int w = 0; w < count; ++w) {
      char c = 0;
      if (::read(ready[0], &c, 1) != 1) break;
    }
    ::close(ready[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      ++saves;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++notSaved;
    }
    ConnectionSettings loaded;
    loaded.SettingsFile = file;
    LoadConnectionSettings(loaded);
    RunOptionsForm form;
    RunSettings scratch;
    LoadRunOptions(file, form, scratch);
    int lost = 0;
    for (int w = 0; w < count; ++w) {
      const std::string& value = values[static_cast<std::size_t>(w)];
      switch (changes[static_cast<std::size_t>(w)]) {
        case Change::kNucCode: lost += loaded.NucCode != value; break;
        case Change::kFolderForReports: lost += loaded.FolderForReports != value + "/"; break;
        case Change::kValidationPath: lost += loaded.ValidationPath != value + "/"; break;
        case Change::kRetention: lost += form.Shown.CancelledOclcRetention != std::stoi(value); break;
        case Change::kSubfield5: lost += form.Subfield5Texts[1] != value; break;
      }
    }
    lostChanges += lost;
    lostTrials += lost > 0;
  }
  std::cout << (windows ? "windows" : "presenters") << ": " << trials << " trials, " << saves << " saves, "
            << notSaved << " told not saved, " << lostChanges << " changes lost in " << lostTrials << " trials\n";
  return 0;
}

// The text a reader may read: every line whole, [Z] end=1 once and last.
bool WholeRead(const std::string& file) {
  const std::vector<std::string> last = GetPrivateProfileSection("Z", file);
  const std::optional<std::string> value = ReadProfileValue(file, "Saves", "P0");
  return last == std::vector<std::string>{"end=1"} && value &&
         (value->empty() || value->find_first_not_of(value->front()) == std::string::npos);
}

int Read(const std::string& file, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long reads = 0, torn = 0;
  while (std::chrono::steady_clock::now() < end) {
    ++reads;
    torn += !WholeRead(file);
  }
  std::cout << "reads: " << reads << ", " << torn << " of them not a text any save left\n";
  return 0;
}

int Flip(const std::string& file, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long saves = 0, failed = 0;
  for (bool longValue = false; std::chrono::steady_clock::now() < end; longValue = !longValue) {
    ++saves;
    failed += !WritePrivateProfileString("Saves", "P0", longValue ? std::string(400, 'l') : "s", file);
  }
  std::cout << "saves: " << saves << ", " << failed << " failed\n";
  return 0;
}

int Load(const std::string& file, int times) {
  std::size_t keys = 0;
  for (int i = 0; i < times; ++i) {
    ConnectionSettings connection;
    connection.SettingsFile = file;
    LoadConnectionSettings(connection);
    RunOptionsForm form;
    RunSettings settings;
    LoadRunOptions(file, form, settings);
    keys += connection.Dsn.size() + form.RuleLines.size();
  }
  std::cout << "loads: " << times << " (" << keys << ")\n";
  return 0;
}

bool TakeAccount(const std::string& spec) {
  unsigned uid = 0, gid = 0;
  char rest[256] = {};
  if (std::sscanf(spec.c_str(), "%u:%u:%255s", &uid, &gid, rest) < 2) return false;
  std::vector<gid_t> groups;
  std::stringstream list(rest);
  for (std::string group; std::getline(list, group, ',');) {
    if (!group.empty()) groups.push_back(static_cast<gid_t>(std::stoul(group)));
  }
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(gid, gid, gid) == 0 &&
         ::setresuid(uid, uid, uid) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--as") {
    if (!TakeAccount(args[1])) {
      std::cerr << "cannot take the account " << args[1] << "\n";
      return 2;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 4 && (args[0] == "presenters" || args[0] == "window")) {
    return Race(args[0] == "window", args[1], args[2], std::stoi(args[3]));
  }
  if (args.size() == 3 && args[0] == "save") return WritePrivateProfileString("Saves", "P0", args[2], args[1]) ? 0 : 1;
  if (args.size() == 3 && args[0] == "read") return Read(args[1], std::stod(args[2]));
  if (args.size() == 3 && args[0] == "flip") return Flip(args[1], std::stod(args[2]));
  if (args.size() == 3 && args[0] == "load") return Load(args[1], std::stoi(args[2]));
  std::cerr << "usage: see the top of bench/settings_save_race.cpp\n";
  return 2;
}
