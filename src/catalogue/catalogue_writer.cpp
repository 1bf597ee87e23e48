#include "catalogue/catalogue_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sql.h>
#include <sqlext.h>

#include <charconv>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/table_name_prefix.h"
#include "platform/raised_error.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// A plain name as PostgreSQL keeps it when it is given unquoted.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded;
}

}  // namespace

CatalogueWriter::CatalogueWriter(std::string_view dsn, std::string_view user, std::string_view password,
                                 std::string_view schema)
    : schema_(schema) {
  // Checked before connecting: the name goes into every statement as it is.
  if (!IsPlainSchemaName(schema_)) {
    throw RaisedError(kObjectErrorBase + 1073, "CatalogueWriter", SchemaNameRefusal(schema_));
  }
  layer_.SetDSN(dsn);
  layer_.SetuID(user);
  layer_.SetPWD(password);
  // The clock the file system dates files by.
  clock_gettime(CLOCK_REALTIME_COARSE, &connecting_);
  layer_.ConnectToZerudid();
  layer_.SetAutoCommit(false);
  if (layer_.Dialect() != SqlDialect::SQLite) return;
  // SQLite keeps what a savepoint may undo in a temporary file, written for
  // every page a record touches: in memory it costs no system call.
  Execute("PRAGMA temp_store = MEMORY");
  // A load is one transaction: while its pages fit in the cache, the file is
  // not written before the commit, and other connections go on reading it
  // (the load's own row among them) instead of waiting for the whole load.
  Execute("PRAGMA cache_size = -65536");
  // SQLite makes no schema: tables under another name than one of its
  // databases could be neither made nor found.
  bool found = false;
  std::string names;
  ForEachRow("PRAGMA database_list", 3, [&](const std::vector<std::string>& row) {
    if (row[1] == "temp") return;
    if (row[1] == "main") mainFile_ = row[2];
    names.append(names.empty() ? "\"" : ", \"").append(row[1]).append("\"");
    if (!found && EqualsNoCase(row[1], schema_)) {
      found = true;
      databaseFile_ = row[2];
    }
  });
  if (!found) {
    const bool removed = DiscardIfMadeEmpty();
    throw CatalogueSchemaMissing(kObjectErrorBase + 1075, "CatalogueWriter",
                                 "The SQLite catalogue has no schema \"" + schema_ + "\": its tables are in " +
                                     (names.empty() ? std::string("\"main\"") : names) +
                                     ", and SQLite makes no other schema" +
                                     (removed ? "; the empty catalogue file that connecting made was removed" : ""));
  }
}

CatalogueWriter::~CatalogueWriter() {
  prepared_.clear();
  interruptStatement_.reset();
  try {
    layer_.Commit();
  } catch (...) {
  }
  layer_.Disconnect();
}

SqlDialect CatalogueWriter::Dialect() { return layer_.Dialect(); }

bool CatalogueWriter::DiscardIfMadeEmpty() {
  if (mainFile_.empty()) return false;
  struct stat file {};
  if (::stat(mainFile_.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size != 0) return false;
  // Made (or emptied) no earlier than this connection was asked for.
  const bool made = file.st_ctim.tv_sec > connecting_.tv_sec ||
                    (file.st_ctim.tv_sec == connecting_.tv_sec && file.st_ctim.tv_nsec >= connecting_.tv_nsec);
  if (!made) return false;
  prepared_.clear();
  interruptStatement_.reset();
  layer_.Disconnect();
  return ::unlink(mainFile_.c_str()) == 0;
}

void CatalogueWriter::Execute(std::string_view sql) {
  layer_.SetSQLString(sql);
  layer_.ExecuteSQL(-1);
}

void CatalogueWriter::Commit() { layer_.Commit(); }

void CatalogueWriter::Rollback() {
  try {
    layer_.Rollback();
  } catch (const RaisedError&) {
    // SQLite's driver still counts a transaction that a trigger's
    // RAISE(ROLLBACK) ended, and refuses to end it: a new one makes its count
    // true again, so that the next commit or rollback ends that one.
    if (layer_.Dialect() != SqlDialect::SQLite) throw;
    Execute("BEGIN");
  }
}

bool CatalogueWriter::ConnectionDead() {
  void* connection = static_cast<void*>(layer_.DatabaseHandle());
  if (connection == nullptr) return true;
  SQLUINTEGER dead = SQL_CD_FALSE;
  const SQLRETURN result = SQLGetConnectAttr(static_cast<SQLHDBC>(connection), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  return (result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO) && dead == SQL_CD_TRUE;
}

long long CatalogueWriter::Highest(std::string_view table, std::string_view column, std::string_view condition) {
  std::string sql = "SELECT MAX(" + std::string(column) + ") FROM " + Table(table);
  if (!condition.empty()) sql.append(" WHERE ").append(condition);
  Execute(sql);
  layer_.GetNextRow(-1);
  const std::string value = layer_.CurrentRow(1, -1);
  long long highest = 0;
  std::from_chars(value.data(), value.data() + value.size(), highest);
  return highest;
}

void CatalogueWriter::ForEachRow(std::string_view sql, int columns,
                                 const std::function<void(const std::vector<std::string>&)>& row) {
  Execute(sql);
  std::vector<std::string> values(static_cast<std::size_t>(columns));
  for (layer_.GetNextRow(-1); layer_.LastFetchFoundRow(); layer_.GetNextRow(-1)) {
    for (int c = 1; c <= columns; ++c) values[static_cast<std::size_t>(c - 1)] = layer_.CurrentRow(c, -1);
    row(values);
  }
}

PreparedStatement& CatalogueWriter::Prepared(const std::string& sql) {
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    layer_.ConnectToZerudid();
    auto statement = std::make_unique<PreparedStatement>(static_cast<void*>(layer_.DatabaseHandle()), sql);
    found = prepared_.emplace(sql, std::move(statement)).first;
  }
  return *found->second;
}

void CatalogueWriter::Savepoint(std::string_view name) { Execute("SAVEPOINT " + std::string(name)); }

void CatalogueWriter::ReleaseSavepoint(std::string_view name) {
  // Oracle keeps a savepoint until the transaction ends and has no release.
  if (layer_.Dialect() == SqlDialect::Oracle) return;
  Execute("RELEASE SAVEPOINT " + std::string(name));
}

void CatalogueWriter::RollbackToSavepoint(std::string_view name) {
  Execute("ROLLBACK TO SAVEPOINT " + std::string(name));
}

void CatalogueWriter::CreateTables() {
  const SqlDialect dialect = layer_.Dialect();
  if (dialect == SqlDialect::PostgreSQL) {
    Execute("CREATE SCHEMA IF NOT EXISTS " + schema_);
    Execute("SET search_path TO " + schema_);
  }
  for (const std::string& statement : CatalogueSchemaStatements(dialect)) Execute(statement);
  Commit();
}

void CatalogueWriter::CreateSchema() {
  if (layer_.Dialect() != SqlDialect::PostgreSQL) return;
  Execute("CREATE SCHEMA IF NOT EXISTS " + schema_);
  Commit();
}

bool CatalogueWriter::SchemaExists() {
  if (layer_.Dialect() != SqlDialect::PostgreSQL) return true;
  bool found = false;
  ForEachRow("SELECT COUNT(*) FROM pg_namespace WHERE nspname = '" + SqlQuoted(FoldedName(schema_)) + "'", 1,
             [&](const std::vector<std::string>& row) { found = row[0] != "0"; });
  return found;
}

bool CatalogueWriter::HasTable(std::string_view name) {
  std::string sql;
  switch (layer_.Dialect()) {
    case SqlDialect::SQLite:
      sql = "SELECT COUNT(*) FROM " + schema_ + ".sqlite_master WHERE type = 'table' AND UPPER(name) = '" +
            SqlQuoted(UCase(name)) + "'";
      break;
    case SqlDialect::PostgreSQL:
      sql = "SELECT COUNT(*) FROM pg_tables WHERE schemaname = '" + SqlQuoted(FoldedName(schema_)) +
            "' AND tablename = '" + SqlQuoted(FoldedName(name)) + "'";
      break;
    default:
      sql = "SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = '" + SqlQuoted(UCase(schema_)) + "' AND TABLE_NAME = '" +
            SqlQuoted(UCase(name)) + "'";
      break;
  }
  bool found = false;
  ForEachRow(sql, 1, [&](const std::vector<std::string>& row) { found = row[0] != "0"; });
  return found;
}

namespace {

// The names of the catalogue's tables: the word after each "CREATE TABLE ".
std::vector<std::string> CatalogueTableNames() {
  static constexpr std::string_view kCreate = "CREATE TABLE ";
  std::vector<std::string> names;
  for (std::string_view statement : CatalogueSchemaSource()) {
    if (statement.rfind(kCreate, 0) != 0) continue;
    const std::size_t end = statement.find_first_of(" (", kCreate.size());
    names.emplace_back(statement.substr(kCreate.size(), end - kCreate.size()));
  }
  return names;
}

}  // namespace

std::vector<std::string> CatalogueWriter::CatalogueTablesHeld() {
  std::vector<std::string> held;
  for (std::string& name : CatalogueTableNames()) {
    if (HasTable(name)) held.push_back(std::move(name));
  }
  return held;
}

std::size_t CatalogueWriter::CatalogueTableCount() { return CatalogueTableNames().size(); }

void CatalogueWriter::CreateTable(std::string_view name) {
  const SqlDialect dialect = layer_.Dialect();
  if (dialect == SqlDialect::PostgreSQL) Execute("SET search_path TO " + schema_);
  const std::string table = " " + UCase(name) + " ";
  for (const std::string& statement : CatalogueSchemaStatements(dialect)) {
    // "CREATE TABLE NAME (" and "CREATE INDEX X ON NAME (".
    if ((statement.rfind("CREATE TABLE", 0) == 0 || statement.rfind("CREATE INDEX", 0) == 0) &&
        (statement.find(table + "(") != std::string::npos)) {
      Execute(statement);
    }
  }
}

void CatalogueWriter::GrantAccounts(std::string_view readAccount, std::string_view writeAccount) {
  for (std::string_view account : {readAccount, writeAccount}) {
    const std::string refusal = AccountNameRefusal(account);
    if (!refusal.empty()) throw RaisedError(kObjectErrorBase + 1074, "CatalogueWriter", refusal);
  }
  for (const std::string& grant : CatalogueAccountGrants(layer_.Dialect(), schema_, readAccount, writeAccount)) {
    Execute(grant);
  }
  Commit();
}

void CatalogueWriter::Insert(std::string_view table, const std::vector<std::string>& columns,
                             const std::vector<SqlValue>& values) {
  sql_.assign("INSERT INTO ").append(schema_).append(".").append(table).append(" (");
  for (std::size_t i = 0; i < columns.size(); ++i) sql_.append(i ? ", " : "").append(columns[i]);
  sql_.append(") VALUES (");
  for (std::size_t i = 0; i < values.size(); ++i) sql_.append(i ? ", ?" : "?");
  sql_.append(")");
  Prepared(sql_).Execute(values);
}

}  // namespace tamsel
