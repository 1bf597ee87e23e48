// The outcomes of the work on one matching catalogue record, one row each: a
// small catalogue record and OCLC record, the options the row needs, the
// result lines written (by report element), and the counter that moves. All
// rows share one catalogue per engine; each row is a run of its own (a test
// run unless the row asks for a production run, whose record is then read
// back from the catalogue) into a reports folder of its own, with one report
// per element it expects and one for all the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

constexpr int kBook = 1;
constexpr int kVisual = 4;
constexpr int kSerial = 7;

struct Record {
  Fields fields;
  std::string typeAndLevel = "nam a";
};

// A result the row expects: its report element's file holds `text`.
struct Expected {
  int format;
  int category;
  std::string text;
};

struct Row {
  std::string name;
  Record catalogue;
  Record oclc;
  std::function<void(RunState&)> options;
  // Statements run once the catalogue is loaded: "%P" is the table-name
  // prefix, "%B" the row's catalogue record number.
  std::vector<std::string> setup;
  std::vector<Expected> results;  // every line written for the row
  Counter counter;                // counted in the format row of the first result; Count: none
  int changed = 0;                // Changed.Count()
  // A summary list that gets the record ("" for none).
  RecordTable RunTallies::*list = nullptr;
  std::string reason = {};  // how the list line goes on after "B " and the number
  std::vector<std::string> stored = {};  // texts the catalogue record holds after the run
};

std::string Oclc(int n) { return std::to_string(5000 + n); }

Fields BookFields(int n, const std::string& title, const std::string& lang = "eng",
                  const std::string& extent = "300 p. ;$c24 cm.") {
  return {{"008", "990115s1999    nyua          000 0 eng d"},
          {"035", "  $a(OCoLC)" + Oclc(n)},
          {"040", "  $aDLC$b" + lang + "$cDLC"},
          {"245", "10$a" + title + "."},
          {"260", "  $aNew York :$bHarper,$c1999."},
          {"300", "  $a" + extent}};
}

Fields OclcFields(int n, Fields fields) {
  fields.insert(fields.begin(), {{"001", "ocm0000" + Oclc(n)}, {"003", "OCoLC"}});
  return fields;
}

Fields SerialFields(int n, char status) {
  return {{"008", std::string("990115") + status + "19992000nyumr p       0   a0eng d"},
          {"035", "  $a(OCoLC)" + Oclc(n)},
          {"040", "  $aDLC$beng$cDLC"},
          {"245", "00$aGarden quarterly."},
          {"260", "  $aNew York :$bHarper,$c1999-2000."}};
}

// A microfilm whose 300 does not say so: only the holdings' location tells.
Fields MicrofilmFields(int n) {
  Fields fields = BookFields(n, "Letters of a gardener", "eng", "1 v. ;$c24 cm.");
  fields.insert(fields.begin(), {"007", "hd afa---baca"});
  return fields;
}

// A picture whose 007 says what its extent says in other words.
Fields BroadsideFields(int n) {
  return {{"007", "kj bo"},
          {"008", "990115s1999    nyunnn            kneng d"},
          {"035", "  $a(OCoLC)" + Oclc(n)},
          {"040", "  $aDLC$beng$cDLC"},
          {"245", "10$aHarbour festival."},
          {"260", "  $aNew York :$bHarper,$c1999."},
          {"300", "  $a1 printed broadside :$bcol. ;$c40 x 30 cm."}};
}

Fields With880(Fields fields, bool noteLinked) {
  fields[3] = {"245", "10$6880-01$aGardens of the east."};
  if (noteLinked) fields.push_back({"500", "  $6880-02$aA note."});
  fields.push_back({"880", "10$6245-01$aVernacular title."});
  if (noteLinked) fields.push_back({"880", "  $6500-02$aVernacular note."});
  return fields;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto same = [](int n, const std::string& title) {
    return std::pair<Record, Record>{{BookFields(n, title)}, {OclcFields(n, BookFields(n, title))}};
  };
  int n = 0;
  {
    ++n;
    auto [cat, oclc] = same(n, "Gardens of the north");
    rows.push_back({"operator without update permission", cat, oclc,
                    [](RunState& s) { s.Settings.Connection.WriteUid = "noupdate"; },
                    {"INSERT INTO %PCAT_PROFILE (CAT_PROFILE_ID, CAT_PROFILE_NAME, BIB_ADD, BIB_UPDATE, BIB_DELETE, "
                     "HOLD_ADD, HOLD_UPDATE, HOLD_DELETE, ITEM_ADD, ITEM_UPDATE, ITEM_DELETE, AUTH_ADD, AUTH_UPDATE, "
                     "AUTH_DELETE) VALUES (2, 'Looking', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N')",
                     "INSERT INTO %PCAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID, LAST_NAME, FIRST_NAME) VALUES "
                     "('noupdate', 2, 'Reader', 'Only')"},
                    {},
                    Counter::Count,
                    0,
                    &RunTallies::NotAllowed});
  }
  {
    ++n;
    auto [cat, oclc] = same(n, "Rivers and lakes");
    // Nothing is reported for the match itself; the loop says that the OCLC
    // record found no relevant match.
    rows.push_back({"record of another owning library", cat, oclc,
                    [](RunState& s) {
                      s.Settings.Connection.AllOwningLibraries = false;
                      s.Settings.Connection.OwningLibraryString = " 2 ";
                    },
                    {},
                    {{kBook, 1, "No relevant match found"}},
                    Counter::ExcludedByOwningLibrary});
  }
  {
    ++n;
    // A book found as a serial, no change wanted: the loop's line goes under
    // the serial format, the last one retrieved.
    rows.push_back({"wrong record type, no change, then no relevant match",
                    {SerialFields(n, 'c'), "nas a"},
                    {OclcFields(n, BookFields(n, "Garden quarterly"))},
                    [](RunState& s) { s.Settings.Options.FormatMismatchAction = 1; },
                    {},
                    {{kBook, 3, "Match present but wrong record type (Book versus Serial)"},
                     {kSerial, 1, "No relevant match found"}},
                    Counter::WrongRecordType});
  }
  for (int action : {1, 0}) {
    ++n;
    // With action 0 the work goes on: the 300 is expanded and saved.
    rows.push_back({"titles differ, action " + std::to_string(action),
                    {BookFields(n, "Gardens of the south")},
                    {OclcFields(n, BookFields(n, "Deserts and dunes"))},
                    [action](RunState& s) {
                      s.Settings.Options.TitleMismatchAction = action;
                      s.Settings.Options.Expand300 = true;
                    },
                    {},
                    action == 1 ? std::vector<Expected>{{kBook, 2, "Match present but titles do not match"}}
                                : std::vector<Expected>{{kBook, 2, "Match present but titles do not match"},
                                                        {kBook, 13, "300 pages"}},
                    Counter::TitleMismatchRejected,
                    action == 1 ? 0 : 1});
  }
  {
    ++n;
    rows.push_back({"880 fields that do not pair stop the match",
                    {With880(BookFields(n, "Gardens of the east"), false)},
                    {OclcFields(n, With880(BookFields(n, "Gardens of the east"), true))},
                    [](RunState& s) {
                      s.Settings.Directions[kCatalogueBaseRow].OtherFieldsExpanded = "880";
                      s.Settings.Options.Mismatch880Action = 1;
                      s.Settings.Options.Expand300 = true;
                    },
                    {},
                    {{kBook, 5, "Paired fields to not line up perfectly: 500"}},
                    Counter::Count});
  }
  {
    ++n;
    // Said, and the work goes on to its end (the RDA steps leave a French
    // record's abbreviations alone).
    rows.push_back({"non-English record",
                    {BookFields(n, "Jardins du nord", "fre")},
                    {OclcFields(n, BookFields(n, "Jardins du nord", "fre"))},
                    [](RunState& s) { s.Settings.Options.Expand300 = true; },
                    {},
                    {{kBook, 8, "Non-English record"}, {kBook, 7, "Record not changed, but that's OK"}},
                    Counter::Count});
  }
  {
    ++n;
    auto [cat, oclc] = same(n, "Empty shelves");
    // The titles are compared first: an empty record's title differs.
    rows.push_back({"empty catalogue record", cat, oclc,
                    [](RunState& s) { s.Settings.Options.Expand300 = true; },
                    {"DELETE FROM %PBIB_DATA WHERE BIB_ID = %B"},
                    {{kBook, 2, "Match present but titles do not match"}},
                    Counter::TitleMismatchRejected,
                    0,
                    &RunTallies::Empty});
  }
  {
    ++n;
    // Said, and the work goes on (nothing else to change here).
    rows.push_back({"serial whose publication status changed",
                    {SerialFields(n, 'c'), "nas a"},
                    {OclcFields(n, SerialFields(n, 'd')), "nas a"},
                    nullptr,
                    {},
                    {{kSerial, 4, "Publication status changed"}, {kSerial, 7, "Record not changed, but that's OK"}},
                    Counter::PublicationStatusChanged});
  }
  for (bool always : {true, false}) {
    ++n;
    auto [cat, oclc] = same(n, "Orchards");
    rows.push_back({std::string("OCLC record as base, overlay always ") + (always ? "on" : "off"), cat, oclc,
                    [always](RunState& s) {
                      s.Settings.Options.DefaultZerudidBase = false;
                      s.Settings.Options.OclcBaseOverlayAlways = always;
                    },
                    {},
                    always ? std::vector<Expected>{{kBook, 13, "Orchards."}}
                           : std::vector<Expected>{{kBook, 7, "Record not changed, but that's OK"}},
                    always ? Counter::SavedOnlyForOclcBase : Counter::BaseByDefault,
                    always ? 1 : 0});
  }
  for (int location : {4, 1}) {
    ++n;
    // Only the holdings' location tells the RDA steps that the record is a
    // microform: its 007 then stands and the 33x fields say microform;
    // elsewhere the 007 finds no support and nothing is added.
    rows.push_back({"holdings location " + std::to_string(location) + " for the 33x fields",
                    {MicrofilmFields(n)},
                    {OclcFields(n, MicrofilmFields(n))},
                    [](RunState& s) {
                      s.Settings.Options.Add33x = true;
                      s.Settings.Options.LocationsThatMeanMicroform = "4";
                      s.Settings.Options.LocationsThatMeanOnline = "3";
                    },
                    {"INSERT INTO %PMFHD_MASTER (MFHD_ID, LOCATION_ID, SUPPRESS_IN_OPAC) VALUES (%B, " +
                         std::to_string(location) + ", 'N')",
                     "INSERT INTO %PBIB_MFHD (BIB_ID, MFHD_ID) VALUES (%B, %B)"},
                    location == 4 ? std::vector<Expected>{{kBook, 13, "$amicroform$2rdamedia"}}
                                  : std::vector<Expected>{{kBook, 7, "Record not changed, but that's OK"}},
                    location == 4 ? Counter::Generated33xRecords : Counter::Count,
                    location == 4 ? 1 : 0});
  }
  {
    ++n;
    // A production run writes a picture back with the 33x fields its 007
    // and its extent give: the 007's test finds "print" in "printed".
    const std::vector<std::string> added = {"$astill image$2rdacontent", "$aunmediated$2rdamedia",
                                            "$asheet$2rdacarrier"};
    rows.push_back({"production run, 33x fields of a printed broadside",
                    {BroadsideFields(n), "nkm a"},
                    {OclcFields(n, BroadsideFields(n)), "nkm a"},
                    [](RunState& s) {
                      s.Settings.Options.ProductionRun = true;
                      s.Settings.Options.Add33x = true;
                    },
                    {},
                    {{kVisual, 11, "still image"}, {kVisual, 11, "unmediated"}, {kVisual, 11, "rdacarrier"}},
                    Counter::Generated33xRecords,
                    1,
                    nullptr,
                    {},
                    added});
  }
  {
    ++n;
    auto [cat, oclc] = same(n, "Meadows");
    // A test run makes the checks of the write: a record a production run
    // would leave alone for its history is listed so, not forecast changed.
    rows.push_back({"history row ahead of the clock", cat, oclc,
                    [](RunState& s) { s.Settings.Options.Expand300 = true; },
                    {"INSERT INTO %PBIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) "
                     "VALUES (%B, '2050-01-01 00:00:00', 'someone', 2, 1)"},
                    {},
                    Counter::Count,
                    0,
                    &RunTallies::HistoryAhead,
                    ".  Reason: its history holds a row dated 2050-01-01 00:00:00, more than a minute ahead of the "
                    "clock ("});
  }
  {
    ++n;
    auto [cat, oclc] = same(n, "Marshes");
    rows.push_back({"cataloguing location the operator may not use", cat, oclc,
                    [](RunState& s) {
                      s.Settings.Options.Expand300 = true;
                      s.Settings.Connection.Happening = 99;
                    },
                    {},
                    {},
                    Counter::Count,
                    0,
                    &RunTallies::FailedUpdate,
                    ".  Reason: 24 (Cataloging location ID is not valid)"});
  }
  {
    ++n;
    auto [cat, oclc] = same(n, "Hedges");
    rows.push_back({"record not changed", cat, oclc, nullptr, {},
                    {{kBook, 7, "Record not changed, but that's OK"}}, Counter::Count});
  }
  return rows;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

class OneMatchOutcomes : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    // Each with its 001, which a record needs to be written back (a test
    // run checks that too).
    for (const Row& row : Rows()) {
      Fields fields = row.catalogue.fields;
      fields.insert(fields.begin(), {"001", "cat" + std::to_string(records.size() + 1)});
      records.push_back(MakeRecord(fields, row.catalogue.typeAndLevel));
    }
    return records;
  }

  // The row's own run: fresh settings and counters, a reports folder of its
  // own (so no run stamp is shared), one report per expected element.
  void RunRow(const Row& row, int number) {
    state_ = RunState();
    reports_ = db_.folder + "/reports-row-" + std::to_string(number) + "/";
    std::filesystem::create_directories(reports_);
    SetUpState();
    RunOptions& o = state_.Settings.Options;
    o.Expand300 = false;
    o.Expand260 = false;
    o.DefaultZerudidBase = true;
    for (const Expected& e : row.results) {
      const std::string element = std::to_string(e.format * 1000 + e.category);
      state_.Settings.Reports.push_back({"e" + element, element});
    }
    if (row.options) row.options(state_);
    WriteInput({MakeRecord(row.oclc.fields, row.oclc.typeAndLevel)});
    lastRunEnd_.reset();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  }

  std::string ElementFile(const Expected& e) {
    const std::string ending = e.category == 13   ? ".mrc"
                               : e.category == 11 ? ".records modified (text).txt"
                                                  : ".txt";
    return reports_ + state_.ReportFilePrefix + "." + state_.RunStamp + ".e" +
           std::to_string(e.format * 1000 + e.category) + ending;
  }

  // The result lines in the report of every element that the row's own
  // reports do not hold.
  std::size_t ResultLines() {
    const std::string all = ReportFile(".txt");
    std::size_t lines = 0;
    for (const char* text : {"No relevant match", "No match found", "Match present", "Paired fields",
                             "Non-English", "Publication status", "Record not changed"}) {
      for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++lines;
    }
    return lines;
  }
};

TEST_P(OneMatchOutcomes, EachStepEndsAsItShould) {
  const std::vector<Row> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string bib = std::to_string(i + 1);
    for (const std::string& sql : rows[i].setup) Exec(Replace(Replace(sql, "%P", db_.prefix), "%B", bib));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::string bib = std::to_string(i + 1);
    SCOPED_TRACE(row.name);
    RunRow(row, static_cast<int>(i + 1));
    if (HasFatalFailure()) return;
    const RunCounters& counters = state_.Counters;
    const RunTallies& tallies = counters.Tallies;
    for (const Expected& e : row.results) {
      const std::string file = ReadFile(ElementFile(e));
      EXPECT_NE(file.find(Delimiters(e.text)), std::string::npos)
          << "element " << e.format * 1000 + e.category << ":\n" << file;
    }
    // Nothing else is said: the report of every other element has no line.
    EXPECT_EQ(ResultLines(), 0u) << ReportFile(".txt");
    if (row.counter != Counter::Count) {
      const int format = row.results.empty() ? kBook : row.results.front().format;
      EXPECT_EQ(counters.FormatCounters[static_cast<std::size_t>(format)][row.counter], 1);
    }
    EXPECT_EQ(tallies.Changed.Count(), row.changed) << tallies.FailedUpdate.Text() << tallies.HistoryAhead.Text();
    if (row.list) {
      const std::string list = (tallies.*(row.list)).Text();
      EXPECT_EQ(list.rfind("\tB " + bib + row.reason, 0), 0u) << list;
      if (row.reason.empty()) {
        EXPECT_EQ(list, "\tB " + bib);
      }
      EXPECT_EQ(std::count(list.begin(), list.end(), '\t'), 1) << list;
      EXPECT_EQ((tallies.*(row.list)).Count(), 1);
    } else {
      EXPECT_EQ(tallies.NotAllowed.Count() + tallies.Empty.Count() + tallies.FailedUpdate.Count() +
                    tallies.HistoryAhead.Count(),
                0);
    }
    if (!row.stored.empty()) {
      Reader().RetrieveBibRecord(bib);
      const std::string stored = Reader().BibRecord();
      for (const std::string& text : row.stored) {
        EXPECT_NE(stored.find(Delimiters(text)), std::string::npos) << text << " in " << stored;
      }
    }
    // Without update permission the record is not even retrieved.
    int retrieved = 0;
    for (const RunCounterRow& format : counters.FormatCounters) retrieved += format[Counter::ZerudidRecordsRetrieved];
    EXPECT_EQ(retrieved, row.list == &RunTallies::NotAllowed ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OneMatchOutcomes, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
