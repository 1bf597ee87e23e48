#pragma once
// Writes catalogue tables: the schema and rows of any table. Each kind of row
// (table and columns) is inserted through one statement prepared on first
// use, with the row's values bound to it, so that no value becomes SQL text
// and the database parses each kind once. Nothing is committed until Commit
// (or the writer's end). Used by the catalogue loader and by tests that need
// rows of their own.
#include <time.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/prepared_statement.h"
#include "catalogue/sql_value.h"
#include "catalogue/statement_canceller.h"
#include "catalogue/zerudid_reader_dll_class6.h"
#include "platform/raised_error.h"

namespace tamsel {

// The schema named is none of the catalogue's: a SQLite catalogue keeps its
// tables in "main" (or a database attached under another name) and can make
// no other schema. Raised before anything is made.
class CatalogueSchemaMissing : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

// A statement that may read the whole catalogue was cancelled (or not
// started) because a stop was asked (StatementCanceller).
class StatementCancelled : public RaisedError {
 public:
  using RaisedError::RaisedError;
};

class CatalogueWriter {
 public:
  // schema: the name the tables are prefixed with ("main" for SQLite, a
  // PostgreSQL schema name), without the final "."; a plain name only
  // (IsPlainSchemaName), used unquoted everywhere, so that PostgreSQL folds
  // it to lower case as it does the reader's table-name prefix. On SQLite the
  // schema must be one of the catalogue's databases (CatalogueSchemaMissing).
  CatalogueWriter(std::string_view dsn, std::string_view user, std::string_view password, std::string_view schema);
  ~CatalogueWriter();

  // Creates the schema (PostgreSQL) and every catalogue table.
  void CreateTables();
  // Creates the schema when it is not there yet (PostgreSQL; nothing on an
  // engine without schemas), and commits.
  void CreateSchema();
  // Whether the schema exists (PostgreSQL; SQLite's was checked on connecting).
  bool SchemaExists();
  // Whether the schema holds the catalogue table `name`.
  bool HasTable(std::string_view name);
  // The catalogue's tables that the schema holds, in the schema file's order.
  std::vector<std::string> CatalogueTablesHeld();
  // How many tables a catalogue has.
  static std::size_t CatalogueTableCount();
  // Creates one catalogue table of the schema file with its indexes, in the
  // open transaction.
  void CreateTable(std::string_view name);
  // Gives the read account SELECT only and the write account the rights to
  // replace bibliographic records (nothing on an engine without accounts).
  // An account that AccountNameRefusal refuses raises before anything is granted.
  void GrantAccounts(std::string_view readAccount, std::string_view writeAccount);
  // One row; an empty text is stored as NULL, as the catalogue does.
  void Insert(std::string_view table, const std::vector<std::string>& columns, const std::vector<SqlValue>& values);
  // Any statement (its values already safe).
  void Execute(std::string_view sql);
  void Commit();
  // Undoes the open transaction, also one the engine itself already ended.
  void Rollback();
  // Whether the driver has seen the connection go.
  bool ConnectionDead();

  // The highest value of a whole-number column of a table, of the rows the
  // condition (SQL of the caller's own, no outside values) holds for when
  // given; 0 when there are none.
  long long Highest(std::string_view table, std::string_view column, std::string_view condition = {});

  // Runs a query (its values already safe) and hands the text of each row's
  // first `columns` columns to `row`, in order.
  void ForEachRow(std::string_view sql, int columns, const std::function<void(const std::vector<std::string>&)>& row);

  // Who may end the statements of ForEachRowUnlessCancelled from another
  // thread; it must outlive the writer. None: they run to their end.
  void SetCanceller(StatementCanceller* canceller) { canceller_ = canceller; }
  // Runs a query that may read the whole catalogue, its markers ("?") bound
  // to `octets` in order (raw octets of any length, read where they stand
  // until it ends: markers bound to one text share it), and hands the text of each
  // row's first `columns` columns (NULL as "") to `row`, in order. A cancel
  // asked before it starts or while it runs ends it with StatementCancelled,
  // whatever the driver answers; rows handed over by then were part of it.
  void ForEachRowUnlessCancelled(std::string_view sql, const std::vector<std::string_view>& octets, int columns,
                                 const std::function<void(const std::vector<std::string>&)>& row);

  // A named point inside the open transaction that the work since can be
  // undone to, alone (the loader sets one before each record). Sent as plain
  // statements: a driver that keeps transactions itself must see them.
  void Savepoint(std::string_view name);
  void ReleaseSavepoint(std::string_view name);
  void RollbackToSavepoint(std::string_view name);

  SqlDialect Dialect();
  // The file that holds the schema's tables (SQLite); "" on a server or for
  // a catalogue in memory.
  const std::string& DatabaseFile() const { return databaseFile_; }
  // Disconnects and removes the catalogue file when connecting made it (a
  // data source naming a file that was not there): an empty file that was
  // not there before. True when it was removed. The writer is of no further use.
  bool DiscardIfMadeEmpty();
  // The schema as given, without the final ".".
  const std::string& Schema() const { return schema_; }
  // The table name with the schema in front.
  std::string Table(std::string_view name) const { return schema_ + "." + std::string(name); }

 private:
  PreparedStatement& Prepared(const std::string& sql);

  ZerudidReaderDllClass6 layer_;
  std::string schema_;
  std::string databaseFile_;
  std::string mainFile_;  // SQLite's main database file
  struct timespec connecting_ {};  // when the connection was asked for
  // By statement text; freed before the connection closes.
  std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> prepared_;
  std::string sql_;  // the statement text of the row being inserted
  StatementCanceller* canceller_ = nullptr;
  // SQLite's cancel interrupts every statement of the connection and closes
  // the cursor of the one it is called on: it is called on this idle one, so
  // that no cursor is closed from another thread while it is read.
  OdbcStatementOwner interruptStatement_;
};

}  // namespace tamsel
