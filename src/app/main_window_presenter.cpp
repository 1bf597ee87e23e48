/*
 * Runs the main window's work apart from its widgets. Start-up checks the settings file named on
 * the command line, then loads the connection settings and run options from one read, and signs on
 * to read the list of all locations only when the connection values allow it. The form, a copy of
 * it as read, and the location list live here. The locations editor is bound to the list and to
 * the form's shown part at construction, and its shown list is stored before every save and every
 * run. Perform is guarded by performing_; ReportRunEnd turns what a finished run left in the run
 * state into one message.
 */
#include "app/main_window_presenter.h"

#include <filesystem>

#include "app/prompts_for_run.h"
#include "app/settings_command_line.h"
#include "catalogue/table_name_prefix.h"
#include "platform/folders.h"
#include "platform/profile_file.h"
#include "platform/program_version.h"
#include "platform/raised_error.h"
#include "run/loop/run_end.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/settings_files.h"

namespace tamsel {

// locations_ binds to allLocations_ and form_.Shown; both are declared before it, so they exist
// when it is built.
MainWindowPresenter::MainWindowPresenter(RunState& state, CatalogueSession& session, ShellPrompts& prompts)
    : state_(state), session_(session), prompts_(prompts), locations_(allLocations_, form_.Shown) {}

std::string MainWindowPresenter::VersionCaption() { return "Program version: " + ProgramVersionText(); }

// The path is made absolute and normalised for the inspection and for the messages; if absolute()
// fails, the resolved path is used as it stands.
StartUpOutcome MainWindowPresenter::CheckSettingsFile(bool named) {
  const std::filesystem::path resolved = ResolveSettingsPath(state_.Settings.Connection.SettingsFile);
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(resolved, error);
  if (error) path = resolved;
  path = path.lexically_normal();
  std::string reason;
  switch (InspectSettingsFile(path.string(), reason)) {
    case SettingsFileKind::kRegularFile:
      return StartUpOutcome::Opened;
    case SettingsFileKind::kNoFolder:
      // First use: the default file is made on the first save, its folder
      // with it; a named file is made only in a folder that is there.
      if (!named) return StartUpOutcome::Opened;
      // A named file whose folder is missing falls through to the refusal below.
      break;
    case SettingsFileKind::kMissing:
      // First use: the default file is made on the first save.
      if (!named) return StartUpOutcome::Opened;
      return prompts_.AskYesNo("The settings file " + path.string() +
                                   " does not exist.\n\nA new settings file will be made there, starting from "
                                   "empty settings. Go on?",
                               kProgramTitle, DefaultAnswer::No)
                 ? StartUpOutcome::Opened
                 : StartUpOutcome::Declined;
    case SettingsFileKind::kUnusable:
      break;
  }
  // Reached only for an unusable file and for a named file in a missing folder; `reason` comes
  // from InspectSettingsFile.
  prompts_.ShowMessage("The settings file " + path.string() + " " + reason +
                           ", so it cannot be used as a settings file. The program ends.",
                       kProgramTitle, MessageButtons::Ok);
  return StartUpOutcome::Refused;
}

StartUpOutcome MainWindowPresenter::StartUp(std::string_view commandLine) {
  session_.ResetReader();
  ConnectionSettings& connection = state_.Settings.Connection;
  connection.SettingsFile = SettingsFileFromCommandLine(commandLine);
  // Naming the default file itself counts as not named, so a missing default file is made without
  // asking.
  const bool named = connection.SettingsFile != kDefaultSettingsFile;
  if (const StartUpOutcome checked = CheckSettingsFile(named); checked != StartUpOutcome::Opened) return checked;
  // One text of the file, read under its lock, gives the connection and the
  // run options alike: never some values of one save and the rest of the
  // next.
  const ProfileText settingsFile = ProfileText::Read(connection.SettingsFile);
  // Passing the check does not stop the read from failing; such a failure also ends start-up as
  // Refused, reported with the resolved path.
  if (settingsFile.Result() == ProfileReadResult::kFailed) {
    prompts_.ShowMessage("The settings file " + ResolveSettingsPath(connection.SettingsFile) + " " +
                             settingsFile.Problem() + ", so it cannot be used as a settings file. The program ends.",
                         kProgramTitle, MessageButtons::Ok);
    return StartUpOutcome::Refused;
  }
  // The fallback connection file is read as well and passed with its resolved path;
  // LoadConnectionSettings decides what it supplies.
  LoadConnectionSettings(connection, settingsFile, ProfileText::Read(kFallbackConnectionFile),
                         ResolveSettingsPath(kFallbackConnectionFile));
  // Cleared here, before the sign-on decision, so every path that does not read the list leaves it
  // empty: a value too long, a missing sign-on value, a bad prefix or a failed read.
  allLocations_.clear();
  if (!connection.DefaultFileNotRead.empty()) {
    prompts_.ShowMessage(connection.DefaultFileNotRead +
                             ". The values it would give stay empty; nothing is written to it, and no run starts "
                             "until the settings file holds them or the file can be read.",
                         kProgramTitle, MessageButtons::Ok);
  }
  if (const std::string tooLong = ConnectionValueTooLong(connection); !tooLong.empty()) {
    // Cut, the value could name another catalogue: nothing signs on with it.
    prompts_.ShowMessage(tooLong + "; the list of locations stays empty. Correct it in the Options.", kProgramTitle,
                         MessageButtons::Ok);
  } else if (!connection.ReadUid.empty() && !connection.ReadPwd.empty() && !connection.Dsn.empty() &&
             !connection.TableNamePrefix.empty()) {
    // Reached only when no connection value is too long and all four sign-on values are non-empty.
    ReadLocationList();
  }
  InputFileText = connection.InputFile;
  // Kept so that a later save or run can compare the input file against what the settings file
  // held.
  inputFileAsRead_ = connection.InputFile;
  if (const std::string tooLong = InputFileTooLong(InputFileText); !tooLong.empty()) {
    prompts_.ShowMessage(tooLong + "; it was read whole. Supply a shorter name before Perform.", kProgramTitle,
                         MessageButtons::Ok);
  }
  LoadRunOptions(settingsFile, form_, state_.Settings);
  // Copied right after loading and before any edit. This copy is what WriteRunOptions and Perform
  // compare the form against.
  formAsRead_ = form_;
  if (const std::string tooLong = RunOptionValueTooLong(form_); !tooLong.empty()) {
    prompts_.ShowMessage(tooLong + "; it was read whole, and no run starts until it is shortened.", kProgramTitle,
                         MessageButtons::Ok);
  }
  return StartUpOutcome::Opened;
}

void MainWindowPresenter::ReadLocationList() {
  const ConnectionSettings& connection = state_.Settings.Connection;
  // Checked before SignOn, so a prefix that is not a plain name never reaches the session.
  if (!IsTableNamePrefixIdentifier(connection.TableNamePrefix)) {
    prompts_.ShowMessage("The table name prefix \"" + connection.TableNamePrefix +
                             "\" is not a plain name (letters, digits and \"_\", followed by one \".\"); the list "
                             "of locations stays empty. Correct it in the Options.",
                         kProgramTitle, MessageButtons::Ok);
    return;
  }
  session_.SignOn(connection.Dsn, connection.TableNamePrefix, connection.ReadUid, connection.ReadPwd);
  try {
    allLocations_ = ReadAllLocations(session_.Reader(), session_.SharedResultSet);
  } catch (const std::exception& error) {
    allLocations_.clear();
    // A RaisedError's own description is preferred; any other exception shows what().
    const auto* raised = dynamic_cast<const RaisedError*>(&error);
    prompts_.ShowMessage("The list of locations could not be read from the catalogue:\n\n" +
                             (raised ? raised->Description() : std::string(error.what())) +
                             "\n\nThe stored location lists are kept as they are.",
                         kProgramTitle, MessageButtons::Ok);
  }
}

bool MainWindowPresenter::WriteRunOptions(std::string& message) {
  // Stored first, so the form that is written carries the list shown on the locations tab.
  locations_.StoreShownList();
  return tamsel::SaveRunOptions(state_.Settings.Connection.SettingsFile, form_, state_.RuleKindByCode,
                                state_.Settings, message, &formAsRead_);
}

bool MainWindowPresenter::SaveRunOptions(std::string_view savedBefore) {
  std::string message;
  if (WriteRunOptions(message)) return true;
  // Said alone, the failure would read as if nothing had been saved.
  if (!savedBefore.empty()) message = std::string(savedBefore) + " " + message;
  prompts_.ShowMessage(message, kProgramTitle, MessageButtons::Ok);
  return false;
}

bool MainWindowPresenter::SaveRunOptionsForExit() {
  std::string message;
  // On failure, the message is shown only inside the question; Yes returns true and lets the
  // program end without the changes.
  if (WriteRunOptions(message)) return true;
  // Ended now, the program would lose every change made since the start.
  return prompts_.AskYesNo(message + "\n\nEnd the program all the same, losing the changes?", kProgramTitle,
                           DefaultAnswer::No);
}

std::string MainWindowPresenter::InputFileStartFolder(std::string_view inputFile) {
  // For example, "C:\data\recs.txt" has its last separator at index 7, giving "C:\data";
  // "/recs.txt" (separator at 0) and "recs.txt" (no separator) both give "".
  const std::size_t separator = inputFile.find_last_of("/\\");
  if (separator == std::string_view::npos || separator == 0) return {};
  return std::string(inputFile.substr(0, separator));
}

bool MainWindowPresenter::BeginPerform() {
  // While a run is in hand, the flag is left set and the call is refused; the main window clears
  // it through EndPerform only when the run did not start.
  if (performing_) return false;
  performing_ = true;
  return true;
}

PerformOutcome MainWindowPresenter::Perform(RunProgress& progress, CancelQuery& cancel, RunComponents* components) {
  // Stored before form_ is copied into the request, so the run sees the shown list.
  locations_.StoreShownList();
  PerformRequest request;
  request.ProductionRun = form_.ProductionRunBox;
  request.InputFileText = InputFileText;
  // Form is a copy, while FormAsRead and InputFileAsRead point at this presenter's members, which
  // outlive the call.
  request.Form = form_;
  request.FormAsRead = &formAsRead_;
  request.InputFileAsRead = &inputFileAsRead_;
  PromptsForRun forRun(prompts_);
  RunUi ui{progress, cancel, forRun, forRun};
  // The run's waits are shown on its progress window and can be cancelled:
  // it waits as its own limits say, not a window's.
  const CatalogueSession::RunHoldsTheReader run(session_);
  return tamsel::Perform(request, state_, session_.Reader(), ui, components);
}

void MainWindowPresenter::ReportRunEnd(PerformOutcome outcome) {
  // Without a summary report the run has shown its error already.
  if (outcome == PerformOutcome::NotStarted || state_.SummaryReportPath.empty()) return;
  const RunTallies& tallies = state_.Counters.Tallies;
  const std::string notReplaced = RecordsInQuestionText(state_);
  const bool production = state_.Settings.Options.ProductionRun;
  // A run counts as cancelled when its CancelledText is non-empty.
  const bool cancelled = !tallies.CancelledText.empty();
  // What the runner's last lines say: the counts (after an error too: a
  // test run that could not sign on still forecast), and the records a
  // production run could not replace, or a test run would leave alone.
  std::string counts = std::string(production ? "The production run" : "The test run") +
                       (cancelled ? " was cancelled: " : " ended: ") + RunCountsText(state_);
  counts += notReplaced.empty() ? "." : "; " + notReplaced + ".";
  std::string text;
  // After an error, the error text comes first and the counts follow; the cancellation text is
  // added only when there was no error.
  if (outcome == PerformOutcome::EndedWithError) {
    text = "The run ended with an error:\n\n" + tallies.RunErrorText + "\n\n" + counts;
  } else {
    text = counts;
    if (cancelled) text += "\n\n" + tallies.CancelledText + ".";
  }
  prompts_.ShowMessage(text + "\n\nThe summary report is " + state_.SummaryReportPath, kProgramTitle,
                       MessageButtons::Ok);
}

void MainWindowPresenter::BrowseInputFile() {
  std::string chosen;
  // A cancelled dialog returns false and leaves InputFileText as it was.
  if (!prompts_.ChooseFile("Find file of record numbers", InputFileStartFolder(InputFileText),
                           "all files (*.*)|*.*", chosen)) {
    return;
  }
  InputFileText = chosen;
}

}  // namespace tamsel
