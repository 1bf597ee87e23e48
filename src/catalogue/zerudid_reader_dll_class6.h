#pragma once
// The ODBC connection layer: one environment, one connection and a table of
// numbered statements (result sets). Set 0 is the retrieval statement of the
// catalogue reader; sets 1 upward are opened for the reader's callers and
// live until Disconnect. ODBC failures become RaisedError with the source
// "VodiRazaVUR". The ODBC headers stay inside the catalogue library: handles
// are opaque here, and the few ODBC integer types are written as the plain
// types they are (the sources check that they agree).
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/lock_wait_handler.h"
#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_handle.h"
#include "catalogue/sql_dialect.h"

namespace tamsel {

// An ODBC environment, connection or statement handle, as callers see it.
using OdbcHandle = void*;

class ZerudidReaderDllClass6 {
 public:
  ZerudidReaderDllClass6();
  ~ZerudidReaderDllClass6();
  ZerudidReaderDllClass6(const ZerudidReaderDllClass6&) = delete;
  ZerudidReaderDllClass6& operator=(const ZerudidReaderDllClass6&) = delete;

  bool CheckResultSet(int icSet);
  void ConnectToZerudid();
  void ConnectToCatalogue() { ConnectToZerudid(); }
  void AssignStatementHandle();
  void Disconnect();

  const std::string& PWD() const { return pwd_; }
  void SetPWD(std::string_view value) { pwd_ = value; }
  const std::string& uID() const { return uid_; }
  void SetuID(std::string_view value) { uid_ = value; }
  const std::string& DSN() const { return dsn_; }
  void SetDSN(std::string_view value) { dsn_ = value; }

  int ResultSet() const { return resultSet_; }
  void SetResultSet(int value);
  void PushResultSet();
  void PopResultSet();

  bool IsRetrieval() const { return isRetrieval_; }
  void SetIsRetrieval(bool value);

  // Get: the text last executed on the current set. Set: the text for the
  // next ExecuteSQL.
  std::string SQLString() const;
  void SetSQLString(std::string_view value);
  void ExecuteSQL(int ixSet);
  void ExecuteSearch() { ExecuteSQL(-1); }
  void MyExecuteSQL(std::string_view sSQL, OdbcHandle lStmt, bool bCameHereFromInternalExecuteSql);
  void FreeStatement(OdbcHandle lStmt);

  OdbcHandle ResultSetStatement() const;
  OdbcHandle RetrieveStatement() const { return retrieveStatement_; }
  int ResultSetSearchType() const;
  void SetResultSetSearchType(int value);

  // Rows and columns.
  void RealNextRow(OdbcHandle lStmt);
  void GetNextRow(int ixSet);
  void GetNextRowScroll(long lFetchDirection, int iRowsToScroll);
  std::string CurrentRow(int iColumnOrResultSet, int iColumnFromCaller);
  int CurrentRowLength(int iColumnOrResultSet, int iColumnFromCaller);
  void DisplayResultHeaders();
  std::string ColumnHeaders(int ixSet);
  int ColumnCount(int ixSet);
  int ResultSetColumns() const;
  void SetResultSetColumns(int value);
  void ResultSetColumnDataType(int iColumn, int iValue);
  int RowsPerFetch() const;
  void SetRowsPerFetch(int value) { pendingRowsPerFetch_ = value; }

  // Output parameters.
  void BindParameter(int iSequence, int iInOut, int iValueType, std::string_view vValue);
  std::string FetchParameter(int iSequence, int ixSet);

  bool TraceOn();
  void SetTraceOn(bool value);
  const std::string& TraceFileName() const { return traceFileName_; }
  void SetTraceFileName(std::string_view value) { traceFileName_ = value; }

  std::string Version() const;
  // Handles handed in stay the caller's and must outlive the layer; the
  // statements the layer opens on them are its own and freed when it goes.
  OdbcHandle EnvironmentHandle() const { return environmentHandle_; }
  void SetEnvironmentHandle(OdbcHandle value);
  OdbcHandle DatabaseHandle() const { return databaseHandle_; }
  void SetDatabaseHandle(OdbcHandle value);

  long SqlStatementsSubmitted() const { return sqlStatementsSubmitted_; }
  long RetrievalRequestsSubmitted() const { return retrievalRequestsSubmitted_; }
  void ResetCounters();

  // Ours: what the rest of the reader needs to know of the connection.
  bool Connected() const { return connected_; }
  int HighestSet() const { return highestSet_; }
  const std::string& LastErrorText() const { return lastErrorText_; }
  // True when the last row fetch of any set delivered a row (an empty first
  // column then does not mean the end of the rows).
  bool LastFetchFoundRow() const { return lastFetchFoundRow_; }
  SqlDialect Dialect() const { return dialect_; }
  // Transactions of a writing client (the catalogue loader): with auto-commit
  // off, Commit ends each unit of work.
  void SetAutoCommit(bool on);
  // A statement of the caller's on the connection, for at most `maxRows`
  // rows of each result (0: all), freed when the owner goes.
  OdbcStatementOwner OpenStatement(long maxRows);
  void Commit();
  // Undoes the open transaction.
  void Rollback();
  // Closes the cursor of every set, rows read or not; the statements stay
  // prepared. A driver that fetches through cursors it declares (psqlODBC
  // with UseDeclareFetch=1) keeps a transaction open, and the catalogue's
  // tables locked against a change of their columns, while any cursor of
  // the connection is open: a reader that holds one while a writer waits
  // behind such a change would wait for that writer in turn. A set read
  // to its end closes its cursor there.
  void CloseCursors() noexcept;
  // While a handler is set, a statement that waits for another session's
  // lock gives the wait up after kLockWaitSlice and asks the handler what
  // then (see lock_wait_handler.h); without one (nullptr) it waits as the
  // data source says. A SQLite connection takes this only as it connects:
  // the caller connects again for a change to count. The handler must
  // outlive its use.
  void SetLockWaitHandler(LockWaitHandler* handler);
  // A login that gets no answer within `seconds` is given up, with
  // CatalogueNotAnswering (none: the driver's own wait). Counts from the
  // next connection.
  void SetLoginTimeout(std::optional<int> seconds) { loginTimeout_ = seconds; }
  // A statement the server has not answered within `limit` is ended there,
  // with CatalogueNotAnswering (PostgreSQL's statement_timeout; other
  // engines run as they do); none: as long as it takes. Counts at once.
  void SetStatementTimeLimit(std::optional<std::chrono::milliseconds> limit);
  // Called with every statement text handed to the driver, before dialect
  // rendering (tests and the debug log use it).
  void SetStatementObserver(std::function<void(std::string_view)> observer) {
    observer_ = std::move(observer);
  }

 private:
  struct PendingParameter {
    bool InUse = false;
    int Sequence = 0;
    int InOut = 0;
    int CType = 0;
    int SqlType = 0;
    int ColumnSize = 0;
    int DecimalDigits = 0;
    int NumericValue = 0;
    std::array<char, 257> ValueBuffer{};
    std::string ValueText;
    long BufferLength = 0;
    long BindIndicator = 0;
    long FetchIndicator = 0;
  };

  struct ResultSetEntry {
    OdbcStatementOwner Statement;
    std::string ColumnHeaders;
    int ColumnCount = 0;
    int ParameterCount = 0;
    int RowsPerFetch = 0;
    std::string SqlText;
    std::array<std::string, 11> ColumnText;
    std::array<std::string, 11> ColumnLength;
    std::vector<int> ColumnCType = std::vector<int>(2, 0);
    int SearchType = 0;
    bool IsPrepared = false;
    bool ScrollStarted = false;
    // Its cursor was closed (its rows all read, or CloseCursors): a fetch
    // finds no row until it is executed again.
    bool CursorClosed = false;
    std::vector<std::string> RowCache;
    long RowsInCache = 0;
    std::vector<PendingParameter> Parameters;
  };

  static constexpr int kBlockColumns = 9;
  static constexpr int kBlockRows = 25;
  static constexpr int kBlockCell = 300;

  ResultSetEntry& Current() { return sets_[static_cast<std::size_t>(resultSet_)]; }
  const ResultSetEntry& Current() const { return sets_[static_cast<std::size_t>(resultSet_)]; }
  void SelectSet(int ixSet);
  // The set and column a CurrentRow call names, both checked.
  const ResultSetEntry& RowCellSet(int iColumnOrResultSet, int iColumnFromCaller, int& column);
  // The driver's diagnostics after a failure: the environment's, the
  // connection's and those of `statement` (none for a failure of the
  // connection), kept as records and as text.
  void CollectOdbcErrorText(OdbcHandle statement = nullptr);
  // The failure of a statement: its own diagnostics, or the connection's
  // when it has none, and the statement's text.
  [[noreturn]] void RaiseStatementFailure(OdbcHandle statement, std::string_view sql);
  void BindPendingParameters(OdbcHandle lStmt);
  void CountResultColumns();
  void BindBlockColumns(OdbcHandle statement);
  void SetUpBlockFetch(OdbcHandle statement, int rows);
  void FetchFromBlock(ResultSetEntry& set, OdbcHandle lStmt);
  // The cursor goes, and with it what it holds; a fetch then finds no row.
  static void CloseCursor(ResultSetEntry& set, OdbcHandle statement) noexcept;
  void ReadColumns(ResultSetEntry& set, OdbcHandle lStmt, bool withLengths);
  void ReadOutputParameters(ResultSetEntry& set, OdbcHandle statement);
  void RealNextRowScroll(OdbcHandle statement, short direction, long rows);
  void FreeAllHandles();
  std::string Render(std::string_view sql) const { return RenderSql(sql, dialect_); }
  // Has a server give a wait for another session's lock up after a slice
  // while a handler is set, and otherwise as the data source says; learns
  // the session's process on the server.
  void ApplyLockWaits() noexcept;
  // Runs a statement of the connection that returns nothing the caller
  // reads; false when the driver refused it.
  bool RunQuietly(std::string_view sql) noexcept;
  // A handler is set and the data source is a SQLite one whose name a
  // connection string can hold.
  bool SlicedSqliteSource() const;
  // The connection string that connects to the data source with a slice's
  // time-out.
  std::string SlicedConnectionString() const;
  // A sliced connection's opening is over: told to the handler as a try
  // that came back, and as the end of any wait when it was refused.
  void OpeningEnded(bool opened);
  // Has the server end a statement at the time limit, or no longer.
  void ApplyStatementLimit() noexcept;
  // A refused connection, or one that got no answer within the login
  // time-out after `took`: its handles freed and the driver's words raised.
  [[noreturn]] void FailToConnect(long long rc, std::chrono::steady_clock::duration took);

  // The handles in use, handed in or ours; ours are also held by the owners
  // below, which free them (the connection before its environment).
  OdbcHandle environmentHandle_ = nullptr;
  OdbcHandle databaseHandle_ = nullptr;
  OdbcHandle retrieveStatement_ = nullptr;  // set 0's statement
  OdbcEnvironmentOwner ownedEnvironment_;
  OdbcConnectionOwner ownedConnection_;
  bool connected_ = false;
  bool isRetrieval_ = false;
  bool traceOn_ = false;
  bool handlesHandedIn_ = false;
  bool sqlTextChanged_ = false;
  int resultSet_ = 0;
  int highestSet_ = 0;
  int lowestRowSet_ = 1;
  std::vector<int> savedSets_ = std::vector<int>(2, 0);
  int savedSetsTop_ = 0;
  bool raiseOnInvalidSet_ = false;
  int pendingRowsPerFetch_ = 0;
  std::string pwd_, uid_, dsn_;
  std::string sqlString_;
  std::string lastErrorText_;
  std::vector<OdbcDiagnostic> lastDiagnostics_;
  std::string traceFileName_;
  long sqlStatementsSubmitted_ = 0;
  long retrievalRequestsSubmitted_ = 0;
  std::deque<ResultSetEntry> sets_ = std::deque<ResultSetEntry>(2);
  std::vector<PendingParameter> pendingParameters_;
  int pendingParameterHigh_ = 0;

  // Block fetch (one set at a time).
  std::vector<unsigned short> rowStatus_;
  unsigned long rowsFetched_ = 0;
  int blockRowIndex_ = 0;
  std::vector<char> blockCells_;
  std::vector<long> blockIndicators_;

  bool lastFetchFoundRow_ = false;
  SqlDialect dialect_ = SqlDialect::Oracle;
  LockWaitHandler* lockWaitHandler_ = nullptr;
  // The connection was made with a slice's time-out of the SQLite driver.
  bool slicedConnection_ = false;
  // The connection's process on the server (0: none known).
  long long serverProcess_ = 0;
  std::optional<int> loginTimeout_;
  std::optional<std::chrono::milliseconds> statementLimit_;
  // The connection's session was told a statement time limit.
  bool statementLimitSet_ = false;
  std::function<void(std::string_view)> observer_;
};

}  // namespace tamsel
