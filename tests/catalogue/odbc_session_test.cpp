// The bound-parameter session on each engine: values of every kind come
// back as they went in, whatever they hold; units of work end as asked; a
// failure carries the driver's SQLSTATE.
#include "catalogue/odbc_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "catalogue/catalogue_schema.h"
#include "reader_fixture.h"
#include "write_faults.h"

namespace tamsel::testing {
namespace {

class OdbcSessionTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    if (IsSkipped()) return;
    session_.Connect(db_.dsn, db_.user, db_.password);
  }
  void TearDown() override {
    session_.Disconnect();
    ReaderTest::TearDown();
  }

  OdbcSession session_;
};

TEST_P(OdbcSessionTest, ValuesComeBackAsTheyWentIn) {
  const std::string tricky = "o'brien'); DROP TABLE BIB_DATA; --";
  session_.Execute("INSERT INTO " + db_.prefix + "BIB_INDEX (BIB_ID, INDEX_CODE, NORMAL_HEADING, DISPLAY_HEADING) "
                   "VALUES (?, ?, ?, ?)",
                   std::vector<BoundValue>{BoundValue::Integer(2147483647LL), BoundValue::Text("035A"),
                                           BoundValue::Text(tricky), BoundValue::Null()});
  std::string octets("\x00\x1f\x1e\x1d\xff\xc3\xa9'", 8);
  session_.Execute("INSERT INTO " + db_.prefix + "BIB_DATA (BIB_ID, SEQNUM, RECORD_SEGMENT) VALUES (?, ?, ?)",
                   std::vector<BoundValue>{BoundValue::Integer(7), BoundValue::Integer(1), BoundValue::Octets(octets)});
  session_.Execute("INSERT INTO " + db_.prefix + "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID) VALUES (?, ?, ?)",
                   std::vector<BoundValue>{BoundValue::Integer(7), BoundValue::Timestamp("2024-02-29 23:59:58"),
                                           BoundValue::Text("cataloger")});

  const std::vector<OdbcRow> rows = session_.Query(
      "SELECT BIB_ID, NORMAL_HEADING, DISPLAY_HEADING FROM " + db_.prefix + "BIB_INDEX WHERE NORMAL_HEADING = ?",
      std::vector<BoundValue>{BoundValue::Text(tricky)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "2147483647");
  EXPECT_EQ(rows[0][1], tricky);
  EXPECT_EQ(rows[0][2], std::nullopt);
  const std::vector<OdbcRow> dates =
      session_.Query("SELECT ACTION_DATE FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = 7");
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0][0].value_or("").substr(0, 19), "2024-02-29 23:59:58");

  // The octets as the reader reads a record.
  int set = 0;
  Reader().ExecuteSQL("SELECT RAWTOHEX(RECORD_SEGMENT) FROM " + db_.prefix + "BIB_DATA WHERE BIB_ID = 7", set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Reader().CurrentRow(set, 1), "001F1E1DFFC3A927");
}

// Each unit of work ends as asked, also when its statements are kept
// prepared from one unit of work to the next: a kept statement run after a
// rollback starts a new unit of work, which the next rollback takes back.
TEST_P(OdbcSessionTest, RollbackAndCommit) {
  session_.SetAutoCommit(false);
  for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
    session_.KeepPreparedStatements(kept);
    const std::string mark = std::to_string(kept);
    const std::string insert = "INSERT INTO " + db_.prefix + "VERSIONS (MODULE, VERSION) VALUES (?, ?)";
    const std::string select = "SELECT MODULE FROM " + db_.prefix + "VERSIONS WHERE MODULE = ?";
    const auto modules = [&](const std::string& module) {
      std::vector<std::string> found;
      for (const OdbcRow& row : session_.Query(select, std::vector<BoundValue>{BoundValue::Text(module)})) {
        found.push_back(row[0].value_or("NULL"));
      }
      return found;
    };
    session_.Execute(insert, std::vector<BoundValue>{BoundValue::Text("A" + mark), BoundValue::Text("1")});
    session_.Rollback();
    session_.Execute(insert, std::vector<BoundValue>{BoundValue::Text("B" + mark), BoundValue::Text("2")});
    EXPECT_EQ(modules("B" + mark), std::vector<std::string>{"B" + mark}) << kept;
    session_.Rollback();
    session_.Execute(insert, std::vector<BoundValue>{BoundValue::Text("C" + mark), BoundValue::Text("3")});
    session_.Commit();
    EXPECT_TRUE(modules("A" + mark).empty()) << kept;
    EXPECT_TRUE(modules("B" + mark).empty()) << kept;
    EXPECT_EQ(modules("C" + mark), std::vector<std::string>{"C" + mark}) << kept;
    // A statement that failed leaves the kept ones as they were.
    EXPECT_THROW(session_.Execute(insert, std::vector<BoundValue>{BoundValue::Null(), BoundValue::Null()}), OdbcFailure);
    session_.Rollback();
    EXPECT_EQ(session_.Execute("DELETE FROM " + db_.prefix + "VERSIONS WHERE MODULE = ?",
                               std::vector<BoundValue>{BoundValue::Text("C" + mark)}),
              1);
    session_.Commit();
    EXPECT_TRUE(modules("C" + mark).empty()) << kept;
  }
}

// A commit after the server ended the session is a failure, never a unit of
// work reported done: psqlODBC, having seen the connection go, would answer
// the commit as done without sending it.
TEST_P(OdbcSessionTest, ACommitAfterTheSessionEndedFails) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no sessions to end";
  session_.SetAutoCommit(false);
  session_.Execute("INSERT INTO " + db_.prefix + "VERSIONS (MODULE, VERSION) VALUES (?, ?)",
                   std::vector<BoundValue>{BoundValue::Text("lost"), BoundValue::Text("1")});
  EXPECT_THROW(session_.Query("SELECT pg_terminate_backend(pg_backend_pid())"), OdbcFailure);
  try {
    session_.Commit();
    ADD_FAILURE() << "a commit on an ended session reported done";
  } catch (const OdbcFailure& failure) {
    EXPECT_EQ(failure.SqlState().substr(0, 2), "08") << failure.Description();
  }
  OdbcSession other;
  other.Connect(db_.dsn, db_.user, db_.password);
  EXPECT_TRUE(other.Query("SELECT MODULE FROM " + db_.prefix + "VERSIONS WHERE MODULE = 'lost'").empty());
}

// SQLite ends a unit of work by itself when a write fails on the disk (a
// full disk, a file-size limit), while the driver still takes it for open
// and would send what follows without beginning a new one: each statement
// would be committed alone. The session rolls the unit back at the failure
// and is put in step with the engine, so that what comes next is a unit of
// work again, whole or nothing, whether the failure met a statement (its
// writes spilled to the file) or the commit.
TEST_P(OdbcSessionTest, AfterAFailedWriteTheNextUnitOfWorkIsStillOne) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server writes its own files";
  const std::string versions = db_.prefix + "VERSIONS";
  const auto count = [&](const std::string& module) {
    OdbcSession other;
    other.Connect(db_.dsn, db_.user, db_.password);
    return other.Query("SELECT COUNT(*) FROM " + versions + " WHERE MODULE = '" + module + "'").front()[0].value_or("");
  };
  struct Case {
    const char* why;
    std::string write;
  };
  const std::vector<Case> cases = {
      {"a statement whose writes spill to the file", "INSERT INTO " + versions +
                                                         " (MODULE, VERSION) VALUES ('big', randomblob(4000000))"},
      {"a commit", "INSERT INTO " + versions + " (MODULE, VERSION) VALUES ('small', randomblob(200000))"}};
  for (const std::size_t kept : {std::size_t{0}, std::size_t{8}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + ", statements kept: " + std::to_string(kept));
      session_.SetAutoCommit(false);
      session_.KeepPreparedStatements(kept);
      session_.Execute("INSERT INTO " + versions + " (MODULE, VERSION) VALUES ('stays', '1')");
      session_.Commit();
      {
        struct stat file {};
        ASSERT_EQ(::stat(db_.file.c_str(), &file), 0);
        const ScopedFileSizeLimit limit(static_cast<rlim_t>(file.st_size) + 8192);
        ASSERT_TRUE(limit.Set());
        bool failed = false;
        try {
          for (int i = 0; i < 4; ++i) session_.Execute(c.write);
          session_.Commit();
        } catch (const OdbcFailure& failure) {
          failed = true;
          EXPECT_NE(failure.NativeError(), 0) << failure.Description();
        }
        ASSERT_TRUE(failed) << "the limit was not met";
      }
      // What comes next is a unit of work: its delete is taken back with it.
      session_.Execute("DELETE FROM " + versions + " WHERE MODULE = 'stays'");
      session_.Rollback();
      EXPECT_EQ(count("stays"), "1");
      EXPECT_EQ(count("big"), "0");
      EXPECT_EQ(count("small"), "0");
      session_.Execute("DELETE FROM " + versions + " WHERE MODULE = 'stays'");
      session_.Commit();
      EXPECT_EQ(count("stays"), "0");
    }
  }
}

TEST_P(OdbcSessionTest, FailuresCarryTheirState) {
  try {
    session_.Query("SELECT NO_SUCH_COLUMN FROM " + db_.prefix + "VERSIONS");
    FAIL() << "no failure";
  } catch (const OdbcFailure& failure) {
    EXPECT_FALSE(failure.SqlState().empty());
    EXPECT_NE(failure.Description().find("NO_SUCH_COLUMN"), std::string::npos) << failure.Description();
  }
  OdbcSession nowhere;
  EXPECT_THROW(nowhere.Connect("tamsel_no_such_source", "x", "y"), OdbcFailure);
  EXPECT_FALSE(nowhere.Connected());
  EXPECT_THROW(nowhere.Query("SELECT 1"), OdbcFailure);
}

TEST_P(OdbcSessionTest, AccountGrants) {
  const std::vector<std::string> grants =
      CatalogueAccountGrants(session_.Dialect(), Schema(), "read\"er", db_.writeUser);
  if (GetParam() == Engine::SQLite) {
    EXPECT_TRUE(grants.empty());
    return;
  }
  ASSERT_EQ(grants.size(), 2 + BibWriteTables().size());
  EXPECT_EQ(grants[0], "GRANT USAGE ON SCHEMA \"" + Schema() + "\" TO \"read\"\"er\", \"" + db_.writeUser + "\"");
  EXPECT_EQ(grants.back(), "GRANT INSERT, UPDATE, DELETE ON \"" + Schema() + "\".\"elink_index\" TO \"" +
                               db_.writeUser + "\"");
}

INSTANTIATE_TEST_SUITE_P(Engines, OdbcSessionTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
