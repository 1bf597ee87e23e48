#pragma once
// A connection of a writing client: every value reaches the driver as a bound
// parameter (never inside the statement text), units of work end with
// Commit or Rollback, and a failure carries the driver's SQLSTATE, so that a
// refused login can be told from an unreachable server. Statements go to the
// driver as written: callers write SQL that every engine takes.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_handle.h"
#include "catalogue/sql_dialect.h"
#include "platform/raised_error.h"

namespace tamsel {

// One parameter of a statement.
struct BoundValue {
  enum class Kind { Null, Integer, Text, Timestamp, Octets };
  Kind kind = Kind::Null;
  long long number = 0;
  std::string text;  // Text, Timestamp ("yyyy-mm-dd hh:mm:ss") and Octets

  static BoundValue Null() { return {}; }
  static BoundValue Integer(long long value) { return {Kind::Integer, value, {}}; }
  static BoundValue Text(std::string_view value) { return {Kind::Text, 0, std::string(value)}; }
  static BoundValue Timestamp(std::string_view value) { return {Kind::Timestamp, 0, std::string(value)}; }
  static BoundValue Octets(std::string_view value) { return {Kind::Octets, 0, std::string(value)}; }
};

// A failed connection or statement: the SQLSTATE and native code of the
// first diagnostic record ("" and 0 when the driver gave none) and the
// driver's texts.
class OdbcFailure : public RaisedError {
 public:
  OdbcFailure(std::string sqlState, std::string description, long nativeError = 0);
  ~OdbcFailure() override;
  const std::string& SqlState() const noexcept { return sqlState_; }
  // The driver's own code of the first diagnostic record (SQLite's result
  // code through the SQLite ODBC driver); 0 when it gave none.
  long NativeError() const noexcept { return nativeError_; }

 private:
  std::string sqlState_;
  long nativeError_ = 0;
};

// A kept statement the server refused as prepared before a change to its
// tables, met after other statements of the unit of work had run. A driver
// may have ended the unit with the refusal (psqlODBC set to roll back the
// whole transaction), so the session has rolled it back and let go of its
// kept statements: the caller begins its unit of work again from its start.
class OdbcUnitOfWorkEnded : public OdbcFailure {
 public:
  using OdbcFailure::OdbcFailure;
  ~OdbcUnitOfWorkEnded() override;
};

// A connection or a statement that the server did not answer within the
// time-out its caller set (SQL_ATTR_LOGIN_TIMEOUT, a statement time limit):
// the catalogue is silent, not refusing. The words begin
// kCatalogueNotAnswering.
class CatalogueNotAnswering : public OdbcFailure {
 public:
  using OdbcFailure::OdbcFailure;
  ~CatalogueNotAnswering() override;
};

// Whether a connection that failed after `took`, with the driver's words
// `driverWords`, failed for want of an answer within `loginTimeoutSeconds`:
// a driver says so with the code of any connection it could not make
// (08001), so the time taken decides, unless the words are a server's
// refusal of the password (a loaded server may take as long to refuse).
bool LoginTimedOut(std::chrono::steady_clock::duration took, int loginTimeoutSeconds, std::string_view driverWords);

// The words of a login that got no answer: kCatalogueNotAnswering, the
// time-out, and `driverWords`.
std::string LoginNotAnsweredText(int loginTimeoutSeconds, std::string_view driverWords);

// The words of a statement ended at its time limit, and whether a failure's
// SQLSTATE says so (PostgreSQL's statement_timeout).
std::string StatementNotAnsweredText(std::chrono::milliseconds limit, std::string_view driverWords);
bool StatementTimeLimitReached(std::string_view sqlState);

// One row of a query: a column is nullopt when it is NULL.
using OdbcRow = std::vector<std::optional<std::string>>;

class OdbcSession {
 public:
  OdbcSession();
  ~OdbcSession();
  OdbcSession(const OdbcSession&) = delete;
  OdbcSession& operator=(const OdbcSession&) = delete;

  // Connects with the data source's driver; throws OdbcFailure. A login
  // timeout (whole seconds, at least 1) asks the driver to give up a login
  // that gets no answer; a driver that does not take it waits as it does.
  // A login given up so throws CatalogueNotAnswering.
  void Connect(std::string_view dsn, std::string_view user, std::string_view password,
               std::optional<int> loginTimeoutSeconds = std::nullopt);
  // Connects to a SQLite data source (the SQLite ODBC driver) with the
  // driver's own time-out for another connection's lock set to `wait`, its
  // other settings as the data source has them; 1 millisecond is the
  // shortest the driver takes (it reads 0 as a thousand seconds). Throws
  // OdbcFailure; a data source whose name a connection string cannot hold is
  // refused so.
  void ConnectToSqliteWaitingAtMost(std::string_view dsn, std::chrono::milliseconds wait);
  void Disconnect();
  bool Connected() const { return connection_ != nullptr; }
  SqlDialect Dialect() const { return dialect_; }

  // Has a statement give up a wait for a lock that another connection
  // holds after about `wait`, with a failure that LockWaitGivenUp tells,
  // rather than wait as long as the data source says: a caller that waits
  // longer tries again, and can say meanwhile what it waits for. SQLite:
  // the driver's own time-out (it may wait twice that), set by connecting
  // again at once; PostgreSQL: the session's lock_timeout (committed with
  // auto-commit off). Call it right after Connect. Other engines wait as
  // they do.
  void LimitLockWaits(std::chrono::milliseconds wait);
  // How long the data source itself has a statement wait for another
  // connection's lock: a SQLite data source's own time-out ("Timeout", in
  // milliseconds; the driver's 100 seconds when it names none); none for
  // other engines, which wait until the lock is let go.
  std::optional<std::chrono::milliseconds> DataSourceLockWait() const;
  // Has the server end any statement that runs longer than `limit`, with
  // CatalogueNotAnswering (PostgreSQL's statement_timeout, for the session;
  // committed with auto-commit off); other engines run as they do. Call it
  // right after Connect.
  void LimitStatementTime(std::chrono::milliseconds limit);

  // With auto-commit off every statement joins the open unit of work until
  // Commit or Rollback.
  void SetAutoCommit(bool on);
  // Throws unless the unit of work was committed, also when the driver has
  // lost the connection and would call the commit done. A commit refused
  // is rolled back, as a failed statement is.
  void Commit();
  // True when the driver has seen the connection go: nothing sent now
  // reaches the server, a commit neither.
  bool ConnectionDead() const;
  // Never throws. Afterwards no unit of work is open, and the driver knows
  // it: a rollback the engine refused is its word that it ended the unit
  // itself (SQLite does on an I/O error or a full disk) while the driver
  // may still take one for open; a SQLite session is put in step again,
  // and any other, or one that cannot be, is disconnected, so that nothing
  // sent afterwards runs outside a unit of work. A statement that fails in
  // a unit of work (auto-commit off) rolls it back so before its failure
  // is thrown: nothing more of a unit runs after a failed statement.
  void Rollback() noexcept;

  // Statements run again and again with new values are kept prepared, the
  // last `count` of them by their text, until the session disconnects (or,
  // with a driver that drops prepared statements at the end of a unit of
  // work, until then); 0, as connected, prepares each statement anew.
  void KeepPreparedStatements(std::size_t count);

  // Called with the text of every statement the session sends, before it
  // goes (tests see each one, and may let a fault happen there).
  void SetStatementObserver(std::function<void(std::string_view)> observer) { observer_ = std::move(observer); }

  // Runs a statement; returns the rows it changed (-1 when the driver does
  // not say).
  long Execute(std::string_view sql, std::span<const BoundValue> parameters = {});
  // Runs a query and returns all its rows, every column as text.
  std::vector<OdbcRow> Query(std::string_view sql, std::span<const BoundValue> parameters = {});

 private:
  // A statement that has run: freed when it goes, or, when the session
  // keeps it, only its cursor closed and its parameters let go.
  class Ran {
   public:
    Ran(void* statement, bool kept) : statement_(statement), kept_(kept) {}
    Ran(Ran&& other) noexcept : statement_(other.statement_), kept_(other.kept_) { other.statement_ = nullptr; }
    Ran& operator=(Ran&&) = delete;
    ~Ran();
    void* get() const { return statement_; }

   private:
    void* statement_;
    bool kept_;
  };
  struct KeptStatement {
    std::string sql;
    OdbcStatementOwner statement;
    unsigned long long lastUse = 0;
  };

  // Takes a statement prepared (a kept one, or a new one), binds the
  // parameters and executes. A kept statement that the server refuses as
  // prepared before a change to its tables is prepared again once when it
  // is the first of its unit of work; later in a unit, OdbcUnitOfWorkEnded.
  Ran Run(std::string_view sql, std::span<const BoundValue> parameters, std::vector<long>& indicators);
  // Binds and executes a prepared statement; false with the driver's
  // records when the database refused it.
  bool RunPrepared(void* statement, std::string_view sql, std::span<const BoundValue> parameters,
                   std::vector<long>& indicators, std::vector<OdbcDiagnostic>& refusal);
  // The statement of `sql`: kept, or newly prepared (and kept when the
  // session keeps statements); `kept` says which.
  void* Prepared(std::string_view sql, bool& kept);
  void EndOfUnitOfWork() noexcept;
  // A statement or a commit failed: a unit of work in hand is rolled back
  // (and the session put in step with the engine) before the failure,
  // thrown here, reaches the caller.
  [[noreturn]] void FailInUnit(OdbcFailure failure);
  // After a rollback the engine refused: see Rollback.
  void BackInStepWithTheEngine() noexcept;
  // Connects through `connect` on a new connection handle, then learns the
  // engine and the driver's ways.
  void ConnectThrough(std::string_view dsn, std::optional<int> loginTimeoutSeconds,
                      const std::function<short(void* connection)>& connect);

  // Declared in this order so that the kept statements go first, then the
  // connection.
  OdbcEnvironmentOwner environment_;
  OdbcConnectionOwner connection_;
  std::vector<KeptStatement> kept_;
  std::size_t keepCount_ = 0;
  unsigned long long uses_ = 0;
  // The driver keeps a prepared statement over a commit and a rollback.
  bool keptOverUnitsOfWork_ = false;
  bool autoCommit_ = true;
  // Statements run since the unit of work began.
  std::size_t ranInUnit_ = 0;
  SqlDialect dialect_ = SqlDialect::Oracle;
  std::string dsn_;
  // The SQLite driver's time-out this connection was made with (none: the
  // data source's).
  std::optional<std::chrono::milliseconds> sqliteWait_;
  // The server ends a statement after this long (none: it runs as long as
  // it takes).
  std::optional<std::chrono::milliseconds> statementLimit_;
  std::function<void(std::string_view)> observer_;
};

// True when data source `dsn` names the SQLite ODBC driver (its library, or
// the driver it names in the driver list): a SQLite catalogue waits for
// another connection's lock as it connects too, as long as its time-out, so
// a caller that waits in slices connects with a slice's time-out.
bool IsSqliteDataSource(std::string_view dsn);

// How long data source `dsn` of engine `dialect` has a statement wait for
// another connection's lock, as OdbcSession::DataSourceLockWait says.
std::optional<std::chrono::milliseconds> DataSourceLockWait(SqlDialect dialect, std::string_view dsn);

// True when a statement, or a commit, gave up waiting for a lock another
// connection holds (SQLite's busy catalogue, PostgreSQL's lock_timeout):
// nothing of it was done, and the unit of work may be begun again.
bool LockWaitGivenUp(const OdbcFailure& failure);

// Ends a session's unfinished unit of work when it goes (a step that failed,
// or a unit that only read), unless told it was committed.
class RollbackUnlessCommitted {
 public:
  explicit RollbackUnlessCommitted(OdbcSession& session) : session_(session) {}
  ~RollbackUnlessCommitted() {
    if (!committed_) session_.Rollback();
  }
  RollbackUnlessCommitted(const RollbackUnlessCommitted&) = delete;
  RollbackUnlessCommitted& operator=(const RollbackUnlessCommitted&) = delete;
  void Committed() { committed_ = true; }

 private:
  OdbcSession& session_;
  bool committed_ = false;
};

}  // namespace tamsel
