#include "run/loop/perform.h"

#include "catalogue/table_name_prefix.h"
#include "platform/string_basics.h"
#include "platform/time_zone_in_use.h"
#include "run/reports/report_file_prefix.h"
#include "run/loop/run_enhancement.h"
#include "run/settings/connection_settings_storage.h"
#include "run/settings/direction_options_storage.h"
#include "run/settings/settings_files.h"

namespace tamsel {

std::string InputFileName(std::string_view inputFile) {
  const std::size_t separator = inputFile.find_last_of("\\/");
  if (separator == std::string_view::npos) return std::string(inputFile);
  return Trim(inputFile.substr(separator + 1));
}

PerformOutcome Perform(const PerformRequest& request, RunState& state, ZerudidReaderClass7& reader, RunUi& ui,
                       RunComponents* components) {
  RunSettings& settings = state.Settings;
  settings.Options.ProductionRun = request.ProductionRun;
  state.ReportFilePrefix.clear();

  // The catalogue's dates follow the clock of the zone the program keeps: a
  // zone the system cannot read would be kept as UTC without a word.
  if (const std::string zone = UnknownTimeZoneText(TimeZoneOfTheClock()); !zone.empty()) {
    ui.Messages.ShowMessage(zone + ". The run was not started.", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // Values the default file was to give and could not: the run would go on
  // without them, or with another catalogue's.
  if (!settings.Connection.DefaultFileNotRead.empty()) {
    ui.Messages.ShowMessage(settings.Connection.DefaultFileNotRead + ". The run was not started.", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  if (!settings.Connection.DefaultFileMissing.empty()) {
    ui.Messages.ShowMessage(settings.Connection.DefaultFileMissing +
                                "; name the data source in the Options. The run was not started.",
                            "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // The prefix goes into statement texts: nothing connects with another, nor
  // without one (the catalogue's tables would be named ".TABLE").
  if (!IsTableNamePrefixIdentifier(settings.Connection.TableNamePrefix)) {
    ui.Messages.ShowMessage(TableNamePrefixRefusal(settings.Connection.TableNamePrefix) +
                                "; correct it in the Options. The run was not started.",
                            "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // The reader refuses an empty data source and would keep the one it had.
  if (Trim(settings.Connection.Dsn).empty()) {
    ui.Messages.ShowMessage("No data source (DSN) is named in the settings; correct it in the Options. The run was "
                            "not started.",
                            "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // A value the settings file could not keep whole would, cut, name another
  // catalogue or account.
  if (const std::string tooLong = ConnectionValueTooLong(settings.Connection); !tooLong.empty()) {
    ui.Messages.ShowMessage(tooLong + "; correct it in the Options. The run was not started.", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // Lists, rules and report lines are read whole; cut on the save, they
  // would select or leave out something else.
  if (const std::string tooLong = RunOptionValueTooLong(request.Form); !tooLong.empty()) {
    ui.Messages.ShowMessage(tooLong + "; shorten it. The run was not started.", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // A remove list that takes a field every match compares or keeps would
  // make each match a title mismatch or a record the catalogue refuses, and
  // say so as the catalogue's fault.
  for (const char direction : {'O', 'V'}) {
    const DirectionTab& tab = direction == 'O' ? request.Form.OclcBaseTab : request.Form.CatalogueBaseTab;
    if (const std::string refusal = RemoveListRefusal(direction, tab.RemoveThese); !refusal.empty()) {
      ui.Messages.ShowMessage(refusal + ". The run was not started.", "Tamsel");
      return PerformOutcome::NotStarted;
    }
  }

  std::string inputFile = Trim(request.InputFileText);
  // A name of white space alone (a tab) names no file either.
  if (inputFile.find_first_not_of(" \t\r\n\v\f") == std::string::npos) inputFile.clear();
  settings.Connection.InputFile = inputFile;
  if (inputFile.empty()) {
    ui.Messages.ShowMessage("Supply a file name", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  if (const std::string tooLong = InputFileTooLong(inputFile); !tooLong.empty() && request.SaveInputFile) {
    ui.Messages.ShowMessage(tooLong + "; supply a shorter name. The run was not started.", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  const std::string name = InputFileName(inputFile);
  if (name.empty()) {
    ui.Messages.ShowMessage("Supply a file name, not just a folder name", "Tamsel");
    return PerformOutcome::NotStarted;
  }
  const RunOptions& shown = request.Form.Shown;
  state.ReportFilePrefix = ReportFilePrefix(name, shown.FileNameOption, shown.FileNameIncludeBits);
  if (state.ReportFilePrefix.empty()) state.ReportFilePrefix = "TAMSEL";

  // A settings file that cannot take the file name would not take the run
  // options either; say so rather than run on options that were not kept.
  const std::string& settingsFile = settings.Connection.SettingsFile;
  std::string message;
  if (request.SaveInputFile && (request.InputFileAsRead == nullptr || *request.InputFileAsRead != inputFile)) {
    SettingsWrite write("The input file name was not saved");
    write.Add("File", "Name", inputFile, kInputFileRoom);
    if (!write.WriteTo(settingsFile, message)) {
      ui.Messages.ShowMessage(message, "Tamsel");
      return PerformOutcome::NotStarted;
    }
    if (request.InputFileAsRead != nullptr) *request.InputFileAsRead = inputFile;
  }
  if (!SaveRunOptions(settingsFile, request.Form, state.RuleKindByCode, settings, message, request.FormAsRead)) {
    ui.Messages.ShowMessage(message, "Tamsel");
    return PerformOutcome::NotStarted;
  }
  // The box on the window decides, whatever the saved options say.
  settings.Options.ProductionRun = request.ProductionRun;
  return RunEnhancement(state, reader, ui, components);
}

}  // namespace tamsel
