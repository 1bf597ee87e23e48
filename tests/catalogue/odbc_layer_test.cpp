// The ODBC connection layer against SQLite and PostgreSQL: result sets,
// execution errors, row slots, search-type reshaping, block and scroll fetch.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "catalogue/zerudid_reader_dll_class6.h"
#include "engine_fixture.h"
#include "platform/folders.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"
#include "expect_raised.h"

namespace tamsel {
namespace {

using tamsel::testing::ExpectRaised;

using testing::Engine;
using testing::EngineTest;

// Short alias so each expected error number below reads as an offset from kObjectErrorBase, for
// example kBase + 1000 for a statement the database refused and kBase + 1006 for a failed connect.
constexpr long kBase = kObjectErrorBase;

// Runs once per engine. Each test gets a fresh layer_ with the engine's sign-on values, and
// TearDown disconnects it before the base fixture tears the database down.
class OdbcLayerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // When the base fixture has skipped this engine, the layer is given no sign-on values.
    if (IsSkipped()) return;
    // Only the sign-on values are set here. The connection is opened by the first ExecuteSQL, so a
    // test can change the DSN before that call and see the failure there.
    layer_.SetDSN(db_.dsn);
    layer_.SetuID(db_.user);
    layer_.SetPWD(db_.password);
  }
  void TearDown() override {
    // Runs even after a skipped SetUp; repeated Disconnect calls are accepted.
    layer_.Disconnect();
    EngineTest::TearDown();
  }
  // Runs a statement on a new set and returns the set's number.
  int Run(const std::string& sql) {
    // Passing 0 asks ExecuteSQL for a new set, and ResultSet() then reports the number given to
    // it: 1 for the first, 2 for the next, and so on.
    layer_.SetSQLString(sql);
    layer_.ExecuteSQL(0);
    return layer_.ResultSet();
  }
  void Exec(const std::string& sql) {
    layer_.SetSQLString(sql);
    // Passing -1 executes on whichever set is current, so table setup reuses it instead of opening
    // a new set for each statement.
    layer_.ExecuteSQL(-1);
  }
  // Every table name carries the engine's prefix so each engine's tests work on their own tables.
  std::string T(const std::string& name) const { return db_.prefix + name; }

  ZerudidReaderDllClass6 layer_;
};

TEST_P(OdbcLayerTest, NewSetsAreNumberedInOrderAndReused) {
  EXPECT_EQ(Run("SELECT 1"), 1);
  EXPECT_EQ(Run("SELECT 2"), 2);
  EXPECT_EQ(layer_.ResultSet(), 2);
  layer_.SetSQLString("SELECT 'again'");
  // Executing on an existing set number reuses that set: ResultSet goes from 2 back to 1 while
  // HighestSet stays at 2.
  layer_.ExecuteSQL(1);
  EXPECT_EQ(layer_.ResultSet(), 1);
  EXPECT_EQ(layer_.HighestSet(), 2);
  layer_.GetNextRow(1);
  // When the second argument is -1, the first is a column of the current set; otherwise the call
  // reads (set, column).
  EXPECT_EQ(layer_.CurrentRow(1, -1), "again");
  // -1 runs on whatever set is current.
  layer_.SetSQLString("SELECT 'minus one'");
  layer_.ExecuteSQL(-1);
  EXPECT_EQ(layer_.ResultSet(), 1);
  // SQLString now reports the text just executed on the current set.
  EXPECT_EQ(layer_.SQLString(), "SELECT 'minus one'");
}

// SetSQLString only stages the text: SQLString() keeps answering with the statement last executed
// until ExecuteSQL runs the staged one.
TEST_P(OdbcLayerTest, SqlStringGetReturnsTheTextLastExecuted) {
  Run("SELECT 1");
  layer_.SetSQLString("SELECT 2");
  EXPECT_EQ(layer_.SQLString(), "SELECT 1");
}

TEST_P(OdbcLayerTest, UnknownSetNumberIsRefusedBeforeExecuting) {
  Run("SELECT 1");
  Run("SELECT 1");
  Run("SELECT 1");
  const long before = layer_.SqlStatementsSubmitted();
  layer_.SetSQLString("SELECT 1");
  {
    // With three sets open, set 5 is refused with 380. The submitted count is unchanged, so the
    // check comes before anything reaches the driver.
    const RaisedError e = ExpectRaised(380, [&] { layer_.ExecuteSQL(5); });
    EXPECT_EQ(e.Source(), "VodiRazaVUR");
    EXPECT_EQ(e.Description(), "Invalid value for ResultSet property (5)");
  }
  EXPECT_EQ(layer_.SqlStatementsSubmitted(), before);
}

// The database's own message with its state and number, then the statement:
// no handle, no address.
TEST_P(OdbcLayerTest, FailedStatementCarriesTheDatabasesMessageAndTheStatement) {
  Run("SELECT 1");
  // The numeric value of the statement handle is captured so the message can be checked not to
  // contain it.
  const std::string handle = std::to_string(reinterpret_cast<std::intptr_t>(layer_.ResultSetStatement()));
  const std::string sql = "SELECT NOSUCHCOLUMN FROM " + T("NOSUCHTABLE");
  layer_.SetSQLString(sql);
  {
    const RaisedError e = ExpectRaised(kBase + 1000, [&] { layer_.ExecuteSQL(-1); });
    const std::string& text = e.Description();
    EXPECT_EQ(e.Source(), "VodiRazaVUR");
    // The description must end with a line feed, "The statement: " and the exact SQL, so
    // everything before that tail is the database's own text.
    const std::string tail = "\nThe statement: " + sql;
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    const std::string message = text.substr(0, text.size() - tail.size());
    // Upper-cased before searching, since engines differ in the case in which they echo the table
    // name.
    EXPECT_NE(UCase(message).find("NOSUCHTABLE"), std::string::npos) << text;
    EXPECT_NE(message.find(" (SQL state "), std::string::npos) << text;
    EXPECT_NE(message.find(", native error "), std::string::npos) << text;
    EXPECT_EQ(text.find(handle), std::string::npos) << text;
  }
  // LastErrorText still holds the failure after the raise.
  EXPECT_FALSE(layer_.LastErrorText().empty());
}

TEST_P(OdbcLayerTest, FailedPrepareIsTheStatementsErrorAndLeavesTheSetUsable) {
  const std::string sql = "SELECT NOSUCHCOLUMN FROM " + T("NOSUCHTABLE") + " WHERE 1 = ?";
  layer_.BindParameter(1, SQL_PARAM_OUTPUT, 1, "x");
  layer_.SetSQLString(sql);
  {
    // The output parameter and the new set make the layer prepare the statement; a failure there
    // carries the same number and statement tail as a failed execution.
    const RaisedError e = ExpectRaised(kBase + 1000, [&] { layer_.ExecuteSQL(0); });
    EXPECT_NE(e.Description().find("\nThe statement: " + sql), std::string::npos) << e.Description();
  }
  // The set is not left waiting for a prepared statement it never got. (A
  // driver that prepares only at execution, as psqlODBC does, fails in
  // SQLExecute instead, and the set keeps its parameters as after any failed
  // execution.)
  if (db_.engine != Engine::SQLite) return;
  layer_.SetSQLString("SELECT 7");
  // The same set, executed again on -1, must run normally and give "7" in column 1.
  layer_.ExecuteSQL(-1);
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(layer_.ResultSet(), 1), "7");
}

TEST_P(OdbcLayerTest, AutoCommitSwitchesAndCommits) {
  // With auto-commit off, the create and insert stay open until Commit. Turning auto-commit back
  // on afterwards lets the count see the committed row.
  layer_.SetAutoCommit(false);
  Exec("CREATE TABLE " + T("UNIT") + " (N INTEGER)");
  Exec("INSERT INTO " + T("UNIT") + " (N) VALUES (1)");
  layer_.Commit();
  layer_.SetAutoCommit(true);
  const int set = Run("SELECT COUNT(*) FROM " + T("UNIT"));
  layer_.GetNextRow(set);
  EXPECT_EQ(layer_.CurrentRow(set, 1), "1");
}

TEST_P(OdbcLayerTest, FailedConnectThenAnotherConnectStartsAfresh) {
  layer_.SetDSN("tamsel_no_such_source");
  layer_.SetSQLString("SELECT 1");
  {
    const RaisedError e = ExpectRaised(kBase + 1006, [&] { layer_.ExecuteSQL(0); });
    // rfind(..., 0) == 0 checks that the text is a prefix: the DSN, then a blank line, then
    // whatever the driver adds.
    EXPECT_EQ(e.Description().rfind("Could not establish a database connection to tamsel_no_such_source\n\n", 0), 0u);
  }
  // After the failure the layer holds no environment handle, so the next ExecuteSQL connects from
  // scratch with the corrected DSN.
  EXPECT_FALSE(layer_.Connected());
  EXPECT_EQ(layer_.EnvironmentHandle(), nullptr);
  layer_.SetDSN(db_.dsn);
  // The staged "SELECT 1" survived the failure and now runs on new set 1.
  layer_.ExecuteSQL(0);
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "1");
}

TEST_P(OdbcLayerTest, DisconnectTwiceAndConnectAgain) {
  Run("SELECT 1");
  layer_.Disconnect();
  layer_.Disconnect();
  EXPECT_FALSE(layer_.Connected());
  // After a disconnect, set numbering restarts, so the next new set is 1 again.
  EXPECT_EQ(layer_.HighestSet(), 0);
  EXPECT_EQ(Run("SELECT 'back'"), 1);
  layer_.GetNextRow(1);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "back");
}

// The test allocates and connects its own ODBC 3 environment and connection, lends them to a
// separate layer, and checks afterwards that they are still usable.
TEST_P(OdbcLayerTest, HandedInHandlesAreUsedAndNeverFreed) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
  // The ODBC version must be set on the environment before a connection handle can be allocated
  // from it.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
  std::string dsn = db_.dsn, user = db_.user, password = db_.password;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(dsn.data()), SQL_NTS,
                                       reinterpret_cast<SQLCHAR*>(user.data()), SQL_NTS,
                                       reinterpret_cast<SQLCHAR*>(password.data()), SQL_NTS)));
  {
    ZerudidReaderDllClass6 layer;
    layer.SetEnvironmentHandle(env);
    layer.SetDatabaseHandle(dbc);
    // A second hand-in is ignored while the first is held.
    layer.SetDatabaseHandle(SQL_NULL_HDBC);
    EXPECT_EQ(layer.DatabaseHandle(), dbc);
    // No sign-on values: the handed-in connection is used as it is.
    layer.SetSQLString("SELECT 'lent'");
    layer.ExecuteSQL(0);
    layer.GetNextRow(1);
    EXPECT_EQ(layer.CurrentRow(1, -1), "lent");
    layer.Disconnect();
    // Disconnect on a handed-in connection leaves it connected and keeps set 1. With the layer's
    // own connection, by contrast, HighestSet drops to 0.
    EXPECT_TRUE(layer.Connected());
    EXPECT_EQ(layer.HighestSet(), 1);
  }
  // The connection is still ours and still works.
  SQLHSTMT statement = SQL_NULL_HSTMT;
  // Running a statement on dbc after the layer's destruction shows the layer left the connection
  // open.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &statement)));
  EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1")), SQL_NTS)));
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  // Freed in reverse order of allocation: statement, connection (disconnected first), then
  // environment.
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
}

TEST_P(OdbcLayerTest, EmptySqlStringIsRefusedBeforeConnecting) {
  layer_.SetDSN("tamsel_no_such_source");
  {
    // The DSN is unusable, yet the raise concerns the missing SQL text, so that check comes before
    // any connect attempt.
    const RaisedError e = ExpectRaised(kBase + 1008, [&] { layer_.ExecuteSQL(0); });
    EXPECT_EQ(e.Description(), "No SQLString supplied");
  }
}

TEST_P(OdbcLayerTest, NineColumnsAndElevenColumnsWithANull) {
  Run("SELECT 'c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'c7', 'c8', 'nine'");
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(9, -1), "nine");
  // CurrentRowLength gives the value's length: "nine" gives 4.
  EXPECT_EQ(layer_.CurrentRowLength(9, -1), 4);

  Run("SELECT 'c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'c7', 'c8', 'nine', NULL, 'eleven'");
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "c1");
  EXPECT_EQ(layer_.CurrentRow(9, -1), "nine");
  // A NULL in column 10 reads as "" with length -1. Column 12, past the eleven returned, raises
  // kBase + 1050.
  EXPECT_EQ(layer_.CurrentRow(10, -1), "");
  EXPECT_EQ(layer_.CurrentRow(11, -1), "eleven");
  EXPECT_EQ(layer_.CurrentRowLength(10, -1), -1);
  {
    const RaisedError e = ExpectRaised(kBase + 1050, [&] { layer_.CurrentRow(12, -1); });
    EXPECT_EQ(e.Description(), "Invalid value (12) for column number in CurrentRow");
  }
}

TEST_P(OdbcLayerTest, ColumnTenWithALineFeedReadsAsTwoPieces) {
  // SQLite names the character function char and PostgreSQL names it chr.
  const std::string lf = db_.engine == Engine::SQLite ? "char(10)" : "chr(10)";
  Run("SELECT 1, 2, 3, 4, 5, 6, 7, 8, 9, 'a' || " + lf + " || 'b'");
  layer_.GetNextRow(-1);
  // Column 10 holds "a", a line feed and "b", and CurrentRow returns only the "a" before the line
  // feed.
  EXPECT_EQ(layer_.CurrentRow(10, -1), "a");
}

TEST_P(OdbcLayerTest, ColumnCountSetByTheClientLimitsTheFetch) {
  Run("SELECT 'a', 'b', 'c', 'd'");
  // Setting the column count to 2 after executing limits the fetch to two of the four columns:
  // column 2 reads "b" and column 3 raises.
  layer_.SetResultSetColumns(2);
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(2, -1), "b");
  EXPECT_THROW(layer_.CurrentRow(3, -1), RaisedError);
}

TEST_P(OdbcLayerTest, LongValueIsReadWholeNotCut) {
  Exec("CREATE TABLE " + T("LONGTEXT") + " (V VARCHAR(4000))");
  // The "y" placed after 3000 "x" characters shows that the last character of a long value
  // arrives, with length 3001.
  const std::string value(3000, 'x');
  Exec("INSERT INTO " + T("LONGTEXT") + " VALUES ('" + value + "y')");
  Run("SELECT V FROM " + T("LONGTEXT"));
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(1, -1), value + "y");
  EXPECT_EQ(layer_.CurrentRowLength(1, -1), 3001);
}

TEST_P(OdbcLayerTest, NullColumnReadsEmptyWithLengthMinusOne) {
  Run("SELECT 'x', NULL");
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(2, -1), "");
  EXPECT_EQ(layer_.CurrentRowLength(2, -1), -1);
  // The one-character 'x' has length 1 while the NULL has -1 with empty text, so callers tell NULL
  // from empty by the length.
  EXPECT_EQ(layer_.CurrentRowLength(1, -1), 1);
}

TEST_P(OdbcLayerTest, SearchTypesReshapeTheirColumns) {
  struct Case {
    int type;
    std::string column2;
    std::string expected;
  };
  // The search type rewrites column 2 during the fetch. Type 2 turns "A35A" into "035" and "A10A"
  // into "010" but leaves "020A". Type 1 cuts "6500" to "650". Type 0 leaves it as it is.
  const std::vector<Case> cases = {
      {2, "A35A", "035"}, {2, "020A", "020A"}, {2, "A10A", "010"}, {1, "6500", "650"}, {0, "6500", "6500"}};
  for (const Case& c : cases) {
    const int set = Run("SELECT 1, '" + c.column2 + "'");
    layer_.SetResultSetSearchType(c.type);
    layer_.GetNextRow(set);
    EXPECT_EQ(layer_.CurrentRow(set, 2), c.expected) << c.type << " " << c.column2;
  }
  const int headings = Run("SELECT 1, 2, 3, '41', 5, 6, NULL");
  // Type 3 reads column 4 as hex pairs ("41" gives "A", "4142" gives "AB") and turns column 7 into
  // a flag: NULL gives "N" and "0" gives "Y".
  layer_.SetResultSetSearchType(3);
  layer_.GetNextRow(headings);
  EXPECT_EQ(layer_.CurrentRow(4, -1), "A");
  EXPECT_EQ(layer_.CurrentRow(7, -1), "N");
  Run("SELECT 1, 2, 3, '4142', 5, 6, '0'");
  layer_.SetResultSetSearchType(3);
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(4, -1), "AB");
  EXPECT_EQ(layer_.CurrentRow(7, -1), "Y");
}

TEST_P(OdbcLayerTest, SetZeroIsReadableOnlyInRetrievalMode) {
  Run("SELECT 1");
  layer_.PushResultSet();
  layer_.SetResultSet(0);
  // Set 0 is reached by saving set 1, selecting 0 and executing through the retrieval statement
  // directly.
  layer_.MyExecuteSQL("SELECT 'zero'", layer_.RetrieveStatement(), false);
  layer_.SetResultSetColumns(1);
  layer_.RealNextRow(layer_.RetrieveStatement());
  {
    // Outside retrieval mode, set 0 is refused with kBase + 1049 even though it holds a row.
    const RaisedError e = ExpectRaised(kBase + 1049, [&] { layer_.CurrentRow(0, 1); });
    EXPECT_EQ(e.Description(), "Invalid value (0) for ResultSet property in CurrentRow");
  }
  layer_.SetIsRetrieval(true);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "zero");
  layer_.SetIsRetrieval(false);
  // PopResultSet makes set 1 current again; set 7, never opened, raises 380.
  layer_.PopResultSet();
  EXPECT_EQ(layer_.ResultSet(), 1);
  ExpectRaised(380, [&] { layer_.CurrentRow(7, 1); });
}

TEST_P(OdbcLayerTest, EndOfRowsIsQuietAndStaysEmpty) {
  Exec("CREATE TABLE " + T("TWO") + " (ID INTEGER)");
  Exec("INSERT INTO " + T("TWO") + " VALUES (1)");
  Exec("INSERT INTO " + T("TWO") + " VALUES (2)");
  const int set = Run("SELECT ID FROM " + T("TWO") + " ORDER BY ID");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    layer_.GetNextRow(set);
    seen.push_back(layer_.CurrentRow(set, 1));
  }
  // Fetching past the last row raises nothing and leaves column 1 empty on every later fetch: four
  // fetches over two rows give "1", "2", "", "".
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "", ""}));
}

TEST_P(OdbcLayerTest, FailedFetchIsAnErrorNotTheEndOfTheRows) {
  Exec("CREATE TABLE " + T("OVERFLOW") + " (ID INTEGER, V BIGINT)");
  Exec("INSERT INTO " + T("OVERFLOW") + " VALUES (1, 5)");
  // abs of the smallest BIGINT overflows, so computing the second row fails; that must raise kBase
  // + 1000 rather than read as the end of the rows.
  Exec("INSERT INTO " + T("OVERFLOW") + " VALUES (2, -9223372036854775807 - 1)");
  // The second row fails while it is computed. SQLite's driver computes all
  // rows when it executes; PostgreSQL's, with a server cursor, as they are
  // fetched.
  if (db_.engine == Engine::PostgreSQL) {
    layer_.Disconnect();
    // Reconnect through a data source set up for server cursors, so that PostgreSQL computes the
    // failing row during the fetch.
    layer_.SetDSN("tamsel_pg_cursor");
  }
  // stage records how far the lambda got. On PostgreSQL it must reach the second fetch, while on
  // SQLite the failure may already come from Run.
  int stage = 0;
  ExpectRaised(kBase + 1000, [&] {
      const int set = Run("SELECT abs(V) FROM " + T("OVERFLOW"));
      stage = 1;
      layer_.GetNextRow(set);
      EXPECT_EQ(layer_.CurrentRow(1, -1), "5");
      stage = 2;
      layer_.GetNextRow(set);
    });
  EXPECT_FALSE(layer_.LastErrorText().empty());
  if (db_.engine == Engine::PostgreSQL) {
    EXPECT_EQ(stage, 2);
  }
}

TEST_P(OdbcLayerTest, ColumnHeadersAreTheLabels) {
  Run("SELECT 1 AS \"ID\", 'x' AS \"NAME\"");
  layer_.DisplayResultHeaders();
  // After DisplayResultHeaders, ColumnHeaders returns the column labels joined by line feeds.
  EXPECT_EQ(layer_.ColumnHeaders(-1), "ID\nNAME");
  EXPECT_EQ(layer_.ColumnCount(-1), 2);
}

TEST_P(OdbcLayerTest, BlockFetchHandsOutEveryRowInOrder) {
  Exec("CREATE TABLE " + T("ROWS23") + " (ID INTEGER, A VARCHAR(10), B VARCHAR(10))");
  for (int i = 1; i <= 23; ++i) {
    Exec("INSERT INTO " + T("ROWS23") + " VALUES (" + std::to_string(i) + ", 'a" + std::to_string(i) + "', 'b')");
  }
  // 23 rows at 10 per fetch come in blocks of 10, 10 and 3. Every row must come out once and in
  // order across block edges, and the 24th fetch then reads empty.
  layer_.SetRowsPerFetch(10);
  const int set = Run("SELECT ID, A, B FROM " + T("ROWS23") + " ORDER BY ID");
  EXPECT_EQ(layer_.RowsPerFetch(), 10);
  for (int i = 1; i <= 23; ++i) {
    layer_.GetNextRow(set);
    ASSERT_EQ(layer_.CurrentRow(1, -1), std::to_string(i));
    EXPECT_EQ(layer_.CurrentRow(2, -1), "a" + std::to_string(i));
  }
  layer_.GetNextRow(set);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "");
  // The set goes back to one row per fetch when executed again.
  layer_.SetSQLString("SELECT ID FROM " + T("ROWS23") + " WHERE ID = 7");
  // Executing the set again by its number resets it to one row per fetch, and the single row with
  // ID 7 is read.
  layer_.ExecuteSQL(set);
  layer_.GetNextRow(set);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "7");
}

TEST_P(OdbcLayerTest, ScrollFetchStartsAtTheFirstRow) {
  Exec("CREATE TABLE " + T("SCROLL") + " (ID INTEGER)");
  for (int i = 1; i <= 3; ++i) Exec("INSERT INTO " + T("SCROLL") + " VALUES (" + std::to_string(i) + ")");
  Run("SELECT ID FROM " + T("SCROLL") + " ORDER BY ID");
  // SQL_FETCH_LAST as the first scroll fetch still gives the first row, "1", and SQL_FETCH_NEXT
  // then moves to "2".
  layer_.GetNextRowScroll(SQL_FETCH_LAST, 0);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "1");
  layer_.GetNextRowScroll(SQL_FETCH_NEXT, 0);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "2");
}

TEST_P(OdbcLayerTest, CountersCountStatementsAndRowRequests) {
  layer_.ResetCounters();
  const int set = Run("SELECT 1");
  layer_.GetNextRow(set);
  layer_.GetNextRow(set);
  // One executed statement counts once, and each GetNextRow counts as a retrieval request, whether
  // or not it finds a row.
  EXPECT_EQ(layer_.SqlStatementsSubmitted(), 1);
  EXPECT_EQ(layer_.RetrievalRequestsSubmitted(), 2);
}

TEST_P(OdbcLayerTest, ObserverSeesTheOracleTextAndTheDriverGetsItsDialect) {
  std::vector<std::string> seen;
  layer_.SetStatementObserver([&](std::string_view sql) { seen.emplace_back(sql); });
  Exec("CREATE TABLE " + T("RAW") + " (R " + (db_.engine == Engine::SQLite ? "BLOB" : "BYTEA") + ")");
  Exec("INSERT INTO " + T("RAW") + " VALUES (" +
       (db_.engine == Engine::SQLite ? "X'00C3A9FF'" : "decode('00C3A9FF', 'hex')") + ")");
  Run("SELECT UNIQUE RAWTOHEX(R) FROM " + T("RAW"));
  layer_.GetNextRow(-1);
  EXPECT_EQ(layer_.CurrentRow(1, -1), "00C3A9FF");
  // The observer records the statement text as given, with UNIQUE and RAWTOHEX, while the driver
  // gets a form its engine runs, yielding the hex "00C3A9FF".
  EXPECT_EQ(seen.back(), "SELECT UNIQUE RAWTOHEX(R) FROM " + T("RAW"));
  Run("SELECT 'caf' || HEXTORAW('C3A9') || CHR(33), CHR(195) || CHR(169)");
  layer_.GetNextRow(-1);
  // HEXTORAW('C3A9') and CHR(195) || CHR(169) each come back as the two bytes C3 A9.
  EXPECT_EQ(layer_.CurrentRow(1, -1), "caf\xC3\xA9!");
  EXPECT_EQ(layer_.CurrentRow(2, -1), "\xC3\xA9");
}

// Each TEST_P runs once for SQLite and once for PostgreSQL, named by EngineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, OdbcLayerTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL), testing::EngineParamName);

// Behaviour that needs no database.
TEST(OdbcLayerOffline, SavedSetStackGrowsAndPopsInReverse) {
  ZerudidReaderDllClass6 layer;
  // A pop on an empty stack leaves set 0 current, and eleven pushes followed by eleven pops return
  // to 0.
  layer.PopResultSet();
  EXPECT_EQ(layer.ResultSet(), 0);
  for (int i = 0; i < 11; ++i) layer.PushResultSet();
  for (int i = 0; i < 11; ++i) layer.PopResultSet();
  EXPECT_EQ(layer.ResultSet(), 0);
}

TEST(OdbcLayerOffline, CheckResultSetAnswersFalseUntilArmed) {
  ZerudidReaderDllClass6 layer;
  // A fresh layer answers false for -1 and true for 0, while SetResultSet(-1) raises 380 naming
  // -1.
  EXPECT_FALSE(layer.CheckResultSet(-1));
  EXPECT_TRUE(layer.CheckResultSet(0));
  {
    const RaisedError e = ExpectRaised(380, [&] { layer.SetResultSet(-1); });
    EXPECT_EQ(e.Description(), "Invalid value for ResultSet property (-1)");
  }
}

TEST(OdbcLayerOffline, TraceFileDefaultsToTheUsersLogFolder) {
  ZerudidReaderDllClass6 layer;
  layer.SetTraceOn(true);
  EXPECT_TRUE(layer.TraceOn());
  // With no file name given, tracing writes to log.log in PrivateLogFolder rather than to a
  // drive-letter path.
  EXPECT_EQ(layer.TraceFileName(), PrivateLogFolder() + "/log.log");
  EXPECT_EQ(layer.TraceFileName().find("c:"), std::string::npos);
}

TEST(OdbcLayerOffline, BindParameterChecksItsArguments) {
  ZerudidReaderDllClass6 layer;
  struct Case {
    int sequence, inOut, type;
    std::string message;
  };
  // BindParameter accepts only a sequence of 1 or more, in/out value 4 and value type 1. Each
  // violation raises 380 with its own message.
  const std::vector<Case> cases = {
      {0, 4, 1, "Invalid value for Sequence property in BindParameter (0); must be 1 or higher"},
      {1, 1, 1, "Invalid value for Input/Output property in BindParameter (1); only output allowed"},
      {1, 4, 9, "Invalid value for ValueType property in BindParameter (9); must be character (1)"},
  };
  for (const Case& c : cases) {
    {
      const RaisedError e = ExpectRaised(380, [&] { layer.BindParameter(c.sequence, c.inOut, c.type, "x"); });
      EXPECT_EQ(e.Description(), c.message);
    }
  }
  layer.BindParameter(1, 4, 1, "AB");
  // After a valid bind but with no statement executed, fetching parameter 1 raises.
  EXPECT_THROW(layer.FetchParameter(1, 0), RaisedError);
}

TEST(OdbcLayerOffline, VersionIsThreeNumbers) {
  ZerudidReaderDllClass6 layer;
  // The version is three dot-separated numbers.
  EXPECT_EQ(layer.Version(), "0.1.0");
}

}  // namespace
}  // namespace tamsel
