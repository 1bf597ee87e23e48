// A run shares its catalogue with other sessions: a DBA changing a table, the
// library's cataloguers, another program writing to a SQLite catalogue file.
// The run's reader holds nothing from one record to the next, so that a
// change of a table goes through during a run, on a data source that fetches
// rows through cursors too; the operator's connection names what it waits
// for while it waits, within a few seconds, at its sign-on and in the middle
// of a run, and gives a wait up at its limit with those words.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Engines, WriteBesideOtherSessions, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
