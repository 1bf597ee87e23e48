/*
 * Configures an RdaAccessPointComponent from the run's state and the catalogue reader. Numbered
 * settings get fixed text values. The catalogue's data source, table prefix and sign-on values go
 * through named setters, as do the validation and reports folders, the violoncello option and a
 * log file name built from the run's report prefix and stamp.
 */
#include "run/components/access_point_setup.h"

#include "catalogue/zerudid_reader_class7.h"
#include "run/components/rda_access_point_component.h"
#include "run/state/run_state.h"

namespace tamsel {

std::string AccessPointLogFileName(std::string_view reportFilePrefix, std::string_view runStamp) {
  // The parts are joined with dots: prefix "rpt" and stamp "run7" give "rpt.run7.RDA".
  return std::string(reportFilePrefix) + "." + std::string(runStamp) + ".RDA";
}

void SetUpAccessPointComponent(RdaAccessPointComponent& component, const RunState& state,
                               const ZerudidReaderClass7& reader) {
  const RunSettings& settings = state.Settings;
  // Numbers 7, 8, 11 to 14, 17 and 18 get no SetSetting call; the named setters stand between the
  // numbered calls instead.
  component.SetSetting(1, "0");
  component.SetSetting(2, "-1");
  component.SetSetting(3, "0");
  component.SetSetting(4, "0");
  component.SetSetting(5, "0");
  component.SetSetting(6, "-1");
  component.SetChangeVioloncello(settings.Options.Violoncello655);
  component.SetValidationFolder(settings.Connection.ValidationPath);
  component.SetSetting(9, "-1");
  component.SetSetting(10, "0");
  component.SetDataSourceName(reader.DSN());
  component.SetTablePrefix(reader.TableNamePrefix());
  component.SetPassword(reader.PWD());
  component.SetUserId(reader.uID());
  component.SetSetting(15, "0");
  component.SetSetting(16, "0");
  component.SetReportsFolder(settings.Connection.FolderForReports);
  component.SetLogFileName(AccessPointLogFileName(state.ReportFilePrefix, state.RunStamp));
  component.SetSetting(19, "a");
  component.SetSetting(20, "-1");
  component.SetSetting(21, "0");
}

}  // namespace tamsel
