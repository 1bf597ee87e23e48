// The summary report: count lines, list lines, and whole reports of a test
// run and a production run compared octet for octet with hand-checked files.
#include "run/reports/summary_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run/loop/run_end.h"
#include "run/state/counted_text.h"
#include "settings_folder.h"

namespace tamsel {
namespace {

// Captures what PrintCountLine writes into a string. force is passed through so that zero counts
// can be checked too.
std::string CountLine(std::int32_t count, std::string_view label, bool force = false) {
  std::ostringstream out;
  PrintCountLine(&out, count, label, force);
  return out.str();
}

// Counts are right-aligned in eight columns. A wider count keeps only its last eight digits:
// 123456789 prints as 23456789. A zero or negative count prints nothing unless forced. Each "(s)"
// or "(es)" in the label turns singular at 1 and plural otherwise.
TEST(PrintCountLine, AlignsCountsAndFitsThePlural) {
  EXPECT_EQ(CountLine(1, "record(s) changed"), "       1 record changed\r\n");
  EXPECT_EQ(CountLine(12, "record(s) changed"), "      12 records changed\r\n");
  EXPECT_EQ(CountLine(0, "record(s) changed"), "");
  EXPECT_EQ(CountLine(-3, "record(s) changed"), "");
  EXPECT_EQ(CountLine(0, "records read", true), "       0 records read\r\n");
  EXPECT_EQ(CountLine(123456789, "x"), "23456789 x\r\n");
  EXPECT_EQ(CountLine(2, "field(s) in record(s)"), "       2 fields in records\r\n");
  EXPECT_EQ(CountLine(1, "stretch(es) of record(s)"), "       1 stretch of record\r\n");
  EXPECT_EQ(CountLine(3, "stretch(es) of record(s)"), "       3 stretches of records\r\n");
  // A null stream is accepted, and the call is expected simply to return.
  PrintCountLine(nullptr, 5, "no file");
}

// The one way a count and its noun are said, and a label's "(s)" made plural
// the same way.
TEST(Counted, OneIsSingularEveryOtherCountPlural) {
  const struct {
    std::int64_t count;
    const char* noun;
    const char* text;
  } cases[] = {{1, "record", "1 record"},
               {0, "record", "0 records"},
               {2, "record", "2 records"},
               {-1, "record", "-1 records"},
               {1, "access field", "1 access field"},
               {11, "change", "11 changes"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Counted(c.count, c.noun), c.text);
    // The label is built from the case text itself. For {11, "change"}, the text after the first
    // blank is "changes", so WithPluralEnding("change(s) changed", 11) must give "changes
    // changed". For -1 it must give "records changed".
    EXPECT_EQ(WithPluralEnding(std::string(c.noun) + "(s) changed", c.count),
              std::string(c.text).substr(std::string(c.text).find(' ') + 1) + " changed");
  }
}

// A list's text and its count come from one table: each record once, in the
// order listed, its line led by a TAB, lines joined by CR LF.
TEST(RecordTable, TabLedLinesJoinedByCrLf) {
  RecordTable list;
  EXPECT_EQ(list.Text(), "");
  // Add returns true only for a key not yet held.
  EXPECT_TRUE(list.Add("12", "B 12"));
  EXPECT_EQ(list.Text(), "\tB 12");
  EXPECT_TRUE(list.Add("13", "B 13"));
  // Lines are joined by CR LF, with nothing after the last one.
  EXPECT_EQ(list.Text(), "\tB 12\r\n\tB 13");
  // Listed in the order met, not by number; a record met again keeps its
  // first line.
  EXPECT_TRUE(list.Add("100", "B 100"));
  // A duplicate key returns false and leaves the first line and the count as they were.
  EXPECT_FALSE(list.Add("12", "B 12 again"));
  EXPECT_EQ(list.Text(), "\tB 12\r\n\tB 13\r\n\tB 100");
  EXPECT_EQ(list.Count(), 3);
  // Remove returns true once per held key; a second removal of the same key returns false.
  EXPECT_TRUE(list.Remove("13"));
  EXPECT_FALSE(list.Remove("13"));
  EXPECT_EQ(list.Text(), "\tB 12\r\n\tB 100");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Holds("100"));
  EXPECT_FALSE(list.Holds("13"));
}

// Shared settings for the whole-report tests; only ProductionRun differs between the two. These
// values appear in the golden files, so changing any of them changes both expected reports.
RunSettings Settings(bool production) {
  RunSettings settings;
  settings.Options.ProductionRun = production;
  settings.Connection.InputFile = "c:\\oclc\\oclc.D130315.mrc";
  settings.Connection.Dsn = "Catalogue";
  settings.Connection.TableNamePrefix = "ZERUDID.";
  settings.Connection.ReadUid = "reader";
  settings.Connection.WriteUid = "operator";
  settings.Connection.OwningLibraryString = " 3 17 ";
  return settings;
}

// In a production run, the counters add failure tallies, a run error text and a second format. The
// books row and the library rows are the same for both kinds of run.
RunCounters Counters(bool production) {
  RunCounters counters;
  RunTallies& t = counters.Tallies;
  t.RecordsRead = 12;
  t.Empty.Add("404", "B 404");
  // Changed records are added by number alone, with no line text.
  for (const char* number : {"1", "2", "3", "4", "5"}) t.Changed.Add(number);
  if (production) {
    t.FailedUpdate.Add("77", "B 77 record locked");
    t.IllFormedCatalogue.Add("405", "B 405.  Reason: the catalogue record itself is not well-formed UTF-8");
    t.NotAllowed.Add("81", "B 81");
    t.NotAllowed.Add("82", "B 82");
    t.HistoryAhead.Add("406", "B 406.  Reason: its history holds a row dated 2050-01-01 00:00:00");
    t.RunErrorText = "Cannot create report file c:\\reports\\TAMSEL.x.Weekly.txt: No such file or directory";
    // An online book: its heading names the format and nothing after it.
    counters.FormatCounters[2][Counter::OclcRecordsRead] = 1;
  }
  RunCounterRow& books = counters.FormatCounters[1];
  books[Counter::OclcRecordsRead] = 12;
  books[Counter::ZerudidRecordsRetrieved] = 11;
  books[Counter::RecordsChanged] = 5;
  books[Counter::BaseByDefault] = 1;
  books[Counter::BaseByEncodingLevelRule] = 2;
  books[Counter::Added050090Fields] = 3;
  books[Counter::Added050090Records] = 2;
  books[Counter::Transferred337Fields] = 1;
  books[Counter::Transferred337Records] = 1;
  books[Counter::AddedOtherFields] = 4;
  books[Counter::AddedOtherFieldsRecords] = 2;
  // The tag list is kept as text beside the row's counts.
  books.OtherFieldsTags = "856 500";
  books[Counter::Added880Fields] = 2;
  books[Counter::Added880Records] = 1;
  // A serial matched for a book: counted under the serial format, which had
  // no OCLC records of its own.
  counters.FormatCounters[7][Counter::RecordsChanged] = 1;
  // Four entries make 3 the highest library number, so the owning-library section is written.
  // Entry 0 has no label but counts a change, and "Branch" has a label and no counts.
  counters.LibraryCounters.resize(4);
  counters.LibraryCounters[0][Counter::RecordsChanged] = 1;
  counters.LibraryCounters[1].Label = "Main library";
  counters.LibraryCounters[1][Counter::ZerudidRecordsRetrieved] = 8;
  counters.LibraryCounters[1][Counter::RecordsChanged] = 4;
  counters.LibraryCounters[1][Counter::Cip300Replaced] = 1;
  counters.LibraryCounters[1][Counter::Added880Fields] = 2;
  counters.LibraryCounters[1][Counter::Added880Records] = 1;
  counters.LibraryCounters[2].Label = "Branch";
  counters.LibraryCounters[3].Label = "Law";
  counters.LibraryCounters[3][Counter::ZerudidRecordsRetrieved] = 3;
  return counters;
}

// The file is read in binary so that CR LF line ends are compared octet for octet. A missing file
// reads as an empty string, so the comparison fails.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(TAMSEL_TEST_DATA) + "/run/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The run name, timestamp, and start and end times are all fixed, so the report does not depend on
// when the test runs.
std::string Report(bool production) {
  const RunSettings settings = Settings(production);
  std::ostringstream out;
  WriteSummaryReport(out, SummaryValues{settings, "TAMSEL.D130315", "20130315.120000"}, Counters(production),
                     "3/15/2013 12:00:00 PM", "3/15/2013 12:05:10 PM");
  return out.str();
}

TEST(SummaryReport, TestRunAsLaidOut) {
  const std::string report = Report(false);
  // With TAMSEL_WRITE_GOLDEN set, the report is written to the working directory, not to the
  // test-data folder. The comparison below runs either way.
  if (std::getenv("TAMSEL_WRITE_GOLDEN") != nullptr) std::ofstream("summary_test_run.txt", std::ios::binary) << report;
  EXPECT_EQ(report, Golden("summary_test_run.txt"));
}

TEST(SummaryReport, ProductionRunAsLaidOut) {
  const std::string report = Report(true);
  if (std::getenv("TAMSEL_WRITE_GOLDEN") != nullptr) {
    std::ofstream("summary_production_run.txt", std::ios::binary) << report;
  }
  EXPECT_EQ(report, Golden("summary_production_run.txt"));
}

TEST(SummaryReport, AfterAnInputFileErrorOnlyTheHead) {
  RunSettings settings = Settings(false);
  // A blank owning-library string goes with the empty counters: no library and no format has
  // anything to report.
  settings.Connection.OwningLibraryString = "  ";
  RunCounters counters;
  counters.Tallies.RunErrorText = "Cannot open input file";
  std::ostringstream out;
  WriteSummaryReport(out, SummaryValues{settings, "TAMSEL", "1.2"}, counters, "a", "b");
  const std::string report = out.str();
  // The records-read line is printed even at zero, followed by a blank line and the run's error
  // text.
  EXPECT_NE(report.find("       0 records read\r\n\r\nCannot open input file\r\n\r\n"), std::string::npos);
  EXPECT_EQ(report.find("Owning libraries"), std::string::npos);
  EXPECT_EQ(report.find("Format: "), std::string::npos);
  EXPECT_EQ(report.find("OWNING LIBRARY"), std::string::npos);
  // The format heading is still written, but with nothing under it.
  EXPECT_TRUE(report.ends_with("COUNTS, BY RECORD FORMAT\r\n************************\r\n\r\n"));
}

// A catalogue whose highest library number is 1 gets no owning-library
// section, however its one library counted.
TEST(SummaryReport, NoLibrarySectionForASingleLibrary) {
  const RunSettings settings = Settings(false);
  RunCounters counters;
  counters.FormatCounters[1][Counter::OclcRecordsRead] = 1;
  // Two entries make 1 the highest library number. Even with its own counts, the library's label
  // must not appear.
  counters.LibraryCounters.resize(2);
  counters.LibraryCounters[1].Label = "Main library";
  counters.LibraryCounters[1][Counter::ZerudidRecordsRetrieved] = 1;
  counters.LibraryCounters[1][Counter::RecordsChanged] = 1;
  std::ostringstream out;
  WriteSummaryReport(out, SummaryValues{settings, "TAMSEL", "1.2"}, counters, "a", "b");
  EXPECT_EQ(out.str().find("OWNING LIBRARY"), std::string::npos);
  EXPECT_EQ(out.str().find("Main library"), std::string::npos);
}

// The 336, 337 and 338 lines each show their own field count and their
// own records count; the 880 line the records the fields went to.
TEST(SummaryReport, TransferLinesShowTheirOwnCounts) {
  const RunSettings settings = Settings(false);
  RunCounters counters;
  // Format index 6 is the one the report heads "P (maps)".
  RunCounterRow& maps = counters.FormatCounters[6];
  maps[Counter::OclcRecordsRead] = 4;
  maps[Counter::Transferred336Fields] = 1;
  maps[Counter::Transferred336Records] = 1;
  maps[Counter::Transferred337Fields] = 2;
  maps[Counter::Transferred337Records] = 1;
  maps[Counter::Transferred338Fields] = 3;
  maps[Counter::Transferred338Records] = 2;
  maps[Counter::Added880Fields] = 5;
  maps[Counter::Added880Records] = 3;
  std::ostringstream out;
  WriteSummaryReport(out, SummaryValues{settings, "TAMSEL", "1.2"}, counters, "a", "b");
  const std::string report = out.str();
  EXPECT_NE(report.find("Format: P (maps)\r\n\r\n       4 records in OCLC file\r\n"), std::string::npos) << report;
  for (const char* line : {"       1 336 field transferred into 1 record\r\n",
                           "       2 337 fields transferred into 1 record\r\n"
                           "       3 338 fields transferred into 2 records\r\n",
                           "       5 880 fields added corresponding to the above fields to 3 records\r\n"}) {
    // Each expected text is searched for anywhere in the report; on failure the text is shown.
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
}

// Records whose match left 880 fields with no place are counted and named
// with those fields in their own script, and the run's last line says how
// many there were, in a production run and in a test run's forecast.
TEST(SummaryReport, NamesTheRecordsWith880sNotPlaced) {
  const std::string greek = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3.";  // ΚΛΕΦΤΗΣ.
  // The same tallies are checked for a production run and a test run, since only the run-counts
  // wording should differ.
  for (const bool production : {true, false}) {
    RunState state;
    state.Settings = Settings(production);
    RunTallies& tallies = state.Counters.Tallies;
    tallies.RecordsRead = 3;
    tallies.Changed.Add("17");
    // Each unplaced-880 entry is keyed by record number. Its line keeps the field text, including
    // the Greek, as given.
    tallies.Unplaced880.Add("17", "B 17.  880 field(s) not placed: 880 |6 245-01/(S |a " + greek);
    tallies.Unplaced880.Add("18", "B 18.  880 field(s) not placed: 880 |6 500-03 |a Note.");
    std::ostringstream out;
    WriteSummaryReport(out, SummaryValues{state.Settings, "TAMSEL", "1.2"}, state.Counters, "a", "b");
    const std::string report = out.str();
    EXPECT_NE(report.find("       2 records whose 880 fields from the other record found no place (listed below)\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("These records met 880 fields in the other record of their match that found no place in "
                          "the base record\r\n\tB 17.  880 field(s) not placed: 880 |6 245-01/(S |a " +
                          greek + "\r\n\tB 18."),
              std::string::npos)
        << report;
    // A production run says "updated" and a test run "would have been updated". The 880 clause
    // counts the entries of Unplaced880.
    EXPECT_EQ(RunCountsText(state), production ? "3 records read, 1 record updated, 2 records with 880 fields not placed"
                                               : "3 records read, 1 record would have been updated, 2 records with "
                                                 "880 fields not placed");
    // With that table emptied, the run-counts text must drop the 880 clause altogether.
    tallies.Unplaced880 = RecordTable();
    EXPECT_EQ(RunCountsText(state).find("880"), std::string::npos);
  }
}

TEST(SummaryReportFile, NameInTheReportsFolder) {
  RunSettings settings = Settings(false);
  settings.Connection.FolderForReports = "reports/";
  const SummaryValues values{settings, "TAMSEL", "20130315.120000"};
  // The name is the reports folder as given, including its trailing slash, then the run name, the
  // timestamp and ".Report.txt", joined by dots.
  EXPECT_EQ(SummaryReportFileName(values), "reports/TAMSEL.20130315.120000.Report.txt");
}

}  // namespace
}  // namespace tamsel
