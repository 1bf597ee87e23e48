#pragma once
// Test catalogues on both engines: a fresh SQLite file per test, and a fresh
// schema in the throw-away PostgreSQL cluster that tools/test.sh starts. Each
// test process writes its own odbc.ini and odbcinst.ini and points ODBCINI and
// ODBCSYSINI at them; nothing touches the machine's ODBC configuration.
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::testing {

enum class Engine { SQLite, PostgreSQL };

std::string EngineName(Engine engine);

struct TestDatabase {
  Engine engine = Engine::SQLite;
  std::string dsn;
  std::string user;
  std::string password;
  std::string prefix;  // table-name prefix, with its final "."
  // The catalogue's two accounts: the reader's, which may only read, and the
  // cataloguing operator's, which writes records back. PostgreSQL checks
  // them (after CatalogueWriter::GrantAccounts); SQLite has no accounts.
  std::string readUser;
  std::string readPassword;
  std::string writeUser;
  std::string writePassword;
  // SQLite: a data source that opens the same file read-only.
  std::string readOnlyDsn;
  // SQLite: a data source that names no time-out for another connection's
  // lock, so that the driver's own (100 seconds) holds, as for the demo's.
  // Its file is driverTimeoutFile, one for the process: a test that uses it
  // gives its catalogue that second name (a hard link).
  std::string driverTimeoutDsn;
  std::string driverTimeoutFile;
  // SQLite: a data source whose file, apartFile, is alone in its folder,
  // one for the process: a test that needs a folder of the catalogue's own
  // (a small file system mounted there, a folder made immutable) makes the
  // folder, puts its catalogue there and removes both when done.
  std::string apartDsn;
  std::string apartFile;
  // PostgreSQL: a data source whose driver undoes the whole transaction when
  // a statement fails (SQLite: dsn; a trigger's RAISE(ROLLBACK) does that).
  std::string rollbackDsn;
  // PostgreSQL: a data source whose sessions hear the server in German
  // (lc_messages), as the server answers a login it refuses; empty when the
  // test cluster has no German.
  std::string germanDsn;
  // PostgreSQL: an account that may not call txid_current(), as on a
  // hardened server; empty when the test cluster has none.
  std::string hardenedUser;
  std::string hardenedPassword;
  // PostgreSQL: the cluster's superuser, which may give an account a right
  // and withdraw it while a test's run is under way; empty when the test
  // cluster names none.
  std::string superUser;
  std::string superPassword;
  // PostgreSQL: an account that a pg_hba.conf rule of the test cluster
  // rejects, and a data source of a second server of the cluster that takes
  // three sessions in all; empty when the test cluster has neither.
  std::string barredUser;
  std::string barredPassword;
  std::string fullDsn;
  // PostgreSQL: a data source whose driver fetches rows through a cursor it
  // declares (UseDeclareFetch=1), a hundred at a time, as some libraries
  // set it up.
  std::string declareFetchDsn;
  // PostgreSQL: a data source that looks for the server on a Unix socket in
  // proxyFolder (a folder of the process's own), where nothing listens but
  // a test's CommitDroppingProxy, which passes connections on to the
  // server's loopback port, serverPort.
  std::string proxyDsn;
  std::string proxyFolder;
  int serverPort = 0;
  std::string folder;  // the test's own folder
  std::string file;    // the SQLite database file
};

// Empty reason when the engine can be used; otherwise why not.
std::string EngineUnavailableReason(Engine engine);

// Empty when the German data source and the hardened account can be used;
// otherwise why not.
std::string HardenedServerUnavailableReason(const TestDatabase& db);

// Empty when the two accounts above can be used; otherwise why not.
std::string AccountsUnavailableReason(const TestDatabase& db);

// A fresh, empty database of the engine (SQLite: a new file; PostgreSQL: a
// new schema). Call EngineUnavailableReason first.
TestDatabase CreateTestDatabase(Engine engine, std::string_view testName);

// Drops what CreateTestDatabase made.
void DropTestDatabase(const TestDatabase& db);

// Runs each statement through a connection of its own (set-up of fixtures).
void RunStatements(const TestDatabase& db, const std::vector<std::string>& statements);

}  // namespace tamsel::testing
