#pragma once
// A catalogue made by the loader on each engine, with its two accounts, and
// a run set up against it: settings in a RunState, a reports folder of the
// test's own, one report holding every result element.
#include <filesystem>
#include <fstream>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loaded_catalogue_fixture.h"
#include "platform/clock.h"
#include "run/state/run_components.h"
#include "run/loop/run_enhancement.h"
#include "run/reports/summary_report.h"
#include "test_records.h"

namespace tamsel::testing {

// Progress that keeps what it was shown and can run a step when a record is
// counted as changed (between the retrieval of a match and its update).
class WatchingProgress : public SilentProgress {
 public:
  void SetRecordsChanged(std::string_view text) override {
    changed.emplace_back(text);
    if (onChanged && !text.empty()) onChanged();
  }
  void SetRecordsRetrieved(std::string_view text) override {
    read.emplace_back(text);
    if (onRead && !text.empty()) onRead();
  }
  void SetProcessingStep(std::string_view text) override {
    steps.emplace_back(text);
    if (onStep) onStep(text);
  }
  std::vector<std::string> read;
  std::vector<std::string> changed;
  std::vector<std::string> steps;
  std::function<void()> onChanged;
  std::function<void()> onRead;
  std::function<void(std::string_view)> onStep;
};

class FlagCancel : public CancelQuery {
 public:
  bool CancelRequested() const override { return requested; }
  bool requested = false;
};

class RunTest : public LoadedCatalogueTest {
 protected:
  void SetUp() override {
    LoadedCatalogueTest::SetUp();
    if (IsSkipped()) return;
    reports_ = db_.folder + "/reports-" + std::to_string(++reportCounter_) + "/";
    std::filesystem::create_directories(reports_);
    SetUpState();
  }

  // The catalogue's records; record n has the OCLC number 1000 + n.
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm."),
            Book(2, "Rivers and lakes", "150 p. ;$c22 cm."),
            Book(3, "Mountains", "88 p. ;$c20 cm.")};
  }

  static std::string Book(int n, const std::string& title, const std::string& extent, const std::string& note = "") {
    Fields fields = {{"001", "cat" + std::to_string(n)},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"035", "  $a(OCoLC)" + std::to_string(1000 + n)},
                     {"040", "  $aDLC$beng$cDLC"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent}};
    if (!note.empty()) fields.push_back({"500", "  $a" + note});
    return MakeRecord(fields);
  }

  void SetUpState() {
    ConnectionSettings& c = state_.Settings.Connection;
    c.SettingsFile = db_.folder + "/Tamsel.INI";
    c.Dsn = db_.dsn;
    c.TableNamePrefix = db_.prefix;
    c.ReadUid = db_.readUser;
    c.ReadPwd = db_.readPassword;
    c.WriteUid = db_.writeUser;
    c.WritePwd = db_.writePassword;
    c.FolderForReports = reports_;
    c.AllOwningLibraries = true;
    c.OwningLibraryString = "  ";
    c.Happening = 1;
    c.InputFile = db_.folder + "/oclc.mrc";
    RunOptions& o = state_.Settings.Options;
    o.Expand300 = true;
    o.Expand260 = true;
    std::string all;
    for (int format = 1; format <= 9; ++format) {
      for (int category = 1; category <= 13; ++category) all += std::to_string(format * 1000 + category) + " ";
    }
    state_.Settings.Reports = {{"all", all}};
    state_.ReportFilePrefix = "TAMSEL";
  }

  void WriteInput(const std::vector<std::string>& records) {
    std::ofstream out(state_.Settings.Connection.InputFile, std::ios::binary | std::ios::trunc);
    for (const std::string& record : records) out << record;
  }

  PerformOutcome Run(RunComponents* components = nullptr) {
    WaitForANewRunStamp();
    RunUi ui{progress_, cancel_, messages_, files_};
    ZerudidReaderClass7 reader;
    runReader_ = &reader;
    const PerformOutcome outcome = RunEnhancement(state_, reader, ui, components);
    runReader_ = nullptr;
    NoteRunEnded();
    return outcome;
  }

  // Report file names carry the run's start to the second, and a run never
  // writes over a file that is there: a test that runs again waits for a
  // second after the one the last run ended in, which is never before the
  // one it started in.
  void NoteRunEnded() { lastRunEnd_ = Now(); }
  void WaitForANewRunStamp() {
    if (lastRunEnd_) {
      // A clock a test has stopped never moves: give up after a few seconds.
      for (int tries = 0; Now() == *lastRunEnd_; ++tries) {
        if (tries == 250) {
          ADD_FAILURE() << "the clock does not move on to a new run stamp";
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }

  std::string Summary() {
    const SummaryValues values{state_.Settings, state_.ReportFilePrefix, state_.RunStamp};
    return ReadFile(SummaryReportFileName(values));
  }

  std::string ReportFile(std::string_view ending) {
    return ReadFile(reports_ + state_.ReportFilePrefix + "." + state_.RunStamp + ".all" + std::string(ending));
  }

  std::vector<std::string> ReportFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(reports_)) names.push_back(entry.path().filename());
    return names;
  }

  RunState state_;
  // The reader of the run under way (nullptr between runs).
  ZerudidReaderClass7* runReader_ = nullptr;
  WatchingProgress progress_;
  FlagCancel cancel_;
  RecordedMessages messages_;
  NoFileChooser files_;
  std::string reports_;
  std::optional<DateTimeValue> lastRunEnd_;
  static inline int reportCounter_ = 0;
};

}  // namespace tamsel::testing
