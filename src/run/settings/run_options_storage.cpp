/*
 * Moves the run options between a settings text and the main window's form, and turns the form
 * into run values. A load reads sections, key by key, into `RunOptionsForm` and the few run values
 * a load sets, then mirrors those values into `Shown`. On save, `AddRunOptionKeys` both sets the
 * run values from the form and queues every key into a `SettingsWrite`. `SaveRunOptions` runs it a
 * second time on the as-read form, so only changed keys are written, and `RunOptionValueTooLong`
 * runs it on scratch settings only to find an overlong value. The `RunState` overloads follow each
 * load or save with `MarkUsedReportElements`.
 */
#include "run/settings/run_options_storage.h"

#include <algorithm>

#include "marc/ini.h"
#include "platform/numeric_value.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/settings/flag_string.h"
#include "run/settings/settings_files.h"
#include "run/settings/tag_lists.h"
#include "run/settings/truth_text.h"

namespace tamsel {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kSubfield5 = "Subfield5";
constexpr std::string_view kReports = "Reports";
// The end marker of the rule and report lists: a load stops at it, so keys left in the file after
// it from a longer list are never read.
constexpr std::string_view kEndOfList = "NONE";

// Rooms the keys are kept with in the settings file (characters kept + 1).
// Lists, rules, $5 groups and report lines are read whole: cut, they would
// select, keep or leave out something else (a cut report line can lose an
// element). Whoever runs refuses one longer than its room
// (RunOptionValueTooLong); the save refuses it too. Numbers and flag strings
// are read with their room.
constexpr int kNumberRoom = 15;
constexpr int kTextRoom = 1000;
constexpr int kIncludeBitsRoom = 10;
// A room counts the characters kept plus one: a rule line of 299 characters fits, one of 300 is
// refused (size + 1 > room in `FirstOverlong`).
constexpr int kRuleRoom = 300;
constexpr int kSubfield5Room = 200;
constexpr int kReportRoom = 5000;

// Six letters appended when the stored include bits are shorter than six, and used whole when they
// are empty.
constexpr std::string_view kMinimumIncludeBits = "FFFFFF";

// Reads with the room that keeps a value whole, for the lists, rules, $5 groups and report lines
// described above.
std::string ReadWhole(const ProfileText& file, std::string_view section, std::string_view key) {
  return Ini::ReadProfileStringOrEmpty(file, section, key, kWholeValueRoom);
}

// The switches of the flag string "BooleansDefaultTrue" and their positions.
struct SwitchPosition {
  std::size_t position;
  // Member pointer, applied both to the form's `Shown` and to the run `Options`, so one table
  // drives load and save.
  bool RunOptions::*value;
};
// Positions count from 1 in "BooleansDefaultTrue". Positions not in this table or in `kActions`
// (1–14, 27–31, 33, 37, 41–50) are never read here and are saved as "T".
constexpr std::array<SwitchPosition, 16> kSwitches = {{
    {15, &RunOptions::IncludeOclcPrefix},
    {16, &RunOptions::IncludeLeadingZeroes},
    {17, &RunOptions::Expand245},
    {18, &RunOptions::Expand255},
    {19, &RunOptions::Expand260},
    {20, &RunOptions::Expand300},
    {21, &RunOptions::Expand5xx},
    {22, &RunOptions::Add33x},
    {23, &RunOptions::Add33xBothAandB},
    {24, &RunOptions::Recast502},
    {25, &RunOptions::Remove245H},
    {26, &RunOptions::ChangesOnlyIfTransferred},
    {32, &RunOptions::DefaultZerudidBase},
    {34, &RunOptions::StandardRdaAccessChanges},
    {35, &RunOptions::Violoncello655},
    {36, &RunOptions::OclcBaseOverlayAlways},
}};

// The option groups whose option 1 ("make no change") is stored as "F".
struct ActionPosition {
  std::size_t position;
  // Option number of the group: a load sets only 0 or 1.
  int RunOptions::*value;
};
// Load: "T" gives 0 and "F" gives 1. Save: 1 stays 1, any other value becomes 0, and 1 is stored
// as "F".
constexpr std::array<ActionPosition, 3> kActions = {{
    {38, &RunOptions::FormatMismatchAction},
    {39, &RunOptions::TitleMismatchAction},
    {40, &RunOptions::Mismatch880Action},
}};

// Unlike `ReadWhole`, this cuts a value at the given room, for numbers and flag strings.
std::string ReadGeneral(const ProfileText& file, std::string_view key, int room) {
  return Ini::ReadProfileStringOrEmpty(file, kGeneral, key, room);
}

// A stored list of ids as a code list: the ids one blank apart, as the
// Locations tab writes them back, and a blank at each end when not empty.
// Shown and stored again unchanged, the list is then no change.
std::string AsCodeList(std::string_view stored) {
  std::string list;
  std::size_t at = 0;
  while (at < stored.size()) {
    // When no separator is left, `npos` is clamped to the end so the last id is taken and `at`
    // passes the end. Empty runs between two separators add nothing: "12\t57  3" gives " 12 57 3
    // ".
    const std::size_t end = std::min(stored.find_first_of(" \t", at), stored.size());
    if (end > at) list += " " + std::string(stored.substr(at, end - at));
    at = end + 1;
  }
  return list.empty() ? list : list + " ";
}

// Keys are Test0, Test1, …, one per rule line in priority order.
std::string RuleKey(std::size_t n) { return "Test" + std::to_string(n); }

// A rule as its tab lists it: the key counts from 0, the list from 1.
std::string RuleLabel(std::size_t n) {
  // Example: n = 2 is stored under Test2 and named "selection rule 3".
  return "selection rule " + std::to_string(n + 1) + " on the \"Select the base record\" tab";
}

void LoadSubfield5Rules(const ProfileText& file, RunOptionsForm& form, RunSettings& settings) {
  // Rows not in `kSubfield5Groups` keep this default; only the group rows are filled below.
  for (Subfield5Rule& row : settings.Subfield5Rules) row = Subfield5Rule{};
  for (std::size_t i = 0; i < kSubfield5Groups.size(); ++i) {
    YieldToEvents();
    const std::string value = ReadWhole(file, kSubfield5, std::to_string(kSubfield5Groups[i]));
    // The row is indexed by the group number itself, while the box and text use the group's place
    // `i`.
    Subfield5Rule& row = settings.Subfield5Rules[static_cast<std::size_t>(kSubfield5Groups[i])];
    // An empty value leaves the group off; only the first letter is tested, and the rest is the
    // code text. "Tab" gives text "ab" and row codes " ab ".
    const bool on = !value.empty() && IsTruthText(value.substr(0, 1));
    form.Subfield5Boxes[i] = on;
    form.Subfield5Texts[i] = on ? value.substr(1) : std::string();
    if (on) row = Subfield5Rule{true, " " + form.Subfield5Texts[i] + " "};
  }
}

void LoadRuleLines(const ProfileText& file, RunOptionsForm& form) {
  form.RuleLines.clear();
  // No bound: the loop ends at the first empty value or "NONE".
  for (std::size_t n = 0;; ++n) {
    YieldToEvents();
    const std::string value = ReadWhole(file, kGeneral, RuleKey(n));
    if (value.empty() || value == kEndOfList) break;
    // " $b " is shown as a single blank in the rule line.
    form.RuleLines.push_back(Replace(value, " $b ", " "));
  }
}

void LoadReports(const ProfileText& file, RunOptionsForm& form, RunSettings& settings) {
  form.Reports.clear();
  // Report keys count from 1, at most `kMaxReports`.
  for (int k = 1; k <= kMaxReports; ++k) {
    YieldToEvents();
    const std::string value = ReadWhole(file, kReports, std::to_string(k));
    if (value.empty() || value == kEndOfList) break;
    const std::size_t tab = value.find('\t');
    // Split at the first tab. Without a tab the whole value is the name and the ids are empty, so
    // that report is dropped below and reading goes on.
    ReportDefinition report{value.substr(0, tab), tab == std::string::npos ? std::string() : value.substr(tab + 1)};
    if (!report.ReportName.empty() && !report.ElementIds.empty()) form.Reports.push_back(std::move(report));
  }
  // The run's report list is exactly what the form shows.
  settings.Reports = form.Reports;
}

}  // namespace

// The first word, up to the first blank, names the kind. With no blank the whole line is the code
// and the codes stay empty, so the rule is returned unprepared.
SelectionRule SelectionRuleFromLine(std::string_view line, const RuleKindDictionary& kinds) {
  const std::size_t blank = line.find(' ');
  SelectionRule rule;
  rule.Kind = RuleKindOfCode(kinds, line.substr(0, blank));
  rule.Codes = blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
  if (rule.Codes.empty()) return rule;
  switch (rule.Kind) {
    case kRuleSource:
    case kRuleEncodingLevel:
      // "#" and "_" are the cataloguer's marks for a blank code.
      for (char& c : rule.Codes) {
        // Example for a source rule: codes "a#b_" become "a b ".
        if (c == '#' || c == '_') c = ' ';
      }
      break;
    case kRuleTag:
    case kRule880:
      // Tag and 880 rules have their code list run through `ExpandTagList`.
      rule.Codes = ExpandTagList(rule.Codes);
      break;
    default:
      break;
  }
  return rule;
}

// Takes the text after each item's first "[" and drops its last character, the closing bracket in
// the shown form. "MAIN Main stacks [12]" gives " 12 ", and items without "[" are skipped.
std::string LocationCodeList(const std::vector<std::string>& shownItems) {
  std::string list;
  for (const std::string& item : shownItems) {
    const std::size_t bracket = item.find('[');
    if (bracket == std::string::npos) continue;
    const std::string_view id = std::string_view(item).substr(bracket + 1);
    list += ' ';
    list += id.substr(0, id.empty() ? 0 : id.size() - 1);
  }
  return list.empty() ? list : list + " ";
}

void LoadRunOptions(std::string_view fileName, RunOptionsForm& form, RunSettings& settings) {
  // The file is read once, and every key then comes from that one text.
  LoadRunOptions(ProfileText::Read(fileName), form, settings);
}

// Direction sets and $5 rows come first, then the General keys, then rules and reports. `Shown`
// gets the load-set run values last, after each has been normalised.
void LoadRunOptions(const ProfileText& file, RunOptionsForm& form, RunSettings& settings) {
  LoadDirectionOptions(file, 'O', form.OclcBaseTab, form.Cip);
  LoadDirectionOptions(file, 'V', form.CatalogueBaseTab, form.Cip);
  LoadSubfield5Rules(file, form, settings);

  RunOptions& shown = form.Shown;
  RunOptions& options = settings.Options;
  // Without the key the box starts checked; a stored value (an empty one
  // too) is read as it is.
  const std::string production = Ini::ReadProfileString(file, kGeneral, "ProductionDefault", "TRUE", kNumberRoom);
  // A missing key gives "TRUE"; a stored empty value gives false.
  options.ProductionDefault = !production.empty() && IsTruthText(production);
  form.ProductionRunBox = options.ProductionDefault;

  // Normalised with `AsCodeList` so the list shown and saved unchanged compares equal to what was
  // read.
  options.LocationsThatMeanOnline = AsCodeList(ReadWhole(file, kGeneral, "LocationsThatMeanOnline"));
  options.LocationsThatMeanMicroform = AsCodeList(ReadWhole(file, kGeneral, "LocationsThatMeanMicroform"));
  // Only the form's text is loaded; `OmitRecordsWithCertain040Codes` and `OmitBy040Codes` are set
  // on save.
  form.Omit040Text = ReadWhole(file, kGeneral, "OmitRecordsWithCertain040Codes");

  const std::string fileNameOption = ReadGeneral(file, "FileNameOption", kNumberRoom);
  // An empty value or one outside 0 to 4 gives 2; a stored "7" becomes 2.
  options.FileNameOption = fileNameOption.empty() ? 2 : ValInt(fileNameOption);
  if (options.FileNameOption < 0 || options.FileNameOption > 4) options.FileNameOption = 2;
  options.FileNameIncludeBits = Trim(ReadGeneral(file, "FileNameIncludeBits", kIncludeBitsRoom));
  if (options.FileNameIncludeBits.empty()) options.FileNameIncludeBits = kMinimumIncludeBits;
  // Shorter bits are padded, not replaced: "TF" becomes "TFFFFFFF", eight letters.
  if (options.FileNameIncludeBits.size() < kMinimumIncludeBits.size()) options.FileNameIncludeBits += kMinimumIncludeBits;

  // A missing key gives an empty string, so every position reads as "T".
  const FlagString flags(ReadGeneral(file, "BooleansDefaultTrue", kFlagStringRoom));
  // Switches and option groups go only to `Shown`; the run values take them on save.
  for (const SwitchPosition& s : kSwitches) shown.*s.value = flags.IsSet(s.position);
  for (const ActionPosition& a : kActions) shown.*a.value = flags.IsSet(a.position) ? 0 : 1;

  options.CancelledOclcRetention = ValInt(ReadGeneral(file, "CancelledOclcRetention", kNumberRoom));
  // Values outside 0 to 3 give 0.
  if (options.CancelledOclcRetention < 0 || options.CancelledOclcRetention > 3) options.CancelledOclcRetention = 0;

  LoadRuleLines(file, form);
  LoadReports(file, form, settings);

  shown.ProductionDefault = options.ProductionDefault;
  shown.LocationsThatMeanOnline = options.LocationsThatMeanOnline;
  shown.LocationsThatMeanMicroform = options.LocationsThatMeanMicroform;
  shown.FileNameOption = options.FileNameOption;
  shown.FileNameIncludeBits = options.FileNameIncludeBits;
  shown.CancelledOclcRetention = options.CancelledOclcRetention;
}

namespace {

// The run values made from the form, and the keys that store them.
void AddRunOptionKeys(const RunOptionsForm& form, const RuleKindDictionary& kinds, RunSettings& settings,
                     SettingsWrite& write) {
  // Each direction set writes its keys and sets its row of `settings.Directions`.
  SaveDirectionOptions('O', form.OclcBaseTab, form.Cip, settings.Directions[kOclcBaseRow], write);
  SaveDirectionOptions('V', form.CatalogueBaseTab, form.Cip, settings.Directions[kCatalogueBaseRow], write);

  RunOptions& options = settings.Options;
  const RunOptions& shown = form.Shown;
  options.Subfield5RulesOn = false;
  // Every row starts off with codes " ", and only checked boxes turn rows on, so
  // `Subfield5RulesOn` is true exactly when some box is checked.
  for (Subfield5Rule& row : settings.Subfield5Rules) row = Subfield5Rule{false, " "};
  for (std::size_t i = 0; i < kSubfield5Groups.size(); ++i) {
    YieldToEvents();
    Subfield5Rule& row = settings.Subfield5Rules[static_cast<std::size_t>(kSubfield5Groups[i])];
    const std::string key = std::to_string(kSubfield5Groups[i]);
    if (form.Subfield5Boxes[i]) {
      // Example: text "a\nb " becomes "a b", stored as "Ta b", with row codes " a b ". Within room
      // 200 the codes may have 198 characters.
      const std::string codes = Trim(OneLineValue(form.Subfield5Texts[i]));
      options.Subfield5RulesOn = true;
      row = Subfield5Rule{true, " " + codes + " "};
      write.Add(kSubfield5, key, "T" + codes, kSubfield5Room);
    } else {
      write.Add(kSubfield5, key, "F", kSubfield5Room);
    }
  }

  options.ProductionDefault = shown.ProductionDefault;
  // Stored as "True" or "False"; a load accepts either through `IsTruthText`.
  write.Add(kGeneral, "ProductionDefault", options.ProductionDefault ? "True" : "False", kNumberRoom);

  // The 040 box takes several lines; they are kept as blanks.
  options.OmitRecordsWithCertain040Codes = Trim(OneLineValue(form.Omit040Text));
  write.Add(kGeneral, "OmitRecordsWithCertain040Codes", options.OmitRecordsWithCertain040Codes, kTextRoom,
            "the box \"Ignore 'no match found' records with these 040 characteristics\" on the \"Reports\" tab");
  // An empty 040 box turns the omission off.
  options.OmitBy040Codes = !options.OmitRecordsWithCertain040Codes.empty();

  options.LocationsThatMeanOnline = shown.LocationsThatMeanOnline;
  options.LocationsThatMeanMicroform = shown.LocationsThatMeanMicroform;
  // Stored without the outer blanks; a load adds them back through `AsCodeList`.
  write.Add(kGeneral, "LocationsThatMeanOnline", Trim(options.LocationsThatMeanOnline), kTextRoom);
  write.Add(kGeneral, "LocationsThatMeanMicroform", Trim(options.LocationsThatMeanMicroform), kTextRoom);

  options.FileNameOption = shown.FileNameOption;
  options.FileNameIncludeBits = shown.FileNameIncludeBits;
  write.Add(kGeneral, "FileNameOption", std::to_string(options.FileNameOption), kNumberRoom);
  write.Add(kGeneral, "FileNameIncludeBits", options.FileNameIncludeBits, kIncludeBitsRoom);

  // Starts with all 50 letters "T", and only positions whose value is false get "F". With an
  // as-read form, `MergedValue` writes only the letters that changed, so the file keeps its own
  // letters elsewhere.
  FlagString flags;
  for (const SwitchPosition& s : kSwitches) {
    options.*s.value = shown.*s.value;
    flags.Put(s.position, shown.*s.value);
  }
  for (const ActionPosition& a : kActions) {
    options.*a.value = shown.*a.value == 1 ? 1 : 0;
    // The group's option 1 is stored as "F", the other options as "T".
    flags.Put(a.position, options.*a.value == 0);
  }
  // Marked as letters so a save against the as-read form merges it position by position.
  write.AddLetters(kGeneral, "BooleansDefaultTrue", flags.Text(), kFlagStringRoom);

  options.CancelledOclcRetention = shown.CancelledOclcRetention;
  write.Add(kGeneral, "CancelledOclcRetention", std::to_string(options.CancelledOclcRetention), kNumberRoom);

  // The rules and their keys are rebuilt from the lines. Between `BeginList` and `EndList` the
  // keys form one list, so a change to any line rewrites all of them and the end marker.
  settings.SelectionRules.clear();
  write.BeginList();
  for (std::size_t i = 0; i < form.RuleLines.size(); ++i) {
    const std::string line = OneLineValue(form.RuleLines[i]);
    write.Add(kGeneral, RuleKey(i), line, kRuleRoom, RuleLabel(i));
    settings.SelectionRules.push_back(SelectionRuleFromLine(line, kinds));
  }
  // With no rule lines, Test0 holds "NONE".
  write.Add(kGeneral, RuleKey(form.RuleLines.size()), kEndOfList, kRuleRoom);
  write.EndList();

  settings.Reports.clear();
  write.BeginList();
  for (const ReportDefinition& report : form.Reports) {
    // Reports without a name or ids are dropped, and keys count only kept reports. With three
    // reports and the second unnamed, keys 1 and 2 are written and "NONE" goes at 3.
    if (report.ReportName.empty() || report.ElementIds.empty()) continue;
    settings.Reports.push_back(report);
    write.Add(kReports, std::to_string(settings.Reports.size()),
              OneLineValue(report.ReportName) + "\t" + OneLineValue(report.ElementIds), kReportRoom);
  }
  write.Add(kReports, std::to_string(settings.Reports.size() + 1), kEndOfList, kReportRoom);
  write.EndList();
}

}  // namespace

bool SaveRunOptions(std::string_view file, const RunOptionsForm& form, const RuleKindDictionary& kinds,
                    RunSettings& settings, std::string& message, RunOptionsForm* asRead) {
  SettingsWrite write("The run options were not saved");
  AddRunOptionKeys(form, kinds, settings, write);
  // Without an as-read form, every key is written.
  if (asRead == nullptr) return write.WriteTo(file, message);
  RunSettings scratch;
  SettingsWrite read;
  // The as-read form's keys are built into scratch settings so the real run values keep this
  // form's values.
  AddRunOptionKeys(*asRead, kinds, scratch, read);
  if (!write.WriteTo(file, message, &read)) return false;
  // Every key now holds this form's value, in the file or in what was read.
  *asRead = form;
  return true;
}

std::string RunOptionValueTooLong(const RunOptionsForm& form) {
  RunSettings scratch;
  SettingsWrite write;
  // The rule kinds change no written value, only the discarded run rules, so an empty dictionary
  // gives the same lengths.
  AddRunOptionKeys(form, RuleKindDictionary{}, scratch, write);
  return write.FirstValueTooLong();
}

void LoadRunOptions(std::string_view fileName, RunOptionsForm& form, RunState& state) {
  LoadRunOptions(ProfileText::Read(fileName), form, state);
}

void LoadRunOptions(const ProfileText& file, RunOptionsForm& form, RunState& state) {
  LoadRunOptions(file, form, state.Settings);
  MarkUsedReportElements(state.Settings.Reports, state.ElementUse);
}

bool SaveRunOptions(std::string_view file, const RunOptionsForm& form, RunState& state, std::string& message,
                    RunOptionsForm* asRead) {
  const bool written = SaveRunOptions(file, form, state.RuleKindByCode, state.Settings, message, asRead);
  // Marked even when the write failed, since the run values were set either way.
  MarkUsedReportElements(state.Settings.Reports, state.ElementUse);
  return written;
}

}  // namespace tamsel
