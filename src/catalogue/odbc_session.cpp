#include "catalogue/odbc_session.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "catalogue/odbc_diagnostics.h"
#include "catalogue/password_refusal_words.h"

namespace tamsel {
namespace {

constexpr const char* kSource = "OdbcSession";
constexpr long kFailureNumber = kObjectErrorBase + 1100;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

std::string FirstState(const std::vector<OdbcDiagnostic>& records) {
  return records.empty() ? std::string() : records.front().SqlState;
}

long FirstNative(const std::vector<OdbcDiagnostic>& records) {
  return records.empty() ? 0 : records.front().NativeError;
}

// A failure of the connection or of a step around a statement: what was
// being done and the driver's records.
[[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE handle, std::string_view what) {
  const std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(type, handle);
  std::string text = CatalogueIsBusy(records) ? std::string(kCatalogueBusy) : std::string();
  text += what;
  if (!records.empty()) text += ": " + DiagnosticsText(records);
  throw OdbcFailure(FirstState(records), text, FirstNative(records));
}

// A statement that failed: the database's message and the statement.
[[noreturn]] void FailStatement(SQLHSTMT statement, std::string_view sql) {
  const std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement);
  throw OdbcFailure(FirstState(records), StatementFailureText(records, sql), FirstNative(records));
}

}  // namespace

OdbcFailure::OdbcFailure(std::string sqlState, std::string description, long nativeError)
    : RaisedError(kFailureNumber, kSource, std::move(description)),
      sqlState_(std::move(sqlState)),
      nativeError_(nativeError) {}

OdbcFailure::~OdbcFailure() = default;

OdbcUnitOfWorkEnded::~OdbcUnitOfWorkEnded() = default;

CatalogueNotAnswering::~CatalogueNotAnswering() = default;

bool LoginTimedOut(std::chrono::steady_clock::duration took, int loginTimeoutSeconds, std::string_view driverWords) {
  // A login given up takes the time-out, less up to a second: psqlODBC's
  // client library counts it from a clock of whole seconds.
  return took + std::chrono::seconds(1) >= std::chrono::seconds(std::max(1, loginTimeoutSeconds)) &&
         !WordsSayPasswordRefused(driverWords);
}

std::string LoginNotAnsweredText(int loginTimeoutSeconds, std::string_view driverWords) {
  const int seconds = std::max(1, loginTimeoutSeconds);
  return std::string(kCatalogueNotAnswering) + "the server took no sign-on within " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") + ": " + std::string(driverWords);
}

std::string StatementNotAnsweredText(std::chrono::milliseconds limit, std::string_view driverWords) {
  const long long seconds = std::max<long long>(1, (limit.count() + 999) / 1000);
  return std::string(kCatalogueNotAnswering) + "a statement had no answer within " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") + ": " + std::string(driverWords);
}

bool StatementTimeLimitReached(std::string_view sqlState) { return sqlState == "57014"; }

OdbcSession::OdbcSession() = default;

OdbcSession::~OdbcSession() { Disconnect(); }

void OdbcSession::Connect(std::string_view dsn, std::string_view user, std::string_view password,
                          std::optional<int> loginTimeoutSeconds) {
  std::string d(dsn), u(user), p(password);
  ConnectThrough(dsn, loginTimeoutSeconds, [&](SQLHDBC connection) {
    return SQLConnect(connection, reinterpret_cast<SQLCHAR*>(d.data()), static_cast<SQLSMALLINT>(d.size()),
                      reinterpret_cast<SQLCHAR*>(u.data()), static_cast<SQLSMALLINT>(u.size()),
                      reinterpret_cast<SQLCHAR*>(p.data()), static_cast<SQLSMALLINT>(p.size()));
  });
}

void OdbcSession::ConnectToSqliteWaitingAtMost(std::string_view dsn, std::chrono::milliseconds wait) {
  // A connection string takes a name without its separators and braces.
  if (dsn.empty() || dsn.find_first_of(";={}[]") != std::string_view::npos) {
    throw OdbcFailure("IM002", "cannot connect to " + std::string(dsn) + ": the name of the data source cannot stand in "
                                                                         "a connection string");
  }
  std::string text = "DSN=" + std::string(dsn) + ";Timeout=" + std::to_string(std::max<long long>(1, wait.count()));
  ConnectThrough(dsn, std::nullopt, [&](SQLHDBC connection) {
    return SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                            static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  });
  sqliteWait_ = wait;
}

void OdbcSession::ConnectThrough(std::string_view dsn, std::optional<int> loginTimeoutSeconds,
                                 const std::function<short(void* connection)>& connect) {
  Disconnect();
  SQLHENV environment = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
    throw OdbcFailure("", "no ODBC environment");
  }
  OdbcEnvironmentOwner ownedEnvironment(environment);
  if (!Succeeded(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    Fail(SQL_HANDLE_ENV, environment, "the ODBC driver manager does not take version 3");
  }
  SQLHDBC connection = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
    throw OdbcFailure("", "no ODBC connection handle");
  }
  OdbcConnectionOwner ownedConnection(connection);
  if (loginTimeoutSeconds) {
    const auto seconds = static_cast<SQLULEN>(std::max(1, *loginTimeoutSeconds));
    SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
  }
  const auto began = std::chrono::steady_clock::now();
  const SQLRETURN rc = connect(connection);
  const auto took = std::chrono::steady_clock::now() - began;
  if (!Succeeded(rc) && loginTimeoutSeconds) {
    const std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(SQL_HANDLE_DBC, connection);
    if (LoginTimedOut(took, *loginTimeoutSeconds, DiagnosticsText(records))) {
      throw CatalogueNotAnswering(
          FirstState(records),
          LoginNotAnsweredText(*loginTimeoutSeconds,
                               "cannot connect to " + std::string(dsn) +
                                   (records.empty() ? std::string() : ": " + DiagnosticsText(records))),
          FirstNative(records));
    }
  }
  if (!Succeeded(rc)) Fail(SQL_HANDLE_DBC, connection, "cannot connect to " + std::string(dsn));
  char dbms[128] = {0};
  SQLSMALLINT length = 0;
  dialect_ = SqlDialect::Oracle;
  if (Succeeded(SQLGetInfo(connection, SQL_DBMS_NAME, dbms, sizeof dbms, &length))) {
    dialect_ = SqlDialectFromDbmsName(dbms);
  }
  // A driver that does not say is taken to drop them.
  keptOverUnitsOfWork_ = true;
  for (const SQLUSMALLINT behaviour : {SQL_CURSOR_COMMIT_BEHAVIOR, SQL_CURSOR_ROLLBACK_BEHAVIOR}) {
    SQLUSMALLINT value = SQL_CB_DELETE;
    if (!Succeeded(SQLGetInfo(connection, behaviour, &value, sizeof value, nullptr)) || value == SQL_CB_DELETE) {
      keptOverUnitsOfWork_ = false;
    }
  }
  environment_ = std::move(ownedEnvironment);
  connection_ = std::move(ownedConnection);
  dsn_ = dsn;
}

void OdbcSession::LimitLockWaits(std::chrono::milliseconds wait) {
  if (connection_ == nullptr) throw OdbcFailure("08003", "not connected");
  if (dialect_ == SqlDialect::SQLite) {
    // The driver reads its time-out only as it connects; a SQLite catalogue
    // has no accounts to sign on with again.
    if (sqliteWait_ == wait) return;
    const std::string dsn = dsn_;
    ConnectToSqliteWaitingAtMost(dsn, wait);
  } else if (dialect_ == SqlDialect::PostgreSQL) {
    // For the session, not for a unit of work that a rollback would take
    // it back with.
    Execute("SET lock_timeout = '" + std::to_string(std::max<long long>(1, wait.count())) + "ms'");
    if (!autoCommit_) Commit();
  }
}

void OdbcSession::LimitStatementTime(std::chrono::milliseconds limit) {
  if (connection_ == nullptr) throw OdbcFailure("08003", "not connected");
  if (dialect_ != SqlDialect::PostgreSQL) return;
  // For the session, as the lock time-out is.
  Execute("SET statement_timeout = '" + std::to_string(std::max<long long>(1, limit.count())) + "ms'");
  if (!autoCommit_) Commit();
  statementLimit_ = limit;
}

std::optional<std::chrono::milliseconds> OdbcSession::DataSourceLockWait() const {
  return tamsel::DataSourceLockWait(dialect_, dsn_);
}

bool IsSqliteDataSource(std::string_view dsn) {
  const std::string name(dsn);
  char driver[512] = {0};
  SQLGetPrivateProfileString(name.c_str(), "Driver", "", driver, sizeof driver, "odbc.ini");
  std::string library = driver;
  // A driver named by its entry in the driver list, or by its library.
  if (!library.empty() && library.find('/') == std::string::npos) {
    char path[1024] = {0};
    SQLGetPrivateProfileString(driver, "Driver", "", path, sizeof path, "odbcinst.ini");
    library = path;
  }
  library = library.substr(library.find_last_of('/') == std::string::npos ? 0 : library.find_last_of('/') + 1);
  for (char& c : library) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return library.find("sqlite") != std::string::npos;
}

std::optional<std::chrono::milliseconds> DataSourceLockWait(SqlDialect dialect, std::string_view dsn) {
  if (dialect != SqlDialect::SQLite) return std::nullopt;
  // The SQLite ODBC driver's own default, as it reads the data source.
  constexpr long long kDriverDefault = 100000;
  char value[64] = {0};
  const std::string name(dsn);
  SQLGetPrivateProfileString(name.c_str(), "Timeout", "", value, sizeof value, "odbc.ini");
  long long ms = 0;
  const char* end = value + std::strlen(value);
  const auto parsed = std::from_chars(value, end, ms);
  if (value[0] == '\0' || parsed.ec != std::errc{} || parsed.ptr != end) ms = kDriverDefault;
  // The driver takes a time-out from 1 millisecond to a thousand seconds,
  // and any other as a thousand seconds.
  if (ms < 1 || ms > 1000000) ms = 1000000;
  return std::chrono::milliseconds(ms);
}

// The statements go before their connection, the connection before its
// environment.
void OdbcSession::Disconnect() {
  dsn_.clear();
  sqliteWait_.reset();
  statementLimit_.reset();
  kept_.clear();
  keepCount_ = 0;
  if (connection_ != nullptr) SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
  connection_.reset();
  environment_.reset();
  autoCommit_ = true;
  ranInUnit_ = 0;
}

void OdbcSession::KeepPreparedStatements(std::size_t count) {
  keepCount_ = count;
  while (kept_.size() > keepCount_) kept_.pop_back();
}

void OdbcSession::EndOfUnitOfWork() noexcept {
  ranInUnit_ = 0;
  if (!keptOverUnitsOfWork_) kept_.clear();
}

void OdbcSession::SetAutoCommit(bool on) {
  if (connection_ == nullptr) throw OdbcFailure("08003", "not connected");
  const auto value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
  if (!Succeeded(SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0))) {
    Fail(SQL_HANDLE_DBC, connection_.get(), "cannot change auto-commit");
  }
  autoCommit_ = on;
  ranInUnit_ = 0;
}

void OdbcSession::Commit() {
  if (connection_ == nullptr) throw OdbcFailure("08003", "not connected");
  // psqlODBC answers a commit as done, sending nothing, once it has seen the
  // connection go (the unit of work went with it), also when it saw that
  // behind a call it answered as done. The driver is asked first.
  if (ConnectionDead()) {
    throw OdbcFailure("08S01", "the connection was lost before the commit: the unit of work was not committed");
  }
  if (Succeeded(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_COMMIT))) {
    EndOfUnitOfWork();
    return;
  }
  try {
    Fail(SQL_HANDLE_DBC, connection_.get(), "commit failed");
  } catch (OdbcFailure& failure) {
    FailInUnit(std::move(failure));
  }
}

bool OdbcSession::ConnectionDead() const {
  if (connection_ == nullptr) return true;
  SQLUINTEGER dead = SQL_CD_FALSE;
  return Succeeded(SQLGetConnectAttr(connection_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

void OdbcSession::Rollback() noexcept {
  if (connection_ != nullptr && !Succeeded(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK))) {
    BackInStepWithTheEngine();
  }
  EndOfUnitOfWork();
}

void OdbcSession::BackInStepWithTheEngine() noexcept {
  if (dialect_ == SqlDialect::SQLite) {
    // The SQLite ODBC driver sends ROLLBACK only while it takes a unit of
    // work for open, so the engine's refusal says that it has none: it
    // ended the unit itself. The driver, still taking it for open, would
    // begin no new one, and each statement sent next would be committed
    // alone. A BEGIN sent as a statement (the driver begins none of its own
    // while it takes one for open) opens a unit the driver knows of; its
    // rollback, taken now, leaves both with none.
    SQLHSTMT statement = nullptr;
    if (Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &statement))) {
      const OdbcStatementOwner owner(statement);
      SQLCHAR begin[] = "BEGIN";
      SQLExecDirect(statement, begin, SQL_NTS);
    }
    if (Succeeded(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK))) return;
  }
  // Nothing more is sent on a connection whose unit of work cannot be told:
  // its engine ends whatever it holds open when the connection goes.
  const std::string dsn = dsn_;
  Disconnect();
  dsn_ = dsn;
}

void OdbcSession::FailInUnit(OdbcFailure failure) {
  if (!autoCommit_) Rollback();
  if (statementLimit_ && StatementTimeLimitReached(failure.SqlState())) {
    throw CatalogueNotAnswering(failure.SqlState(), StatementNotAnsweredText(*statementLimit_, failure.Description()),
                                failure.NativeError());
  }
  throw failure;
}

OdbcSession::Ran::~Ran() {
  if (statement_ == nullptr) return;
  if (kept_) {
    SQLFreeStmt(statement_, SQL_CLOSE);
    SQLFreeStmt(statement_, SQL_RESET_PARAMS);
  } else {
    OdbcStatementFree{}(statement_);
  }
}

void* OdbcSession::Prepared(std::string_view sql, bool& kept) {
  ++uses_;
  const auto found =
      std::find_if(kept_.begin(), kept_.end(), [sql](const KeptStatement& statement) { return statement.sql == sql; });
  if (found != kept_.end()) {
    found->lastUse = uses_;
    kept = true;
    return found->statement.get();
  }
  SQLHSTMT raw = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &raw))) {
    Fail(SQL_HANDLE_DBC, connection_.get(), "no statement handle");
  }
  OdbcStatementOwner statement(raw);
  std::string text(sql);
  if (!Succeeded(SQLPrepare(raw, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
    FailStatement(raw, text);
  }
  kept = keepCount_ > 0;
  if (!kept) return statement.release();
  if (kept_.size() >= keepCount_) {
    // The one longest unused makes room.
    kept_.erase(std::min_element(kept_.begin(), kept_.end(), [](const KeptStatement& a, const KeptStatement& b) {
      return a.lastUse < b.lastUse;
    }));
  }
  kept_.push_back(KeptStatement{std::move(text), std::move(statement), uses_});
  return raw;
}

namespace {

// True when a kept statement, which ran before, is refused as a feature
// the server does not take (PostgreSQL's SQLSTATE for a plan whose result
// type a change to its tables altered): prepared again, it runs, and a
// statement that truly asks for what the server lacks is refused again,
// then for good.
bool StalePlan(const std::vector<OdbcDiagnostic>& records) {
  return !records.empty() && records.front().SqlState == "0A000";
}

}  // namespace

OdbcSession::Ran OdbcSession::Run(std::string_view sql, std::span<const BoundValue> parameters,
                                  std::vector<long>& indicators) {
  if (connection_ == nullptr) throw OdbcFailure("08003", "not connected");
  if (observer_) observer_(sql);
  bool kept = false;
  void* raw = Prepared(sql, kept);
  if (kept) {
    // A kept statement the server calls stale is prepared again, once.
    std::vector<OdbcDiagnostic> refusal;
    {
      Ran first(raw, kept);
      if (RunPrepared(raw, sql, parameters, indicators, refusal)) {
        ++ranInUnit_;
        return first;
      }
    }
    if (!StalePlan(refusal)) {
      FailInUnit(OdbcFailure(FirstState(refusal), StatementFailureText(refusal, sql), FirstNative(refusal)));
    }
    // The change that made it stale may have made others stale too.
    kept_.clear();
    if (!autoCommit_ && ranInUnit_ > 0) {
      // What ran before it may have gone with the refusal: nothing of the
      // unit is trusted, and nothing more is run in it.
      Rollback();
      throw OdbcUnitOfWorkEnded(FirstState(refusal), StatementFailureText(refusal, sql), FirstNative(refusal));
    }
    raw = Prepared(sql, kept);
  }
  std::vector<OdbcDiagnostic> refusal;
  {
    Ran ran(raw, kept);
    if (RunPrepared(raw, sql, parameters, indicators, refusal)) {
      ++ranInUnit_;
      return ran;
    }
  }
  FailInUnit(OdbcFailure(FirstState(refusal), StatementFailureText(refusal, sql), FirstNative(refusal)));
}

bool OdbcSession::RunPrepared(void* raw, std::string_view sql, std::span<const BoundValue> parameters,
                              std::vector<long>& indicators, std::vector<OdbcDiagnostic>& refusal) {
  // The indicators must stay where they are until the statement has run.
  indicators.assign(parameters.size(), 0);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const BoundValue& v = parameters[i];
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = v.text.empty() ? 1 : v.text.size();
    SQLPOINTER data = const_cast<char*>(v.text.data());
    SQLLEN& indicator = indicators[i];
    indicator = static_cast<SQLLEN>(v.text.size());
    switch (v.kind) {
      case BoundValue::Kind::Null:
        indicator = SQL_NULL_DATA;
        break;
      case BoundValue::Kind::Integer:
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        size = 19;
        data = const_cast<long long*>(&v.number);
        indicator = 0;
        break;
      case BoundValue::Kind::Text:
        break;
      case BoundValue::Kind::Timestamp:
        sqlType = SQL_TYPE_TIMESTAMP;
        size = 19;
        break;
      case BoundValue::Kind::Octets:
        cType = SQL_C_BINARY;
        sqlType = SQL_VARBINARY;
        break;
    }
    if (!Succeeded(SQLBindParameter(raw, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, 0, data,
                                    static_cast<SQLLEN>(v.text.size()), &indicator))) {
      Fail(SQL_HANDLE_STMT, raw, "cannot bind parameter " + std::to_string(i + 1) + " of the statement: " +
                                     std::string(sql));
    }
  }
  const SQLRETURN rc = SQLExecute(raw);
  if (Succeeded(rc) || rc == SQL_NO_DATA) return true;
  refusal = ReadOdbcDiagnostics(SQL_HANDLE_STMT, raw);
  return false;
}

long OdbcSession::Execute(std::string_view sql, std::span<const BoundValue> parameters) {
  std::vector<long> indicators;
  const Ran statement = Run(sql, parameters, indicators);
  SQLLEN rows = -1;
  if (!Succeeded(SQLRowCount(statement.get(), &rows))) rows = -1;
  return static_cast<long>(rows);
}

std::vector<OdbcRow> OdbcSession::Query(std::string_view sql, std::span<const BoundValue> parameters) {
  std::vector<long> indicators;
  std::vector<OdbcRow> rows;
  std::optional<OdbcFailure> failed;
  {
    const Ran statement = Run(sql, parameters, indicators);
    // A failure is taken in words while its statement stands, and thrown
    // once the statement has gone.
    const auto fail = [&](std::string_view what) {
      const std::vector<OdbcDiagnostic> records = ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement.get());
      failed.emplace(FirstState(records),
                     what.empty() ? StatementFailureText(records, sql)
                                  : (CatalogueIsBusy(records) ? std::string(kCatalogueBusy) : std::string()) +
                                        std::string(what) + (records.empty() ? "" : ": " + DiagnosticsText(records)),
                     FirstNative(records));
    };
    SQLSMALLINT columns = 0;
    if (!Succeeded(SQLNumResultCols(statement.get(), &columns))) fail("no columns");
    while (!failed) {
      const SQLRETURN fetched = SQLFetch(statement.get());
      if (fetched == SQL_NO_DATA) break;
      if (!Succeeded(fetched)) {
        fail("");
        break;
      }
      OdbcRow& row = rows.emplace_back(static_cast<std::size_t>(columns));
      for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns) && !failed; ++c) {
        std::string value;
        bool null = false;
        char buffer[1024];
        for (;;) {
          SQLLEN length = 0;
          const SQLRETURN got = SQLGetData(statement.get(), c, SQL_C_CHAR, buffer, sizeof buffer, &length);
          if (got == SQL_NO_DATA) break;
          if (!Succeeded(got)) {
            fail("");
            break;
          }
          if (length == SQL_NULL_DATA) {
            null = true;
            break;
          }
          // A piece that did not fit fills the buffer less its closing zero.
          const bool partial =
              got == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer));
          value.append(buffer, partial ? sizeof buffer - 1 : static_cast<std::size_t>(length));
          if (!partial) break;
        }
        if (!null) row[c - 1] = std::move(value);
      }
    }
  }
  if (failed) FailInUnit(std::move(*failed));
  return rows;
}

bool LockWaitGivenUp(const OdbcFailure& failure) {
  // The failure's text says so whatever the engine (a busy SQLite file,
  // PostgreSQL's 55P03).
  return failure.Description().starts_with(kCatalogueBusy);
}

}  // namespace tamsel
