#pragma once
// Writes catalogue tables: the schema and rows of any table, with every value
// rendered as a literal that cannot change the statement (text with doubled
// apostrophes, raw octets as hexadecimal). Used by the catalogue loader and
// by tests that need rows of their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/zerudid_reader_dll_class6.h"

namespace tamsel {

// One value of a row: NULL, a whole number, a text, or raw octets.
struct SqlNull {};
struct SqlRaw {
  std::string octets;
};
using SqlValue = std::variant<SqlNull, long long, std::string, SqlRaw>;

class CatalogueWriter {
 public:
  // schema: the name the tables are prefixed with ("main" for SQLite, a
  // PostgreSQL schema name), without the final ".".
  CatalogueWriter(std::string_view dsn, std::string_view user, std::string_view password, std::string_view schema);
  ~CatalogueWriter();

  // Creates the schema (PostgreSQL) and every catalogue table.
  void CreateTables();
  // Gives the read account SELECT only and the write account the rights to
  // replace bibliographic records (nothing on an engine without accounts).
  void GrantAccounts(std::string_view readAccount, std::string_view writeAccount);
  // One row; an empty text is stored as NULL, as the catalogue does.
  void Insert(std::string_view table, const std::vector<std::string>& columns, const std::vector<SqlValue>& values);
  // Any statement (its values already safe).
  void Execute(std::string_view sql);
  void Commit();

  SqlDialect Dialect();
  // The table name with the schema in front.
  std::string Table(std::string_view name) const { return schema_ + "." + std::string(name); }

 private:
  std::string Literal(const SqlValue& value);

  ZerudidReaderDllClass6 layer_;
  std::string schema_;
};

}  // namespace tamsel
