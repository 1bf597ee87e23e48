/*
 * Reads an ODBC handle's diagnostic records, strips the line ends drivers put into messages, and
 * words them for failure texts. StatementFailureText is built from DiagnosticsText and
 * CatalogueIsBusy: it puts kCatalogueBusy first when any record names a lock, then appends the
 * statement.
 */
#include "catalogue/odbc_diagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace tamsel {
namespace {

bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

}  // namespace

std::vector<OdbcDiagnostic> ReadOdbcDiagnostics(short handleType, void* handle) {
  std::vector<OdbcDiagnostic> records;
  if (handle == nullptr) return records;
  // Records are numbered from 1, and the loop stops at the first call that does not succeed, which
  // is how the end of the records is found.
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    // length is the whole message's length, which can be larger than the buffer, so it is cut to
    // the 1023 octets written; a negative length gives an empty text.
    const auto shown = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                             sizeof message - 1);
    std::string text(reinterpret_cast<const char*>(message), shown);
    // Drivers end some messages with a line end; psqlODBC joins the
    // server's message to its own with ";" and a line end. Each line ends
    // with its last word.
    std::string lines;
    lines.reserve(text.size());
    std::size_t start = 0;
    // The test is start <= size so that text not ending in a line end still gives its last line.
    // For example, "x;\nb" gives "x" and then "b", joined as "x\nb"; after the last line, start
    // passes the size and the loop ends.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      std::string_view line(text.data() + start, end - start);
      while (!line.empty() && (line.back() == ';' || line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
      if (!line.empty()) {
        if (!lines.empty()) lines += '\n';
        lines += line;
      }
      start = end + 1;
    }
    text = std::move(lines);
    // state is zero-filled with room for five characters and a terminator, so it reads as a C
    // string, empty when the driver gave none.
    records.push_back({reinterpret_cast<const char*>(state), static_cast<long>(native), std::move(text)});
  }
  return records;
}

std::string DiagnosticsText(const std::vector<OdbcDiagnostic>& records) {
  std::string text;
  for (const OdbcDiagnostic& record : records) {
    if (!text.empty()) text += '\n';
    // Empty fields are named so that every line keeps the same shape.
    text += record.Message.empty() ? std::string("no message") : record.Message;
    text += " (SQL state " + (record.SqlState.empty() ? std::string("none") : record.SqlState) +
            ", native error " + std::to_string(record.NativeError) + ")";
  }
  return text;
}

bool CatalogueIsBusy(const std::vector<OdbcDiagnostic>& records) {
  return std::any_of(records.begin(), records.end(), [](const OdbcDiagnostic& record) {
    // SQLite: SQLITE_BUSY and SQLITE_LOCKED; PostgreSQL: lock_not_available.
    return Contains(record.Message, "database is locked") || Contains(record.Message, "database table is locked") ||
           Contains(record.Message, "database is busy") || record.SqlState == "55P03";
  });
}

std::string StatementFailureText(const std::vector<OdbcDiagnostic>& records, std::string_view sql) {
  std::string text = CatalogueIsBusy(records) ? std::string(kCatalogueBusy) : std::string();
  text += records.empty() ? std::string("no message from the database") : DiagnosticsText(records);
  text += "\nThe statement: ";
  text += sql;
  return text;
}

}  // namespace tamsel
