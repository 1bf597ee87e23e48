// The writer's statements that may read the whole catalogue, and their end
// when a stop is asked meanwhile.
#include <sql.h>
#include <sqlext.h>

#include <optional>

#include "catalogue/catalogue_writer.h"
#include "catalogue/odbc_diagnostics.h"

namespace tamsel {
namespace {

// Cancels and failures raise the same error number; only the class tells them apart.
constexpr long kScanErrors = kObjectErrorBase + 1077;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

[[noreturn]] void Cancelled() {
  throw StatementCancelled(kScanErrors, "CatalogueWriter", "the statement was cancelled: a stop was asked");
}

}  // namespace

void CatalogueWriter::ForEachRowUnlessCancelled(std::string_view sql, const std::vector<std::string_view>& octets,
                                                int columns,
                                                const std::function<void(const std::vector<std::string>&)>& row) {
  const auto cancelled = [this] { return canceller_ != nullptr && canceller_->Cancelled(); };
  // Checked before any statement is opened, so a stop asked earlier opens nothing.
  if (cancelled()) Cancelled();
  const OdbcStatementOwner owner = layer_.OpenStatement(0);
  const auto statement = static_cast<SQLHSTMT>(owner.get());
  std::string text = RenderSql(sql, layer_.Dialect());
  // A failure seen after a cancel is reported as the cancel, since the driver's answer to an
  // interrupted statement may be any error.
  const auto fail = [&] {
    if (cancelled()) Cancelled();
    throw RaisedError(kScanErrors, "CatalogueWriter",
                      StatementFailureText(ReadOdbcDiagnostics(SQL_HANDLE_STMT, statement), text));
  };
  if (!Succeeded(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())))) {
    fail();
  }
  // The lengths are bound by address and must stay put until the statement ends: the vector is
  // sized once and never grown.
  std::vector<SQLLEN> lengths(octets.size());
  for (std::size_t i = 0; i < octets.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(octets[i].size());
    // An empty text gets column size 1, but its bound length stays 0, so it still sends zero
    // octets.
    const auto size = static_cast<SQLULEN>(octets[i].empty() ? 1 : octets[i].size());
    if (!Succeeded(SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_BINARY,
                                    SQL_VARBINARY, size, 0, const_cast<char*>(octets[i].data()), lengths[i],
                                    &lengths[i]))) {
      fail();
    }
  }
  // On SQLite the idle interrupt statement is opened once per writer and kept for later calls.
  if (layer_.Dialect() == SqlDialect::SQLite && canceller_ != nullptr && !interruptStatement_) {
    interruptStatement_ = layer_.OpenStatement(0);
  }
  {
    // Running exists only while the statement runs and its rows are fetched, and it ends at the
    // block's close, before the last check.
    std::optional<StatementCanceller::Running> running;
    if (canceller_ != nullptr) {
      running.emplace(*canceller_, interruptStatement_ ? interruptStatement_.get() : owner.get());
      // A cancel asked before the statement was named found nothing to end.
      if (cancelled()) Cancelled();
    }
    const SQLRETURN executed = SQLExecute(statement);
    // SQL_NO_DATA from the execute is taken as no rows, not as a failure.
    if (!Succeeded(executed) && executed != SQL_NO_DATA) fail();
    std::vector<std::string> values(static_cast<std::size_t>(columns));
    char buffer[1024];
    for (;;) {
      const SQLRETURN fetched = SQLFetch(statement);
      if (fetched == SQL_NO_DATA) break;
      if (!Succeeded(fetched)) fail();
      for (int c = 1; c <= columns; ++c) {
        std::string& value = values[static_cast<std::size_t>(c - 1)];
        value.clear();
        // A long value comes in pieces. A 2500-character text gives 1023, then 1023, then 454
        // characters, because each partial piece loses one octet to the closing zero.
        for (;;) {
          SQLLEN length = 0;
          const SQLRETURN got =
              SQLGetData(statement, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, buffer, sizeof buffer, &length);
          if (got == SQL_NO_DATA) break;
          if (!Succeeded(got)) fail();
          // A NULL leaves the value "", as it was cleared above.
          if (length == SQL_NULL_DATA) break;
          // A piece that did not fit fills the buffer less its closing zero.
          const bool partial = got == SQL_SUCCESS_WITH_INFO &&
                               (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer));
          value.append(buffer, partial ? sizeof buffer - 1 : static_cast<std::size_t>(length));
          if (!partial) break;
        }
      }
      row(values);
      // A stop is looked at after each row, so it is seen between rows even when the driver keeps
      // fetching.
      if (cancelled()) Cancelled();
    }
  }
  // A cancel that came as the statement ended may have cut its rows short.
  if (cancelled()) Cancelled();
}

}  // namespace tamsel
