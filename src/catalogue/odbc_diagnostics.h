#pragma once
// What the driver said when a call failed, and the one way this program
// words it: the database's own message with its SQL state and native error,
// then the statement that failed, never a handle or an address. A catalogue
// that another connection holds (SQLite's "database is locked") is named
// busy, so that the person knows to try again rather than to look for a fault.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct OdbcDiagnostic {
  std::string SqlState;
  long NativeError = 0;
  std::string Message;
};

// The diagnostic records of an ODBC handle (SQL_HANDLE_ENV, _DBC or _STMT
// as `handleType`), in order; none for a null handle.
std::vector<OdbcDiagnostic> ReadOdbcDiagnostics(short handleType, void* handle);

// One line per record: "<message> (SQL state X, native error N)".
std::string DiagnosticsText(const std::vector<OdbcDiagnostic>& records);

// True when a record says the catalogue is held by another connection.
bool CatalogueIsBusy(const std::vector<OdbcDiagnostic>& records);

// The start of the text of a failure because the catalogue was busy.
inline constexpr std::string_view kCatalogueBusy = "The catalogue is busy: ";

// The start of the text of a failure because the catalogue's server took a
// connection, or a statement, and gave no answer within the time-out the
// caller set (a server that hangs, or does not take new sessions).
inline constexpr std::string_view kCatalogueNotAnswering = "The catalogue did not answer: ";

// The text of a failed statement: the diagnostics (after kCatalogueBusy when
// the catalogue was busy; "no message from the database" when there are
// none), a line end and "The statement: " with the statement.
std::string StatementFailureText(const std::vector<OdbcDiagnostic>& records, std::string_view sql);

}  // namespace tamsel
