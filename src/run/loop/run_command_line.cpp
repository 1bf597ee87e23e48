#include "run/loop/run_command_line.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "catalogue/zerudid_reader_class7.h"
#include "platform/folders.h"
#include "platform/profile_file.h"
#include "run/settings/connection_settings_storage.h"
#include "run/loop/perform.h"
#include "run/loop/run_end.h"
#include "run/settings/run_options_storage.h"
#include "run/settings/settings_files.h"
#include "run/state/counted_text.h"
#include "run/reports/summary_report.h"
#include "run/loop/terminal_progress.h"

namespace tamsel {
namespace {

constexpr std::string_view kUsage =
    "usage: tamsel-run -i <settings file> [--production | --test] [--input <OCLC records file>]\n";

struct Arguments {
  std::string settingsFile;
  // Given, even as "", it is this run's input: an empty or blank name is
  // refused by Perform's check, never taken for "the settings file's".
  std::optional<std::string> inputFile;
  int production = -1;  // -1: as the settings file's default
};

// Each option at most once, and only one of --production and --test: a
// run the user marked as a test must never become a production run because
// of a later word on the line.
bool Parse(int argc, const char* const* argv, Arguments& arguments, std::string& error) {
  std::set<std::string, std::less<>> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool joinedSettings = arg.size() > 2 && arg.substr(0, 2) == "-i";
    const std::string_view option = joinedSettings ? std::string_view("-i") : arg;
    const bool known = option == "-i" || option == "--input" || option == "--production" || option == "--test";
    if (!known) {
      error = "unknown argument " + std::string(arg);
      return false;
    }
    if (!seen.insert(std::string(option)).second) {
      error = "the option " + std::string(option) + " is given twice";
      return false;
    }
    if (seen.contains("--production") && seen.contains("--test")) {
      error = "--production and --test cannot be given together";
      return false;
    }
    if (joinedSettings) {
      arguments.settingsFile = std::string(arg.substr(2));
    } else if (option == "-i" || option == "--input") {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a file name";
        return false;
      }
      if (option == "-i") {
        arguments.settingsFile = argv[++i];
      } else {
        arguments.inputFile = argv[++i];
      }
    } else {
      arguments.production = option == "--production" ? 1 : 0;
    }
  }
  if (arguments.settingsFile.empty()) {
    error = "no settings file given";
    return false;
  }
  return true;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, CancelQuery& cancel,
                   bool interactive) {
  Arguments arguments;
  std::string error;
  if (!Parse(argc, argv, arguments, error)) {
    err << "tamsel-run: " << error << '\n' << kUsage;
    return kRunExitNotStarted;
  }
  // The name means the file from the current folder, never a namesake in the
  // configuration folder; the check and every read and write use this path.
  const std::string settingsFile = ResolveSettingsPath(FromCurrentFolder(arguments.settingsFile));
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(settingsFile, statusError);
  if (!std::filesystem::is_regular_file(status)) {
    err << "tamsel-run: the settings file " << settingsFile;
    if (std::filesystem::exists(status)) {
      err << " is not a regular file\n";
    } else if (status.type() == std::filesystem::file_type::not_found) {
      err << " does not exist\n";
    } else {
      err << " cannot be reached: " << statusError.message() << '\n';
    }
    return kRunExitNotStarted;
  }
  // One text of the file, read under its lock, gives the connection and the
  // run options alike. Run on defaults, a file that cannot be read would
  // make another run than the one it holds.
  const ProfileText settingsText = ProfileText::Read(settingsFile);
  if (settingsText.Result() == ProfileReadResult::kFailed) {
    err << "tamsel-run: the settings file " << settingsFile << " " << settingsText.Problem()
        << "; the run was not started\n";
    return kRunExitNotStarted;
  }

  RunState state;
  state.Settings.Connection.SettingsFile = settingsFile;
  LoadConnectionSettings(state.Settings.Connection, settingsText, ProfileText::Read(kFallbackConnectionFile),
                         ResolveSettingsPath(kFallbackConnectionFile));
  PerformRequest request;
  LoadRunOptions(settingsText, request.Form, state.Settings);
  request.ProductionRun = arguments.production < 0 ? request.Form.ProductionRunBox : arguments.production == 1;
  request.InputFileText = arguments.inputFile.value_or(state.Settings.Connection.InputFile);
  // The settings file's input file, read whole; cut, it would name another.
  if (const std::string tooLong = InputFileTooLong(state.Settings.Connection.InputFile);
      !arguments.inputFile && !tooLong.empty()) {
    err << "Tamsel: " << tooLong << "; supply a shorter name. The run was not started.\n";
    return kRunExitNotStarted;
  }
  // The settings file keeps its own input file: --input is for this run.
  request.SaveInputFile = false;
  // The options are the file's own: the run writes nothing into it.
  RunOptionsForm formAsRead = request.Form;
  request.FormAsRead = &formAsRead;

  ZerudidReaderClass7 reader;
  TerminalProgress progress(out, interactive);
  TerminalMessages messages(err);
  NoFileChooser files;
  RunUi ui{progress, cancel, messages, files};
  const PerformOutcome outcome = Perform(request, state, reader, ui);
  if (outcome == PerformOutcome::NotStarted) return kRunExitNotStarted;

  progress.Finish();
  const RunTallies& tallies = state.Counters.Tallies;
  // Said as the run saw it: a Ctrl-C after the last record stopped nothing.
  const bool cancelled = !tallies.CancelledText.empty();
  if (cancelled) out << "Cancelled: the run stopped after " << Counted(tallies.RecordsRead, "record") << ".\n";
  const SummaryValues values{state.Settings, state.ReportFilePrefix, state.RunStamp};
  out << (request.ProductionRun ? "Production run" : "Test run") << (cancelled ? " cancelled: " : " ended: ")
      << RunCountsText(state) << ".\n";
  if (!state.SummaryReportPath.empty()) {
    out << "Summary report: " << SummaryReportFileName(values) << '\n';
  } else if (state.SummaryReportNameTaken) {
    // The file of that name is not this run's: never name it as its report.
    out << "No summary report: " << SummaryReportFileName(values)
        << " is another run's or another file's; this run changed nothing.\n";
  } else {
    out << "No summary report: " << SummaryReportFileName(values) << " was not written."
        << (state.SummaryReportNotCreated ? " This run changed nothing." : "") << '\n';
  }
  // Records a production run meant to replace and could not, or cannot tell
  // whether it did, make it a failed run too; a test run says which it
  // would leave alone.
  const std::string notReplaced = RecordsInQuestionText(state);
  if (!notReplaced.empty()) {
    out << notReplaced << (state.SummaryReportPath.empty() ? ".\n" : "; the summary report lists them.\n");
  }
  if (!tallies.RunErrorText.empty() && !messages.Said(tallies.RunErrorText)) {
    err << "tamsel-run: " << tallies.RunErrorText << '\n';
  }
  if (cancelled) return kRunExitCancelled;
  return outcome == PerformOutcome::Completed && RecordsNotReplaced(state) == 0 ? kRunExitOk : kRunExitRunError;
}

}  // namespace tamsel
