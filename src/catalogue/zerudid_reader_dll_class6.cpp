/*
 * Wraps one ODBC connection and a list of numbered result sets, each with its own statement
 * handle, for running SQL text against a catalogue database. Connecting allocates the environment
 * and connection unless both were handed in. It connects by data source name, or, for a SQLite
 * source under a lock-wait handler, through a connection string carrying a slice time-out, then
 * records the dialect and gives set 0 its statement. ExecuteSQL connects on demand, picks or
 * creates a set, carries over pending parameters and rows per fetch, and calls MyExecuteSQL, which
 * sends the statement again whenever the lock-wait handler asks after a busy failure. Failures
 * keep their ODBC diagnostics in lastErrorText_ and lastDiagnostics_ before throwing, and
 * PostgreSQL session settings close all cursors before they are sent.
 */
#include "catalogue/zerudid_reader_dll_class6.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <type_traits>

#include "catalogue/odbc_session.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/folders.h"
#include "platform/numeric_value.h"
#include "platform/private_file.h"
#include "platform/program_version.h"
#include "platform/string_basics.h"
#include "platform/raised_error.h"

namespace tamsel {

// The header writes the ODBC types as the plain types they are here.
static_assert(std::is_same_v<SQLHANDLE, OdbcHandle> && std::is_same_v<SQLHSTMT, OdbcHandle> &&
              std::is_same_v<SQLHDBC, OdbcHandle> && std::is_same_v<SQLHENV, OdbcHandle>);
// The integer types are pinned too, so the casts in this file between these SQL types and long,
// int, unsigned short and short keep their width.
static_assert(std::is_same_v<SQLLEN, long> && std::is_same_v<SQLULEN, unsigned long> &&
              std::is_same_v<SQLINTEGER, int> && std::is_same_v<SQLUSMALLINT, unsigned short> &&
              std::is_same_v<SQLSMALLINT, short>);

namespace {

// Source passed with each RaisedError and lock-wait error thrown in this file.
constexpr const char* kSource = "VodiRazaVUR";
constexpr SQLLEN kFetchBuffer = 2048;

// SQL_SUCCESS_WITH_INFO counts as success; SQL_NO_DATA and SQL_NEED_DATA do not, so the callers
// that accept them test for them separately.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Error numbers here are offsets from kObjectErrorBase; the 380 errors for invalid property values
// are thrown with no base added.
[[noreturn]] void Raise(long offset, std::string description) {
  throw RaisedError(kObjectErrorBase + offset, kSource, std::move(description));
}

}  // namespace

ZerudidReaderDllClass6::ZerudidReaderDllClass6() = default;

// Handles handed in belong to the caller and are neither disconnected nor freed; otherwise
// Disconnect frees statements, connection and environment.
ZerudidReaderDllClass6::~ZerudidReaderDllClass6() {
  if (!handlesHandedIn_) Disconnect();
}

// Valid sets run from 0 to highestSet_. A valid index disarms raiseOnInvalidSet_, so arming lasts
// for one check; an invalid one throws 380 only when armed and otherwise returns false. E.g. with
// highestSet_ 2, index 3 throws from SetResultSet.
bool ZerudidReaderDllClass6::CheckResultSet(int icSet) {
  if (icSet >= 0 && icSet <= highestSet_) {
    raiseOnInvalidSet_ = false;
    return true;
  }
  if (raiseOnInvalidSet_) {
    throw RaisedError(380, kSource, "Invalid value for ResultSet property (" + std::to_string(icSet) + ")");
  }
  return false;
}

// Arms the check so an out-of-range value throws; resultSet_ changes only for a valid index.
void ZerudidReaderDllClass6::SetResultSet(int value) {
  raiseOnInvalidSet_ = true;
  if (CheckResultSet(value)) resultSet_ = value;
}

// Only validates ixSet, throwing when it is out of range; resultSet_ is left as it was.
void ZerudidReaderDllClass6::SelectSet(int ixSet) {
  raiseOnInvalidSet_ = true;
  CheckResultSet(ixSet);
}

// Returns at once while connected_. Every connect, including one on handed-in handles, reads the
// DBMS name and allocates set 0's statement, and connected_ is set only after that statement
// exists.
void ZerudidReaderDllClass6::ConnectToZerudid() {
  if (connected_) return;
  // Handles are taken as handed in only while both are live; ours are
  // zeroed whenever they are freed, so a failed connect or a disconnect
  // starts afresh here instead of reusing freed handles.
  if (environmentHandle_ == nullptr || databaseHandle_ == nullptr) {
    // Drops a lone handle left by only one of the two setters, so both are made afresh.
    environmentHandle_ = nullptr;
    databaseHandle_ = nullptr;
    // Connection before environment, as the connection is allocated from it.
    ownedConnection_.reset();
    ownedEnvironment_.reset();
    SQLHENV environment = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
      Raise(1004, "Could not allocate an environment handle");
    }
    // Held here until the connection is also allocated, so a throw before the move below leaves
    // the members untouched.
    OdbcEnvironmentOwner newEnvironment(environment);
    // ODBC 3 behaviour has to be declared on the environment before a connection can be allocated
    // from it.
    if (!Succeeded(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
      Raise(1004, "Could not allocate an environment handle (ODBC 3 refused)");
    }
    SQLHDBC connection = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
      Raise(1005, "Could not allocate a connection handle");
    }
    // Ours from here on: a failure below frees both, connection first.
    ownedEnvironment_ = std::move(newEnvironment);
    ownedConnection_.reset(connection);
    environmentHandle_ = environment;
    databaseHandle_ = connection;
    // The driver manager opens the trace itself: the file is made first, for
    // its owner only and not through a link, or no trace is written.
    // A trace the driver manager refuses is a debugging aid lost, not a
    // failed connection: tracing is switched on only once it has its file.
    if (traceOn_ && !traceFileName_.empty() && PreparePrivateFile(traceFileName_) &&
        Succeeded(SQLSetConnectAttr(databaseHandle_, SQL_ATTR_TRACEFILE, const_cast<char*>(traceFileName_.c_str()),
                                    SQL_NTS)) &&
        !Succeeded(SQLSetConnectAttr(databaseHandle_, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_ON),
                                     0))) {
      // Reached only when the file was prepared and accepted but switching the trace on was
      // refused; the trace-off call after connecting then runs.
      traceOn_ = false;
    }
    // A SQLite catalogue waits for another connection's lock as it connects
    // too, as long as its time-out: a reader that waits in slices connects
    // with a slice's (see below).
    slicedConnection_ = SlicedSqliteSource();
    // Built either way, but only a sliced connection sends it.
    std::string text = SlicedConnectionString();
    if (loginTimeout_) {
      // Clamped to at least one second, e.g. 0 or -5 becomes 1, since a zero login time-out means
      // no time-out in ODBC.
      const auto seconds = static_cast<SQLULEN>(std::max(1, *loginTimeout_));
      SQLSetConnectAttr(databaseHandle_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
    }
    // FailToConnect compares the time taken with the login time-out to tell a time-out from other
    // failures.
    const auto began = std::chrono::steady_clock::now();
    // Opening the file waits unseen for another program that writes a change
    // into it: a wait of the next statement counts from here.
    if (slicedConnection_) lockWaitHandler_->UnderWay(true);
    // A sliced SQLite source connects through the string with the slice as its time-out; any other
    // source connects by name, user and password.
    const SQLRETURN rc =
        slicedConnection_
            ? SQLDriverConnect(databaseHandle_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                               static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)
            : SQLConnect(databaseHandle_, reinterpret_cast<SQLCHAR*>(dsn_.data()),
                         static_cast<SQLSMALLINT>(dsn_.size()), reinterpret_cast<SQLCHAR*>(uid_.data()),
                         static_cast<SQLSMALLINT>(uid_.size()), reinterpret_cast<SQLCHAR*>(pwd_.data()),
                         static_cast<SQLSMALLINT>(pwd_.size()));
    // Ends the under-way state in either case; a failed opening also ends the wait.
    if (slicedConnection_) OpeningEnded(Succeeded(rc));
    // FailToConnect frees both handles and always throws.
    if (!Succeeded(rc)) FailToConnect(rc, std::chrono::steady_clock::now() - began);
    // Sent after every connect made here, so the connection traces only while traceOn_ is still
    // true.
    if (!traceOn_) {
      SQLSetConnectAttr(databaseHandle_, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
    }
  }
  // Read on every connect, handed-in handles too; if SQLGetInfo fails, dialect_ keeps its earlier
  // value.
  char dbms[128] = {0};
  SQLSMALLINT dbmsLength = 0;
  if (Succeeded(SQLGetInfo(databaseHandle_, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength))) {
    dialect_ = SqlDialectFromDbmsName(dbms);
  }
  // The SQLite driver takes its time-out for another connection's lock
  // only as it connects, and only from a connection string: a reader whose
  // waits are taken in slices connects again so (a data source whose name
  // a connection string cannot hold waits as it says). A SQLite catalogue
  // has no accounts to sign on with.
  if (lockWaitHandler_ != nullptr && dialect_ == SqlDialect::SQLite && !handlesHandedIn_ && !slicedConnection_ &&
      !dsn_.empty() && dsn_.find_first_of(";={}[]") == std::string::npos) {
    // Reached when the connected DBMS turns out to be SQLite although SlicedSqliteSource did not
    // say so beforehand, with owned handles and a plain name: the connection is dropped and made
    // again with the slice time-out.
    std::string text = SlicedConnectionString();
    // SQLDisconnect leaves the connection handle allocated, so the same handle connects again.
    SQLDisconnect(databaseHandle_);
    const auto began = std::chrono::steady_clock::now();
    // Same order as the first connect: under way before the call, OpeningEnded after it.
    lockWaitHandler_->UnderWay(true);
    const SQLRETURN rc = SQLDriverConnect(databaseHandle_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    OpeningEnded(Succeeded(rc));
    if (!Succeeded(rc)) FailToConnect(rc, std::chrono::steady_clock::now() - began);
  }
  // This becomes set 0's statement; later sets get theirs from AssignStatementHandle.
  SQLHSTMT retrieve = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &retrieve))) {
    Raise(1007, "Could not allocate a 'retrieval' statement handle");
  }
  // Set 0 owns the handle; retrieveStatement_ is only a copy, cleared again in FreeAllHandles.
  sets_[0].Statement.reset(retrieve);
  retrieveStatement_ = retrieve;
  connected_ = true;
  // A new session has none of our statement_timeout, so no RESET is sent unless a limit is set.
  statementLimitSet_ = false;
  // Both run after connected_ is set, because each closes cursors and CloseCursors does nothing
  // while unconnected.
  if (lockWaitHandler_ != nullptr) ApplyLockWaits();
  ApplyStatementLimit();
}

// Called only after a sliced connect attempt, so lockWaitHandler_ is not null here.
void ZerudidReaderDllClass6::OpeningEnded(bool opened) {
  lockWaitHandler_->UnderWay(false);
  // A connection not made leaves no wait for a statement to go on with.
  if (!opened) lockWaitHandler_->Ended();
}

// A name holding any of ;={}[] could not stand inside a DSN=...; string, so such sources, and all
// sources without a handler, connect through SQLConnect.
bool ZerudidReaderDllClass6::SlicedSqliteSource() const {
  return lockWaitHandler_ != nullptr && !dsn_.empty() && dsn_.find_first_of(";={}[]") == std::string::npos &&
         IsSqliteDataSource(dsn_);
}

// If the slice were 250 ms, data source cat would give DSN=cat;Timeout=250.
std::string ZerudidReaderDllClass6::SlicedConnectionString() const {
  return "DSN=" + dsn_ + ";Timeout=" + std::to_string(std::chrono::milliseconds(kLockWaitSlice).count());
}

// Reads the diagnostics before freeing the handles they come from, then always throws: a timed-out
// login as CatalogueNotAnswering with the first record's SQLSTATE and native error, anything else
// as error 1006 with the return code.
void ZerudidReaderDllClass6::FailToConnect(long long rc, std::chrono::steady_clock::duration took) {
  CollectOdbcErrorText();
  ownedConnection_.reset();
  ownedEnvironment_.reset();
  databaseHandle_ = nullptr;
  environmentHandle_ = nullptr;
  // The SQLite driver has no login to time out.
  if (loginTimeout_ && !slicedConnection_ && LoginTimedOut(took, *loginTimeout_, lastErrorText_)) {
    throw CatalogueNotAnswering(lastDiagnostics_.empty() ? std::string() : lastDiagnostics_.front().SqlState,
                                LoginNotAnsweredText(*loginTimeout_, "could not establish a database connection to " +
                                                                         dsn_ + ": " + lastErrorText_),
                                lastDiagnostics_.empty() ? 0 : lastDiagnostics_.front().NativeError);
  }
  Raise(1006, "Could not establish a database connection to " + dsn_ + "\n\n" + lastErrorText_ + "\n" + Str(rc));
}

// An unchanged limit sends nothing; while unconnected the limit is only stored and is applied at
// the next connect.
void ZerudidReaderDllClass6::SetStatementTimeLimit(std::optional<std::chrono::milliseconds> limit) {
  if (limit == statementLimit_) return;
  statementLimit_ = limit;
  if (connected_) ApplyStatementLimit();
}

// Only PostgreSQL sessions on owned handles take the setting. statementLimitSet_ records whether
// our SET is in force, so clearing a limit sends RESET only after a SET. E.g. 1500 ms sends SET
// statement_timeout = '1500ms'; zero or less is sent as 1ms. A refused statement is not reported.
void ZerudidReaderDllClass6::ApplyStatementLimit() noexcept {
  if (dialect_ != SqlDialect::PostgreSQL || handlesHandedIn_) return;
  if (!statementLimit_ && !statementLimitSet_) return;
  CloseCursors();
  statementLimitSet_ = statementLimit_.has_value();
  RunQuietly(statementLimit_ ? "SET statement_timeout = '" +
                                   std::to_string(std::max<long long>(1, statementLimit_->count())) + "ms'"
                             : std::string("RESET statement_timeout"));
}

// Only a change between having and not having a handler touches the session; swapping one handler
// for another keeps the settings.
void ZerudidReaderDllClass6::SetLockWaitHandler(LockWaitHandler* handler) {
  if (handler == lockWaitHandler_) return;
  const bool slicedBefore = lockWaitHandler_ != nullptr;
  lockWaitHandler_ = handler;
  if (connected_ && slicedBefore != (handler != nullptr)) ApplyLockWaits();
}

// Runs on a statement of its own, so no set's cursor is touched; SQL_NO_DATA counts as success for
// a statement that affects no row. Its callers in this file ignore the result.
bool ZerudidReaderDllClass6::RunQuietly(std::string_view sql) noexcept {
  SQLHSTMT h = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &h))) return false;
  const OdbcStatementOwner statement(h);
  std::string text(sql);
  const SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  return Succeeded(rc) || rc == SQL_NO_DATA;
}

// Sets or resets lock_timeout for the PostgreSQL session to one slice, and learns the server
// process id while a handler is set.
void ZerudidReaderDllClass6::ApplyLockWaits() noexcept {
  // A SQLite connection has its time-out from its connection (see
  // ConnectToZerudid); a server's session is told.
  if (dialect_ != SqlDialect::PostgreSQL) return;
  const bool sliced = lockWaitHandler_ != nullptr;
  const long long slice = std::chrono::milliseconds(kLockWaitSlice).count();
  // Nothing of a declared cursor's unit of work takes the setting with it.
  CloseCursors();
  // For the session; a slice's wait given up ends the statement alone.
  RunQuietly(sliced ? "SET lock_timeout = '" + std::to_string(slice) + "ms'" : std::string("RESET lock_timeout"));
  // Read once per connection, as Disconnect puts serverProcess_ back to 0; the id goes to the
  // handler when a slice is given up.
  if (sliced && serverProcess_ == 0) {
    SQLHSTMT h = nullptr;
    if (Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &h))) {
      const OdbcStatementOwner statement(h);
      // Cast to text so it is fetched as a character string and parsed below.
      SQLCHAR text[] = "SELECT CAST(pg_backend_pid() AS TEXT)";
      char value[32] = {0};
      SQLLEN length = 0;
      if (Succeeded(SQLExecDirect(h, text, SQL_NTS)) && Succeeded(SQLFetch(h)) &&
          Succeeded(SQLGetData(h, 1, SQL_C_CHAR, value, sizeof value, &length)) && length > 0) {
        long long process = 0;
        const auto parsed = std::from_chars(value, value + std::strlen(value), process);
        // A failed parse leaves serverProcess_ at 0, so the next call tries again.
        if (parsed.ec == std::errc{}) serverProcess_ = process;
      }
    }
  }
}

// Statements first, then the connection (disconnected) and its environment.
// Handles handed in are not ours and are left alone.
void ZerudidReaderDllClass6::FreeAllHandles() {
  // Clearing sets_ disposes of every set's statement before the connection goes; one empty entry
  // is put back so set 0 exists for the next connect.
  sets_.clear();
  sets_.emplace_back();
  retrieveStatement_ = nullptr;
  highestSet_ = 0;
  ownedConnection_.reset();
  ownedEnvironment_.reset();
  databaseHandle_ = nullptr;
  environmentHandle_ = nullptr;
}

void ZerudidReaderDllClass6::Disconnect() {
  // Handed-in handles are never disconnected here.
  if (handlesHandedIn_ || !connected_) return;
  serverProcess_ = 0;
  FreeAllHandles();
  connected_ = false;
  // Back to set 0, the only set left after FreeAllHandles.
  resultSet_ = 0;
}

// Makes a new set only when the current set is 0; a chosen set of 1 or more reuses its statement.
// E.g. with highestSet_ 2 and resultSet_ 0, set 3 is created, made current and given a new
// statement.
void ZerudidReaderDllClass6::AssignStatementHandle() {
  if (resultSet_ >= 1) return;
  ++highestSet_;
  if (sets_.size() < static_cast<std::size_t>(highestSet_) + 1) sets_.resize(static_cast<std::size_t>(highestSet_) + 1);
  ResultSetEntry& entry = sets_[static_cast<std::size_t>(highestSet_)];
  // Clears whatever an earlier use left in this slot.
  entry = ResultSetEntry{};
  if (sets_[0].ColumnCType.size() < 2) sets_[0].ColumnCType.resize(2, 0);
  // Cannot throw: highestSet_ was just raised to this very index.
  SetResultSet(highestSet_);
  SQLHSTMT h = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &h))) {
    Raise(1003, "Could not allocate a statement handle for set " + std::to_string(highestSet_));
  }
  entry.SearchType = 0;
  entry.Statement.reset(h);
}

// The top is raised before the write, so savedSets_[savedSetsTop_] is the latest set saved; the
// list grows ten entries at a time.
void ZerudidReaderDllClass6::PushResultSet() {
  ++savedSetsTop_;
  if (static_cast<std::size_t>(savedSetsTop_) >= savedSets_.size()) savedSets_.resize(savedSets_.size() + 10, 0);
  savedSets_[static_cast<std::size_t>(savedSetsTop_)] = resultSet_;
}

// Restores through an armed SetResultSet, so a saved set that no longer exists, e.g. set 2 after a
// Disconnect, throws 380.
void ZerudidReaderDllClass6::PopResultSet() {
  // Popping more than was pushed stays at the bottom entry, set 0.
  SetResultSet(savedSets_[static_cast<std::size_t>(std::max(savedSetsTop_, 0))]);
  if (savedSetsTop_ > 0) --savedSetsTop_;
}

void ZerudidReaderDllClass6::SetIsRetrieval(bool value) {
  isRetrieval_ = value;
  lowestRowSet_ = value ? 0 : 1;
}

// The text last executed on the current set, not the pending sqlString_.
std::string ZerudidReaderDllClass6::SQLString() const { return Current().SqlText; }

// Marks the text changed so the next ExecuteSQL with parameters prepares it again.
void ZerudidReaderDllClass6::SetSQLString(std::string_view value) {
  sqlString_ = value;
  sqlTextChanged_ = true;
}

SQLHSTMT ZerudidReaderDllClass6::ResultSetStatement() const { return Current().Statement.get(); }

int ZerudidReaderDllClass6::ResultSetSearchType() const { return Current().SearchType; }

void ZerudidReaderDllClass6::SetResultSetSearchType(int value) { Current().SearchType = value; }

// Only closes the cursor; the handle stays allocated for reuse.
void ZerudidReaderDllClass6::FreeStatement(SQLHSTMT lStmt) {
  if (lStmt != nullptr) SQLFreeStmt(lStmt, SQL_CLOSE);
}

void ZerudidReaderDllClass6::ExecuteSQL(int ixSet) {
  // Checked before connecting, so a missing text opens no connection.
  if (sqlString_.empty()) Raise(1008, "No SQLString supplied");
  ConnectToZerudid();
  // A negative index keeps the current set.
  if (ixSet >= 0) SetResultSet(ixSet);
  AssignStatementHandle();
  ResultSetEntry& set = Current();
  SQLHSTMT h = set.Statement.get();
  set.SqlText = sqlString_;
  set.ScrollStarted = false;
  // pendingRowsPerFetch_ is used by this execution only and then cleared; the old mode is kept so
  // a return to single rows can unbind the block buffers.
  const bool wasBlockMode = set.RowsPerFetch > 0;
  set.RowsPerFetch = pendingRowsPerFetch_;
  pendingRowsPerFetch_ = 0;
  if (h != nullptr) {
    // The old cursor and parameter bindings go before the statement is used again.
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    if (set.RowsPerFetch > 0) {
      SetUpBlockFetch(h, set.RowsPerFetch);
    } else if (wasBlockMode) {
      // Back to one row per fetch: the block buffers are no longer bound.
      SQLFreeStmt(h, SQL_UNBIND);
      SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
      SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
      SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    }
  }
  rowsFetched_ = 0;
  // Parameters were bound since the last execute: changed text is prepared, and the pending values
  // are copied into the set and freed for the next statement.
  if (pendingParameterHigh_ > 0) {
    if (sqlTextChanged_) {
      set.IsPrepared = true;
      const std::string rendered = Render(set.SqlText);
      if (h != nullptr) {
        const SQLRETURN rc = SQLPrepare(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(rendered.c_str())), SQL_NTS);
        if (!Succeeded(rc)) {
          // Not executed later as if prepared: the failure is the statement's.
          set.IsPrepared = false;
          pendingParameterHigh_ = 0;
          sqlTextChanged_ = false;
          // RaiseStatementFailure always throws.
          RaiseStatementFailure(h, set.SqlText);
        }
      }
    }
    set.ParameterCount = pendingParameterHigh_;
    set.Parameters.resize(pendingParameters_.size());
    // From 1, as parameter numbers start at 1 and entry 0 is unused.
    for (std::size_t i = 1; i < pendingParameters_.size(); ++i) {
      set.Parameters[i] = pendingParameters_[i];
      pendingParameters_[i].InUse = false;
    }
    pendingParameterHigh_ = 0;
    // With no statement there is nothing to run; the set is left with no columns.
    if (h == nullptr) {
      set.ColumnCount = 0;
      set.ColumnHeaders.clear();
      return;
    }
  } else if (sqlTextChanged_ && set.ParameterCount == 0) {
    // Without new parameters the set stays prepared unless the text changed on a set holding no
    // parameters, which is then sent directly.
    set.IsPrepared = false;
  }
  sqlTextChanged_ = false;
  // true, because the cursor was already closed above.
  MyExecuteSQL(sqlString_, h, true);
}

// A prepared set binds its parameters and uses SQLExecute; any other sends the rendered text.
// Without a handler any failure throws. With one, a failure that is not busy ends the wait and
// throws, and a busy one asks SliceGivenUp, which sends again, cancels or ends with the handler's
// words.
void ZerudidReaderDllClass6::MyExecuteSQL(std::string_view sSQL, SQLHSTMT lStmt,
                                          bool bCameHereFromInternalExecuteSql) {
  if (sSQL.empty()) Raise(1008, "No SQLString supplied");
  blockRowIndex_ = 0;
  ResultSetEntry& set = Current();
  // Rows cached from the earlier execution are dropped before anything is sent.
  set.RowsInCache = 0;
  set.RowCache.clear();
  set.CursorClosed = false;
  if (!bCameHereFromInternalExecuteSql) FreeStatement(lStmt);
  if (observer_) observer_(sSQL);
  // Sent again, as it was, while it gives up a slice's wait for another
  // session and the handler says so; the parameters stay bound.
  const std::string rendered = set.IsPrepared ? std::string() : Render(sSQL);
  // Bound once before the loop, so each resend uses the same bindings.
  if (set.IsPrepared) BindPendingParameters(lStmt);
  // Counted once per call, however often the statement is resent.
  ++sqlStatementsSubmitted_;
  for (;;) {
    if (lockWaitHandler_ != nullptr) lockWaitHandler_->UnderWay(true);
    const SQLRETURN rc =
        set.IsPrepared ? SQLExecute(lStmt)
                       : SQLExecDirect(lStmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(rendered.data())),
                                       static_cast<SQLINTEGER>(rendered.size()));
    if (lockWaitHandler_ != nullptr) lockWaitHandler_->UnderWay(false);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NEED_DATA || rc == SQL_NO_DATA) {
      if (lockWaitHandler_ != nullptr) lockWaitHandler_->Ended();
      // SQL_NO_DATA: a searched UPDATE or DELETE that touched no row.
      CountResultColumns();
      // Block columns are bound only for more than one row per fetch.
      if (set.RowsPerFetch > 1) BindBlockColumns(lStmt);
      return;
    }
    if (lockWaitHandler_ == nullptr) RaiseStatementFailure(lStmt, sSQL);
    std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(SQL_HANDLE_STMT, lStmt);
    if (!CatalogueIsBusy(records)) {
      lockWaitHandler_->Ended();
      RaiseStatementFailure(lStmt, sSQL);
    }
    std::string words;
    const LockWaitHandler::Then then =
        lockWaitHandler_->SliceGivenUp(StatementFailureText(records, sSQL), serverProcess_, words);
    if (then == LockWaitHandler::Then::SendAgain) {
      // The failed statement's cursor is closed before the same statement goes again.
      SQLFreeStmt(lStmt, SQL_CLOSE);
      continue;
    }
    lastErrorText_ = DiagnosticsText(records);
    lastDiagnostics_ = std::move(records);
    if (then == LockWaitHandler::Then::Cancel) throw LockWaitCancelled(kObjectErrorBase + 1000, kSource, words);
    throw LockWaitEnded(kObjectErrorBase + 1000, kSource, words);
  }
}

// Zero when there is no statement or the call fails, as well as for a statement with no result
// columns.
void ZerudidReaderDllClass6::CountResultColumns() {
  ResultSetEntry& set = Current();
  SQLSMALLINT count = 0;
  if (set.Statement.get() != nullptr && Succeeded(SQLNumResultCols(set.Statement.get(), &count))) {
    set.ColumnCount = count;
  } else {
    set.ColumnCount = 0;
  }
}

// Accepts only output parameters of value types 1 to 8 or 12; types 1 and 12 are kept as text, the
// rest as a whole number. The value waits as pending until the next ExecuteSQL copies it into its
// set.
void ZerudidReaderDllClass6::BindParameter(int iSequence, int iInOut, int iValueType, std::string_view vValue) {
  if (iSequence <= 0) {
    throw RaisedError(380, kSource, "Invalid value for Sequence property in BindParameter (" +
                                        std::to_string(iSequence) + "); must be 1 or higher");
  }
  if (iInOut != SQL_PARAM_OUTPUT) {
    throw RaisedError(380, kSource, "Invalid value for Input/Output property in BindParameter (" +
                                        std::to_string(iInOut) + "); only output allowed");
  }
  if (!((iValueType >= 1 && iValueType <= 8) || iValueType == 12)) {
    throw RaisedError(380, kSource, "Invalid value for ValueType property in BindParameter (" +
                                        std::to_string(iValueType) + "); must be character (1)");
  }
  pendingParameterHigh_ = std::max(pendingParameterHigh_, iSequence);
  if (pendingParameters_.size() < static_cast<std::size_t>(pendingParameterHigh_) + 1) {
    // Grows to the sequence plus six, e.g. sequence 3 on an empty list gives entries 0 to 8.
    pendingParameters_.resize(static_cast<std::size_t>(iSequence) + 6);
  }
  PendingParameter& p = pendingParameters_[static_cast<std::size_t>(iSequence)];
  p.InUse = true;
  p.Sequence = iSequence;
  p.InOut = iInOut;
  p.FetchIndicator = 0;
  p.DecimalDigits = 0;
  if (iValueType == 1 || iValueType == 12) {
    // The buffer holds 256 octets; a longer value is refused rather than cut.
    if (vValue.size() > 256) {
      throw RaisedError(380, kSource, "Invalid value for Value property in BindParameter (longer than 256 octets)");
    }
    p.CType = 1;
    p.SqlType = 12;
    p.ValueText = vValue;
    p.ColumnSize = static_cast<int>(vValue.size());
    p.BufferLength = p.ColumnSize;
    p.BindIndicator = 0;
    // Zero-filled so the bytes after the value end it when bound with SQL_NTS.
    p.ValueBuffer.fill('\0');
    std::memcpy(p.ValueBuffer.data(), vValue.data(), vValue.size());
  } else {
    p.CType = 2;
    p.SqlType = 2;
    p.ColumnSize = 8;
    p.BufferLength = 0;
    p.BindIndicator = 0;
    long value = 0;
    const auto result = std::from_chars(vValue.data(), vValue.data() + vValue.size(), value);
    // Only a parse of the whole text is stored: 42 gives 42, while 42x leaves NumericValue as it
    // was.
    if (result.ec == std::errc{} && result.ptr == vValue.data() + vValue.size()) {
      p.NumericValue = static_cast<SQLINTEGER>(value);
    }
  }
}

// Drops earlier bindings, then binds each marked parameter from the set's own copy, whose buffers
// the driver reads at execution; each is unmarked once bound. Numbers bind as SQL_C_SLONG to
// SQL_NUMERIC, text as null-terminated SQL_CHAR input.
void ZerudidReaderDllClass6::BindPendingParameters(SQLHSTMT lStmt) {
  SQLFreeStmt(lStmt, SQL_RESET_PARAMS);
  ResultSetEntry& set = Current();
  for (int i = 1; i <= set.ParameterCount && static_cast<std::size_t>(i) < set.Parameters.size(); ++i) {
    PendingParameter& p = set.Parameters[static_cast<std::size_t>(i)];
    if (!p.InUse) continue;
    p.InUse = false;
    SQLRETURN rc;
    if (p.CType == 2) {
      rc = SQLBindParameter(lStmt, static_cast<SQLUSMALLINT>(p.Sequence), static_cast<SQLSMALLINT>(p.InOut),
                            SQL_C_SLONG, SQL_NUMERIC, static_cast<SQLULEN>(p.ColumnSize),
                            static_cast<SQLSMALLINT>(p.DecimalDigits), &p.NumericValue, 0, &p.BindIndicator);
    } else {
      p.BindIndicator = SQL_NTS;
      rc = SQLBindParameter(lStmt, static_cast<SQLUSMALLINT>(p.Sequence), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR,
                            static_cast<SQLULEN>(p.ColumnSize), 0, p.ValueBuffer.data(), 0, &p.BindIndicator);
    }
    // An invalid handle is reported as 1005; any other failure gives the return code and parameter
    // number.
    if (rc == SQL_INVALID_HANDLE) Raise(1005, "Binding with invalid connection handle");
    if (!Succeeded(rc)) {
      Raise(1000, "Binding error (" + std::to_string(rc) + ") for parameter " + std::to_string(i));
    }
  }
}

// Replaces earlier diagnostics with the records of the environment, the connection and the given
// statement, in that order; the text falls back to a fixed message when there are none.
void ZerudidReaderDllClass6::CollectOdbcErrorText(SQLHSTMT statement) {
  lastDiagnostics_.clear();
  for (const auto& [type, handle] : {std::pair<SQLSMALLINT, SQLHANDLE>{SQL_HANDLE_ENV, environmentHandle_},
                                     {SQL_HANDLE_DBC, databaseHandle_},
                                     {SQL_HANDLE_STMT, statement}}) {
    for (OdbcDiagnostic& record : ReadOdbcDiagnostics(type, handle)) lastDiagnostics_.push_back(std::move(record));
  }
  lastErrorText_ = lastDiagnostics_.empty() ? "Can't retrieve error message text" : DiagnosticsText(lastDiagnostics_);
}

// Always throws: CatalogueNotAnswering when a statement limit is set and the SQLSTATE says it was
// reached, otherwise RaisedError with the failure text.
void ZerudidReaderDllClass6::RaiseStatementFailure(SQLHSTMT statement, std::string_view sql) {
  // The failed statement's own records say what went wrong; the
  // connection's may be left from an earlier call.
  std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement);
  if (records.empty()) records = ReadOdbcDiagnostics(SQL_HANDLE_DBC, databaseHandle_);
  lastErrorText_ = records.empty() ? "Can't retrieve error message text" : DiagnosticsText(records);
  const std::string failure = StatementFailureText(records, sql);
  lastDiagnostics_ = std::move(records);
  const std::string state = lastDiagnostics_.empty() ? std::string() : lastDiagnostics_.front().SqlState;
  if (statementLimit_ && StatementTimeLimitReached(state)) {
    throw CatalogueNotAnswering(state, StatementNotAnsweredText(*statementLimit_, failure),
                                lastDiagnostics_.front().NativeError);
  }
  throw RaisedError(kObjectErrorBase + 1000, kSource, failure);
}

// Fills in a default trace file in the private log folder when none is set, so a later connect has
// a file to prepare.
bool ZerudidReaderDllClass6::TraceOn() {
  if (traceFileName_.empty()) traceFileName_ = PrivateLogFolder() + "/log.log";
  return traceOn_;
}

// Switching off applies to a live connection at once; switching on takes effect only at the next
// connect, where the file is prepared.
void ZerudidReaderDllClass6::SetTraceOn(bool value) {
  traceOn_ = value;
  if (!value && databaseHandle_ != nullptr) {
    SQLSetConnectAttr(databaseHandle_, SQL_ATTR_TRACE, reinterpret_cast<SQLPOINTER>(SQL_OPT_TRACE_OFF), 0);
  }
}

std::string ZerudidReaderDllClass6::Version() const { return ProgramVersionText(); }

// Ignored once a handle exists; any handle handed in makes the whole connection the caller's, so
// Disconnect, statement limits, lock waits and the sliced reconnect leave it alone.
void ZerudidReaderDllClass6::SetEnvironmentHandle(SQLHENV value) {
  if (environmentHandle_ != nullptr) return;
  environmentHandle_ = value;
  handlesHandedIn_ = true;
}

void ZerudidReaderDllClass6::SetDatabaseHandle(SQLHDBC value) {
  if (databaseHandle_ != nullptr) return;
  databaseHandle_ = value;
  handlesHandedIn_ = true;
}

void ZerudidReaderDllClass6::SetAutoCommit(bool on) {
  // Connects first so there is a connection to set.
  ConnectToZerudid();
  // A driver that refuses the switch would otherwise commit each statement
  // of what the caller takes for one unit of work.
  const SQLRETURN rc = SQLSetConnectAttr(databaseHandle_, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  if (!Succeeded(rc)) {
    CollectOdbcErrorText();
    Raise(1000, "Could not switch auto-commit " + std::string(on ? "on" : "off") + "\n\n" + lastErrorText_ +
                    "\nReturn: " + Str(rc));
  }
}

// A statement apart from the numbered sets, owned by the returned object; a maxRows of zero or
// less sets no limit.
OdbcStatementOwner ZerudidReaderDllClass6::OpenStatement(long maxRows) {
  ConnectToZerudid();
  SQLHSTMT h = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, databaseHandle_, &h))) {
    Raise(1003, "Could not allocate a statement handle");
  }
  OdbcStatementOwner statement(h);
  // The row limit is a hint: a driver without it reads the rows as before.
  if (maxRows > 0) {
    SQLSetStmtAttr(h, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(maxRows)), 0);
  }
  return statement;
}

// Does nothing while unconnected; ends the transaction of the whole connection, for all sets
// alike.
void ZerudidReaderDllClass6::Commit() {
  if (!connected_) return;
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, databaseHandle_, SQL_COMMIT);
  if (!Succeeded(rc)) {
    CollectOdbcErrorText();
    Raise(1000, lastErrorText_);
  }
}

void ZerudidReaderDllClass6::Rollback() {
  if (!connected_) return;
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, databaseHandle_, SQL_ROLLBACK);
  if (!Succeeded(rc)) {
    CollectOdbcErrorText();
    Raise(1000, lastErrorText_);
  }
}

// Closes the cursor of each set that has a statement, set 0 included.
void ZerudidReaderDllClass6::CloseCursors() noexcept {
  if (!connected_) return;
  for (ResultSetEntry& set : sets_) {
    if (set.Statement.get() != nullptr) CloseCursor(set, set.Statement.get());
  }
}

// CursorClosed is cleared again by the set's next MyExecuteSQL.
void ZerudidReaderDllClass6::CloseCursor(ResultSetEntry& set, OdbcHandle statement) noexcept {
  SQLFreeStmt(statement, SQL_CLOSE);
  set.CursorClosed = true;
}

// Of these two, sqlStatementsSubmitted_ is raised in this file once per MyExecuteSQL call.
void ZerudidReaderDllClass6::ResetCounters() {
  sqlStatementsSubmitted_ = 0;
  retrievalRequestsSubmitted_ = 0;
}

}  // namespace tamsel
