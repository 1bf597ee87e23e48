/*
 * Runs one enhancement from start to summary. RunEnhancement resets the run values, stamps the
 * start, signs the reader on with the read-only values, and refuses the run early when the table
 * name prefix or the input file will not do. Otherwise SetUpAndLoop sets up the access-point
 * component, permissions, library counters and report outputs. It then hands each input record to
 * ProcessOclcRecord until the file ends, a cancel comes, an end-of-loop result returns or a report
 * file stops the outputs. An exception becomes one line of RunErrorText, the report files are
 * closed, and the summary report is written last.
 */
#include "run/run_enhancement.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "catalogue/table_name_prefix.h"
#include "catalogue/zerudid_reader_class7.h"
#include "marc/utf8_marc_file.h"
#include "platform/clock.h"
#include "platform/raised_error.h"
#include "platform/yield_to_events.h"
#include "run/access_point_setup.h"
#include "run/library_counters_setup.h"
#include "run/oclc_record_step.h"
#include "run/record_formats.h"
#include "run/run_context.h"
#include "run/run_stamp.h"
#include "run/summary_report.h"

namespace tamsel {
namespace {

// An error raised by the reader, a component or the record class, as one
// line of the summary.
std::string ErrorLine(std::string_view during, const std::exception& error) {
  // For a RaisedError during "Run stopped at input record 12" with description "D" and source "S",
  // the line reads "Run stopped at input record 12: D (S)"; an empty source leaves off the
  // brackets.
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
    // Each CR or LF becomes a blank rather than being removed, so the words on either side stay
    // apart.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

void LabelFormatRows(RunCounters& counters) {
  // Each format row gets its label and long name from RunFormats. RunEnhancement calls this after
  // ResetRunValues, which replaces the counters whole.
  const auto& formats = RunFormats();
  for (int f = 1; f <= kFormatCount; ++f) {
    RunCounterRow& row = counters.FormatCounters[static_cast<std::size_t>(f)];
    row.Label = std::string(formats[static_cast<std::size_t>(f)].Code);
    row.LongName = std::string(formats[static_cast<std::size_t>(f)].LongName);
  }
}

// Tallies and counters start afresh; labels and settings stay.
void ResetRunValues(RunState& state) {
  // The whole counter set, tallies included, is replaced by a fresh one, and the OCLC texts and
  // current catalogue id are emptied.
  state.Counters = RunCounters();
  state.OclcRecordText.clear();
  state.CurrentOclcRecordText.clear();
  state.CurrentZerudidBibId.clear();
  state.CurrentLibraryId = -1;
}

// The read-only sign-on values go onto the reader, an error of each ignored
// (the reader connects at its first query and reports there).
void SignOnReader(ZerudidReaderClass7& reader, const ConnectionSettings& connection) {
  // Only std::exception is caught. Each setter runs on its own, so a failing one does not keep the
  // later ones from being set.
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

// The input file opens for reading, or the reason it does not.
bool InputFileOpens(const std::string& path, std::string& reason) {
  // errno is cleared first so that a value left by earlier code is not reported; when opening sets
  // none, a fixed reason is given.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  // The stream closes on return; the file is only tested here and is opened again for the record
  // loop.
  if (in) return true;
  reason = errno != 0 ? std::strerror(errno) : "the file cannot be opened";
  return false;
}

// Set-up from the permissions on, and the record loop.
void SetUpAndLoop(RunContext& run) {
  RunState& state = run.State;
  RunTallies& tallies = state.Counters.Tallies;
  ZerudidReaderClass7& reader = run.Reader;

  // The setup order is the access-point component, then the operator permissions for the write
  // user, then the library counters.
  SetUpAccessPointComponent(run.AccessPoints(), state, reader);
  reader.RetrieveOperatorPermissions(state.Settings.Connection.WriteUid);
  std::string error;
  if (!LoadLibraryCounters(reader, run.SharedResultSet, state.Counters, error)) {
    tallies.RunErrorText = error;
    // A library-counter failure returns before the outputs exist, so no report file is made and
    // RunEnhancement skips closing them.
    return;
  }
  // The outputs use the base record object's own display.
  run.Outputs = std::make_unique<ReportOutputs>(state, run.BaseRecordObject.Record(), run.BaseRecordObject.Display());

  // Cancel is enabled only now, after setup, and the yield lets the window show it.
  run.Ui.Progress.SetCancelButton(RunProgress::CancelButton::Enabled);
  YieldToEvents();
  Utf8MarcFileClass file;
  file.OpenFile(state.Settings.Connection.InputFile);
  run.Ui.Progress.SetProcessingStep("Retrieving records");

  std::string record;
  while (file.ReadNextRecord(record)) {
    // The yield before the cancel check lets a pending click be seen before the next record
    // starts.
    YieldToEvents();
    if (run.CancelRequested()) break;
    YieldToEvents();
    if (ProcessOclcRecord(run, std::move(record)) == RecordEnd::EndLoop) break;
    // After each record, a report file that failed ends the loop.
    if (run.Outputs->Stopped()) break;
  }
  // A read failure is recorded only when no earlier error stands. RecordsRead names the last
  // record read, as in "after record 40".
  if (file.ReadFailed() && tallies.RunErrorText.empty()) {
    tallies.RunErrorText = "Error reading your input file after record " + std::to_string(tallies.RecordsRead) +
                           ": " + file.ReadErrorText();
  }
}

}  // namespace

PerformOutcome RunEnhancement(RunState& state, ZerudidReaderClass7& reader, RunUi& ui, RunComponents* components) {
  ResetRunValues(state);
  RunTallies& tallies = state.Counters.Tallies;
  // The run stamp comes from the same start text the summary prints, so the report file names and
  // the banner agree.
  const std::string startText = RunTimeText(Now());
  state.RunStamp = RunStampOf(startText);
  ui.Progress.ShowStarted("Started: " + startText);
  ui.Progress.SetProcessingStep("Performing task");
  ui.Progress.SetRecordsRetrieved("");
  ui.Progress.SetRecordsChanged("");
  // Cancel stays disabled through sign-on and setup.
  ui.Progress.SetCancelButton(RunProgress::CancelButton::Disabled);
  YieldToEvents();

  RunContext run(state, reader, ui, components);
  SetUpRunRdaAssistant(run.Assistant, state.Settings.Options);
  LabelFormatRows(state.Counters);
  const ConnectionSettings& connection = state.Settings.Connection;
  // Sign-on errors are ignored here; they surface at the reader's first query inside the try
  // below.
  SignOnReader(reader, connection);

  std::string reason;
  // The checks run in order, prefix then input file. A failing check sets RunErrorText and skips
  // both the loop and the disconnect.
  if (!IsUsableTableNamePrefix(connection.TableNamePrefix)) {
    // Refused before anything connects; the reader would refuse it too.
    tallies.RunErrorText = TableNamePrefixRefusal(connection.TableNamePrefix);
  } else if (!InputFileOpens(connection.InputFile, reason)) {
    tallies.RunErrorText = "Error opening your input file: " + reason;
  } else {
    try {
      SetUpAndLoop(run);
    } catch (const std::exception& error) {
      // An InputPosition above 0 means a record was reached, so the error names it; otherwise the
      // failure came during setup.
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
  // Outputs exist only when setup got past the library counters.
  if (run.Outputs) {
    const std::string before = tallies.RunErrorText;
    // CloseAll may write its own failure into RunErrorText, and the line below puts back an error
    // that was already there.
    run.Outputs->CloseAll();
    // A report file that failed is the run's error unless one came first.
    if (!before.empty()) tallies.RunErrorText = before;
  }

  ui.Progress.SetProcessingStep("Preparing report");
  ui.Progress.SetCancelButton(RunProgress::CancelButton::Hidden);
  YieldToEvents();
  const std::string endText = RunTimeText(Now());
  const SummaryValues values{state.Settings, state.ReportFilePrefix, state.RunStamp};
  std::string error;
  // A summary that cannot be written is shown to the operator and ends the run with an error,
  // whatever the tallies hold.
  if (!WriteSummaryReport(values, state.Counters, startText, endText, error)) {
    ui.Messages.ShowMessage(error, "Tamsel");
    return PerformOutcome::EndedWithError;
  }
  // Otherwise any run error text, a report-file failure included, makes the outcome an error.
  return tallies.RunErrorText.empty() ? PerformOutcome::Completed : PerformOutcome::EndedWithError;
}

}  // namespace tamsel
