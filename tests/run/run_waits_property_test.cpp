// Every wait of a production run for another session, the reader's and the
// operator's connection's, at the sign-on, as a record begins or in the
// middle of it, is named with the session it truly waits behind, ends at
// its limit with those words, and gives way to a cancel, the record in
// hand left as it was. Another session (a DBA's lock, a cataloguer's
// unsaved change) or program (one that writes or reads a SQLite file) takes
// hold at each statement of the second record's reads (a production run's,
// after its change is counted too) and at each step of its write, or an
// error ends the statement or the step there; each time the last line, the
// summary's counts, the history rows and the archive copies agree, and no
// record holds what the run did not say it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/odbc_session.h"
#include "run/components/batch_cataloging_component.h"
#include "run/loop/run_end.h"
#include "batch_cataloging_fixture.h"
#include "run_fixture.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

// Under the sanitizers the places take turns among the ends; the release
// build ends a wait every way at every place.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryPlace = false;
#else
constexpr bool kEveryPlace = true;
#endif

enum class End { LetGo, Limit, Cancel, Error };
const char* EndName(End end) {
  return end == End::LetGo ? "let go" : end == End::Limit ? "limit" : end == End::Cancel ? "cancel" : "error";
}

std::string OclcBook(int n, const std::string& title, const std::string& extent) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent}});
}

std::string FirstColumn(OdbcSession& session, const std::string& sql) {
  const std::vector<OdbcRow> rows = session.Query(sql);
  return rows.empty() ? std::string("(no row)") : rows.front()[0].value_or("(null)");
}

// Where the other session takes hold, and how.
struct Place {
  std::string name;
  bool reader;       // at a statement of the reader (else at a step of the write)
  int statement;     // the reader's: the second record's n-th statement
  std::string step;  // the write's: its step ("sign-on" for the first record's sign-on)
  std::function<void(OdbcSession&)> take;
  // In the words of the wait.
  std::vector<std::string> words;
};

class RunWaitsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped()) return;
    state_.Settings.Options.ProductionRun = true;
    WriteInput({OclcBook(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm."),
                OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm."), OclcBook(3, "Mountains", "88 p. ;$c20 cm.")});
  }

  bool Postgres() const { return GetParam() == Engine::PostgreSQL; }

  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    reader_.reset();
    for (int n = 1; n <= 3; ++n) {
      Reader().RetrieveBibRecord(std::to_string(n));
      texts.push_back(Reader().BibRecord());
    }
    reader_.reset();
    return texts;
  }

  // The statements the reader sends for the second record, as a production
  // run with nobody else there sends them (its records are put back by the
  // caller).
  int ReaderStatementsOfTheSecondRecord() {
    int statements = 0;
    bool counting = false;
    progress_.onRead = [&] {
      counting = progress_.read.back() == "Read:  2";
      if (progress_.read.back() == "Read:  2") {
        runReader_->Layer().SetStatementObserver([&](std::string_view) {
          if (counting) ++statements;
        });
      }
      if (progress_.read.back() == "Read:  3") counting = false;
    };
    EXPECT_EQ(Run(), PerformOutcome::Completed) << state_.Counters.Tallies.RunErrorText;
    progress_.onRead = nullptr;
    return statements;
  }

  // The places for this engine.
  std::vector<Place> Places(int readerStatements) {
    std::vector<Place> places;
    const std::string p = db_.prefix;
    for (int k = 1; k <= readerStatements; ++k) {
      if (Postgres()) {
        places.push_back({"reader statement " + std::to_string(k), true, k, "",
                          [p](OdbcSession& dba) {
                            dba.Execute("LOCK TABLE " + p + "BIB_MASTER, " + p + "BIB_DATA, " + p + "BIB_HISTORY, " +
                                        p + "BIB_INDEX, " + p + "BIB_MFHD, " + p + "MFHD_MASTER, " + p + "LIBRARY, " +
                                        p + "LOCATION IN ACCESS EXCLUSIVE MODE NOWAIT");
                          },
                          {"(AccessExclusiveLock)"}});
      } else {
        places.push_back({"reader statement " + std::to_string(k), true, k, "",
                          [](OdbcSession& other) { other.Execute("BEGIN EXCLUSIVE"); },
                          {"another program is writing a change into it"}});
      }
    }
    if (Postgres()) {
      places.push_back({"sign-on", false, 0, "sign-on",
                        [p](OdbcSession& dba) {
                          dba.Execute("LOCK TABLE " + p + "CAT_OPERATOR IN ACCESS EXCLUSIVE MODE NOWAIT");
                        },
                        {"holds cat_operator (AccessExclusiveLock)"}});
      places.push_back({"the record's lock", false, 0, "lock",
                        [p](OdbcSession& cataloguer) {
                          cataloguer.Execute("UPDATE " + p + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 2");
                        },
                        {"holds record 2"}});
      places.push_back({"its data rows", false, 0, "segments",
                        [p](OdbcSession& dba) {
                          dba.Execute("LOCK TABLE " + p + "BIB_DATA IN ACCESS EXCLUSIVE MODE NOWAIT");
                        },
                        {"holds bib_data (AccessExclusiveLock)"}});
      places.push_back({"its index rows", false, 0, "index",
                        [p](OdbcSession& dba) {
                          dba.Execute("LOCK TABLE " + p + "BIB_INDEX IN ACCESS EXCLUSIVE MODE NOWAIT");
                        },
                        {"holds bib_index (AccessExclusiveLock)"}});
    } else {
      const auto writing = [](OdbcSession& other) { other.Execute("BEGIN IMMEDIATE"); };
      places.push_back({"sign-on", false, 0, "sign-on", writing, {"another program is writing to it"}});
      places.push_back({"the record's lock", false, 0, "lock", writing, {"another program is writing to it"}});
      const auto reading = [p](OdbcSession& other) {
        other.Execute("BEGIN");
        other.Query("SELECT COUNT(*) FROM " + p + "BIB_HISTORY");
      };
      for (const char* step : {"segments", "master", "index", "history", "commit"}) {
        places.push_back({std::string("the write's ") + step, false, 0, step, reading,
                          {"another program is reading it"}});
      }
    }
    return places;
  }

  // Another session takes hold at `place`, and the wait ends as `end` says;
  // the run reads and writes through data source `dsn`.
  void WaitAt(const Place& place, End end, const std::string& dsn) {
    SCOPED_TRACE(place.name + ", " + EndName(end) + ", " + dsn);
    state_.Settings.Connection.Dsn = dsn;
    const std::vector<std::string> before = Texts();
    // The other session, and its process on the server.
    OdbcSession other;
    if (Postgres()) {
      other.Connect(db_.dsn, db_.user, db_.password);
    } else {
      other.ConnectToSqliteWaitingAtMost(db_.dsn, std::chrono::milliseconds(1));
    }
    const std::string process = Postgres() ? FirstColumn(other, "SELECT CAST(pg_backend_pid() AS TEXT)") : "";
    if (Postgres()) other.SetAutoCommit(false);
    bool held = false;
    std::string takeFailure;
    bool faulted = false;
    const auto take = [&] {
      if (end == End::Error) {
        // The statement or the step fails there, once.
        if (faulted) return;
        faulted = true;
        throw std::runtime_error("a fault made at " + place.name);
      }
      if (held) return;
      held = true;
      try {
        place.take(other);
      } catch (const std::exception& failure) {
        takeFailure = failure.what();
      }
    };
    const auto letGo = [&] {
      if (!held) return;
      held = false;
      if (Postgres()) {
        other.Rollback();
      } else {
        try {
          other.Execute("ROLLBACK");
        } catch (const OdbcFailure&) {
        }
      }
    };

    BatchCatalogingComponent batch(dsn, db_.prefix);
    // A wait let go of once named has time; the others are given up soon
    // (the first words may take two seconds or so on a loaded machine).
    batch.SetLockWaitLimitForTesting(end == End::LetGo ? std::chrono::seconds(30) : std::chrono::seconds(5));
    int records = 0;
    batch.SetStepHookForTesting([&](std::string_view step) {
      if (step == "sign-on" && place.step == "sign-on") take();
      if (step == "lock") ++records;
      if (!place.reader && records == 2 && step == place.step) take();
    });
    RunComponents components;
    components.Batch = &batch;
    int statements = 0;
    progress_.onRead = [&] {
      if (place.reader && progress_.read.back() == "Read:  2") {
        runReader_->Layer().SetStatementObserver([&](std::string_view) {
          if (++statements == place.statement) take();
        });
      }
    };
    std::vector<std::string> waits;
    bool named = false;
    progress_.onStep = [&](std::string_view step) {
      if (!step.starts_with("Waiting for the catalogue: ")) return;
      waits.emplace_back(step);
      const bool truly = std::all_of(place.words.begin(), place.words.end(), [&](const std::string& words) {
                           return step.find(words) != std::string_view::npos;
                         }) &&
                         (process.empty() || step.find("process " + process + " (account " + db_.user) !=
                                                 std::string_view::npos);
      if (!truly || !held) return;
      named = true;
      if (end == End::LetGo) letGo();
      if (end == End::Cancel) cancel_.requested = true;
    };
    state_.Counters = RunCounters();
    cancel_.requested = false;
    const PerformOutcome outcome = Run(&components);
    progress_.onRead = nullptr;
    progress_.onStep = nullptr;
    letGo();
    if (!takeFailure.empty()) {
      // Nobody else could take hold here: a run of its own held it.
      ++notHeld_;
      return;
    }
    const RunTallies& tallies = state_.Counters.Tallies;
    if (end == End::Error) {
      ASSERT_TRUE(faulted) << "the run never reached " << place.name;
    } else {
      ++heldAt_;
      ASSERT_TRUE(named) << "the wait was never named with what holds it; said: "
                         << (waits.empty() ? std::string("nothing") : waits.back());
    }
    switch (end) {
      case End::LetGo:
        EXPECT_EQ(outcome, PerformOutcome::Completed) << tallies.RunErrorText;
        EXPECT_EQ(RunCountsText(state_), "3 records read, 3 records updated") << tallies.FailedUpdate.Text();
        break;
      case End::Limit: {
        // A reader's wait stops the run, and so does the sign-on's; a
        // write's fails the record alone.
        const std::string words =
            place.reader || place.step == "sign-on" ? tallies.RunErrorText : tallies.FailedUpdate.Text();
        EXPECT_NE(words.find("The catalogue is busy: the wait was given up after "), std::string::npos) << words;
        for (const std::string& holder : place.words) {
          EXPECT_NE(words.find(holder), std::string::npos) << words;
        }
        if (place.reader) {
          EXPECT_EQ(words.rfind("Run stopped at input record 2: ", 0), 0u) << words;
        }
        break;
      }
      case End::Cancel:
        EXPECT_EQ(tallies.RunErrorText, "");
        EXPECT_NE(tallies.CancelledText.find(place.step == "sign-on" ? "input record 1" : "input record 2"),
                  std::string::npos)
            << tallies.CancelledText;
        EXPECT_EQ(tallies.RecordsRead, place.step == "sign-on" ? 1 : 2);
        break;
      case End::Error:
        // A reader's error stops the run, and so does the sign-on's; a
        // write's fails its record.
        if (place.reader || place.step == "sign-on") {
          EXPECT_NE(tallies.RunErrorText.find("a fault made at " + place.name), std::string::npos)
              << tallies.RunErrorText;
        } else {
          EXPECT_NE(tallies.FailedUpdate.Text().find("B 2.  Reason: "), std::string::npos)
              << tallies.RunErrorText << tallies.FailedUpdate.Text();
        }
        break;
    }
    // The last line and the summary's counts by format and by library say
    // the same records updated.
    EXPECT_NE(RunCountsText(state_).find(", " + std::to_string(tallies.Changed.Count()) +
                                         (tallies.Changed.Count() == 1 ? " record updated" : " records updated")),
              std::string::npos)
        << RunCountsText(state_);
    long byFormat = 0;
    for (const RunCounterRow& row : state_.Counters.FormatCounters) byFormat += row[Counter::RecordsChanged];
    EXPECT_EQ(byFormat, tallies.Changed.Count());
    long byLibrary = 0;
    for (const RunCounterRow& row : state_.Counters.LibraryCounters) byLibrary += row[Counter::RecordsChanged];
    EXPECT_EQ(byLibrary, tallies.Changed.Count());
    // What the run says it wrote, and nothing else, is in the catalogue:
    // the counts, the history rows and the archive copies agree.
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    const int history =
        std::stoi(FirstColumn(look, "SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2"));
    EXPECT_EQ(history, historyBefore_ + tallies.Changed.Count());
    historyBefore_ = history;
    const std::vector<std::string> after = Texts();
    std::string archived;
    int changed = 0;
    for (int n = 1; n <= 3; ++n) {
      if (after[n - 1] == before[n - 1]) continue;
      ++changed;
      archived += before[n - 1];
    }
    EXPECT_EQ(changed, tallies.Changed.Count());
    EXPECT_EQ(ReportFile(".archive.mrc"), archived);
  }

  // Each record back as it was loaded (with a 005 of its own, which no
  // run minds), so that the next case's run changes all three again.
  void RestoreRecords(const std::vector<std::string>& loaded) {
    const std::vector<std::string> now = Texts();
    BatchCatalogingComponent batch(db_.dsn, db_.prefix);
    ASSERT_EQ(batch.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << batch.SignOnText();
    for (int n = 1; n <= 3; ++n) {
      if (now[n - 1] == loaded[n - 1]) continue;
      std::string result;
      std::string detail;
      ASSERT_EQ(batch.UpdateBibRecord(n, loaded[n - 1], BatchCatalogingTest::DatesRead(Reader(), n), 1, 1, result,
                                      detail),
                kBatchSuccess)
          << detail;
    }
    reader_.reset();
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    historyBefore_ =
        std::stoi(FirstColumn(look, "SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2"));
  }

  int historyBefore_ = 0;
  // Places where the other session could not take hold (a cursor of the
  // run's own held what it needed), and those where it did.
  int notHeld_ = 0;
  int heldAt_ = 0;
};

TEST_P(RunWaitsTest, EveryWaitIsNamedEndsAtItsLimitAndGivesWayToACancel) {
  // Each case begins from the catalogue as loaded, its own records put back.
  const std::vector<std::string> loaded = Texts();
  const int statements = ReaderStatementsOfTheSecondRecord();
  ASSERT_GT(statements, 3);
  RestoreRecords(loaded);
  const std::vector<Place> places = Places(statements);
  const End ends[] = {End::LetGo, End::Limit, End::Cancel, End::Error};
  // Under the sanitizers, three places: a statement in the middle of the
  // reader's work, ended a different way through each data source, and
  // the sign-on and the record's lock, each ended one way.
  const std::vector<std::string> sampled = {"reader statement " + std::to_string(statements / 2), "sign-on",
                                            "the record's lock"};
  // PostgreSQL through each way of its driver's: the statement undone on
  // a failure, the whole transaction undone, rows fetched through cursors.
  std::vector<std::string> sources = {db_.dsn};
  if (GetParam() == Engine::PostgreSQL) sources = {db_.dsn, db_.rollbackDsn, db_.declareFetchDsn};
  std::size_t turn = 0;
  for (const Place& place : places) {
    const bool inSample = std::find(sampled.begin(), sampled.end(), place.name) != sampled.end();
    if (!kEveryPlace && !inSample) continue;
    for (std::size_t e = 0; e < std::size(ends); ++e) {
      for (std::size_t d = 0; d < sources.size(); ++d) {
        // A reader's statement is sampled through every data source (a
        // driver that fetches through cursors begins each statement
        // otherwise), each ended its own way; any other place once.
        const bool sampledHere = place.reader ? e == (turn + d) % std::size(ends)
                                              : e == turn % std::size(ends) && d == turn % sources.size();
        if (!kEveryPlace && !sampledHere) continue;
        WaitAt(place, ends[e], sources[d]);
        if (HasFatalFailure()) return;
        RestoreRecords(loaded);
        if (HasFatalFailure()) return;
      }
    }
    ++turn;
  }
  // Most places were held by the other session.
  EXPECT_GT(heldAt_, 2 * notHeld_) << notHeld_ << " places could not be held";
}

INSTANTIATE_TEST_SUITE_P(Engines, RunWaitsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
