#include "run/components/lock_wait_look.h"

#include <chrono>
#include <vector>

#include "catalogue/odbc_session.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// How long a look may take to connect, and what it may wait for a lock of
// its own (reading the record's master row behind a change of its table).
constexpr int kLookLoginSeconds = 5;
constexpr std::string_view kLookLockWait = "1s";
constexpr std::string_view kLookStatementTime = "5s";

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// "process 4321 (account postgres, program psql)".
std::string ProcessWords(const OdbcRow& row, std::size_t first) {
  std::string words = "process " + row[first].value_or("?");
  const std::string account = row[first + 1].value_or("");
  const std::string program = row[first + 2].value_or("");
  if (!account.empty() || !program.empty()) {
    words += " (";
    if (!account.empty()) words += "account " + account;
    if (!account.empty() && !program.empty()) words += ", ";
    if (!program.empty()) words += "program " + program;
    words += ")";
  }
  return words;
}

// A SQLite catalogue: one writer at a time, and a change is written only
// when nobody reads the file.
std::string LookAtTheFile(const LockLookPlace& place) {
  OdbcSession look;
  look.ConnectToSqliteWaitingAtMost(place.Dsn, std::chrono::milliseconds(1));
  const auto holds = [&look](std::string_view begin) {
    try {
      look.Execute(begin);
      look.Execute("ROLLBACK");
      return false;
    } catch (const OdbcFailure& failure) {
      return LockWaitGivenUp(failure);
    }
  };
  if (holds("BEGIN IMMEDIATE")) {
    return "another program is writing to it, and a SQLite catalogue takes one writer at a time";
  }
  if (holds("BEGIN EXCLUSIVE")) {
    return "another program is reading it, and a SQLite catalogue takes a change only while nobody reads it";
  }
  return {};
}

std::string LookAtTheServer(const LockLookPlace& place, int bibId) {
  OdbcSession look;
  look.Connect(place.Dsn, place.UserId, place.Password, kLookLoginSeconds);
  look.SetAutoCommit(false);
  RollbackUnlessCommitted guard(look);  // it changes nothing
  look.Execute("SET LOCAL lock_timeout = '" + std::string(kLookLockWait) + "'");
  look.Execute("SET LOCAL statement_timeout = '" + std::string(kLookStatementTime) + "'");
  const std::string schema = Lower(place.Prefix.substr(0, place.Prefix.find('.')));
  const BoundValue writer = BoundValue::Integer(place.WriterProcess);
  // The locks a write's own (ROW EXCLUSIVE) cannot share, held or asked for.
  const std::vector<OdbcRow> tables = look.Query(
      "SELECT CAST(l.pid AS TEXT), a.usename, a.application_name, l.mode, CASE WHEN l.granted THEN 'y' ELSE 'n' END, "
      "c.relname, (SELECT string_agg(CAST(b.pid AS TEXT) || '\t' || COALESCE(b.usename, '') || '\t' || "
      "COALESCE(b.application_name, ''), '\n') FROM pg_stat_activity b WHERE b.pid = ANY (pg_blocking_pids(l.pid))) "
      "FROM pg_locks l JOIN pg_class c ON c.oid = l.relation JOIN pg_namespace n ON n.oid = c.relnamespace "
      "LEFT JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'relation' AND n.nspname = ? "
      "AND l.pid <> pg_backend_pid() AND l.pid <> ? "
      "AND l.mode IN ('ShareLock', 'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock') "
      "ORDER BY l.granted DESC, l.pid, c.relname",
      std::vector<BoundValue>{BoundValue::Text(schema), writer});
  std::string words;
  for (const OdbcRow& row : tables) {
    if (row.size() < 7) continue;
    if (!words.empty()) words += "; ";
    const bool granted = row[4].value_or("") == "y";
    words += ProcessWords(row, 0) + (granted ? " holds " : " waits to lock ") + row[5].value_or("?") + " (" +
             row[3].value_or("") + ")";
    if (!granted && row[6] && !row[6]->empty()) {
      std::vector<std::string> behind;
      std::string rest = *row[6];
      while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string line = rest.substr(0, end);
        rest.erase(0, std::min(end + 1, rest.size()));
        OdbcRow fields;
        std::size_t start = 0;
        for (int f = 0; f < 3; ++f) {
          const std::size_t tab = std::min(line.find('\t', start), line.size());
          fields.emplace_back(line.substr(start, tab - start));
          start = std::min(tab + 1, line.size());
        }
        behind.push_back(ProcessWords(fields, 0));
      }
      words += ", behind ";
      for (std::size_t i = 0; i < behind.size(); ++i) words += (i == 0 ? "" : ", ") + behind[i];
    }
  }
  if (!words.empty() || bibId <= 0) return words;
  // No table held: the record's master row, held by another writer's unit
  // of work (the row names it as its last writer until that ends).
  const std::vector<OdbcRow> row = look.Query(
      "SELECT CAST(l.pid AS TEXT), a.usename, a.application_name FROM " + place.Prefix +
          "BIB_MASTER m JOIN pg_locks l ON l.locktype = 'transactionid' AND l.transactionid = m.xmax AND l.granted "
          "LEFT JOIN pg_stat_activity a ON a.pid = l.pid WHERE m.BIB_ID = ? AND l.pid <> ?",
      std::vector<BoundValue>{BoundValue::Integer(bibId), writer});
  if (!row.empty() && row.front().size() >= 3) {
    words = ProcessWords(row.front(), 0) + " holds record " + std::to_string(bibId);
  }
  return words;
}

}  // namespace

std::string LookAtWhatTheWriteWaitsFor(const LockLookPlace& place, int bibId) {
  try {
    if (place.Engine == SqlDialect::SQLite) return LookAtTheFile(place);
    if (place.Engine == SqlDialect::PostgreSQL) return LookAtTheServer(place, bibId);
  } catch (const std::exception&) {
    // The look could not be made: the wait goes on unnamed.
  }
  return {};
}

}  // namespace tamsel
