// The rule every save of the settings file keeps, checked as a property over
// generated cases: a window writes only what was changed in it. Settings
// files are drawn from the shapes libraries have (the demo's, and each group
// present, absent, partly present or with empty values, in CRLF or LF, with
// or without a byte-order mark), the default connection file holding the
// rest; two windows open on a file, their Options dialogs change values in
// any order and press OK, another program edits the file and the default
// file in between, and the main windows change run options and exit. After
// every save:
// - the file differs from the file just before the save only in the keys of
//   the values the window changed, and, for a group read from one file (a
//   sign-on, the data source) that the file did not hold, in the group's
//   keys;
// - read back, it gives what it gave before the save but for the values the
//   window changed, which it gives as the window stores them.
// Whatever another window or program saved stays unless this window changed
// the same value.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main_window_presenter.h"
#include "app/options_dialog_presenter.h"
#include "file_contents.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "platform/profile_file.h"
#include "platform/string_basics.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/run_options_storage.h"
#include "run/settings/settings_files.h"
#include "scripted_prompts.h"
#include "shell_catalogue_fixture.h"

namespace tamsel::testing {
namespace {

using Key = std::pair<std::string, std::string>;  // section and key, in capitals

// The keys of a settings file and their values as the profile functions
// read them: the first section of a name and the first key of a name count.
std::map<Key, std::string> KeysOf(const std::string& text) {
  std::map<Key, std::string> keys;
  std::set<std::string> sectionsSeen;
  std::string section;
  bool counts = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (at == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::string trimmed = Trim(Replace(line, "\r", ""));
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      section = UCase(Trim(trimmed.substr(1, trimmed.find(']') - 1)));
      counts = sectionsSeen.insert(section).second;
      continue;
    }
    const std::size_t equals = trimmed.find('=');
    if (!counts || equals == std::string::npos) continue;
    keys.emplace(Key{section, UCase(Trim(trimmed.substr(0, equals)))}, Trim(trimmed.substr(equals + 1)));
  }
  return keys;
}

// The values a window changes, named as the settings name them.
enum class Value {
  kNucCode, kValidationPath, kFolderForReports, kZerudidPath, kOwningLibraries, kAllOwningLibraries, kHappening,
  kReadPwd, kWritePwd, kDsn, kProductionDefault, kFileNameOption, kRetention, kSubfield5,
};

// The keys a value is stored under.
std::vector<Key> KeysOfValue(Value value) {
  switch (value) {
    case Value::kNucCode: return {{"MISCELLANEOUS", "NUCCODE"}};
    case Value::kValidationPath: return {{"MISCELLANEOUS", "VALIDATIONPATH"}};
    case Value::kFolderForReports: return {{"FOLDERS", "FOLDERFORREPORTS"}};
    case Value::kZerudidPath: return {{"CONNECTION", "ZERUDIDPATH"}};
    case Value::kOwningLibraries: return {{"MISCELLANEOUS", "OWNINGLIBRARYSTRING"}};
    // Every library included, the list is every library of the catalogue.
    case Value::kAllOwningLibraries:
      return {{"MISCELLANEOUS", "BOOLEANSDEFAULTTRUE"}, {"MISCELLANEOUS", "OWNINGLIBRARYSTRING"}};
    case Value::kHappening: return {{"MISCELLANEOUS", "HAPPENING"}};
    case Value::kReadPwd: return {{"READ", "PWD"}};
    case Value::kWritePwd: return {{"WRITE", "PWD"}};
    case Value::kDsn: return {{"CONNECTION", "DSN"}};
    case Value::kProductionDefault: return {{"GENERAL", "PRODUCTIONDEFAULT"}};
    // The bits of the file-name option go with it.
    case Value::kFileNameOption: return {{"GENERAL", "FILENAMEOPTION"}, {"GENERAL", "FILENAMEINCLUDEBITS"}};
    case Value::kRetention: return {{"GENERAL", "CANCELLEDOCLCRETENTION"}};
    case Value::kSubfield5: return {{"SUBFIELD5", "5"}};
  }
  return {};
}

// The groups read from one file together, and the key that decides which.
struct Group {
  std::string section;
  std::string decidingKey;
  std::vector<std::string> keys;
};
const Group kGroups[] = {{"READ", "UID", {"UID", "PWD"}},
                         {"WRITE", "UID", {"UID", "PWD"}},
                         {"CONNECTION", "DSN", {"DSN", "TNP", "ZERUDIDPATH"}}};

// The library ids of a code list, as a set.
std::set<std::string> Ids(const std::string& list) {
  std::set<std::string> ids;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t blank = std::min(list.find(' ', at), list.size());
    if (blank > at) ids.insert(list.substr(at, blank - at));
    at = blank + 1;
  }
  return ids;
}

// A main window and its Options dialog, as the shell drives them.
struct Window {
  RunState state;
  CatalogueSession catalogue;
  ScriptedPrompts prompts;
  MainWindowPresenter main{state, catalogue, prompts};
  std::unique_ptr<OptionsDialogPresenter> dialog;
  // The dialog's fields as opened, and what was changed in them since.
  OptionsDialogFields opened;
  std::set<Value> changed;
  // What the window stores for the values changed.
  ConnectionSettings typed;
  RunOptionsForm form;
  bool ended = false;
};

class SettingsSavePropertyTest : public ShellCatalogueTest {
 protected:
  void SetUp() override {
    ShellCatalogueTest::SetUp();
    if (IsSkipped()) return;
    settingsFile_ = configFolder_ + "/shared.ini";
    fallbackFile_ = ResolveSettingsPath(kFallbackConnectionFile);
  }
  // The configuration folder outlives the test: a default file left there
  // would be the next test's.
  void TearDown() override {
    if (!fallbackFile_.empty()) std::filesystem::remove(fallbackFile_);
    ShellCatalogueTest::TearDown();
  }

  // A settings file of generated shape: each group present, absent, partly
  // present or with empty values; the default file holds every group.
  std::string GeneratedFile(std::mt19937& random, bool demo) {
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string readPwd = "PWD=" + Password::ScramblePassword("rpw") + "\n";
    const std::string writePwd = "PWD=" + Password::ScramblePassword("pw1") + "\n";
    const std::string groups[][4] = {
        // present, absent, partly, empty
        {"[Read]\nUID=reader\n" + readPwd, "", "[Read]\n" + readPwd, "[Read]\nUID=\nPWD=\n"},
        {"[Write]\nUID=cat1\n" + writePwd, "", "[Write]\n" + writePwd, "[Write]\nUID=\nPWD=\n"},
        {"[Connection]\nDSN=" + db_.dsn + "\nTNP=" + db_.prefix + "\nZerudidPath=/opt/zerudid/\n", "",
         "[Connection]\nTNP=STALE.\nZerudidPath=/stale/\n", "[Connection]\nDSN=\nTNP=\nZerudidPath=\n"},
        {"[Folders]\nFolderForReports=/srv/reports/\n", "", "[Folders]\n", "[Folders]\nFolderForReports=\n"},
    };
    const std::string miscellaneous[][4] = {
        {"OwningLibraryString=17 3\n", "", "OwningLibraryString=17\n", "OwningLibraryString=\n"},
        {"Happening=30\n", "", "Happening=0\n", "Happening=\n"},
        {"BooleansDefaultTrue=FTTTTTTTTT\n", "", "BooleansDefaultTrue=TFFFFFFFFF\n", "BooleansDefaultTrue=\n"},
        {"ValidationPath=/srv/validation/\n", "", "ValidationPath=/srv/v\n", "ValidationPath=\n"},
        {"NucCode=N0\n", "", "NucCode=N0 \n", "NucCode=\n"},
    };
    const std::string general[][4] = {
        {"ProductionDefault=False\n", "", "ProductionDefault=True\n", "ProductionDefault=\n"},
        {"FileNameOption=0\n", "", "FileNameOption=4\nFileNameIncludeBits=TFTFFF\n", "FileNameOption=\n"},
        {"CancelledOclcRetention=2\n", "", "CancelledOclcRetention=1\n", "CancelledOclcRetention=\n"},
    };
    std::vector<std::string> sections;
    for (const auto& group : groups) sections.push_back(group[demo ? 0 : pick(4)]);
    std::string misc = "[Miscellaneous]\n";
    for (const auto& key : miscellaneous) misc += key[demo ? 0 : pick(4)];
    // The demo's file has no validation folder or NUC code.
    if (demo) misc = "[Miscellaneous]\nOwningLibraryString=17 3\nHappening=30\nBooleansDefaultTrue=FTTTTTTTTT\n";
    sections.push_back(misc);
    std::string run = "[General]\n";
    for (const auto& key : general) run += key[demo ? 0 : pick(4)];
    sections.push_back(run + "[Subfield5]\n5=F\n8=TXY\n[OBase]\nOtherFields=856\n");
    if (!demo) std::shuffle(sections.begin(), sections.end(), random);
    std::string text = "[File]\nName=/srv/oclc/batch.mrc\n";
    if (pick(3) == 0) text = "; the staff's settings\n" + text;
    for (const std::string& section : sections) text += section;
    if (pick(2) == 0) text = Replace(text, "\n", "\r\n");
    if (pick(4) == 0) text = "\xEF\xBB\xBF" + text;
    return text;
  }

  std::string DefaultFile() const {
    return "[Read]\nUID=fbreader\nPWD=" + Password::ScramblePassword("fbpw") + "\n[Write]\nUID=cat1\nPWD=" +
           Password::ScramblePassword("pw") + "\n[Connection]\nDSN=" + db_.dsn + "\nTNP=" + db_.prefix +
           "\nZerudidPath=/fb/zerudid/\n[Folders]\nFolderForReports=/fb/reports/\n[Miscellaneous]\n"
           "OwningLibraryString=3 17\nValidationPath=/fb/validation/\nHappening=12\nBooleansDefaultTrue=FTTTTTTTTT\n";
  }

  ConnectionSettings LoadedConnection() const {
    ConnectionSettings loaded;
    loaded.SettingsFile = settingsFile_;
    LoadConnectionSettings(loaded);
    return loaded;
  }
  RunOptionsForm LoadedForm() const {
    RunOptionsForm form;
    RunSettings scratch;
    LoadRunOptions(settingsFile_, form, scratch);
    return form;
  }

  // The dialog's edits of one value; false when the value cannot be changed
  // in this state (a library choice while all are included).
  bool Edit(Window& w, Value value, int n) {
    // Each value once a round, so that none is changed back to what it was.
    if (w.changed.contains(value)) return false;
    OptionsDialogFields& f = w.dialog->Fields();
    const std::string tag = std::to_string(n);
    switch (value) {
      case Value::kNucCode: f.NucCode = "N" + tag; w.typed.NucCode = f.NucCode; break;
      case Value::kValidationPath:
        f.ValidationPath = "/val" + tag;
        w.typed.ValidationPath = f.ValidationPath + "/";
        break;
      case Value::kFolderForReports:
        f.FolderForReports = "/rep" + tag;
        w.typed.FolderForReports = f.FolderForReports + "/";
        break;
      case Value::kZerudidPath: f.ZerudidPath = "/zer" + tag; w.typed.ZerudidPath = f.ZerudidPath + "/"; break;
      case Value::kOwningLibraries: {
        if (f.AllOwningLibraries || f.LibraryItems.size() != 3) return false;
        // Another choice than the one shown: the items are 3, 17 and 9.
        const std::vector<bool> choices[] = {{true, false, false}, {false, true, false}, {true, true, false},
                                             {false, false, true}, {true, true, true}, {false, true, true}};
        std::vector<bool> choice = choices[n % 6];
        if (choice == w.opened.LibrarySelected) choice = choices[(n + 1) % 6];
        f.LibrarySelected = choice;
        w.typed.OwningLibraryString.clear();
        const char* ids[] = {"3", "17", "9"};
        for (std::size_t i = 0; i < 3; ++i) {
          if (choice[i]) w.typed.OwningLibraryString += std::string(" ") + ids[i];
        }
        w.typed.OwningLibraryString += " ";
        if (Ids(w.typed.OwningLibraryString) == Ids(w.opened.AllOwningLibraries ? " 3 17 9 " : OpenedIds(w))) {
          return false;
        }
        break;
      }
      case Value::kAllOwningLibraries:
        // Every library included, where they were not.
        if (w.changed.contains(Value::kOwningLibraries) || f.AllOwningLibraries) return false;
        f.AllOwningLibraries = true;
        w.typed.AllOwningLibraries = true;
        w.dialog->AllLibrariesClicked();
        break;
      case Value::kHappening:
        if (f.HappeningItems.size() != 2) return false;
        f.HappeningIndex = 1 - std::max(0, f.HappeningIndex);
        // The operator's locations, by text: ART Art library [30], MAIN Main stacks [12].
        w.typed.Happening = f.HappeningIndex == 0 ? 30 : 12;
        break;
      case Value::kReadPwd: f.ReadPwd = "r" + tag; w.typed.ReadPwd = f.ReadPwd; break;
      case Value::kWritePwd: f.WritePwd = "w" + tag; w.typed.WritePwd = f.WritePwd; break;
      case Value::kDsn:
        f.Dsn = f.Dsn == db_.dsn ? db_.readOnlyDsn : db_.dsn;
        w.typed.Dsn = f.Dsn;
        break;
      case Value::kProductionDefault:
        f.ProductionRunDefault = !f.ProductionRunDefault;
        w.form.Shown.ProductionDefault = f.ProductionRunDefault;
        break;
      case Value::kFileNameOption:
        f.FileNameOption = f.FileNameOption == 1 ? 3 : 1;
        w.form.Shown.FileNameOption = f.FileNameOption;
        break;
      case Value::kRetention:
      case Value::kSubfield5:
        return false;  // the main window's, not the dialog's
    }
    w.changed.insert(value);
    return true;
  }

  static std::string OpenedIds(const Window& w) {
    const char* ids[] = {"3", "17", "9"};
    std::string list = " ";
    for (std::size_t i = 0; i < w.opened.LibrarySelected.size() && i < 3; ++i) {
      if (w.opened.LibrarySelected[i]) list += std::string(ids[i]) + " ";
    }
    return list;
  }

  // The property, after a save of `w` (or, with `exited`, of its main window).
  void CheckSave(const Window& w, const std::string& before, const ConnectionSettings& connectionBefore,
                 const RunOptionsForm& formBefore, const std::set<Value>& changed) {
    const std::string after = ReadFile(settingsFile_);
    const auto keysBefore = KeysOf(before);
    const auto keysAfter = KeysOf(after);
    std::set<Key> allowed;
    for (const Value value : changed) {
      for (const Key& key : KeysOfValue(value)) allowed.insert(key);
    }
    for (const Group& group : kGroups) {
      bool touched = false;
      for (const std::string& key : group.keys) touched = touched || allowed.contains({group.section, key});
      const auto deciding = keysBefore.find({group.section, group.decidingKey});
      const bool held = deciding != keysBefore.end() && !deciding->second.empty();
      if (!touched || held) continue;
      for (const std::string& key : group.keys) allowed.insert({group.section, key});
    }
    std::set<Key> all;
    for (const auto& [key, value] : keysBefore) all.insert(key);
    for (const auto& [key, value] : keysAfter) all.insert(key);
    for (const Key& key : all) {
      if (allowed.contains(key)) continue;
      const auto was = keysBefore.find(key);
      const auto is = keysAfter.find(key);
      EXPECT_EQ(was == keysBefore.end() ? std::nullopt : std::optional<std::string>(was->second),
                is == keysAfter.end() ? std::nullopt : std::optional<std::string>(is->second))
          << "[" << key.first << "] " << key.second << " changed though the window did not change it\nbefore:\n"
          << before << "\nafter:\n"
          << after;
    }
    // Read back: as before but for the values changed.
    ConnectionSettings expected = connectionBefore;
    const ConnectionSettings& t = w.typed;
    for (const Value value : changed) {
      switch (value) {
        case Value::kNucCode: expected.NucCode = t.NucCode; break;
        case Value::kValidationPath: expected.ValidationPath = t.ValidationPath; break;
        case Value::kFolderForReports: expected.FolderForReports = t.FolderForReports; break;
        case Value::kZerudidPath: expected.ZerudidPath = t.ZerudidPath; break;
        case Value::kOwningLibraries: expected.OwningLibraryString = t.OwningLibraryString; break;
        case Value::kAllOwningLibraries:
          expected.AllOwningLibraries = true;
          // The list becomes every library, a change where it was not.
          if (Ids(OpenedIds(w)) != Ids(" 3 17 9 ")) expected.OwningLibraryString = " 3 17 9 ";
          break;
        case Value::kHappening: expected.Happening = t.Happening; break;
        case Value::kReadPwd: expected.ReadPwd = t.ReadPwd; break;
        case Value::kWritePwd: expected.WritePwd = t.WritePwd; break;
        case Value::kDsn: expected.Dsn = t.Dsn; break;
        default: break;
      }
    }
    ConnectionSettings loaded = LoadedConnection();
    // The libraries in whatever order; all of them included, any list.
    EXPECT_EQ(Ids(loaded.OwningLibraryString), Ids(expected.OwningLibraryString)) << after;
    loaded.OwningLibraryString = expected.OwningLibraryString;
    EXPECT_EQ(loaded, expected) << "before:\n" << before << "\nafter:\n" << after;
    RunOptionsForm form = LoadedForm();
    RunOptionsForm expectedForm = formBefore;
    if (changed.contains(Value::kProductionDefault)) {
      expectedForm.Shown.ProductionDefault = w.form.Shown.ProductionDefault;
      expectedForm.ProductionRunBox = w.form.Shown.ProductionDefault;
    }
    if (changed.contains(Value::kFileNameOption)) {
      expectedForm.Shown.FileNameOption = w.form.Shown.FileNameOption;
      expectedForm.Shown.FileNameIncludeBits = "FFFFFF";
    }
    if (changed.contains(Value::kRetention)) {
      expectedForm.Shown.CancelledOclcRetention = w.form.Shown.CancelledOclcRetention;
    }
    if (changed.contains(Value::kSubfield5)) {
      expectedForm.Subfield5Boxes[1] = true;
      expectedForm.Subfield5Texts[1] = w.form.Subfield5Texts[1];
    }
    EXPECT_EQ(form, expectedForm) << "before:\n" << before << "\nafter:\n" << after;
  }

  std::string settingsFile_;
  std::string fallbackFile_;
};

TEST_P(SettingsSavePropertyTest, ASaveChangesOnlyWhatItsWindowChanged) {
  constexpr int kCases = 40;
  int saves = 0;
  int edits = 0;
  int groupsWritten = 0;
  for (int seed = 1; seed <= kCases; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    {
      std::ofstream settings(settingsFile_, std::ios::binary | std::ios::trunc);
      settings << GeneratedFile(random, seed <= 2);
      std::ofstream fallback(fallbackFile_, std::ios::binary | std::ios::trunc);
      fallback << DefaultFile();
    }
    std::filesystem::permissions(settingsFile_, std::filesystem::perms(0600));
    Window windows[2];
    for (Window& w : windows) {
      ASSERT_EQ(w.main.StartUp("-i " + settingsFile_), StartUpOutcome::Opened) << w.prompts.LastMessage();
      w.form = w.main.Form();
    }
    // Each window: open its dialog, edit, OK; then maybe again; the main
    // windows change a run option and exit. Another program's edits fall
    // anywhere in between.
    enum class Phase { kClosed, kOpen, kEdited, kDone };
    Phase phase[2] = {Phase::kClosed, Phase::kClosed};
    int rounds[2] = {0, 0};
    int n = seed * 100;
    while (phase[0] != Phase::kDone || phase[1] != Phase::kDone) {
      if (pick(3) == 0) {
        // Another program.
        const std::string& file = pick(4) == 0 ? fallbackFile_ : settingsFile_;
        const struct {
          const char* section;
          const char* key;
        } keys[] = {{"Miscellaneous", "NucCode"},          {"Miscellaneous", "ValidationPath"},
                    {"Folders", "FolderForReports"},       {"General", "CancelledOclcRetention"},
                    {"Connection", "ZerudidPath"},         {"Subfield5", "7"},
                    {"Miscellaneous", "OwningLibraryString"}};
        const auto& key = keys[pick(7)];
        if (pick(3) == 0) {
          // A key deleted by hand.
          std::string text = "\n" + ReadFile(file);
          const std::size_t at = text.find("\n" + std::string(key.key) + "=");
          if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
          text.erase(0, 1);
          std::ofstream out(file, std::ios::binary | std::ios::trunc);
          out << text;
        } else {
          const std::string value = std::string_view(key.key) == "OwningLibraryString" ? "9"
                                    : std::string_view(key.key) == "CancelledOclcRetention"
                                        ? "3"
                                        : "/other" + std::to_string(++n) + "/";
          ASSERT_TRUE(WritePrivateProfileString(key.section, key.key, value, file));
        }
        continue;
      }
      const int i = pick(2);
      Window& w = windows[i];
      switch (phase[i]) {
        case Phase::kClosed:
          if (rounds[i] == 2 || pick(3) == 0) {
            // The main window: a run option changed, then Exit.
            const std::string before = ReadFile(settingsFile_);
            const ConnectionSettings connectionBefore = LoadedConnection();
            const RunOptionsForm formBefore = LoadedForm();
            std::set<Value> changed;
            if (pick(2) == 0) {
              w.main.Form().Shown.CancelledOclcRetention = w.main.Form().Shown.CancelledOclcRetention == 0 ? 1 : 0;
              w.form.Shown.CancelledOclcRetention = w.main.Form().Shown.CancelledOclcRetention;
              changed.insert(Value::kRetention);
            } else {
              w.main.Form().Subfield5Boxes[1] = true;
              w.main.Form().Subfield5Texts[1] = "DLC" + std::to_string(++n);
              w.form.Subfield5Texts[1] = w.main.Form().Subfield5Texts[1];
              changed.insert(Value::kSubfield5);
            }
            ASSERT_TRUE(w.main.SaveRunOptionsForExit()) << w.prompts.LastMessage();
            ++saves;
            CheckSave(w, before, connectionBefore, formBefore, changed);
            phase[i] = Phase::kDone;
            break;
          }
          w.dialog = std::make_unique<OptionsDialogPresenter>(w.state.Settings.Connection, w.main.Form().Shown,
                                                              w.catalogue, w.prompts);
          w.dialog->Open();
          w.opened = w.dialog->Fields();
          w.changed.clear();
          ASSERT_EQ(w.opened.LibraryItems.size(), 3u) << w.prompts.LastMessage();
          phase[i] = Phase::kOpen;
          break;
        case Phase::kOpen: {
          // A connection value first: the lists are read again at the next
          // OK, and choices made before would be read again with them.
          if (pick(3) == 0) {
            const Value connection[] = {Value::kReadPwd, Value::kWritePwd, Value::kDsn};
            Edit(w, connection[pick(3)], ++n);
            w.dialog->ConnectionFieldChanged();
            ASSERT_EQ(w.dialog->Ok(), OptionsOutcome::Stay);
            ASSERT_EQ(w.prompts.LastMessage().rfind("Everything you've supplied so far is fine", 0), 0u)
                << w.prompts.LastMessage();
          }
          const Value others[] = {Value::kNucCode,         Value::kValidationPath, Value::kFolderForReports,
                                  Value::kZerudidPath,     Value::kOwningLibraries, Value::kAllOwningLibraries,
                                  Value::kHappening,       Value::kProductionDefault, Value::kFileNameOption};
          for (int e = pick(3); e >= 0; --e) Edit(w, others[pick(9)], ++n);
          edits += static_cast<int>(w.changed.size());
          phase[i] = Phase::kEdited;
          break;
        }
        case Phase::kEdited: {
          const std::string before = ReadFile(settingsFile_);
          const ConnectionSettings connectionBefore = LoadedConnection();
          const RunOptionsForm formBefore = LoadedForm();
          const auto keysBefore = KeysOf(before);
          for (const Group& group : kGroups) {
            bool touched = false;
            for (const Value value : w.changed) {
              for (const Key& key : KeysOfValue(value)) touched = touched || key.first == group.section;
            }
            const auto deciding = keysBefore.find({group.section, group.decidingKey});
            if (touched && (deciding == keysBefore.end() || deciding->second.empty())) ++groupsWritten;
          }
          ASSERT_EQ(w.dialog->Ok(), OptionsOutcome::Saved) << w.prompts.LastMessage();
          ASSERT_TRUE(w.main.SaveRunOptions("The connection settings were saved.")) << w.prompts.LastMessage();
          w.dialog->Closed();
          ++saves;
          CheckSave(w, before, connectionBefore, formBefore, w.changed);
          w.dialog.reset();
          ++rounds[i];
          phase[i] = Phase::kClosed;
          break;
        }
        case Phase::kDone:
          break;
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // What the cases came to: they are to reach each kind of save.
  std::cout << "[ property ] " << kCases << " cases, " << saves << " saves, " << edits << " values changed, "
            << groupsWritten << " groups written whole into a file that lacked them\n";
  EXPECT_GT(groupsWritten, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SettingsSavePropertyTest, ::testing::Values(Engine::SQLite), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
