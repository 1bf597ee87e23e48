#include "run/loop/run_enhancement.h"

#include "catalogue/lock_wait_handler.h"
#include "catalogue/table_name_prefix.h"
#include "catalogue/zerudid_reader_class7.h"
#include "marc/utf8_marc_file.h"
#include "platform/clock.h"
#include "platform/clock_watch.h"
#include "platform/folders.h"
#include "platform/input_file.h"
#include "platform/new_file.h"
#include "platform/raised_error.h"
#include "platform/time_zone_in_use.h"
#include "platform/yield_to_events.h"
#include "run/components/access_point_setup.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/lock_wait_look.h"
#include "run/loop/library_counters_setup.h"
#include "run/loop/oclc_record_step.h"
#include "run/components/rda_access_point_component.h"
#include "run/state/record_formats.h"
#include "run/loop/run_context.h"
#include "run/state/run_stamp.h"
#include "run/reports/summary_report.h"

namespace tamsel {
namespace {

// An error raised by the reader, a component or the record class, as one
// line of the summary.
std::string ErrorLine(std::string_view during, const std::exception& error) {
  std::string line(during);
  if (const auto* raised = dynamic_cast<const RaisedError*>(&error)) {
    line += ": " + raised->Description();
    if (!raised->Source().empty()) line += " (" + raised->Source() + ")";
  } else {
    line += ": ";
    line += error.what();
  }
  // The summary holds one line per entry.
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

void LabelFormatRows(RunCounters& counters) {
  const auto& formats = RunFormats();
  for (int f = 1; f <= kFormatCount; ++f) {
    RunCounterRow& row = counters.FormatCounters[static_cast<std::size_t>(f)];
    row.Label = std::string(formats[static_cast<std::size_t>(f)].Code);
    row.LongName = std::string(formats[static_cast<std::size_t>(f)].LongName);
  }
}

// Tallies and counters start afresh; labels and settings stay.
void ResetRunValues(RunState& state) {
  state.Counters = RunCounters();
  state.SummaryReportPath.clear();
  state.SummaryReportNotCreated = false;
  state.SummaryReportNameTaken = false;
  state.OclcRecordText.clear();
  state.CurrentOclcRecordText.clear();
  state.CurrentZerudidBibId.clear();
  state.CurrentLibraryId = -1;
}

// The read-only sign-on values go onto the reader, an error of each ignored
// (the reader connects at its first query and reports there).
void SignOnReader(ZerudidReaderClass7& reader, const ConnectionSettings& connection) {
  const auto ignoringErrors = [](auto&& set) {
    try {
      set();
    } catch (const std::exception&) {
    }
  };
  ignoringErrors([&] { reader.SetDSN(connection.Dsn); });
  ignoringErrors([&] { reader.SetTableNamePrefix(connection.TableNamePrefix); });
  ignoringErrors([&] { reader.SetuID(connection.ReadUid); });
  ignoringErrors([&] { reader.SetPWD(connection.ReadPwd); });
}

// Each stretch of the input that the reader passed over, once, in the
// summary's list of the input's parts that are no MARC record.
void ListSkippedStretches(const Utf8MarcFileClass& file, RunTallies& tallies) {
  for (const SkippedStretch& stretch : file.SkippedStretches()) {
    const std::string line = SkippedStretchText(stretch);
    tallies.SkippedInput.Add(line, line);
  }
}

// The summary's line for a Cancel seen between two input records.
std::string CancelledBetweenRecords(std::int32_t recordsRead) {
  if (recordsRead == 0) return "Run cancelled by the operator before the first input record";
  return "Run cancelled by the operator after input record " + std::to_string(recordsRead) +
         "; no later record was read";
}

// Every file the run creates in the reports folder is created new; a name
// already there (a file, or a link planted under it) stops the run before
// the catalogue is touched. The summary report's name was taken already.
std::string TakenReportFileName(RunContext& run) {
  const RunState& state = run.State;
  std::vector<std::string> names = run.Outputs->FileNames();
  names.push_back(
      ToForwardSlashes(state.Settings.Connection.FolderForReports +
                       AccessPointLogFileName(state.ReportFilePrefix, state.RunStamp)));
  for (const std::string& name : names) {
    if (NameIsTaken(name)) return name;
  }
  return {};
}

// While it lives, the reader waits for another session's lock as the
// operator's connection does: in slices, named on the progress line as it
// lasts, given up at the same limit with those words, and at once when a
// cancel is asked (LockWaitCancelled).
class ReaderWaitsShown {
 public:
  explicit ReaderWaitsShown(RunContext& run)
      : run_(run),
        handler_([this] { return Settings(); },
                 [this] {
                   run_.Ui.Progress.SetProcessingStep(run_.Record.InputPosition > 0 ? "Retrieving records"
                                                                                    : "Performing task");
                 },
                 // The setting up is step 0, each input record its own.
                 [this] { return static_cast<long long>(run_.Record.InputPosition); }) {
    run_.Reader.SetLockWaitHandler(&handler_);
  }
  ~ReaderWaitsShown() { run_.Reader.SetLockWaitHandler(nullptr); }
  ReaderWaitsShown(const ReaderWaitsShown&) = delete;
  ReaderWaitsShown& operator=(const ReaderWaitsShown&) = delete;

 private:
  CatalogueWaitSettings Settings() {
    const ConnectionSettings& connection = run_.State.Settings.Connection;
    const SqlDialect engine = run_.Reader.Layer().Dialect();
    return CatalogueWaitSettings{
        LockLookPlace{engine, connection.Dsn, WithFinalPoint(connection.TableNamePrefix), connection.ReadUid,
                      connection.ReadPwd, 0},
        WaitFor::Reading, 0, run_.Batch().LockWaitLimit(engine),
        [this](std::string_view text) {
          run_.Ui.Progress.SetProcessingStep(text);
          YieldToEvents();
        },
        [this] {
          YieldToEvents();
          return run_.CancelRequested();
        }};
  }

  RunContext& run_;
  ReaderLockWaits handler_;
};

// Set-up from the permissions on, and the record loop.
void SetUpAndLoop(RunContext& run) {
  RunState& state = run.State;
  RunTallies& tallies = state.Counters.Tallies;
  ZerudidReaderClass7& reader = run.Reader;

  run.Outputs = std::make_unique<ReportOutputs>(state, run.BaseRecordObject.Record(), run.BaseRecordObject.Display());
  if (const std::string taken = TakenReportFileName(run); !taken.empty()) {
    tallies.RunErrorText = "Cannot create report file " + taken +
                           ": a file or link of that name already exists. The run was stopped before any change.";
    return;
  }
  RdaAccessPointComponent& accessPoints = run.AccessPoints();
  SetUpAccessPointComponent(accessPoints, state, reader);
  if (!accessPoints.LogErrorText().empty()) {
    tallies.RunErrorText = "Cannot create the RDA access-point log: " + accessPoints.LogErrorText();
    return;
  }
  reader.RetrieveOperatorPermissions(state.Settings.Connection.WriteUid);
  std::string error;
  if (!LoadLibraryCounters(reader, run.SharedResultSet, state.Counters, error)) {
    tallies.RunErrorText = error;
    return;
  }

  run.Ui.Progress.SetCancelButton(RunProgress::CancelButton::Enabled);
  YieldToEvents();
  Utf8MarcFileClass file;
  // Passing over a long stretch that is not MARC still answers Cancel.
  file.SetCancelCheck([&run] {
    YieldToEvents();
    return run.CancelRequested();
  });
  file.OpenFile(state.Settings.Connection.InputFile);
  if (!file.OpenErrorText().empty()) {
    tallies.RunErrorText = "Error opening your input file: " + file.OpenErrorText();
    return;
  }
  run.Ui.Progress.SetProcessingStep("Retrieving records");

  std::string record;
  // The stretches skipped by one read are listed once, right after it.
  for (;;) {
    const bool read = file.ReadNextRecord(record);
    ListSkippedStretches(file, tallies);
    if (!read) {
      if (file.Cancelled()) tallies.CancelledText = CancelledBetweenRecords(tallies.RecordsRead);
      break;
    }
    YieldToEvents();
    if (run.CancelRequested()) {
      tallies.CancelledText = CancelledBetweenRecords(tallies.RecordsRead);
      break;
    }
    YieldToEvents();
    // Nothing read for one record stays open into the next, or between
    // records: the reader holds no unit of work open from record to record.
    run.Reader.CloseCursors();
    if (ProcessOclcRecord(run, std::move(record)) == RecordEnd::EndLoop) {
      // A match ends the loop for Cancel only before a write, and leaves no
      // error then; a failed sign-on leaves its own.
      if (run.CancelRequested() && tallies.RunErrorText.empty()) {
        tallies.CancelledText = "Run cancelled by the operator while input record " +
                                std::to_string(run.Record.InputPosition) +
                                " was worked on, before a change to it was written; no later record was read";
      }
      break;
    }
    if (run.Outputs->Stopped()) break;
  }
  if (file.ReadFailed() && tallies.RunErrorText.empty()) {
    tallies.RunErrorText = "Error reading your input file after record " + std::to_string(tallies.RecordsRead) +
                           ": " + file.ReadErrorText();
  }
  if (run.MarcRecordsRead == 0 && tallies.RunErrorText.empty() && !file.Cancelled() && !run.CancelRequested()) {
    tallies.RunErrorText = "Your input file holds no MARC record";
  }
}

}  // namespace

PerformOutcome RunEnhancement(RunState& state, ZerudidReaderClass7& reader, RunUi& ui, RunComponents* components) {
  ResetRunValues(state);
  RunTallies& tallies = state.Counters.Tallies;
  ClockWatch clock;
  clock.SetPlace("while the run was set up");
  const ClockReading start = clock.Read();
  const std::string startText = RunTimeText(start.local);
  state.RunStamp = RunStampAt(start);
  ui.Progress.ShowStarted("Started: " + startText);
  ui.Progress.SetProcessingStep("Performing task");
  ui.Progress.SetRecordsRetrieved("");
  ui.Progress.SetRecordsChanged("");
  ui.Progress.SetCancelButton(RunProgress::CancelButton::Disabled);
  YieldToEvents();

  RunContext run(state, reader, ui, components, clock);
  SetUpRunRdaAssistant(run.Assistant, state.Settings.Options);
  LabelFormatRows(state.Counters);
  const ConnectionSettings& connection = state.Settings.Connection;
  SignOnReader(reader, connection);

  // The summary report's file is created first: a reports folder that takes
  // no file, or a name already taken, stops the run before anything else.
  const SummaryValues values{state.Settings, state.ReportFilePrefix, state.RunStamp};
  NewFileStream summary(SummaryReportFileName(values));
  std::string reason;
  if (!summary.is_open()) {
    state.SummaryReportNotCreated = true;
    state.SummaryReportNameTaken = NameIsTaken(summary.Path());
    // A name already there is most often the summary of a run with the same
    // names: that report is the other run's, not this one's.
    tallies.RunErrorText = "Cannot create summary report " + summary.Path() + ": " + summary.ErrorText() +
                           (state.SummaryReportNameTaken
                                ? ", most likely the summary of another run with the same report names, started "
                                  "in the same second"
                                : "") +
                           ". This run stopped before it read or changed anything.";
  } else if (!IsUsableTableNamePrefix(connection.TableNamePrefix)) {
    // Refused before anything connects; the reader would refuse it too.
    tallies.RunErrorText = TableNamePrefixRefusal(connection.TableNamePrefix);
  } else if (!RegularFileCanBeRead(connection.InputFile, reason)) {
    tallies.RunErrorText = "Error opening your input file: " + reason;
  } else {
    try {
      const ReaderWaitsShown readerWaits(run);
      SetUpAndLoop(run);
    } catch (const LockWaitCancelled&) {
      // The reader gave up a wait for another session: the record in hand
      // was left as it was.
      tallies.CancelledText = run.Record.InputPosition > 0
                                  ? "Run cancelled by the operator while input record " +
                                        std::to_string(run.Record.InputPosition) +
                                        " was worked on, during a wait for another session; the record was left as "
                                        "it was and no later record was read"
                                  : "Run cancelled by the operator while the run was set up, during a wait for "
                                    "another session";
    } catch (const std::exception& error) {
      const std::string during = run.Record.InputPosition > 0
                                     ? "Run stopped at input record " + std::to_string(run.Record.InputPosition)
                                     : "Run stopped while setting up";
      tallies.RunErrorText = ErrorLine(during, error);
    }
    try {
      reader.Disconnect();
    } catch (const std::exception&) {
      // The run is over; a failed disconnection changes nothing it did.
    }
  }
  // A test run that could not sign on forecast what it could: that is its
  // error, unless another came first (the summary then says both).
  if (tallies.RunErrorText.empty()) tallies.RunErrorText = tallies.TestRunSignOnText;
  if (run.Outputs) {
    const std::string before = tallies.RunErrorText;
    run.Outputs->CloseAll();
    // A report file that failed is the run's error unless one came first.
    if (!before.empty()) tallies.RunErrorText = before;
  }

  ui.Progress.SetProcessingStep("Preparing report");
  ui.Progress.SetCancelButton(RunProgress::CancelButton::Hidden);
  YieldToEvents();
  // The end as the clock shows it, and the start again beside it, each in
  // the zone the run keeps, with the changes of the clocks met.
  clock.SetPlace("after the last input record");
  const ClockReading end = clock.Read();
  const RunTimeTexts times = RunStartAndEndTexts(start, end, TimeZoneWords(TimeZoneOfTheClock()), clock.Steps());
  if (!summary.is_open()) {
    ui.Messages.ShowMessage(tallies.RunErrorText, "Tamsel");
    return PerformOutcome::EndedWithError;
  }
  WriteSummaryReport(summary, values, state.Counters, times.start, times.end);
  if (!summary.close()) {
    // The summary would have told the run's own error: say it here, or a
    // full reports folder would hide it.
    const std::string runError = tallies.RunErrorText.empty()
                                     ? std::string()
                                     : "The run ended with an error:\n\n" + tallies.RunErrorText + "\n\n";
    ui.Messages.ShowMessage(runError + "Cannot write summary report " + summary.Path() + ": " + summary.ErrorText(),
                            "Tamsel");
    return PerformOutcome::EndedWithError;
  }
  state.SummaryReportPath = summary.Path();
  return tallies.RunErrorText.empty() ? PerformOutcome::Completed : PerformOutcome::EndedWithError;
}

}  // namespace tamsel
