// A record's replacement is one unit of work, and it lands whole or not at
// all whatever ends one of its statements: a disk that fills up, a
// file-size limit, a folder that takes no journal, a server whose disk is
// full, met at each step of the unit (the record's lock, its data rows, its
// master row, its index rows, its history row, the commit). After the
// failure nothing of it is there, the catalogue is said to take no writes
// (with the file or folder and the reason), and the operator's session is
// a session of units of work again: the next unit, ended by a failure of
// its own, leaves nothing either, and the one after lands whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_cataloging_fixture.h"
#include "catalogue/odbc_session.h"
#include "run/components/batch_cataloging_component.h"
#include "run_fixture.h"
#include "test_records.h"
#include "immutable_file.h"
#include "write_faults.h"

namespace tamsel::testing {
namespace {

const char* const kSteps[] = {"lock", "segments", "master", "index", "history", "commit"};

// Under the sanitizers the steps take turns among the faults; the release
// build meets every fault at every step.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryStep = false;
#else
constexpr bool kEveryStep = true;
#endif

// A fault of the catalogue's disk or server, made at a step and lifted
// once the replacement has come back.
struct Fault {
  std::string name;
  std::function<void()> make;
  std::function<void()> lift;
  // In the failure's first line.
  std::vector<std::string> words;
  // Whether it surely ends the unit (a full file system may still take a
  // commit that writes into pages it holds).
  bool alwaysFails = true;
};

class UnitOfWorkFaultsTest : public BatchCatalogingTest {
 protected:
  void TearDown() override {
    component_.reset();
    reader_.reset();
    if (!apart_.empty()) std::filesystem::remove_all(apart_);
    BatchCatalogingTest::TearDown();
  }

  // The catalogue moved into a folder of its own, on `disk` when given: the
  // test's data source names it from now on.
  bool MoveApart(std::unique_ptr<ScopedSmallDisk>* disk) {
    component_.reset();
    reader_.reset();
    writer_.reset();
    apart_ = std::filesystem::path(db_.apartFile).parent_path().string();
    std::filesystem::remove_all(apart_);
    std::filesystem::create_directories(apart_);
    if (disk != nullptr) {
      *disk = std::make_unique<ScopedSmallDisk>(apart_, 2 * 1024 * 1024);
      if (!(*disk)->Refusal().empty()) return false;
    }
    std::filesystem::copy_file(db_.file, db_.apartFile);
    db_.dsn = db_.apartDsn;
    db_.file = db_.apartFile;
    return true;
  }

  // PostgreSQL: from the moment ARMED is 1, each statement of a unit on the
  // record's tables fails as one does on a server whose disk is full
  // (53100); with 2, its commit does.
  void ArmableFullServerDisk() {
    const std::string p = db_.prefix;
    Exec("CREATE TABLE " + p + "FAULT_ARMED (ARMED INTEGER)");
    Exec("INSERT INTO " + p + "FAULT_ARMED (ARMED) VALUES (0)");
    for (const char* when : {"1", "2"}) {
      Exec("CREATE FUNCTION " + p + "full_disk_" + when +
           "() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ BEGIN IF (SELECT ARMED FROM " + p +
           "FAULT_ARMED) = " + when +
           " THEN RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100'; END IF; "
           "RETURN NULL; END $$");
    }
    for (const char* table : {"BIB_MASTER", "BIB_DATA", "BIB_INDEX", "ELINK_INDEX", "BIB_HISTORY"}) {
      Exec("CREATE TRIGGER full_disk BEFORE INSERT OR UPDATE OR DELETE ON " + p + table +
           " FOR EACH STATEMENT EXECUTE FUNCTION " + p + "full_disk_1()");
    }
    Exec("CREATE CONSTRAINT TRIGGER full_disk_at_commit AFTER INSERT ON " + p +
         "BIB_HISTORY DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + p + "full_disk_2()");
  }
  void Arm(int armed) {
    OdbcSession dba;
    dba.Connect(db_.dsn, db_.user, db_.password);
    dba.Execute("UPDATE " + db_.prefix + "FAULT_ARMED SET ARMED = " + std::to_string(armed));
  }

  std::string HistoryUpdates() {
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    return look.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2")
        .front()[0]
        .value_or("");
  }

  // Meets `fault` at `step` in the replacement of a record through
  // `component`, then checks the rule; the records take turns.
  void MeetAt(BatchCatalogingComponent& component, const Fault& fault, const std::string& step) {
    SCOPED_TRACE(fault.name + " at " + step);
    const int n = 1 + (meetings_++ % kRecords);
    int& version = versions_[static_cast<std::size_t>(n)];
    const std::string before = HistoryUpdates();
    bool made = false;
    component.SetStepHookForTesting([&](std::string_view at) {
      if (at == step && !made) {
        made = true;
        fault.make();
      }
    });
    const int code = component.UpdateBibRecord(n, Version(n, version + 1), DateRead(n), 1, kHappening, resultText_,
                                               detailText_);
    component.SetStepHookForTesting(nullptr);
    fault.lift();
    ASSERT_TRUE(made);
    reader_.reset();  // read afresh, after the fault
    if (code == kBatchSuccess) {
      EXPECT_FALSE(fault.alwaysFails) << "the fault did not end the unit of work";
      EXPECT_EQ(Stored(n), Version(n, ++version));
      EXPECT_EQ(std::stoi(HistoryUpdates()), std::stoi(before) + 1);
    } else {
      // Nothing of it is there, and the catalogue is said to take no writes.
      EXPECT_EQ(Stored(n), Version(n, version)) << detailText_;
      EXPECT_EQ(HistoryUpdates(), before) << detailText_;
      EXPECT_TRUE(component.TakesNoWrites()) << code << ": " << detailText_;
      const std::string firstLine = detailText_.substr(0, detailText_.find('\n'));
      for (const std::string& words : fault.words) {
        EXPECT_NE(firstLine.find(words), std::string::npos) << firstLine;
      }
    }
    // The session is one of units of work again: a unit ended by a failure
    // of the caller's leaves nothing, and the next one lands whole.
    ASSERT_TRUE(component.SignedOn()) << component.SignOnText();
    component.SetStepHookForTesting([](std::string_view at) {
      if (at == "history") throw std::runtime_error("the caller's own failure");
    });
    EXPECT_EQ(component.UpdateBibRecord(n, Version(n, version + 1), DateRead(n), 1, kHappening, resultText_,
                                        detailText_),
              kBatchUnknownError)
        << detailText_;
    component.SetStepHookForTesting(nullptr);
    reader_.reset();
    EXPECT_EQ(Stored(n), Version(n, version));
    const std::string afterFault = HistoryUpdates();
    ASSERT_EQ(component.UpdateBibRecord(n, Version(n, version + 1), DateRead(n), 1, kHappening, resultText_,
                                        detailText_),
              kBatchSuccess)
        << detailText_;
    reader_.reset();
    EXPECT_EQ(Stored(n), Version(n, ++version));
    EXPECT_EQ(std::stoi(HistoryUpdates()), std::stoi(afterFault) + 1);
  }

  // Every fault at every step, or (under the sanitizers) each step once,
  // the faults taking turns.
  void MeetEach(BatchCatalogingComponent& component, const std::vector<Fault>& faults) {
    std::size_t turn = 0;
    for (const char* step : kSteps) {
      for (std::size_t f = 0; f < faults.size(); ++f) {
        if (!kEveryStep && f != turn % faults.size()) continue;
        MeetAt(component, faults[f], step);
        if (::testing::Test::HasFatalFailure()) return;
      }
      ++turn;
    }
  }

  std::unique_ptr<BatchCatalogingComponent> Signed(const std::string& dsn) {
    auto component = std::make_unique<BatchCatalogingComponent>(dsn, db_.prefix);
    EXPECT_EQ(component->SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << component->SignOnText();
    return component;
  }

  std::string apart_;
  int meetings_ = 0;
  std::vector<int> versions_ = std::vector<int>(kRecords + 1, 0);
};

// A file-size limit that every write is past: the disk takes nothing more
// from this program. On a server, its disk full at each statement and at
// the commit, under each way of the driver's (the statement undone, the
// whole transaction undone, rows fetched through cursors).
TEST_P(UnitOfWorkFaultsTest, AUnitOfWorkLandsWholeOrNotAtAllWhateverEndsItsStatements) {
  if (GetParam() == Engine::SQLite) {
    std::unique_ptr<ScopedFileSizeLimit> limit;
    const Fault fileSize{"a file-size limit", [&] { limit = std::make_unique<ScopedFileSizeLimit>(0); },
                         [&] { limit.reset(); },
                         {"the catalogue file " + db_.file + " cannot grow: this program may write no file longer "
                          "than 0 octets (its file-size limit)"}};
    const std::unique_ptr<BatchCatalogingComponent> component = Signed(db_.dsn);
    MeetEach(*component, {fileSize});
    return;
  }
  ArmableFullServerDisk();
  const Fault statement{"a full disk", [&] { Arm(1); }, [&] { Arm(0); }, {"the server's disk is full"}};
  const Fault commit{"a full disk at the commit", [&] { Arm(2); }, [&] { Arm(0); }, {"the server's disk is full"}};
  const std::vector<std::string> sources = {db_.dsn, db_.rollbackDsn, db_.declareFetchDsn};
  std::size_t turn = 0;
  for (const std::string& dsn : sources) {
    SCOPED_TRACE(dsn);
    const std::unique_ptr<BatchCatalogingComponent> component = Signed(dsn);
    for (const char* step : kSteps) {
      // Under the sanitizers the data sources take turns at the steps.
      if (kEveryStep || turn++ % sources.size() == 0) {
        MeetAt(*component, std::string(step) == "commit" ? commit : statement, step);
      }
      if (HasFatalFailure()) return;
    }
    ++turn;
  }
}

// A SQLite catalogue whose disk fills up, and whose folder stops taking new
// files (no journal can be made, or the one made cannot go), at each step.
TEST_P(UnitOfWorkFaultsTest, ASqliteCatalogueWithoutRoomOrJournalLosesNothing) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server keeps its files to itself";
  const auto skip = [](const std::string& why) {
    if (ScopedImmutableFile::InContinuousIntegration()) {
      ADD_FAILURE() << why;
    } else {
      GTEST_SKIP() << why;
    }
  };
  std::unique_ptr<ScopedSmallDisk> disk;
  if (!MoveApart(&disk)) return skip(disk->Refusal());
  std::unique_ptr<ScopedImmutableFile> immutable;
  std::string refusal;
  const std::string folder = apart_;
  const Fault full{"a full disk", [&] { disk->Fill(); }, [&] { disk->Empty(); },
                   {"the disk that holds the catalogue file " + db_.file + " is full"}, false};
  const Fault noJournal{"a folder that takes no new file",
                        [&] {
                          immutable = std::make_unique<ScopedImmutableFile>(folder);
                          refusal = immutable->Refusal();
                        },
                        [&] { immutable.reset(); },
                        {"the folder " + folder + " of the catalogue file takes no new file"}};
  {
    // Can the folder be made immutable here at all?
    const ScopedImmutableFile probe(folder);
    if (!probe.Refusal().empty()) return skip(probe.Refusal());
  }
  const std::unique_ptr<BatchCatalogingComponent> component = Signed(db_.dsn);
  MeetEach(*component, {full, noJournal});
  EXPECT_EQ(refusal, "");
}

INSTANTIATE_TEST_SUITE_P(Engines, UnitOfWorkFaultsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

std::string OclcBook(int n, const std::string& title, const std::string& extent) {
  return MakeRecord({{"001", "ocm0000" + std::to_string(1000 + n)},
                     {"003", "OCoLC"},
                     {"008", "990115s1999    nyua          000 0 eng d"},
                     {"040", "  $aDLC$beng$cDLC$dOCLCQ"},
                     {"245", "10$a" + title + "."},
                     {"260", "  $aNew York :$bHarper,$c1999."},
                     {"300", "  $a" + extent}});
}

class RunOnAFaultyCatalogue : public RunTest {};

// A production run of three records meets its disk's or server's fault as
// the second record is written: at its archive copy (the run's own file-size
// limit), or at a step of its unit of work. The run stops there, saying why,
// nothing of the second record is in the catalogue, and the count of records
// updated, the history rows of replacements and the archive copies agree.
TEST_P(RunOnAFaultyCatalogue, TheRunStopsWhereTheCatalogueTakesNoWritesAndItsCountsAgree) {
  const bool postgres = GetParam() == Engine::PostgreSQL;
  state_.Settings.Options.ProductionRun = true;
  WriteInput({OclcBook(1, "Gardens of the north", "300 p. :$bill. ;$c24 cm."),
              OclcBook(2, "Rivers and lakes", "150 p. ;$c22 cm."), OclcBook(3, "Mountains", "88 p. ;$c20 cm.")});
  if (postgres) {
    const std::string p = db_.prefix;
    Exec("CREATE TABLE " + p + "FAULT_ARMED (ARMED INTEGER)");
    Exec("INSERT INTO " + p + "FAULT_ARMED (ARMED) VALUES (0)");
    Exec("CREATE FUNCTION " + p +
         "full_disk() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ BEGIN IF (SELECT ARMED FROM " + p +
         "FAULT_ARMED) = 1 THEN RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = "
         "'53100'; END IF; RETURN NULL; END $$");
    for (const char* table : {"BIB_MASTER", "BIB_DATA", "BIB_INDEX", "ELINK_INDEX", "BIB_HISTORY"}) {
      Exec("CREATE TRIGGER full_disk BEFORE INSERT OR UPDATE OR DELETE ON " + p + table +
           " FOR EACH STATEMENT EXECUTE FUNCTION " + p + "full_disk()");
    }
  }
  const auto arm = [&](int armed) {
    OdbcSession dba;
    dba.Connect(db_.dsn, db_.user, db_.password);
    dba.Execute("UPDATE " + db_.prefix + "FAULT_ARMED SET ARMED = " + std::to_string(armed));
  };
  const auto historyUpdates = [&] {
    OdbcSession look;
    look.Connect(db_.dsn, db_.user, db_.password);
    return std::stoi(look.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE ACTION_TYPE_ID = 2")
                         .front()[0]
                         .value_or("0"));
  };
  std::vector<std::string> loaded;
  for (int n = 1; n <= 3; ++n) {
    Reader().RetrieveBibRecord(std::to_string(n));
    loaded.push_back(Reader().BibRecord());
  }
  reader_.reset();
  // Where the fault is met: the archive copy, then each step of the unit
  // that a server's full disk or a file-size limit can end (a server's
  // disk, each of its statements; the file, each of its writes and the
  // commit).
  std::vector<std::string> places = {"archive", "lock", "segments", "master", "index", "history"};
  if (!postgres) places.push_back("commit");
  std::size_t turn = 0;
  for (const std::string& place : places) {
    // Under the sanitizers, the archive copy and two steps.
    if (!kEveryStep && turn++ % 3 != 0) continue;
    SCOPED_TRACE(place);
    const int historyBefore = historyUpdates();
    std::unique_ptr<ScopedFileSizeLimit> limit;
    const auto fault = [&] {
      if (place == "archive" || !postgres) {
        limit = std::make_unique<ScopedFileSizeLimit>(0);
      } else {
        arm(1);
      }
    };
    BatchCatalogingComponent batch(db_.dsn, db_.prefix);
    int records = 0;
    batch.SetStepHookForTesting([&](std::string_view step) {
      if (step == "lock") ++records;
      if (records == 2 && step == place && !limit) fault();
    });
    progress_.onChanged = [&] {
      if (progress_.changed.back() == "Changed:  2" && place == "archive") fault();
    };
    // The summary is written with the fault gone.
    progress_.onStep = [&](std::string_view step) {
      if (step != "Preparing report") return;
      limit.reset();
      if (postgres) arm(0);
    };
    RunComponents components;
    components.Batch = &batch;
    state_.Counters = RunCounters();
    ASSERT_EQ(Run(&components), PerformOutcome::EndedWithError);
    progress_.onChanged = nullptr;
    progress_.onStep = nullptr;
    const RunTallies& tallies = state_.Counters.Tallies;
    if (place == "archive") {
      EXPECT_NE(tallies.RunErrorText.find("Cannot write report file "), std::string::npos) << tallies.RunErrorText;
    } else {
      EXPECT_EQ(tallies.RunErrorText.rfind("Run stopped at input record 2: the catalogue takes no writes: 42 (Cannot "
                                           "update the record): ",
                                           0),
                0u)
          << tallies.RunErrorText;
      EXPECT_NE(tallies.RunErrorText.find(postgres ? "the server's disk is full"
                                                   : "cannot grow: this program may write no file longer than 0 "
                                                     "octets (its file-size limit)"),
                std::string::npos)
          << tallies.RunErrorText;
    }
    EXPECT_EQ(tallies.RecordsRead, 2);
    EXPECT_EQ(tallies.Changed.Count(), 1);
    // Record 1 replaced, with its history row and archive copy; record 2
    // as it was; record 3 not met.
    EXPECT_EQ(historyUpdates(), historyBefore + 1);
    EXPECT_EQ(ReportFile(".archive.mrc"), loaded[0]);
    for (int n = 1; n <= 3; ++n) {
      Reader().RetrieveBibRecord(std::to_string(n));
      EXPECT_EQ(Reader().BibRecord() != loaded[static_cast<std::size_t>(n - 1)], n == 1) << n;
    }
    // Put back for the next place.
    BatchCatalogingComponent restore(db_.dsn, db_.prefix);
    ASSERT_EQ(restore.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess);
    std::string result;
    std::string detail;
    ASSERT_EQ(restore.UpdateBibRecord(1, loaded[0], BatchCatalogingTest::DatesRead(Reader(), 1), 1, 1, result, detail),
              kBatchSuccess)
        << detail;
    Reader().RetrieveBibRecord("1");
    loaded[0] = Reader().BibRecord();
    reader_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RunOnAFaultyCatalogue, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
