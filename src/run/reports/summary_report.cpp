/*
 * Builds the end-of-run summary from two fixed tables of count lines, one used for each record
 * format and one for each owning library. Each line pairs a counter with its label, and sometimes
 * a second counter is joined into that label. WriteSummaryReport writes the banner, settings and
 * overall tallies through PrintCountLine, then the record lists that are not empty, then one
 * section per format and per library. A section is printed only when its row has a count to show,
 * and PrintRow skips each line whose count is zero. Every line ends in CR LF through Line or
 * PrintCountLine.
 */
#include "run/reports/summary_report.h"

#include <optional>
#include <sstream>

#include "platform/string_basics.h"
#include "run/state/counted_text.h"

namespace tamsel {
namespace {

// Every line the report writes ends in CR LF whatever the platform, since both Line and
// PrintCountLine append this.
constexpr std::string_view kEol = "\r\n";

// One count line of the counts by format or by library: the count and its
// label, which may hold the value of a second counter ("... added to N
// records") and, for other fields, the tags they were.
struct CountLine {
  // The counter whose value is printed and tested; a line shows only when this is above 0.
  Counter count;
  // Fixed text; a label ending in "to " or "into " gets the second counter's counted text
  // appended.
  std::string_view label;
  // When set, its count in the row is appended to the label through Counted with the word
  // "record".
  std::optional<Counter> value = std::nullopt;
  // Only the other-fields line sets this, putting the row's tags between the opening "(" and ")
  // added to ".
  bool withTags = false;
};

// The label is built from the row at print time. For kOtherFields with tags "500 590" it becomes
// "other field(s) (500 590) added to " plus the counted records. PrintCountLine then settles the
// plural of each "(s)" by the main count, not the record count.
std::string Label(const CountLine& line, const RunCounterRow& row) {
  std::string label(line.label);
  if (line.withTags) label += row.OtherFieldsTags + ") added to ";
  if (line.value) {
    label += Counted(row[*line.value], "record");
  }
  return label;
}

using C = Counter;

// Lines shared by both tables, by counter.
const CountLine k050{C::Added050090Fields, "050/090 field(s) added to ", C::Added050090Records};
// These lines are shared by both tables, so a label changed here changes both the format and the
// library sections.
const CountLine k060{C::Added060090Fields, "060/090 field(s) added to ", C::Added060090Records};
const CountLine k082{C::Added082092Fields, "082/092 field(s) added to ", C::Added082092Records};
const CountLine k070{C::Added070Fields, "070 field(s) added to ", C::Added070Records};
const CountLine k086{C::Added086Fields, "086 field(s) added to ", C::Added086Records};
// Lines without a second counter print their label unchanged.
const CountLine k245{C::Expanded245Records, "record(s) with abbreviations expanded in 245"};
const CountLine k245h{C::Removed245hRecords, "record(s) with 245 $h deleted"};
const CountLine k255{C::Expanded255Records, "record(s) with abbreviations expanded in 255"};
const CountLine k260{C::Expanded260Records, "record(s) with abbreviations expanded in 260"};
const CountLine k300{C::Expanded300Records, "record(s) with abbreviations expanded in 300"};
const CountLine k336{C::Transferred336Fields, "336 field(s) transferred into ", C::Transferred336Records};
const CountLine k337{C::Transferred337Fields, "337 field(s) transferred into ", C::Transferred337Records};
const CountLine k338{C::Transferred338Fields, "338 field(s) transferred into ", C::Transferred338Records};
const CountLine k33x{C::Generated33xRecords, "record(s) with 33X field(s) generated, based on bib data"};
const CountLine k5xx{C::Expanded5xxRecords, "record(s) with abbreviations expanded in 5XX"};
const CountLine k502{C::Recast502Records, "502 field(s) parsed into new subfields"};
const CountLine k505{C::Added505Fields, "505 field(s) added to ", C::Added505Records};
const CountLine k505Not{C::Redundant505NotAdded, "505 field not added to record(s) because redundant"};
const CountLine k505Deleted{C::Redundant505Deleted, "505 deleted from record(s) because redundant"};
const CountLine k520{C::Added520Fields, "520 field(s) added to ", C::Added520Records};
const CountLine k040d{C::Notes505520Caused040d, "505/520 causes transfer of 040 $d"};
const CountLine kLcsh{C::AddedLcshFields, "LCSH subject field(s) added to ", C::AddedLcshRecords};
const CountLine kLcac{C::AddedLcacFields, "LCAC subject field(s) added to ", C::AddedLcacRecords};
const CountLine kMesh{C::AddedMeshFields, "MeSH subject field(s) added to ", C::AddedMeshRecords};
const CountLine kNal{C::AddedNalFields, "NAL subject field(s) added to ", C::AddedNalRecords};
const CountLine kCashEnglish{C::AddedCanadianEnglishFields, "Canadian English subject field(s) added to ",
                             C::AddedCanadianEnglishRecords};
const CountLine kCashFrench{C::AddedCanadianFrenchFields, "Canadian French subject field(s) added to ",
                            C::AddedCanadianFrenchRecords};
const CountLine kOtherSubject{C::AddedOtherSubjectFields, "other subject field(s) added to ",
                              C::AddedOtherSubjectRecords};
// The fourth value turns on withTags, so this label is completed by the row's OtherFieldsTags
// before the record count.
const CountLine kOtherFields{C::AddedOtherFields, "other field(s) (", C::AddedOtherFieldsRecords, true};
const CountLine kRetrieved{C::ZerudidRecordsRetrieved, "Zerudid record(s) retrieved"};
const CountLine kExcluded{C::ExcludedByOwningLibrary, "record(s) excluded by owning library"};
const CountLine kWrongType{C::WrongRecordType, "record(s) reported as being 'wrong type' (work continues)"};
const CountLine kTitle{C::TitleMismatchRejected, "match rejected because 245s don't correspond (work ceases)"};
const CountLine kStatus{C::PublicationStatusChanged, "reported change to serial publication status (work continues)"};
const CountLine kChanged{C::RecordsChanged, "record(s) changed"};
const CountLine kReformatted{C::OclcNumbersReformatted, "OCLC number(s) reformatted (keeping same basic number)"};
const CountLine kRedundantA{C::RedundantOclcSubfieldADeleted, "redundant OCLC subfield $a deleted"};
const CountLine kRedundant035{C::RedundantOclc035Deleted, "redundant OCLC 035 field(s) deleted"};
const CountLine kDeleted019{C::Deleted019, "019 field(s) deleted"};
const CountLine kAdded019{C::Added019, "019 field(s) added"};
const CountLine kAdded019z{C::Added019As035z, "019 field(s) added as 035 $z"};

// Built once on first use and returned by reference. The order here is the printing order of each
// format section, and PrintsAnything tests the same lines.
const std::vector<CountLine>& FormatLines() {
  static const std::vector<CountLine> lines = {
      {C::OclcRecordsRead, "record(s) in OCLC file"},
      {C::OclcRdaAccessPointChanges, "OCLC record(s) with RDA changes to access points"},
      kRetrieved,
      {C::ZerudidRdaAccessPointChanges, "Zerudid record(s) with RDA changes to access points"},
      kExcluded, kWrongType, kTitle, kStatus,
      {C::BaseBy880Rule, "OCLC used as base record because of test for 880 field"},
      {C::BaseBySourceRule, "OCLC used as base record because of cataloging source test"},
      {C::BaseByEncodingLevelRule, "OCLC used as base because of test for encoding level "},
      {C::BaseByTagRule, "OCLC used as base because of test for tags"},
      {C::BaseBySubjectRule, "OCLC used as base because of test for subject headings"},
      {C::BaseByRdaRule, "OCLC used as base because of test for RDA"},
      {C::BaseByDefault, "OCLC used as base because of test by default rule"},
      kChanged,
      {C::SavedOnlyForOclcBase, "record(s) saved only because OCLC record used as the base record"},
      {C::SavedOnlyForRdaAccessChanges, "record(s) saved only because of RDA-related changes to access fields"},
      {C::SavedOnlyForRdaDescriptionChanges, "record(s) saved only because of RDA-related changes to description"},
      kReformatted, kRedundantA, kRedundant035, kDeleted019, kAdded019, kAdded019z,
      k050, k060, k082, k070, k086, k245, k245h, k255, k260, k300, k336, k337, k338, k33x, k5xx, k502,
      k505, k505Not, k505Deleted, k520, k040d,
      kLcsh, kLcac, kMesh, kNal, kCashEnglish, kCashFrench, kOtherSubject, kOtherFields,
      {C::Added880Fields, "880 field(s) added corresponding to the above fields to ", C::Added880Records},
      {C::Own880Records, "record(s) with 880 field(s) transferred on their own merits"},
      {C::Own880NonZeroFields, "880 field(s) with non-zero sequence numbers transferred"},
      {C::Own880ZeroFields, "880 field(s) with zero sequence numbers transferred"},
  };
  return lines;
}

// The library table leaves out the OCLC-file, RDA access-point, base-record, saved-only and three
// 880 transfer lines, and adds the four CIP lines. It also puts the title mismatch before wrong
// type and words the 880 line without "fields".
const std::vector<CountLine>& LibraryLines() {
  static const std::vector<CountLine> lines = {
      kRetrieved, kExcluded, kTitle, kWrongType, kStatus, kChanged, kReformatted, kRedundantA, kRedundant035,
      kDeleted019, kAdded019, kAdded019z,
      {C::Cip300Replaced, "300 field(s) replaced for CIP"},
      {C::Cip26xReplaced, "26X field(s) replaced for CIP"},
      {C::Cip008DatesReplaced, "date type and dates in 008 replaced for CIP"},
      {C::Cip504Replaced, "504 field(s) replaced for CIP"},
      k050, k060, k082, k070, k086, k245, k245h, k255, k260, k300, k336, k337, k338, k33x, k5xx, k502,
      k505, k505Not, k505Deleted, k520, k040d,
      kLcsh, kLcac, kMesh, kNal, kCashEnglish, kCashFrench, kOtherSubject, kOtherFields,
      {C::Added880Fields, "880 field(s) added corresponding to the above to ", C::Added880Records},
  };
  return lines;
}

// True when the row has any count the table prints.
bool PrintsAnything(const RunCounterRow& row, const std::vector<CountLine>& lines) {
  // Only each line's main counter is tested; a line whose second counter alone is above 0 does not
  // make the row print.
  for (const CountLine& line : lines) {
    if (row[line.count] > 0) return true;
  }
  return false;
}

void PrintRow(std::ostream& out, const RunCounterRow& row, const std::vector<CountLine>& lines) {
  // Each line goes through PrintCountLine unforced, so a counter of 0 or less prints nothing and a
  // section may show fewer lines than its table holds.
  for (const CountLine& line : lines) PrintCountLine(&out, row[line.count], Label(line, row));
}

// With no text this writes a blank CR LF line.
void Line(std::ostream& out, std::string_view text = {}) { out << text << kEol; }

}  // namespace

// A null file is allowed and writes nothing; force is used for the records-read line so it shows
// even at 0.
void PrintCountLine(std::ostream* file, std::int32_t count, std::string_view label, bool force) {
  if (file == nullptr || (count <= 0 && !force)) return;
  // For 42 the digits "42" get six blanks before them; a negative forced count keeps its minus
  // sign among the digits.
  std::string digits = std::to_string(count);
  // A count longer than eight digits, such as 123456789, keeps only its last eight, "23456789", so
  // the column never widens and the padding count below stays non-negative.
  if (digits.size() > 8) digits = digits.substr(digits.size() - 8);
  *file << std::string(8 - digits.size(), ' ') << digits << ' ' << WithPluralEnding(label, count) << kEol;
}

// The folder is joined as it stands, so it must end in its own separator: folder "out/", prefix
// "lib" and stamp "S" give "out/lib.S.Report.txt".
std::string SummaryReportFileName(const SummaryValues& values) {
  return values.Settings.Connection.FolderForReports + std::string(values.ReportFilePrefix) + "." +
         std::string(values.RunStamp) + ".Report.txt";
}

// Writes in a fixed order: the banner with both times, the run kind, source file and sign-on
// values, owning libraries, overall tallies, run messages, record lists, then the format and
// library sections.
void WriteSummaryReport(std::ostream& out, const SummaryValues& values, const RunCounters& counters,
                        std::string_view startText, std::string_view endText) {
  const ConnectionSettings& connection = values.Settings.Connection;
  const RunTallies& tallies = counters.Tallies;
  // The banner's border is 38 stars wide, with a lone star on each inner blank line.
  const std::string stars38(38, '*');
  Line(out, stars38);
  Line(out, "*");
  Line(out, "* Tamsel");
  Line(out, "*");
  Line(out, "* Run started: " + std::string(startText));
  Line(out, "* Run ended:   " + std::string(endText));
  Line(out, "*");
  Line(out, stars38);
  Line(out);
  Line(out, values.Settings.Options.ProductionRun ? "Run performed as production" : "Run performed as test");
  Line(out);
  Line(out, "Source file: " + connection.InputFile);
  Line(out);
  Line(out, "Zerudid connection information:");
  Line(out, "\tData source:       " + connection.Dsn);
  Line(out, "\tTable name prefix: " + connection.TableNamePrefix);
  Line(out, "\tRead-only UID:     " + connection.ReadUid);
  Line(out, "\tZerudid UID:       " + connection.WriteUid);
  Line(out);
  // The libraries line and its blank line appear only when the setting holds more than white
  // space.
  const std::string libraries = Trim(connection.OwningLibraryString);
  if (!libraries.empty()) {
    Line(out, "Owning libraries included: " + libraries);
    Line(out);
  }

  // Forced, so a run that read nothing still prints a line with 0 and "records read", since 0
  // takes the plural.
  PrintCountLine(&out, tallies.RecordsRead, "record(s) read", true);
  // Each tally from here on prints only when its table holds at least one record; the lists of
  // those tables follow further down.
  PrintCountLine(&out, tallies.Empty.Count(), "record(s) recalled but empty (listed below)");
  PrintCountLine(&out, tallies.NotAllowed.Count(), "operator not allowed to update (listed below)");
  // A test run counts the same records but words them as not done.
  PrintCountLine(&out, tallies.Changed.Count(), values.Settings.Options.ProductionRun
                                                       ? "record(s) updated"
                                                       : "record(s) would have been updated");
  PrintCountLine(&out, tallies.FailedUpdate.Count(), "could not be updated due to Zerudid errors (listed below)");
  // The verb follows the count: one record reads "its commit" and more read "their commits", while
  // the "(s)" in the label is settled by PrintCountLine.
  PrintCountLine(&out, tallies.MaybeReplaced.Count(),
                 std::string("record(s) may have been replaced: the connection was lost before the answer to ") +
                     (tallies.MaybeReplaced.Count() == 1 ? "its commit" : "their commits") + " came (listed below)");
  PrintCountLine(&out, tallies.IllFormedCatalogue.Count(),
                 "catalogue record(s) not well-formed UTF-8, left alone (listed below)");
  PrintCountLine(&out, tallies.HistoryAhead.Count(),
                 "catalogue record(s) whose history is dated ahead of the clock, left alone (listed below)");
  PrintCountLine(&out, tallies.NotHeldCatalogue.Count(),
                 "catalogue record(s) not held as read, left alone (listed below)");
  PrintCountLine(&out, tallies.Unplaced880.Count(),
                 "record(s) whose 880 fields from the other record found no place (listed below)");
  PrintCountLine(&out, tallies.Gone880.Count(),
                 "record(s) whose 880 fields went with fields the transfer replaced or removed (listed below)");
  PrintCountLine(&out, tallies.MetAgain.Count(),
                 "catalogue record(s) met again by a later input record, left as the first left them (listed below)");
  PrintCountLine(&out, tallies.OtherOclcRecords.Count(),
                 "catalogue record(s) holding another current OCLC number, left alone (listed below)");
  PrintCountLine(&out, tallies.NumberOfAnEarlierRecord.Count(),
                 "catalogue record(s) not given a number an earlier input record holds or cancels, left alone (listed "
                 "below)");
  PrintCountLine(&out, tallies.Unchanged880.Count(),
                 "record(s) whose 880 fields say otherwise what the RDA changes changed in their fields (listed below)");
  PrintCountLine(&out, tallies.RefusedInput.Count(), "input record(s) not read as MARC records (listed below)");
  PrintCountLine(&out, tallies.SkippedInput.Count(),
                 "stretch(es) of the input skipped as not MARC records (listed below)");
  // One blank line closes the tallies whether or not any printed.
  Line(out);
  // The cancellation, run error and test-run sign-on texts each take a line and a blank line only
  // when set.
  if (!tallies.CancelledText.empty()) {
    Line(out, tallies.CancelledText);
    Line(out);
  }
  if (!tallies.RunErrorText.empty()) {
    Line(out, tallies.RunErrorText);
    Line(out);
  }
  // The sign-on text is skipped when it is the same as the run error just printed, so one message
  // does not appear twice.
  if (!tallies.TestRunSignOnText.empty() && tallies.TestRunSignOnText != tallies.RunErrorText) {
    Line(out, tallies.TestRunSignOnText);
    Line(out);
  }
  // Headings paired with the tables the tallies above counted, in the same order; each pointer
  // refers into the tallies and is only read.
  const std::pair<std::string_view, const RecordTable*> lists[] = {
      {"These records came up 'empty' when retrieved", &tallies.Empty},
      {"These records couldn't be updated; operator not allowed", &tallies.NotAllowed},
      {"These records couldn't be updated because of a Zerudid problem", &tallies.FailedUpdate},
      {"These records may have been replaced: the connection was lost before the answers to their commits came; "
       "their archive copies are kept",
       &tallies.MaybeReplaced},
      {"These catalogue records were left as they are: their own text is not well-formed UTF-8",
       &tallies.IllFormedCatalogue},
      {"These catalogue records were left as they are: their history holds a row dated more than a minute ahead "
       "of the clock",
       &tallies.HistoryAhead},
      {"These catalogue records were left as they are: the program cannot hold their own text as it reads it",
       &tallies.NotHeldCatalogue},
      {"These records met 880 fields in the other record of their match that found no place in the base record",
       &tallies.Unplaced880},
      {"These records lost 880 fields with the fields the transfer replaced or removed, their text said nowhere "
       "else in the record",
       &tallies.Gone880},
      {"These catalogue records were met again by later input records and left as the input record that took them "
       "left them: a run works on a record once",
       &tallies.MetAgain},
      {"These catalogue records were found through an OCLC number they hold alike with an input record but hold "
       "another current OCLC number, which that record does not cancel: left as they are, keeping their own number",
       &tallies.OtherOclcRecords},
      {"These catalogue records were left as they are, keeping their own OCLC number: the input record that found "
       "them would give them its number, which an earlier input record holds or cancels, so the next run would "
       "meet them through that earlier record and take them on again",
       &tallies.NumberOfAnEarlierRecord},
      {"These records hold 880 fields that the RDA changes could not change as they changed their fields",
       &tallies.Unchanged880},
      {"These input records could not be read as MARC records", &tallies.RefusedInput},
      {"These stretches of the input are not MARC records and were skipped", &tallies.SkippedInput},
  };
  for (const auto& [heading, list] : lists) {
    // A table with no records prints neither heading nor text.
    if (list->Empty()) continue;
    Line(out, heading);
    // The table's own text comes as one block under its heading.
    Line(out, list->Text());
    Line(out);
  }

  // The 24 stars match the 24 characters of the heading below; the library heading uses 25 for its
  // 25.
  const std::string stars24(24, '*');
  Line(out, stars24);
  Line(out, "COUNTS, BY RECORD FORMAT");
  Line(out, stars24);
  const auto& formats = RunFormats();
  // Formats run from 1 to kFormatCount, indexing the counter rows and RunFormats the same way.
  for (int f = 1; f <= kFormatCount; ++f) {
    const RunCounterRow& row = counters.FormatCounters[static_cast<std::size_t>(f)];
    // A format with counts but no OCLC records of its own (a matched
    // catalogue record of another format) is printed too.
    if (row[C::OclcRecordsRead] <= 0 && !PrintsAnything(row, FormatLines())) continue;
    Line(out);
    // The heading joins the row's label, which LabelFormatRows sets from the format's code, with
    // the format's suffix.
    Line(out, "Format: " + row.Label + std::string(formats[static_cast<std::size_t>(f)].Suffix));
    Line(out);
    PrintRow(out, row, FormatLines());
  }
  Line(out);

  const auto& libraries_ = counters.LibraryCounters;
  // The highest library id is the last index; with no rows it is 0, and the loop's own emptiness
  // test keeps it from reading.
  const std::size_t highest = libraries_.empty() ? 0 : libraries_.size() - 1;
  // Library 0 (records of no known library) is printed when it has counts.
  const bool library0 = !libraries_.empty() && PrintsAnything(libraries_[0], LibraryLines());
  // The section shows when the rows reach past id 1 or when library 0 has counts. With rows 0 and
  // 1 only and library 0 empty, no library section is printed even if library 1 has counts.
  if (highest > 1 || library0) {
    const std::string stars25(25, '*');
    Line(out, stars25);
    Line(out, "COUNTS, BY OWNING LIBRARY");
    Line(out, stars25);
    for (std::size_t id = 0; id <= highest && !libraries_.empty(); ++id) {
      const RunCounterRow& row = libraries_[id];
      // Library 0 reuses the test made above; every other id prints only when one of its lines has
      // a count above 0.
      if (id == 0 ? !library0 : !PrintsAnything(row, LibraryLines())) continue;
      Line(out);
      // The heading shows the id and the row's label.
      Line(out, "Library " + std::to_string(id) + ": " + row.Label);
      Line(out);
      PrintRow(out, row, LibraryLines());
    }
  }
}

}  // namespace tamsel
