#pragma once
// The values of a run that the settings files hold and the run reads: the
// connection settings, the run options, the $5 rules, the selection rules,
// the named reports and the two direction option sets.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

// Connection, sign-on, library, location and folder settings.
struct ConnectionSettings {
  std::string SettingsFile;
  std::string ReadUid;
  std::string ReadPwd;  // in clear
  std::string InputFile;
  std::string Dsn;
  std::string TableNamePrefix;
  std::string ZerudidPath;
  std::string OwningLibraryString;  // code list: a blank at each end
  std::string NucCode;
  std::string ValidationPath;
  int Happening = 0;  // cataloguing location id, 0 for none
  bool AllOwningLibraries = false;
  std::string FolderForReports;
  std::string WriteUid;
  std::string WritePwd;  // in clear
  // Set by the load: "The value of [Folders] FolderForReports has 300
  // characters, more than ..." for the first stored value (the input file's
  // aside) longer than its room; nothing signs on or runs while it is set.
  // Saved afresh from the Options dialog, the values fit and it is cleared.
  std::string ValueReadTooLong;
  // Set by the load when a value the settings file lacks was to come from
  // the default connection file and that file cannot be read: "The default
  // connection file F cannot be read (Permission denied), and the settings
  // file takes [Connection] DSN from it". Values from it are then empty.
  std::string DefaultFileNotRead;
  // Set by the load when the settings file takes the data source from the
  // default connection file and there is no such file: "The default
  // connection file F does not exist, and the settings file takes
  // [Connection] DSN and TNP from it". No run starts without a data source.
  std::string DefaultFileMissing;

  bool operator==(const ConnectionSettings&) const = default;
};

// The tag groups that have a $5 rule, by the first digit of their tags.
inline constexpr std::array<int, 5> kSubfield5Groups = {2, 5, 6, 7, 8};

// One row of the $5 rules: fields of the group with a $5 are deleted unless
// the $5 code is in `Codes`.
struct Subfield5Rule {
  bool Enabled = false;
  std::string Codes;  // code list: a blank, the codes, a blank

  bool operator==(const Subfield5Rule&) const = default;
};

// Kinds of selection rules, numbered as the rule-kind table numbers them.
enum SelectionRuleKindNumber : int {
  kRuleSource = 1,
  kRuleEncodingLevel = 2,
  kRuleTag = 3,
  kRule880 = 4,
  kRuleRda = 5,
  kRuleSubject = 6,
  kRuleUnknown = -1,
};

// The run form of one selection rule.
struct SelectionRule {
  int Kind = kRuleUnknown;
  std::string Codes;  // prepared by kind

  bool operator==(const SelectionRule&) const = default;
};

// At most this many named reports (one per report element).
inline constexpr int kMaxReports = 117;

// A named report as the settings hold it; the run adds its own state.
struct ReportDefinition {
  std::string ReportName;
  std::string ElementIds;  // blank-separated report element identifiers

  bool operator==(const ReportDefinition&) const = default;
};

// The transfer options of one direction.
struct DirectionOptionSet {
  bool CallNumberDewey = false;
  bool CallNumberLc = false;
  bool CallNumberNal = false;
  bool CallNumberNlm = false;
  bool CallNumberSuDocs = false;
  bool CopyTocUrl = false;
  bool CipReplace300 = false;
  bool CipReplace26x = false;
  bool CipReplace008Dates = false;
  bool CipReplace504 = false;
  std::string OtherFieldsExpanded;  // blank-separated three-digit tags
  std::string OtherFields;          // the tag list as stored
  std::string SubjectSubfield2;
  std::string SubjectKinds;  // entries "<second indicator> <code>" joined by "/"
  std::string Note040Copy;
  std::string RemoveTheseExpanded;
  std::string RemoveThese;

  bool operator==(const DirectionOptionSet&) const = default;
};

// Rows of the direction option sets.
inline constexpr int kCatalogueBaseRow = 0;  // "V": the catalogue record is the base
inline constexpr int kOclcBaseRow = 1;       // "O": the OCLC record is the base

// The run options set on the main window's tabs.
struct RunOptions {
  bool ProductionRun = false;
  bool ProductionDefault = false;
  std::string LocationsThatMeanOnline;     // code list of location ids
  std::string LocationsThatMeanMicroform;  // code list of location ids
  std::string OmitRecordsWithCertain040Codes;
  bool OmitBy040Codes = false;
  int FileNameOption = 2;                    // 0 to 4
  std::string FileNameIncludeBits = "FFFFFF";  // "T"/"F", at least 6 letters
  bool IncludeOclcPrefix = false;
  bool IncludeLeadingZeroes = false;
  bool Expand245 = false;
  bool Expand255 = false;
  bool Expand260 = false;
  bool Expand300 = false;
  bool Expand5xx = false;
  bool Add33x = false;
  bool Add33xBothAandB = false;
  bool Recast502 = false;
  bool Remove245H = false;
  bool ChangesOnlyIfTransferred = false;
  bool DefaultZerudidBase = false;  // true: the catalogue record is the default base
  bool StandardRdaAccessChanges = false;
  bool Violoncello655 = false;
  bool OclcBaseOverlayAlways = false;
  int FormatMismatchAction = 0;  // 0 transfer anyway, 1 make no change
  int TitleMismatchAction = 0;
  int Mismatch880Action = 0;
  int CancelledOclcRetention = 0;  // 0 to 3
  bool Subfield5RulesOn = false;

  bool operator==(const RunOptions&) const = default;
};

// Everything the settings give a run, in one place.
struct RunSettings {
  ConnectionSettings Connection;
  RunOptions Options;
  std::array<Subfield5Rule, 10> Subfield5Rules;  // by the first digit of a tag
  std::vector<SelectionRule> SelectionRules;
  std::vector<ReportDefinition> Reports;
  std::array<DirectionOptionSet, 2> Directions;  // kCatalogueBaseRow, kOclcBaseRow

  bool operator==(const RunSettings&) const = default;
};

}  // namespace tamsel
