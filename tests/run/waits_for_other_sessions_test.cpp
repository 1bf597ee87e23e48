// A run shares its catalogue with other sessions: a DBA changing a table, the
// library's cataloguers, another program writing to a SQLite catalogue file.
// The run's reader holds nothing from one record to the next, so that a
// change of a table goes through during a run, on a data source that fetches
// rows through cursors too; the operator's connection names what it waits
// for while it waits, within a few seconds, at its sign-on and in the middle
// of a run, and gives a wait up at its limit with those words.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch_cataloging_fixture.h"
#include "catalogue/odbc_session.h"
#include "run/components/batch_cataloging_component.h"
#include "run/loop/run_end.h"
#include "run_fixture.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

std::string FirstColumn(OdbcSession& session, const std::string& sql) {
  const std::vector<OdbcRow> rows = session.Query(sql);
  return rows.empty() ? std::string("(no row)") : rows.front()[0].value_or("(null)");
}

// The OCLC side of catalogue record n, with the abbreviations the run expands.
std::string OclcBook(int n, const std::string& title, const std::string& extent) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent}});
}

class RunBesideOtherSessions : public RunTest {
 protected:
  void WriteBooks() {
    WriteInput({OclcBook(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm."),
                OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm."), OclcBook(3, "Mountains", "88 p. ;$c20 cm.")});
  }
};

// A DBA adds a column to the history while a production run works on a
// data source whose driver fetches rows through cursors it declares
// (psqlODBC's UseDeclareFetch=1, which keeps a transaction open while any
// cursor is). The change waits for nothing of the run's for longer than a
// record, goes through, and the run writes every record. (Were the reader to
// hold its cursors, the change would wait for the reader, the run's writer
// for the change, and the reader for its writer: the change gives up after
// 30 seconds here, rather than let the test stand still.)
TEST_P(RunBesideOtherSessions, AChangeOfATableGoesThroughDuringARunOnACursorFetchingDataSource) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no declared cursors";
  state_.Settings.Connection.Dsn = db_.declareFetchDsn;
  state_.Settings.Options.ProductionRun = true;
  WriteBooks();
  OdbcSession dba;
  dba.Connect(db_.dsn, db_.user, db_.password);
  dba.Execute("SET lock_timeout = '30s'");
  const std::string dbaProcess = FirstColumn(dba, "SELECT CAST(pg_backend_pid() AS TEXT)");
  OdbcSession look;
  look.Connect(db_.dsn, db_.user, db_.password);
  const std::string schema = db_.prefix.substr(0, db_.prefix.size() - 1);
  std::thread change;
  std::string changeFailure = "the change was not tried";
  bool waitedOrMade = false;
  progress_.onChanged = [&] {
    if (change.joinable()) return;  // once, when the first record is changed
    change = std::thread([&] {
      try {
        dba.Execute("ALTER TABLE " + db_.prefix + "BIB_HISTORY ADD COLUMN NOTE VARCHAR(20)");
        changeFailure.clear();
      } catch (const std::exception& failure) {
        changeFailure = failure.what();
      }
    });
    // The run goes on once the change waits for a lock, or is made.
    for (int tries = 0; tries < 1500 && !waitedOrMade; ++tries) {
      waitedOrMade =
          FirstColumn(look, "SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND pid = " + dbaProcess) != "0" ||
          FirstColumn(look, "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = '" + schema +
                                "' AND table_name = 'bib_history' AND column_name = 'note'") != "0";
      if (!waitedOrMade) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  const PerformOutcome outcome = Run();
  progress_.onChanged = nullptr;
  if (change.joinable()) change.join();
  EXPECT_TRUE(waitedOrMade);
  EXPECT_EQ(changeFailure, "");
  ASSERT_EQ(outcome, PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(RunCountsText(state_), "3 records read, 3 records updated") << state_.Counters.Tallies.FailedUpdate.Text();
  EXPECT_EQ(FirstColumn(look, "SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2"), "3");
}

// Records that match and are left as they are (nothing to change, so no
// write lets go of what the reader read) on a data source whose driver
// fetches rows through cursors it declares: as each record begins, the
// reader holds nothing, so a DBA's change that needs every table of the
// catalogue to itself goes through at once, on the run's own thread, between
// two records. (Were a cursor of the record before left open, the change
// would wait for it, and it for the change, until the change gave up.)
TEST_P(RunBesideOtherSessions, BetweenRecordsTheReaderHoldsNothingOnACursorFetchingDataSource) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no declared cursors";
  state_.Settings.Connection.Dsn = db_.declareFetchDsn;
  state_.Settings.Options.Expand300 = false;
  state_.Settings.Options.Expand260 = false;
  WriteBooks();
  OdbcSession dba;
  dba.Connect(db_.dsn, db_.user, db_.password);
  dba.SetAutoCommit(false);
  const std::string schema = db_.prefix.substr(0, db_.prefix.size() - 1);
  std::string tables;
  for (const OdbcRow& row :
       dba.Query("SELECT table_name FROM information_schema.tables WHERE table_schema = '" + schema + "'")) {
    tables += (tables.empty() ? "" : ", ") + db_.prefix + row[0].value_or("");
  }
  dba.Rollback();
  std::vector<std::string> changes;
  progress_.onRead = [&] {
    std::string outcome = progress_.read.back() + ": ";
    try {
      dba.Execute("SET LOCAL lock_timeout = '5s'");
      dba.Execute("LOCK TABLE " + tables + " IN ACCESS EXCLUSIVE MODE");
      outcome += "made";
    } catch (const OdbcFailure& failure) {
      outcome += failure.Description().substr(0, failure.Description().find('\n'));
    }
    dba.Rollback();
    changes.push_back(outcome);
  };
  ASSERT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  progress_.onRead = nullptr;
  EXPECT_EQ(RunCountsText(state_), "3 records read, 0 records would have been updated");
  EXPECT_EQ(changes, std::vector<std::string>({"Read:  1: made", "Read:  2: made", "Read:  3: made"}));
}

// Another program holds a SQLite catalogue file for writing when a
// production run signs on, and again when it is about to write its second
// record; each time it lets go once the run has said so, or after 30
// seconds (the run would wait 100). The data source names no time-out, so
// the driver's own (100 seconds) holds, as for the demo's. The run says
// "Waiting for the catalogue: another program is writing to it, ..." while
// the file is held, both times, and then writes every record.
TEST_P(RunBesideOtherSessions, AnotherWriterOfASqliteFileIsNamedWhileItHoldsIt) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server has no file to hold";
  // The test's catalogue under the name that data source opens.
  std::filesystem::remove(db_.driverTimeoutFile);
  std::filesystem::create_hard_link(db_.file, db_.driverTimeoutFile);
  state_.Settings.Connection.Dsn = db_.driverTimeoutDsn;
  state_.Settings.Options.ProductionRun = true;
  WriteBooks();
  static constexpr std::string_view kWords =
      "Waiting for the catalogue: another program is writing to it, and a SQLite catalogue takes one writer at a time";

  // The other program: takes the file, and lets go when told or after 30 s.
  std::mutex mutex;
  std::condition_variable told;
  bool held = false;
  bool said = false;
  std::vector<bool> namedWhileHeld;  // for each time the file was taken
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  std::thread holder;
  const auto take = [&] {
    other.Execute("BEGIN IMMEDIATE");
    {
      const std::lock_guard<std::mutex> lock(mutex);
      held = true;
      said = false;
      namedWhileHeld.push_back(false);
    }
    holder = std::thread([&] {
      std::unique_lock<std::mutex> lock(mutex);
      told.wait_for(lock, std::chrono::seconds(30), [&] { return said; });
      other.Execute("ROLLBACK");
      held = false;
    });
  };
  progress_.onStep = [&](std::string_view step) {
    if (step != kWords) return;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!held) return;
    namedWhileHeld.back() = true;
    said = true;
    told.notify_all();
  };
  // Held at the sign-on, which comes with the first record's write ...
  take();
  int changed = 0;
  progress_.onChanged = [&] {
    if (++changed != 2) return;
    // ... and again before the second record's.
    holder.join();
    take();
  };
  const PerformOutcome outcome = Run();
  progress_.onChanged = nullptr;
  progress_.onStep = nullptr;
  if (holder.joinable()) holder.join();
  ASSERT_EQ(outcome, PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(namedWhileHeld, std::vector<bool>({true, true}));
  std::filesystem::remove(db_.driverTimeoutFile);
  EXPECT_EQ(RunCountsText(state_), "3 records read, 3 records updated") << state_.Counters.Tallies.FailedUpdate.Text();
  // The run's own step again after each wait.
  for (std::size_t i = 0; i + 1 < progress_.steps.size(); ++i) {
    if (progress_.steps[i] == kWords && progress_.steps[i + 1] != kWords) {
      EXPECT_EQ(progress_.steps[i + 1], "Retrieving records");
    }
  }
}

// Another program holds a SQLite catalogue file for writing before the run
// begins, and longer than the run waits. The run's setting up asks several
// things of the catalogue, some of which it may do without; their waits
// are one wait, named once and given up once at the limit, and the run
// stops saying that it was setting up.
TEST_P(RunBesideOtherSessions, TheWaitsOfTheSettingUpAreOneWait) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server has no file to hold";
  WriteBooks();
  BatchCatalogingComponent batch(db_.dsn, db_.prefix);
  batch.SetLockWaitLimitForTesting(std::chrono::seconds(3));
  RunComponents components;
  components.Batch = &batch;
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  // A change being written: nobody reads the file meanwhile.
  other.Execute("BEGIN EXCLUSIVE");
  other.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET SUPPRESS_IN_OPAC = SUPPRESS_IN_OPAC");
  const PerformOutcome outcome = Run(&components);
  other.Execute("ROLLBACK");
  ASSERT_EQ(outcome, PerformOutcome::EndedWithError);
  const std::string& error = state_.Counters.Tallies.RunErrorText;
  EXPECT_EQ(error.rfind("Run stopped while setting up: The catalogue is busy: the wait was given up after ", 0), 0u)
      << error;
  EXPECT_NE(error.find("another program is writing a change into it"), std::string::npos) << error;
  // Named, and never over until the run stopped: one wait.
  std::vector<std::string> said;
  for (const std::string& step : progress_.steps) {
    const bool waiting = step.starts_with("Waiting for the catalogue: ");
    if (said.empty() ? waiting : said.back() != step) said.push_back(step);
  }
  ASSERT_FALSE(said.empty()) << "the wait was never named";
  EXPECT_EQ(std::count_if(said.begin(), said.end(),
                          [](const std::string& step) { return step.starts_with("Waiting for the catalogue: "); }),
            1)
      << ::testing::PrintToString(said);
  EXPECT_EQ(state_.Counters.Tallies.RecordsRead, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RunBesideOtherSessions, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

using WriteBesideOtherSessions = BatchCatalogingTest;

// Each kind of session a write may wait for holds it: the write names it in
// its wait notices while it waits, gives the wait up at its limit (a few
// seconds here) with those words, and writes once it is let go.
TEST_P(WriteBesideOtherSessions, AWriteNamesWhatItWaitsForAndGivesUpAtItsLimit) {
  const bool postgres = GetParam() == Engine::PostgreSQL;
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  std::vector<std::string> notices;
  Component().SetWaitNotice([&](std::string_view text) { notices.emplace_back(text); });
  Component().SetLockWaitLimitForTesting(std::chrono::seconds(3));

  // The other sessions, and how each takes hold.
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  OdbcSession reader;
  reader.Connect(db_.dsn, db_.user, db_.password);
  const std::string otherProcess = postgres ? FirstColumn(other, "SELECT CAST(pg_backend_pid() AS TEXT)") : "";
  const std::string readerProcess = postgres ? FirstColumn(reader, "SELECT CAST(pg_backend_pid() AS TEXT)") : "";
  other.SetAutoCommit(false);
  reader.SetAutoCommit(false);
  std::thread change;
  struct Case {
    const char* why;
    std::function<void()> take;
    std::vector<std::string> words;  // in the notices and the failure
  };
  std::vector<Case> cases;
  if (postgres) {
    cases.push_back({"a DBA's lock on the history",
                     [&] { other.Execute("LOCK TABLE " + db_.prefix + "BIB_HISTORY IN ACCESS EXCLUSIVE MODE"); },
                     {"process " + otherProcess + " (account " + db_.user, "holds bib_history (AccessExclusiveLock)"}});
    cases.push_back({"a DBA's change waiting behind a reader",
                     [&] {
                       reader.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY");
                       change = std::thread([&] {
                         try {
                           other.Execute("ALTER TABLE " + db_.prefix + "BIB_HISTORY ADD COLUMN NOTE VARCHAR(20)");
                         } catch (const std::exception&) {
                         }
                       });
                       OdbcSession look;
                       look.Connect(db_.dsn, db_.user, db_.password);
                       for (int tries = 0; tries < 1500; ++tries) {
                         if (FirstColumn(look, "SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND pid = " +
                                                   otherProcess) != "0") {
                           break;
                         }
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                       }
                     },
                     {"process " + otherProcess + " (account " + db_.user,
                      "waits to lock bib_history (AccessExclusiveLock), behind process " + readerProcess}});
    cases.push_back({"a cataloguer's save holding the record",
                     [&] { other.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 1"); },
                     {"process " + otherProcess + " (account " + db_.user, "holds record 1"}});
  } else {
    cases.push_back({"another program writing",
                     [&] { other.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 2"); },
                     {"another program is writing to it, and a SQLite catalogue takes one writer at a time"}});
    cases.push_back({"another program reading while the write waits to be written",
                     [&] { reader.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY"); },
                     {"another program is reading it, and a SQLite catalogue takes a change only while nobody "
                      "reads it"}});
  }
  int version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const BibDatesRead read = DateRead(1);
    reader_.reset();  // the fixture's reader holds nothing
    notices.clear();
    c.take();
    const std::string next = Version(1, ++version);
    EXPECT_EQ(Update(1, next, read), kBatchCannotUpdate) << detailText_;
    EXPECT_TRUE(detailText_.starts_with("The catalogue is busy: the wait was given up after ")) << detailText_;
    ASSERT_FALSE(notices.empty());
    for (const std::string& notice : notices) {
      EXPECT_TRUE(notice.starts_with("Waiting for the catalogue: ")) << notice;
    }
    const std::string firstLine = detailText_.substr(0, detailText_.find('\n'));
    for (const std::string& words : c.words) {
      EXPECT_NE(notices.back().find(words), std::string::npos) << notices.back();
      EXPECT_NE(firstLine.find(words), std::string::npos) << firstLine;
    }
    EXPECT_NE(firstLine.find(", while "), std::string::npos) << firstLine;
    // Let go: the write goes through, and says nothing of a wait.
    reader.Rollback();
    if (change.joinable()) change.join();
    other.Rollback();
    notices.clear();
    EXPECT_EQ(Update(1, next, DateRead(1)), kBatchSuccess) << detailText_;
    EXPECT_EQ(notices, std::vector<std::string>{});
    EXPECT_EQ(Stored(1), next);
  }
}

// A cataloguer's unsaved change holds the record while a DBA's transaction
// holds a table the write never touches: every word of the wait names the
// cataloguer's session, the one the server says the write waits behind,
// and never the DBA's.
TEST_P(WriteBesideOtherSessions, AWaitNamesOnlyTheSessionsItWaitsBehind) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a SQLite file has one lock for all";
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  OdbcSession cataloguer;
  cataloguer.Connect(db_.dsn, db_.user, db_.password);
  OdbcSession dba;
  dba.Connect(db_.dsn, db_.user, db_.password);
  const std::string cataloguerProcess = FirstColumn(cataloguer, "SELECT CAST(pg_backend_pid() AS TEXT)");
  const std::string dbaProcess = FirstColumn(dba, "SELECT CAST(pg_backend_pid() AS TEXT)");
  const std::string holder = "process " + cataloguerProcess + " (account " + db_.user;
  // The wait is ended by a cancel once it names its blocker, however long
  // a loaded server takes to tell; the limit is only a backstop.
  std::vector<std::string> notices;
  bool named = false;
  Component().SetWaitNotice([&](std::string_view text) {
    notices.emplace_back(text);
    if (text.find(holder) != std::string_view::npos) named = true;
  });
  Component().SetCancelCheck([&] { return named; });
  Component().SetLockWaitLimitForTesting(std::chrono::seconds(90));
  cataloguer.SetAutoCommit(false);
  dba.SetAutoCommit(false);
  dba.Execute("LOCK TABLE " + db_.prefix + "AUTH_HISTORY IN ACCESS EXCLUSIVE MODE");
  cataloguer.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 1");
  const BibDatesRead read = DateRead(1);
  reader_.reset();
  EXPECT_EQ(Update(1, Version(1, 1), read), kBatchCannotUpdate) << detailText_;
  ASSERT_FALSE(notices.empty());
  // Named once the server has told, and never the DBA's session.
  EXPECT_TRUE(named) << notices.back();
  EXPECT_NE(notices.back().find(holder), std::string::npos) << notices.back();
  EXPECT_NE(notices.back().find("holds record 1"), std::string::npos) << notices.back();
  for (const std::string& notice : notices) {
    EXPECT_EQ(notice.find("process " + dbaProcess), std::string::npos) << notice;
    EXPECT_EQ(notice.find("auth_history"), std::string::npos) << notice;
  }
  const std::string firstLine = detailText_.substr(0, detailText_.find('\n'));
  EXPECT_NE(firstLine.find(", while " + holder), std::string::npos) << firstLine;
  EXPECT_EQ(firstLine.find("process " + dbaProcess), std::string::npos) << firstLine;
  cataloguer.Rollback();
  dba.Rollback();
}

// A cancel asked while a write waits for another session ends the wait at
// the slice it is asked in, long before the wait's limit: nothing of the
// write was done, and the component says why it ended.
TEST_P(WriteBesideOtherSessions, ACancelEndsAWaitAtOnce) {
  const bool postgres = GetParam() == Engine::PostgreSQL;
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  int notices = 0;
  bool cancel = false;
  Component().SetWaitNotice([&](std::string_view) {
    ++notices;
    cancel = true;  // asked as soon as the wait is said
  });
  int asked = 0;
  Component().SetCancelCheck([&] {
    ++asked;
    return cancel;
  });
  // The limit stays far off: a wait that ended is the cancel's doing.
  Component().SetLockWaitLimitForTesting(std::chrono::seconds(60));
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  other.SetAutoCommit(false);
  other.Execute(postgres ? "UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 2"
                         : "UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 3");
  const BibDatesRead read = DateRead(2);
  reader_.reset();
  const std::string stored = Stored(2);
  reader_.reset();
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(Update(2, Version(2, 1), read), kBatchCannotUpdate) << detailText_;
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_TRUE(Component().WaitCancelled());
  EXPECT_GE(notices, 1);
  EXPECT_LT(took, std::chrono::seconds(30)) << "the wait ran on to its limit";
  EXPECT_TRUE(detailText_.starts_with("The catalogue is busy: the wait was given up after ")) << detailText_;
  EXPECT_NE(detailText_.find(" when a cancel was asked"), std::string::npos) << detailText_;
  other.Rollback();
  EXPECT_EQ(Stored(2), stored);
  // The next write waits for nobody and is not cancelled.
  cancel = false;
  EXPECT_EQ(Update(2, Version(2, 1), DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_FALSE(Component().WaitCancelled());
}

// Another program holds a SQLite catalogue file for writing as the
// operator signs on: the sign-on says so before its first slice of waiting
// is given up, not a slice later.
TEST_P(WriteBesideOtherSessions, ASignOnSaysWhatHoldsTheFileBeforeItWaits) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server's sign-on waits for no file";
  std::vector<std::string> events;
  Component().SetWaitNotice([&](std::string_view text) { events.emplace_back(text); });
  Component().SetStepHookForTesting([&](std::string_view step) {
    if (step == "slice") events.emplace_back("(a slice given up)");
  });
  Component().SetLockWaitLimitForTesting(std::chrono::seconds(3));
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  other.Execute("BEGIN IMMEDIATE");
  EXPECT_EQ(SignOn(), kBatchCannotConnect) << Component().SignOnText();
  other.Execute("ROLLBACK");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(),
            "Waiting for the catalogue: another program is writing to it, and a SQLite catalogue takes one writer at a "
            "time");
  EXPECT_NE(std::find(events.begin(), events.end(), "(a slice given up)"), events.end());
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteBesideOtherSessions, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
