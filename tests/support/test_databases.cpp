#include "test_databases.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "catalogue/zerudid_reader_dll_class6.h"
#include "scoped_temp_folder.h"

namespace tamsel::testing {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

std::string FindDriver(std::string_view fileName) {
  const std::filesystem::path roots[] = {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                                         "/usr/lib/odbc", "/usr/local/lib"};
  for (const auto& root : roots) {
    const auto p = root / std::string(fileName);
    if (std::filesystem::exists(p)) return p.string();
  }
  return {};
}

std::string ProcessFolder() {
  // Taken once: tests point TAMSEL_CONFIG_DIR at folders of their own.
  static const std::string base = [] {
    std::string b = Env("TAMSEL_CONFIG_DIR");
    if (!b.empty()) return b;
    // Otherwise a folder of the process's own, removed when it ends.
    static const ScopedTempFolder own("tamsel-test-odbc");
    return own.Path().string();
  }();
  const std::string folder = base + "/odbc-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  return folder;
}

// Writes the driver list once per process and points unixODBC at it.
void WriteDriverList(const std::string& folder) {
  std::ofstream out(folder + "/odbcinst.ini", std::ios::trunc);
  out << "[SQLite3]\nDriver=" << FindDriver("libsqlite3odbc.so") << "\n\n";
  out << "[PostgreSQL]\nDriver=" << FindDriver("psqlodbca.so") << "\n";
  setenv("ODBCSYSINI", folder.c_str(), 1);
  setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
}

int counter = 0;
constexpr int kSqliteSources = 400;

// Where the proxy data source looks for its server: a short path of the
// process's own, as a socket's path must be.
const std::string& ProxyFolder() {
  static const ScopedTempFolder folder("tamsel-pgproxy");
  return folder.Path().native();
}

// One connection held for the life of the process keeps the driver and its
// libraries loaded, so that the leak checker can tell their lasting
// allocations from ours.
void KeepDriverLoaded(const TestDatabase& db) {
  static ZerudidReaderDllClass6* keepers[2] = {nullptr, nullptr};
  ZerudidReaderDllClass6*& keeper = keepers[db.engine == Engine::SQLite ? 0 : 1];
  if (keeper != nullptr) return;
  keeper = new ZerudidReaderDllClass6;
  keeper->SetDSN(db.dsn);
  keeper->SetuID(db.user);
  keeper->SetPWD(db.password);
  keeper->ConnectToZerudid();
}

}  // namespace

std::string EngineName(Engine engine) { return engine == Engine::SQLite ? "SQLite" : "PostgreSQL"; }

std::string EngineUnavailableReason(Engine engine) {
  if (engine == Engine::SQLite) {
    return FindDriver("libsqlite3odbc.so").empty() ? "the SQLite ODBC driver is not installed" : "";
  }
  if (FindDriver("psqlodbca.so").empty()) return "the PostgreSQL ODBC driver is not installed";
  if (Env("TAMSEL_PG_PORT").empty()) return "no PostgreSQL server was started (run the tests with tools/test.sh)";
  return {};
}

std::string HardenedServerUnavailableReason(const TestDatabase& db) {
  if (db.engine != Engine::PostgreSQL) return "only a server has accounts and languages";
  if (db.germanDsn.empty()) return "the PostgreSQL server was started without German (tools/pg-test-cluster.sh)";
  if (db.hardenedUser.empty()) return "the PostgreSQL server was started without the hardened account";
  return {};
}

std::string AccountsUnavailableReason(const TestDatabase& db) {
  if (db.engine == Engine::PostgreSQL && (db.readUser.empty() || db.writeUser.empty())) {
    return "the PostgreSQL server was started without the read and write accounts";
  }
  return {};
}

TestDatabase CreateTestDatabase(Engine engine, std::string_view testName) {
  const std::string folder = ProcessFolder();
  // unixODBC keeps what it read of odbc.ini, so the file is written once per
  // process with a data source for every SQLite catalogue a process may use.
  // The busy timeout is generous: runs sharing a catalogue wait for each
  // other even on a loaded machine.
  static const bool written = [&folder] {
    WriteDriverList(folder);
    std::ofstream ini(folder + "/odbc.ini", std::ios::trunc);
    for (int n = 1; n <= kSqliteSources; ++n) {
      ini << "[tamsel_sqlite_" << n << "]\nDriver=SQLite3\nDatabase=" << folder << "/catalogue" << n
          << ".db\nTimeout=10000\n\n";
      ini << "[tamsel_sqlite_ro_" << n << "]\nDriver=SQLite3\nDatabase=file:" << folder << "/catalogue" << n
          << ".db?mode=ro\nTimeout=10000\n\n";
    }
    // One catalogue file, under a name of its own, whose data source names
    // no time-out. (Each section costs every connection of the process
    // some time to find its own: there is one of these, not one a file.)
    ini << "[tamsel_sqlite_driver_wait]\nDriver=SQLite3\nDatabase=" << folder << "/catalogue-driver-wait.db\n\n";
    ini << "[tamsel_sqlite_apart]\nDriver=SQLite3\nDatabase=" << folder << "/apart/catalogue.db\nTimeout=10000\n\n";
    ini << "[tamsel_pg]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\n\n";
    // Rows fetched one at a time through a server cursor, so that a row can
    // fail when it is fetched.
    ini << "[tamsel_pg_cursor]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\nUseDeclareFetch=1\nFetch=1\n\n";
    // Rows fetched through a declared cursor, a hundred at a time.
    ini << "[tamsel_pg_declare]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\nUseDeclareFetch=1\n\n";
    // The cluster's second server, which takes three sessions in all.
    ini << "[tamsel_pg_full]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_FULL_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\n\n";
    // A driver that undoes the whole transaction when a statement fails.
    ini << "[tamsel_pg_rollback]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\nProtocol=7.4-1\n\n";
    // Sessions that hear the server in German.
    ini << "[tamsel_pg_german]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\nConnSettings=SET lc_messages TO '"
        << Env("TAMSEL_PG_GERMAN") << "'\n\n";
    ini << "[tamsel_pg_proxy]\nDriver=PostgreSQL\nServername=" << ProxyFolder() << "\nPort=" << Env("TAMSEL_PG_PORT")
        << "\nDatabase=" << Env("TAMSEL_PG_DATABASE") << "\n";
    return true;
  }();
  (void)written;
  TestDatabase db;
  db.engine = engine;
  db.folder = folder;
  ++counter;
  if (engine == Engine::SQLite) {
    if (counter > kSqliteSources) throw std::runtime_error("too many SQLite catalogues in one test process");
    db.file = folder + "/catalogue" + std::to_string(counter) + ".db";
    std::filesystem::remove(db.file);
    db.dsn = "tamsel_sqlite_" + std::to_string(counter);
    db.readOnlyDsn = "tamsel_sqlite_ro_" + std::to_string(counter);
    db.driverTimeoutDsn = "tamsel_sqlite_driver_wait";
    db.driverTimeoutFile = folder + "/catalogue-driver-wait.db";
    db.apartDsn = "tamsel_sqlite_apart";
    db.apartFile = folder + "/apart/catalogue.db";
    db.rollbackDsn = db.dsn;
    db.user = "reader";
    db.password = "secret";
    db.readUser = "reader";
    db.readPassword = "secret";
    db.writeUser = "cataloger";
    db.writePassword = "secret";
    db.prefix = "main.";
    KeepDriverLoaded(db);
  } else {
    db.dsn = "tamsel_pg";
    db.rollbackDsn = "tamsel_pg_rollback";
    if (!Env("TAMSEL_PG_GERMAN").empty()) db.germanDsn = "tamsel_pg_german";
    db.hardenedUser = Env("TAMSEL_PG_HARDENED_USER");
    db.hardenedPassword = Env("TAMSEL_PG_HARDENED_PASSWORD");
    db.superUser = Env("TAMSEL_PG_SUPERUSER");
    db.superPassword = Env("TAMSEL_PG_SUPERUSER_PASSWORD");
    db.proxyDsn = "tamsel_pg_proxy";
    db.declareFetchDsn = "tamsel_pg_declare";
    db.barredUser = Env("TAMSEL_PG_BARRED_USER");
    db.barredPassword = Env("TAMSEL_PG_BARRED_PASSWORD");
    if (!Env("TAMSEL_PG_FULL_PORT").empty()) db.fullDsn = "tamsel_pg_full";
    db.proxyFolder = ProxyFolder();
    db.serverPort = std::atoi(Env("TAMSEL_PG_PORT").c_str());
    db.user = Env("TAMSEL_PG_USER");
    db.password = Env("TAMSEL_PG_PASSWORD");
    db.readUser = Env("TAMSEL_PG_READ_USER");
    db.readPassword = Env("TAMSEL_PG_READ_PASSWORD");
    db.writeUser = Env("TAMSEL_PG_WRITE_USER");
    db.writePassword = Env("TAMSEL_PG_WRITE_PASSWORD");
    std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(counter);
    for (char c : testName) {
      if (std::isalnum(static_cast<unsigned char>(c)) && schema.size() < 50) {
        schema += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    }
    db.prefix = schema + ".";
    RunStatements(db, {"DROP SCHEMA IF EXISTS " + schema + " CASCADE", "CREATE SCHEMA " + schema});
    KeepDriverLoaded(db);
  }
  return db;
}

void DropTestDatabase(const TestDatabase& db) {
  try {
    if (db.engine == Engine::PostgreSQL) {
      RunStatements(db, {"DROP SCHEMA IF EXISTS " + db.prefix.substr(0, db.prefix.size() - 1) + " CASCADE"});
    } else {
      std::filesystem::remove(db.file);
    }
  } catch (...) {
  }
}

void RunStatements(const TestDatabase& db, const std::vector<std::string>& statements) {
  ZerudidReaderDllClass6 layer;
  layer.SetDSN(db.dsn);
  layer.SetuID(db.user);
  layer.SetPWD(db.password);
  for (const std::string& sql : statements) {
    layer.SetSQLString(sql);
    layer.ExecuteSQL(-1);
  }
  layer.Disconnect();
}

}  // namespace tamsel::testing
