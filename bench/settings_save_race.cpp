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
//   settings_save_race generations <file> <default file> <seconds>
//     saves every key of the settings file, and then of the default
//     connection file, at once, with the values of generation 1, 2, ...
//   settings_save_race startups <file> <seconds>
//     starts a main window (presenters) on the file again and again and
//     prints how many starts took values of two generations (of either
//     file); "runloads" loads as tamsel-run does.
//   settings_save_race readergenerations <seconds>
//     saves the sign-on and table keys of the catalogue reader's own
//     settings file (ZERUDIDREAD.INI in the configuration folder; no
//     password, so that another account's file takes them) at once, with
//     the values of generation 1, 2, ...
//   settings_save_race readerstarts <seconds>
//     makes a catalogue reader again and again (it loads that file as it
//     starts) and prints how many took values of two generations.
//   settings_save_race events <file> <value> [password]
//     one save (of [Saves] P0, or of a password) run to its end; prints how
//     many steps the tests' hook saw and what they were.
//   settings_save_race kill <file> <value> <n> [password]
//     the same save, killed at its n-th step. A write is a step every
//     $SWEEP_PIECE octets (1 without it).
//   settings_save_race fail <file> <what> <after>
//     a password save whose writes of <what> fail (EIO) after <after>
//     octets, where the build can make them fail.
//   settings_save_race savestatus <file>
//     one save of [More] key by the road the Options take; prints the
//     message, or "saved".
//   settings_save_race readstatus <file>
//     one read; prints "read" or why not.
//   settings_save_race removelist <list>
//     the remove list on the "When OCLC is base record" tab: what the save
//     stores and what Perform says.
// Before the mode, "--as uid:gid:group[,group...]" takes that account.
#include <grp.h>
#include <signal.h>
#include <cerrno>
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
#include "catalogue/zerudid_reader_class7.h"
#include "platform/profile_file.h"
#include "platform/folders.h"
#include "platform/profile_save.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/direction_options_storage.h"
#include "run/settings/run_options_storage.h"
#include "run/settings/settings_files.h"

// A build that reads each settings file once at a start, as tamsel-run does
// it there, and that can make a save's writes fail.
#if __has_include("platform/settings_path.h")
#define TAMSEL_ONE_TEXT_LOADS 1
#endif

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

// The keys of generation n: the settings file's, and the default file's
// (the read sign-on, which the settings file leaves to it).
void SaveGeneration(const std::string& file, const std::string& fallback, long n) {
  const std::string g = std::to_string(n);
  SettingsWrite settings;
  settings.Add("Connection", "DSN", "dsn" + g, 30);
  settings.Add("Connection", "TNP", "tnp" + g + ".", 30);
  settings.Add("Miscellaneous", "NucCode", "nuc" + g, 25);
  settings.Add("Folders", "FolderForReports", "/reports" + g + "/", 260);
  settings.Add("Write", "UID", "operator" + g, 30);
  settings.Add("General", "Test0", "SOURCE " + g, 300);
  settings.Add("General", "Test1", "NONE", 300);
  settings.Add("Reports", "1", "Weekly" + g + "\t1001", 5000);
  settings.Add("Reports", "2", "NONE", 5000);
  std::string message;
  settings.WriteTo(file, message);
  SettingsWrite defaults;
  defaults.Add("Read", "UID", "reader" + g, 30);
  defaults.Add("Miscellaneous", "ValidationPath", "/validation" + g + "/", 260);
  defaults.Add("Miscellaneous", "Happening", g, 30);
  defaults.WriteTo(fallback, message);
}

int Generations(const std::string& file, const std::string& fallback, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long n = 1;
  for (; std::chrono::steady_clock::now() < end; ++n) SaveGeneration(file, fallback, n);
  std::cout << "generations saved: " << n - 1 << "\n";
  return 0;
}

// Whether a load took every value of one generation of each file.
bool OneGeneration(const ConnectionSettings& c, const RunOptionsForm& form) {
  if (c.Dsn.rfind("dsn", 0) != 0 || c.ReadUid.rfind("reader", 0) != 0) return false;
  const std::string g = c.Dsn.substr(3);
  const std::string m = c.ReadUid.substr(6);
  return c.TableNamePrefix == "tnp" + g + "." && c.NucCode == "nuc" + g && c.FolderForReports == "/reports" + g + "/" &&
         c.WriteUid == "operator" + g && form.RuleLines == std::vector<std::string>{"SOURCE " + g} &&
         form.Reports.size() == 1 && form.Reports[0].ReportName == "Weekly" + g &&
         c.ValidationPath == "/validation" + m + "/" && std::to_string(c.Happening) == m;
}

int Startups(const std::string& file, double seconds, bool asTheRun) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long loads = 0, mixed = 0;
  while (std::chrono::steady_clock::now() < end) {
    ++loads;
    if (asTheRun) {
      RunState state;
      state.Settings.Connection.SettingsFile = file;
      RunOptionsForm form;
#ifdef TAMSEL_ONE_TEXT_LOADS
      const ProfileText text = ProfileText::Read(file);
      LoadConnectionSettings(state.Settings.Connection, text, ProfileText::Read(kFallbackConnectionFile),
                             ResolveSettingsPath(kFallbackConnectionFile));
      LoadRunOptions(text, form, state.Settings);
#else
      LoadConnectionSettings(state.Settings.Connection);
      LoadRunOptions(file, form, state.Settings);
#endif
      mixed += !OneGeneration(state.Settings.Connection, form);
    } else {
      RunState state;
      CatalogueSession catalogue;
      CountedPrompts prompts;
      MainWindowPresenter main(state, catalogue, prompts);
      if (main.StartUp("-i " + file) != StartUpOutcome::Opened) return 2;
      mixed += !OneGeneration(state.Settings.Connection, main.Form());
    }
  }
  std::cout << (asTheRun ? "run loads: " : "window starts: ") << loads << ", " << mixed
            << " took values of two saves\n";
  return 0;
}

// The catalogue reader's own settings, generation n.
int ReaderGenerations(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long n = 1;
  for (; std::chrono::steady_clock::now() < end; ++n) {
    const std::string g = std::to_string(n);
    SettingsWrite settings;
    settings.Add("General", "Version", "1", 30);
    settings.Add("General", "SettingsAreAutomatic", "TRUE", 30);
    settings.Add("Login", "DSN", "dsn" + g, 30);
    settings.Add("Login", "UID", "reader" + g, 30);
    settings.Add("Tables", "TableNamePrefix$", "tnp" + g, 30);
    std::string message;
    if (!settings.WriteTo("ZERUDIDREAD.INI", message) && n == 1) std::cerr << message << "\n";
  }
  std::cout << "generations saved: " << n - 1 << "\n";
  return 0;
}

int ReaderStarts(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long starts = 0, mixed = 0;
  while (std::chrono::steady_clock::now() < end) {
    ++starts;
    const ZerudidReaderClass7 reader;
    const std::string& dsn = reader.DSN();
    const std::string g = dsn.rfind("dsn", 0) == 0 ? dsn.substr(3) : "?";
    mixed += !(reader.uID() == "reader" + g && reader.TableNamePrefix() == "tnp" + g + ".");
  }
  std::cout << "reader starts: " << starts << ", " << mixed << " took values of two saves\n";
  return 0;
}

// The octets between two kill points of a write: $SWEEP_PIECE, else 1.
std::size_t Piece() {
  const char* piece = std::getenv("SWEEP_PIECE");
  return piece != nullptr && std::atoi(piece) > 0 ? static_cast<std::size_t>(std::atoi(piece)) : 1;
}

bool SaveForEvents(const std::string& file, const std::string& value, bool password) {
  if (!password) return WritePrivateProfileString("Saves", "P0", value, file);
  ProfileSave save;
  const std::size_t slot = save.Add(file, ProfileSave::Use::kWrite);
  if (!save.Begin()) return false;
  save.SetText(slot, save.Text(slot) + "[Write]\nUID=cataloguer\nPWD=" + value + "\n", true);
  return save.Prepare() && save.PutInPlace();
}

int Events(const std::string& file, const std::string& value, bool password) {
  std::vector<std::string> seen;
  SetProfileSaveWriteHookForTesting(
      [&seen](std::string_view what, std::size_t written) {
        seen.push_back(std::string(what) + " " + std::to_string(written));
      },
      Piece());
  const bool saved = SaveForEvents(file, value, password);
  SetProfileSaveWriteHookForTesting({});
  std::cout << seen.size() << (saved ? "" : " (not saved)") << "\n";
  for (const std::string& step : seen) std::cout << step << "\n";
  return 0;
}

int Kill(const std::string& file, const std::string& value, std::size_t stop, bool password) {
  std::size_t seen = 0;
  SetProfileSaveWriteHookForTesting(
      [&seen, stop](std::string_view, std::size_t) {
        if (seen++ == stop) ::raise(SIGKILL);
      },
      Piece());
  return SaveForEvents(file, value, password) ? 0 : 1;
}

int Fail(const std::string& file, const std::string& what, std::size_t after) {
#ifdef TAMSEL_ONE_TEXT_LOADS
  SetProfileSaveWriteFailureForTesting(what, after, EIO);
  std::cout << (SaveForEvents(file, "1 2 3", true) ? "saved\n" : "not saved\n");
  return 0;
#else
  (void)file;
  (void)what;
  (void)after;
  std::cout << "n/a\n";
  return 0;
#endif
}

int SaveStatus(const std::string& file) {
  SettingsWrite write;
  write.Add("More", "key", std::to_string(::getpid()), 30);
  std::string message;
  std::cout << (write.WriteTo(file, message) ? std::string("saved") : message) << "\n";
  return 0;
}

int ReadStatus(const std::string& file) {
  std::string text, problem;
  std::cout << (ReadProfileFileText(file, text, problem) == ProfileReadResult::kFailed ? problem : "read") << "\n";
  return 0;
}

int RemoveList(const std::string& list) {
  DirectionTab tab;
  tab.RemoveThese = list;
  CipBoxes cip{};
  DirectionOptionSet set;
  SettingsWrite write;
  SaveDirectionOptions('O', tab, cip, set, write);
  const std::string refusal = RemoveListRefusal('O', list);
  const std::string& tags = set.RemoveTheseExpanded;
  std::cout << "stored \"" << set.RemoveThese << "\", removes \"" << tags.substr(0, 11)
            << (tags.size() > 11 ? " ..." : "") << "\"; " << (refusal.empty() ? "nothing said" : refusal) << "\n";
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
  if (args.size() == 4 && args[0] == "generations") return Generations(args[1], args[2], std::stod(args[3]));
  if (args.size() == 3 && (args[0] == "startups" || args[0] == "runloads")) {
    return Startups(args[1], std::stod(args[2]), args[0] == "runloads");
  }
  if (args.size() == 2 && args[0] == "readergenerations") return ReaderGenerations(std::stod(args[1]));
  if (args.size() == 2 && args[0] == "readerstarts") return ReaderStarts(std::stod(args[1]));
  if ((args.size() == 3 || args.size() == 4) && args[0] == "events") return Events(args[1], args[2], args.size() == 4);
  if ((args.size() == 4 || args.size() == 5) && args[0] == "kill") {
    return Kill(args[1], args[2], std::stoul(args[3]), args.size() == 5);
  }
  if (args.size() == 4 && args[0] == "fail") return Fail(args[1], args[2], std::stoul(args[3]));
  if (args.size() == 2 && args[0] == "savestatus") return SaveStatus(args[1]);
  if (args.size() == 2 && args[0] == "readstatus") return ReadStatus(args[1]);
  if (args.size() == 2 && args[0] == "removelist") return RemoveList(args[1]);
  std::cerr << "usage: see the top of bench/settings_save_race.cpp\n";
  return 2;
}
