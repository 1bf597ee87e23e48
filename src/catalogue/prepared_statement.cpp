/*
 * Prepares one SQL text on a connection when constructed and runs it again and again with
 * positional values. Each Execute binds every value to its marker through the member bindings_,
 * executes, then closes the cursor so the statement is ready for the next call. Failures throw
 * RaisedError carrying the driver's diagnostics together with the statement text.
 */
#include "catalogue/prepared_statement.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "catalogue/odbc_diagnostics.h"
#include "platform/raised_error.h"

namespace tamsel {
namespace {

constexpr const char* kSource = "VodiRazaVUR";

// Warnings (SQL_SUCCESS_WITH_INFO) count as success, so a call that leaves only informational
// records does not throw.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

}  // namespace

// What one marker is bound to for a run: the number, or the indicator
// (length or NULL) of a text or octets that stay in the caller's value.
struct PreparedStatement::Binding {
  SQLBIGINT number = 0;
  SQLLEN indicator = 0;
};

PreparedStatement::PreparedStatement(void* connection, std::string sql) : sql_(std::move(sql)) {
  SQLHSTMT statement = nullptr;
  if (connection == nullptr ||
      !Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection), &statement))) {
    throw RaisedError(kObjectErrorBase + 1003, kSource, "Could not allocate a statement handle for: " + sql_);
  }
  // The handle is handed to statement_ before SQLPrepare, so it is already held when a failed
  // prepare throws.
  statement_.reset(statement);
  const SQLRETURN rc =
      SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(sql_.data()), static_cast<SQLINTEGER>(sql_.size()));
  if (!Succeeded(rc)) {
    throw RaisedError(kObjectErrorBase + 1000, kSource,
                      "Could not prepare: " +
                          StatementFailureText(ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement), sql_));
  }
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::RaiseFromDriver(const char* what) {
  throw RaisedError(kObjectErrorBase + 1000, kSource,
                    std::string(what) + ": " +
                        StatementFailureText(ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement_.get()), sql_));
}

void PreparedStatement::Execute(const std::vector<SqlValue>& values) {
  SQLHSTMT statement = statement_.get();
  // The bound addresses must stay put until SQLExecute: size first.
  bindings_.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    Binding& b = bindings_[i];
    // ODBC markers are numbered from 1: value 0 binds the first "?".
    const auto marker = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc = SQL_SUCCESS;
    const SqlValue& value = values[i];
    if (const auto* number = std::get_if<long long>(&value)) {
      b.number = *number;
      // Any indicator other than SQL_NULL_DATA marks the value as present; for a fixed-size C type
      // its length is not read.
      b.indicator = 0;
      rc = SQLBindParameter(statement, marker, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.number, 0,
                            &b.indicator);
    } else if (const auto* text = std::get_if<std::string>(&value); text != nullptr && !text->empty()) {
      // Bound in place, not copied: the caller's string must live until SQLExecute. For "abc",
      // column size and indicator are both 3.
      b.indicator = static_cast<SQLLEN>(text->size());
      rc = SQLBindParameter(statement, marker, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, text->size(), 0,
                            const_cast<char*>(text->data()), b.indicator, &b.indicator);
    } else if (const auto* raw = std::get_if<SqlRaw>(&value); raw != nullptr && !raw->octets.empty()) {
      b.indicator = static_cast<SQLLEN>(raw->octets.size());
      rc = SQLBindParameter(statement, marker, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, raw->octets.size(), 0,
                            const_cast<char*>(raw->octets.data()), b.indicator, &b.indicator);
    } else {
      // An empty text or empty octets, like any value not handled above, arrives here and is sent
      // as NULL.
      b.indicator = SQL_NULL_DATA;
      // A NULL octets value stays typed as binary; every other NULL is typed as character.
      const SQLSMALLINT sqlType = std::holds_alternative<SqlRaw>(value) ? SQL_VARBINARY : SQL_VARCHAR;
      const SQLSMALLINT cType = std::holds_alternative<SqlRaw>(value) ? SQL_C_BINARY : SQL_C_CHAR;
      rc = SQLBindParameter(statement, marker, SQL_PARAM_INPUT, cType, sqlType, 1, 0, nullptr, 0, &b.indicator);
    }
    if (!Succeeded(rc)) RaiseFromDriver("Could not bind a value");
  }
  const SQLRETURN rc = SQLExecute(statement);
  // An INSERT whose row the driver reports as "no data" still ran.
  if (!Succeeded(rc) && rc != SQL_NO_DATA) RaiseFromDriver("Could not run");
  // Closes any cursor the run opened so the same prepared statement can run again; the next
  // Execute rebinds every marker.
  SQLFreeStmt(statement, SQL_CLOSE);
}

}  // namespace tamsel
