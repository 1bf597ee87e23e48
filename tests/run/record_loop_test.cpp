// The whole run on each engine: a test run and a production run against a
// catalogue the loader made, the summary report, Cancel, and the faults the
// record loop and the match work must not have.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/odbc_session.h"
#include "marc/utf8_marc_record.h"
#include "run/components/batch_cataloging_component.h"
#include "run/loop/run_end.h"
#include "run/settings/run_options_storage.h"
#include "run_fixture.h"

namespace tamsel::testing {
namespace {

// The OCLC side of catalogue record n: same number, same title, the same
// abbreviations the run expands.
std::string OclcBook(int n, const std::string& title, const std::string& extent = "300 p. :$bill. ;$c24 cm.") {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent}});
}

std::string Unmatched(const std::string& source) {
  return MakeRecord({{"001", "ocm77777777"},
                     {"003", "OCoLC"},
                     {"040", "  $a" + source + "$beng"},
                     {"245", "10$aNowhere in the catalogue."}});
}

class RecordLoopTest : public RunTest {};

TEST_P(RecordLoopTest, TestRunReportsChangesAndWritesNothingBack) {
  WriteInput({OclcBook(1, "Gardens of the north"), Unmatched("XYZ")});
  const std::string before = [&] {
    Reader().RetrieveBibRecord("1");
    return Reader().BibRecord();
  }();
  EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 2);
  EXPECT_EQ(tallies.Changed.Count(), 1);
  const std::string summary = Summary();
  EXPECT_NE(summary.find("Run performed as test"), std::string::npos);
  EXPECT_NE(summary.find("       2 records read"), std::string::npos) << summary;
  EXPECT_NE(summary.find("       1 record would have been updated"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("cancelled by the operator"), std::string::npos) << summary;
  const std::string results = ReportFile(".txt");
  EXPECT_NE(results.find("No match found in Zerudid"), std::string::npos) << results;
  // The archive holds the catalogue record exactly as it was retrieved, and
  // the catalogue still holds it so.
  EXPECT_EQ(ReportFile(".archive.mrc"), before);
  Reader().RetrieveBibRecord("1");
  EXPECT_EQ(Reader().BibRecord(), before);
  const std::string changed = ReportFile(".mrc");
  EXPECT_NE(changed.find("pages"), std::string::npos);
}

TEST_P(RecordLoopTest, ProductionRunReplacesRecordsAndASecondRunChangesNothing) {
  state_.Settings.Options.ProductionRun = true;
  // A master row dated after the record's history does not make the record
  // look changed since the run read it.
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = '2099-06-01 12:00:00' WHERE BIB_ID = 2");
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.FailedUpdate.Text(), "");
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 2);
  EXPECT_NE(Summary().find("       2 records updated"), std::string::npos) << Summary();
  for (const char* id : {"1", "2"}) {
    Reader().RetrieveBibRecord(id);
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(Reader().BibRecord());
    ASSERT_TRUE(record.FldFindFirst("300")) << id;
    EXPECT_NE(record.FldText().find("pages"), std::string::npos) << record.FldText();
  }
  Reader().RetrieveBibRecord("3");
  EXPECT_EQ(Reader().BibRecord().find("pages"), std::string::npos);

  state_.Counters = RunCounters();
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 2);
}

// A change saved after the run read the record, before it writes: a
// cataloguer's replacement, another tool's change to the master row alone
// (suppressed, with the master's date and no history row; or the flag alone,
// no date moved), or another client's text with a history row dated before
// the newest. The change is kept and the record listed with 41.
TEST_P(RecordLoopTest, ConcurrentEditIsKeptAndListedWith41) {
  state_.Settings.Options.ProductionRun = true;
  WriteInput({OclcBook(1, "Gardens of the north")});
  const std::function<void()> edits[] = {
      [&] {
        BatchCatalogingComponent cataloguer(db_.dsn, db_.prefix);
        ASSERT_EQ(cataloguer.SignOn("", db_.writeUser, db_.writePassword), 0);
        BibDatesRead read;
        int set = 0;
        ASSERT_TRUE(ReadBibMasterDate(Reader(), set, "1", read.MasterUpdated));
        Reader().RetrieveBibRecord("1");
        read.LastModified = Reader().BibDateLastModifiedVB();
        std::string text;
        std::string detail;
        ASSERT_EQ(cataloguer.UpdateBibRecord(1, Book(1, "Gardens of the north", "300 p. ;$c24 cm.", "Edited by hand."),
                                             read, 1, 1, text, detail),
                  0)
            << detail;
      },
      [&] {
        Exec("UPDATE " + db_.prefix +
             "BIB_MASTER SET SUPPRESS_IN_OPAC = 'Y', UPDATE_DATE = '2031-01-01 00:00:00' WHERE BIB_ID = 1");
      },
      // The record is suppressed now; the flag is taken away and nothing
      // else moves.
      [&] { Exec("UPDATE " + db_.prefix + "BIB_MASTER SET SUPPRESS_IN_OPAC = 'N' WHERE BIB_ID = 1"); },
      // Another client with a slow clock changes the text and adds its
      // history row, dated before the newest one; the master row stays.
      [&] {
        writer_->Execute("DELETE FROM " + db_.prefix + "BIB_DATA WHERE BIB_ID = 1");
        long long seqnum = 0;
        const std::string theirs = Book(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm.", "Slow clock.");
        for (std::string_view segment : RecordSegments(theirs, kBibSegmentLength)) {
          writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                          {SqlValue(1LL), SqlValue(++seqnum), SqlValue(SqlRaw{std::string(segment)})});
        }
        Exec("INSERT INTO " + db_.prefix +
             "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (1, '2001-02-03 "
             "04:05:06', 'slowclock', 2, 1)");
      },
  };
  // The list says what changed, after the code.
  const std::string changes[] = {
      " by " + db_.writeUser + " was added since the read",
      "the master row changed: dated 2031-01-01 00:00:00, read as of ",
      "the master row changed: its suppression flag cleared, read as set",
      "a history row dated 2001-02-03 04:05:06 by slowclock was added since the read",
  };
  static_assert(std::size(changes) == std::size(edits));
  for (std::size_t edit = 0; edit < std::size(edits); ++edit) {
    progress_.onChanged = edits[edit];
    Reader().RetrieveBibRecord("1");
    const std::string before = Reader().BibRecord();
    ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.FailedUpdate.Count(), 1) << edit;
    EXPECT_EQ(tallies.FailedUpdate.Text().rfind("\tB 1.  Reason: 41 (Record updated since last read): ", 0), 0u)
        << tallies.FailedUpdate.Text();
    EXPECT_NE(tallies.FailedUpdate.Text().find(changes[edit]), std::string::npos) << tallies.FailedUpdate.Text();
    EXPECT_EQ(tallies.Changed.Count(), 0);
    EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::RecordsChanged], 0);
    EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::Expanded300Records], 0);
    Reader().RetrieveBibRecord("1");
    if (edit == 0) {
      EXPECT_NE(Reader().BibRecord().find("Edited by hand."), std::string::npos);
    } else if (edit == 3) {
      EXPECT_NE(Reader().BibRecord().find("Slow clock."), std::string::npos);
    } else {
      EXPECT_EQ(Reader().BibRecord(), before);
      EXPECT_EQ(Reader().BibRecordIsSuppressed(), edit == 1) << edit;
    }
    EXPECT_NE(Summary().find("These records couldn't be updated because of a Zerudid problem"), std::string::npos);
  }
}

// The write connection lost in the middle of a run ends the run with an
// error, as a lost read connection does: no later record is tried, and the
// record in hand is listed as not updated. So does a failure that names no
// cause (psqlODBC's "internal SAVEPOINT failed") when the connection then no
// longer answers; while it answers, the record alone is not updated, as
// one the catalogue refused.
TEST_P(RecordLoopTest, ALostWriteConnectionEndsTheRunWithAnError) {
  state_.Settings.Options.ProductionRun = true;
  const struct {
    const char* why;
    OdbcFailure failure;
    bool answers;  // the connection answers the probe after the failure
    std::string listed;
    std::string error;
  } cases[] = {
      {"the server closed the connection", OdbcFailure("08S01", "server closed the connection unexpectedly"), true,
       "\tB 1.  Reason: 26 (Cannot connect to Zerudid)",
       "Run stopped at input record 1: the connection for writing to the catalogue was lost (server closed the "
       "connection unexpectedly)"},
      {"a savepoint failed, then silence", OdbcFailure("HY000", "internal SAVEPOINT failed"), false,
       "\tB 1.  Reason: 26 (Cannot connect to Zerudid)",
       "Run stopped at input record 1: the connection for writing to the catalogue was lost (internal SAVEPOINT "
       "failed; the connection no longer answers: no connection to the server)"},
      {"a savepoint failed, the connection answers", OdbcFailure("HY000", "internal SAVEPOINT failed"), true,
       "\tB 1.  Reason: 42 (Cannot update the record): internal SAVEPOINT failed\r\n\tB 2.  Reason: 42 (Cannot "
       "update the record): internal SAVEPOINT failed",
       ""},
      // A server turned read-only: every later record would be refused, and
      // the run stops, in the server's words.
      {"a server turned read-only",
       OdbcFailure("25006", "FEHLER: kann UPDATE nicht in einer Read-only-Transaktion ausf\xC3\xBChren"), true,
       "\tB 1.  Reason: 203 (Server is set to 'read only'): FEHLER: kann UPDATE nicht in einer "
       "Read-only-Transaktion ausf\xC3\xBChren",
       "Run stopped at input record 1: the catalogue takes no writes: 203 (Server is set to 'read only'): FEHLER: "
       "kann UPDATE nicht in einer Read-only-Transaktion ausf\xC3\xBChren"},
      // A right not granted: the record alone, in the catalogue's words.
      {"a right not granted", OdbcFailure("42501", "FEHLER: keine Berechtigung"), true,
       "\tB 1.  Reason: 28 (Cannot obtain correct security): FEHLER: keine Berechtigung\r\n\tB 2.  Reason: 28 "
       "(Cannot obtain correct security): FEHLER: keine Berechtigung",
       ""},
  };
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
  Reader().RetrieveBibRecord("1");
  const std::string before = Reader().BibRecord();
  for (const auto& c : cases) {
    BatchCatalogingComponent batch(db_.dsn, db_.prefix);
    batch.SetStepHookForTesting([&c](std::string_view step) {
      if (step == "segments") throw c.failure;
      if (step == "probe" && !c.answers) throw OdbcFailure("08S01", "no connection to the server");
    });
    RunComponents components;
    components.Batch = &batch;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(&components), c.error.empty() ? PerformOutcome::Completed : PerformOutcome::EndedWithError)
        << c.why;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.RunErrorText, c.error) << c.why;
    EXPECT_EQ(tallies.RecordsRead, c.error.empty() ? 2 : 1) << c.why;
    EXPECT_EQ(tallies.Changed.Count(), 0) << c.why;
    EXPECT_EQ(tallies.FailedUpdate.Text(), c.listed) << c.why;
    Reader().RetrieveBibRecord("1");
    EXPECT_EQ(Reader().BibRecord(), before) << c.why;
    if (!c.error.empty()) {
      EXPECT_NE(Summary().find(tallies.RunErrorText), std::string::npos) << Summary();
    }
  }
}

// The answer to a replacement's commit is lost with the connection (forced
// just after the commit): the record's archive copy stays, whatever became
// of it. Found replaced through a new connection, the record is counted as
// updated; when that cannot be found out, it is listed apart as one that may
// have been replaced, neither updated nor refused. A commit never sent is
// the lost connection it was, and its archive copy goes. Each ends the run
// with the lost connection. Each case works on a record of its own.
TEST_P(RecordLoopTest, ACommitWhoseAnswerIsLostKeepsTheArchiveCopy) {
  state_.Settings.Options.ProductionRun = true;
  const bool told = GetParam() == Engine::PostgreSQL;
  struct Case {
    const char* why;
    const char* step;  // where the connection goes
    bool looks;        // a new connection can look for the replacement
    int updated;
    std::string failed;
    std::string maybe;
    bool replaced;
    std::string found;
    std::string inQuestion;  // the run's last line and the window's words
  };
  const Case cases[] = {
      // The server tells (PostgreSQL); SQLite does not, and its text and
      // history row may be another session's.
      told ? Case{"found replaced", "answer", true, 1, "", "", true,
                  "the catalogue committed the replacement: a new connection found it committed, with its text and "
                  "its history row there)",
                  ""}
           : Case{"found as another session of the operator may have left it", "answer", true, 0, "",
                  "\tB 1.  Reason: may have been replaced: the connection was lost before the answer to its commit came",
                  true, "like its own, which another session of the same operator may have written in the same second",
                  "1 record may have been replaced: the connection was lost before the answer to its commit came"},
      {"cannot be found out", "answer", false, 0, "",
       "\tB 2.  Reason: may have been replaced: the connection was lost before the answer to its commit came", true,
       "whether the catalogue committed the replacement could not be found out: ",
       "1 record may have been replaced: the connection was lost before the answer to its commit came"},
      {"commit never sent", "commit", true, 0, "\tB 3.  Reason: 26 (Cannot connect to Zerudid)", "", false,
       "server closed the connection unexpectedly)",
       "1 record could not be updated (1 due to Zerudid errors, 0 not allowed to the operator)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    const std::vector<std::string> titles = {"Gardens of the north", "Rivers and lakes", "Mountains"};
    const std::vector<std::string> extents = {"300 p. :$bill. ;$c24 cm.", "150 p. ;$c22 cm.", "88 p. ;$c20 cm."};
    WriteInput({OclcBook(n, titles[n - 1], extents[n - 1])});
    Reader().RetrieveBibRecord(std::to_string(n));
    const std::string before = Reader().BibRecord();
    BatchCatalogingComponent batch(db_.dsn, db_.prefix);
    // A look that cannot tell is given up after ten seconds; one that can
    // has time.
    batch.SetRecheckLimitForTesting(std::chrono::milliseconds(c.looks ? 15000 : 10000), std::chrono::milliseconds(100));
    batch.SetStepHookForTesting([&c](std::string_view step) {
      if (step == c.step) throw OdbcFailure("08S01", "server closed the connection unexpectedly");
      if (step == "recheck" && !c.looks) throw OdbcFailure("08001", "no server to reach");
    });
    RunComponents components;
    components.Batch = &batch;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(&components), PerformOutcome::EndedWithError) << c.why;
    const RunTallies& tallies = state_.Counters.Tallies;
    EXPECT_EQ(tallies.RunErrorText.rfind("Run stopped at input record 1: the connection for writing to the catalogue "
                                         "was lost (server closed the connection unexpectedly",
                                         0),
              0u)
        << c.why << ": " << tallies.RunErrorText;
    EXPECT_NE(tallies.RunErrorText.find(c.found), std::string::npos) << c.why << ": " << tallies.RunErrorText;
    EXPECT_EQ(tallies.Changed.Count(), c.updated) << c.why;
    EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::RecordsChanged], c.updated) << c.why;
    EXPECT_EQ(tallies.FailedUpdate.Text(), c.failed) << c.why;
    EXPECT_EQ(tallies.MaybeReplaced.Text(), c.maybe) << c.why;
    EXPECT_EQ(tallies.MaybeReplaced.Count(), c.maybe.empty() ? 0 : 1) << c.why;
    EXPECT_EQ(RecordsInQuestionText(state_), c.inQuestion) << c.why;
    // The record's previous text is kept unless it is known not replaced.
    EXPECT_EQ(ReportFile(".archive.mrc"), c.failed.empty() ? before : std::string()) << c.why;
    Reader().RetrieveBibRecord(std::to_string(n));
    EXPECT_EQ(Reader().BibRecord() != before, c.replaced) << c.why;
    if (c.replaced) {
      EXPECT_NE(Reader().BibRecord().find("pages"), std::string::npos) << c.why;
    }
    const std::string summary = Summary();
    EXPECT_NE(summary.find(tallies.RunErrorText), std::string::npos) << summary;
    if (!c.maybe.empty()) {
      EXPECT_NE(summary.find("       1 record may have been replaced: the connection was lost before the answer to its "
                             "commit came (listed below)\r\n"),
                std::string::npos)
          << summary;
      EXPECT_NE(summary.find("\r\nThese records may have been replaced: the connection was lost before the answers to "
                             "their commits came; their archive copies are kept\r\n" +
                             c.maybe + "\r\n"),
                std::string::npos)
          << summary;
    } else {
      EXPECT_EQ(summary.find("may have been replaced"), std::string::npos) << summary;
    }
  }
}

TEST_P(RecordLoopTest, FailedSignOnEndsTheRunWithItsTextsAndCountsNothingAsChanged) {
  state_.Settings.Options.ProductionRun = true;
  // A catalogue that cannot be reached for writing.
  BatchCatalogingComponent unreachable("tamsel_no_such_source", db_.prefix);
  RunComponents components;
  components.Batch = &unreachable;
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
  EXPECT_EQ(Run(&components), PerformOutcome::EndedWithError);
  const RunTallies& tallies = state_.Counters.Tallies;
  // The driver's own words follow the code.
  const std::string driverSays = unreachable.SignOnDetail();
  EXPECT_NE(driverSays.find("tamsel_no_such_source"), std::string::npos) << driverSays;
  EXPECT_EQ(tallies.RunErrorText, "Cannot sign on to Zerudid.  Reason: 26 (Cannot connect to Zerudid): " + driverSays);
  EXPECT_EQ(messages_.Last, "Cannot sign on to Zerudid.\nReason:  26\nCannot connect to Zerudid\n" + driverSays);
  EXPECT_EQ(messages_.LastCaption, "Tamsel");
  EXPECT_EQ(tallies.Changed.Count(), 0);
  EXPECT_EQ(tallies.RecordsRead, 1);
  EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::RecordsChanged], 0);
  EXPECT_NE(Summary().find(tallies.RunErrorText), std::string::npos);
}

// A test run signs on as the operator to make the catalogue's own checks;
// when it cannot, it goes on with its forecast without them, shows no
// message on the way, and ends in error with why a production run could not
// sign on, the driver's or the check's words included.
TEST_P(RecordLoopTest, ATestRunWhoseSignOnFailsForecastsAndSaysWhy) {
  const bool sqlite = GetParam() == Engine::SQLite;
  // The embedded SQLite catalogue has no accounts: its sign-on fails on a
  // file opened read-only.
  const struct {
    const char* why;
    std::string password;
    bool readOnlyFile;
    std::string reason;  // code and text
    std::string words;   // in the driver's message
  } cases[] = {
      {"a catalogue file opened read-only", db_.writePassword, true, "203 (Server is set to 'read only')",
       "readonly database"},
      // The server's words are in its language (the test server's are
      // German); they name the account.
      {"a wrong password", "wrong password", false, "27 (Invalid user name or password)", db_.writeUser},
      {"no password", "", false, "27 (Invalid user name or password)", "no password supplied"},
  };
  Reader().RetrieveBibRecord("1");
  const std::string before = Reader().BibRecord();
  for (const auto& c : cases) {
    if (sqlite != c.readOnlyFile) continue;
    state_.Counters = RunCounters();
    state_.Settings.Connection.WritePwd = c.password;
    BatchCatalogingComponent readOnly(db_.readOnlyDsn, db_.prefix);
    RunComponents components;
    if (c.readOnlyFile) components.Batch = &readOnly;
    messages_.Last.clear();
    WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
    EXPECT_EQ(Run(&components), PerformOutcome::EndedWithError) << c.why;
    const RunTallies& tallies = state_.Counters.Tallies;
    const std::string head = "A production run could not sign on to Zerudid.  Reason: " + c.reason + ": ";
    EXPECT_EQ(tallies.RunErrorText.rfind(head, 0), 0u) << c.why << ": " << tallies.RunErrorText;
    EXPECT_NE(tallies.RunErrorText.find(c.words), std::string::npos) << c.why << ": " << tallies.RunErrorText;
    EXPECT_TRUE(tallies.RunErrorText.ends_with(
        ". This test run went on without the catalogue's own checks of each record it would replace"))
        << tallies.RunErrorText;
    EXPECT_EQ(messages_.Last, "") << c.why;
    // Both records forecast, as the run's own checks see them.
    EXPECT_EQ(tallies.RecordsRead, 2) << c.why;
    EXPECT_EQ(tallies.Changed.Count(), 2) << c.why;
    EXPECT_NE(ReportFile(".mrc"), "") << c.why;
    const std::string summary = Summary();
    EXPECT_NE(summary.find("       2 records would have been updated\r\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\r\n" + tallies.RunErrorText + "\r\n"), std::string::npos) << summary;
    Reader().RetrieveBibRecord("1");
    EXPECT_EQ(Reader().BibRecord(), before) << c.why;
  }
}

TEST_P(RecordLoopTest, CancelPartWayStillWritesTheSummary) {
  WriteInput({Unmatched("XYZ"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm."),
              OclcBook(3, "Mountains", "88 p. ;$c20 cm.")});
  // Cancel is pressed while the first record, which has nothing to write, is
  // worked on.
  progress_.onRead = [&] { cancel_.requested = true; };
  EXPECT_EQ(Run(), PerformOutcome::Completed);
  // The first record is finished; the second is read but neither counted nor
  // worked on.
  EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 1);
  EXPECT_NE(Summary().find("       1 record read"), std::string::npos) << Summary();
  // The summary says the run was cancelled, and where.
  EXPECT_NE(Summary().find("\r\n\r\nRun cancelled by the operator after input record 1; no later record was read\r\n"),
            std::string::npos)
      << Summary();
  EXPECT_TRUE(state_.Counters.Tallies.RunErrorText.empty());
}

TEST_P(RecordLoopTest, CancelBeforeAWriteWritesNothingOfThatRecord) {
  state_.Settings.Options.ProductionRun = true;
  WriteInput({OclcBook(1, "Gardens of the north")});
  // Cancel comes while the first record is worked on: it is first asked
  // after the read, then before the changed record would be written.
  class CancelOnFirstAsk : public CancelQuery {
   public:
    bool CancelRequested() const override { return ++asked > 1; }
    mutable int asked = 0;
  } cancel;
  RunUi ui{progress_, cancel, messages_, files_};
  ZerudidReaderClass7 reader;
  EXPECT_EQ(RunEnhancement(state_, reader, ui), PerformOutcome::Completed);
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 0);
  EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::RecordsChanged], 0);
  Reader().RetrieveBibRecord("1");
  EXPECT_EQ(Reader().BibRecord().find("pages"), std::string::npos);
  EXPECT_NE(Summary().find("Run cancelled by the operator while input record 1 was worked on, before a change to "
                           "it was written; no later record was read\r\n"),
            std::string::npos)
      << Summary();
}

TEST_P(RecordLoopTest, MissingInputFileGivesTheSummaryWithTheError) {
  state_.Settings.Connection.InputFile = db_.folder + "/no such file.mrc";
  EXPECT_EQ(Run(), PerformOutcome::EndedWithError);
  EXPECT_EQ(state_.Counters.Tallies.RunErrorText, "Error opening your input file: No such file or directory");
  const std::string summary = Summary();
  EXPECT_NE(summary.find("       0 records read\r\n\r\nError opening your input file: No such file or directory\r\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("COUNTS, BY RECORD FORMAT"), std::string::npos);
  EXPECT_EQ(ReportFiles().size(), 1u);  // the summary only
}

TEST_P(RecordLoopTest, RefusedRecordIsListedNotReportedAsUnmatched) {
  WriteInput({"00026nam a2200025 a 4500\x1e\x1d", Unmatched("XYZ")});
  EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  const RunTallies& tallies = state_.Counters.Tallies;
  EXPECT_EQ(tallies.RecordsRead, 2);
  EXPECT_EQ(tallies.RefusedInput.Count(), 1);
  EXPECT_EQ(tallies.RefusedInput.Text().rfind("\tInput record 1: ", 0), 0u) << tallies.RefusedInput.Text();
  const std::string results = ReportFile(".txt");
  std::size_t lines = 0;
  for (std::size_t at = results.find("No match found"); at != std::string::npos; at = results.find("No match found", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << results;
}

TEST_P(RecordLoopTest, Omitted040CodeKeepsAnUnmatchedRecordOutOfTheReports) {
  state_.Settings.Options.OmitRecordsWithCertain040Codes = "aDLC aGPO";
  WriteInput({Unmatched("DLC"), Unmatched("DL")});
  EXPECT_EQ(Run(), PerformOutcome::Completed);
  const std::string results = ReportFile(".txt");
  std::size_t lines = 0;
  for (std::size_t at = results.find("No match found"); at != std::string::npos; at = results.find("No match found", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << results;  // only the record from "DL"
}

TEST_P(RecordLoopTest, OwningLibraryOutsideTheCountersIsGuarded) {
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET LIBRARY_ID = 99 WHERE BIB_ID = 1");
  WriteInput({OclcBook(1, "Gardens of the north")});
  EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.LibraryCounters.size(), 3u);
  EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::ZerudidRecordsRetrieved], 1);
  for (const RunCounterRow& row : state_.Counters.LibraryCounters) EXPECT_FALSE(row.AnyCount());
}

TEST_P(RecordLoopTest, NoLibraryRowStillWritesTheSummary) {
  Exec("DELETE FROM " + db_.prefix + "LIBRARY");
  WriteInput({OclcBook(1, "Gardens of the north")});
  EXPECT_EQ(Run(), PerformOutcome::EndedWithError);
  EXPECT_NE(state_.Counters.Tallies.RunErrorText.find("LIBRARY"), std::string::npos);
  EXPECT_NE(Summary().find(state_.Counters.Tallies.RunErrorText), std::string::npos);
}

TEST_P(RecordLoopTest, ReaderErrorInsideTheLoopEndsTheRunWithItsLine) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a table is dropped under the run's open connection";
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
  // The index the search reads goes away while the second record is read.
  progress_.onRead = [&] {
    if (state_.Counters.Tallies.RecordsRead == 2) Exec("DROP TABLE " + db_.prefix + "BIB_INDEX");
  };
  EXPECT_EQ(Run(), PerformOutcome::EndedWithError);
  const std::string& error = state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(error.rfind("Run stopped at input record 2: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_NE(Summary().find(error), std::string::npos);
  // The first record's results were written and closed.
  EXPECT_NE(ReportFile(".mrc").find("pages"), std::string::npos);
}

TEST_P(RecordLoopTest, EachMatchKeepsItsOwnSuppressionFlag) {
  state_.Settings.Options.ProductionRun = true;
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET SUPPRESS_IN_OPAC = 'Y' WHERE BIB_ID = 1");
  WriteInput({OclcBook(1, "Gardens of the north"), OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm.")});
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 2);
  Reader().RetrieveBibRecord("1");
  EXPECT_TRUE(Reader().BibRecordIsSuppressed());
  Reader().RetrieveBibRecord("2");
  EXPECT_FALSE(Reader().BibRecordIsSuppressed());
}

// Two catalogue records carrying the same OCLC number, each with a note of
// its own; the OCLC record has a subject heading that neither has.
class TwoCopiesTest : public RunTest {
 protected:
  std::vector<std::string> CatalogueRecords() override {
    return {Book(1, "Gardens of the north", "300 p. ;$c24 cm.", "Copy one."),
            Book(1, "Gardens of the north", "300 p. ;$c24 cm.", "Copy two.")};
  }
};

TEST_P(TwoCopiesTest, EachMatchMakesTheOclcRecordAsReadTheBase) {
  state_.Settings.Options.ProductionRun = true;
  state_.Settings.Options.DefaultZerudidBase = true;
  state_.Settings.SelectionRules = {SelectionRuleFromLine("TAG 650", state_.RuleKindByCode)};
  Utf8MarcRecordClass oclc;
  oclc.SetMarcRecordIn(OclcBook(1, "Gardens of the north"));
  oclc.FldAdd("650", " 0", "\x1F" "aGardens.");
  WriteInput({oclc.MarcRecordOut()});
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(state_.Counters.Tallies.Changed.Count(), 2);
  EXPECT_EQ(state_.Counters.FormatCounters[1][Counter::BaseByTagRule], 2);
  const std::string results = ReportFile(".txt");
  const std::string preferred = "OCLC record used as base because of rule Fields with a given tag";
  const std::size_t first = results.find(preferred);
  ASSERT_NE(first, std::string::npos) << results;
  EXPECT_NE(results.find(preferred, first + 1), std::string::npos) << results;
  EXPECT_EQ(results.find("Record not changed"), std::string::npos) << results;
  // Each catalogue record now holds the OCLC record under its own number.
  for (const char* id : {"1", "2"}) {
    Reader().RetrieveBibRecord(id);
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(Reader().BibRecord());
    ASSERT_TRUE(record.FldFindFirst("001")) << id;
    EXPECT_EQ(record.FldText(), id);
    EXPECT_TRUE(record.FldFindFirst("650")) << id;
    ASSERT_TRUE(record.FldFindFirst("040")) << id;
    EXPECT_NE(record.FldText().find("OCLCQ"), std::string::npos) << id;
    EXPECT_FALSE(record.FldFindFirst("500")) << id << ": a catalogue record's note was carried over";
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoCopiesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

INSTANTIATE_TEST_SUITE_P(Engines, RecordLoopTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
