#pragma once
// The run options and their sections of the settings file ("General",
// "Subfield5", "Reports", and through the direction option sets "OBase" and
// "VBase"): what the main window's tabs show, loaded from the file, and the
// run values made from them when they are saved.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_file.h"
#include "run/settings/direction_options_storage.h"
#include "run/state/rule_kinds.h"
#include "run/state/run_state.h"
#include "run/state/run_values.h"

namespace tamsel {

// What the run-option controls of the main window show. The switches, the
// option groups, the file-name options, the retention choice and the location
// lists are shown in `Shown`, under the names of the run values they become.
struct RunOptionsForm {
  bool ProductionRunBox = false;  // "Pro&duction run"; never stored
  RunOptions Shown;
  std::array<bool, 5> Subfield5Boxes{};  // tag groups 2XX, 5XX, 6XX, 7XX, 8XX
  std::array<std::string, 5> Subfield5Texts;
  std::string Omit040Text;
  std::vector<std::string> RuleLines;    // selection rules in priority order
  std::vector<ReportDefinition> Reports;  // the report list
  DirectionTab OclcBaseTab;       // "When OCLC is base record"
  DirectionTab CatalogueBaseTab;  // "When Zerudid is base record"
  CipBoxes Cip{};

  bool operator==(const RunOptionsForm&) const = default;
};

// Fills the form from the settings file, and the run values that a load sets
// (`ProductionDefault`, the location lists, `FileNameOption`,
// `FileNameIncludeBits`, `CancelledOclcRetention`, the $5 rows, the reports).
// The file is read once, whole, under its lock: every key from one text.
void LoadRunOptions(std::string_view settingsFile, RunOptionsForm& form, RunSettings& settings);
// The same from a text read once (ProfileText::Read): a start that loads
// the connection too takes it from the same text.
void LoadRunOptions(const ProfileText& settingsFile, RunOptionsForm& form, RunSettings& settings);

// Reads the form into the run values (options, $5 rows, selection rules,
// reports, both direction sets) and writes the run-option keys to the
// settings file: every key, or with `asRead` (the form as the window read it
// when it opened or last saved) only those whose value changed from it (a
// list whole), merged into the file as it stands; `asRead` then becomes the
// form. Nothing is written when a value to write would not fit the room it
// is read back with, nor when no key changed. False, with `message` saying
// why, when the save was refused or a write failed; the run values are set
// either way.
bool SaveRunOptions(std::string_view settingsFile, const RunOptionsForm& form, const RuleKindDictionary& kinds,
                    RunSettings& settings, std::string& message, RunOptionsForm* asRead = nullptr);

// "The value of [Reports] 2 has 5020 characters, more than the 4999 that can
// be kept" for the first run-option value of the form that is longer
// than the settings file keeps it; "" when all fit. The load reads such a
// value whole; no run may start on it, nor may the save cut it. A selection
// rule is named as its tab lists it: "Selection rule 3 on the \"Select the
// base record\" tab ([General] Test2) has ...".
std::string RunOptionValueTooLong(const RunOptionsForm& form);

// The shell's load and save: as above on the state's settings (the rule
// kinds from its table), and then the element use is put in its editing
// phase (MarkUsedReportElements) from the reports as they now stand, so that
// the report editor offers only the elements no report holds. The save marks
// them also when writing the file failed: the run values changed either way.
void LoadRunOptions(std::string_view settingsFile, RunOptionsForm& form, RunState& state);
void LoadRunOptions(const ProfileText& settingsFile, RunOptionsForm& form, RunState& state);
bool SaveRunOptions(std::string_view settingsFile, const RunOptionsForm& form, RunState& state, std::string& message,
                    RunOptionsForm* asRead = nullptr);

// The run form of one selection-rule line: the kind of its first word and the
// rest prepared by kind.
SelectionRule SelectionRuleFromLine(std::string_view line, const RuleKindDictionary& kinds);

// The location ids of the shown location items ("MAIN Main stacks [12]") as a
// code list (" 12 57 "); "" when no item holds an id.
std::string LocationCodeList(const std::vector<std::string>& shownItems);

}  // namespace tamsel
