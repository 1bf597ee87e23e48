#include "catalogue/catalogue_writer.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_text.h"
#include "marc/utli_misc_non_utf8.h"

namespace tamsel {

CatalogueWriter::CatalogueWriter(std::string_view dsn, std::string_view user, std::string_view password,
                                 std::string_view schema)
    : schema_(schema) {
  layer_.SetDSN(dsn);
  layer_.SetuID(user);
  layer_.SetPWD(password);
  layer_.ConnectToZerudid();
  layer_.SetAutoCommit(false);
}

CatalogueWriter::~CatalogueWriter() {
  try {
    layer_.Commit();
  } catch (...) {
  }
  layer_.Disconnect();
}

SqlDialect CatalogueWriter::Dialect() { return layer_.Dialect(); }

void CatalogueWriter::Execute(std::string_view sql) {
  layer_.SetSQLString(sql);
  layer_.ExecuteSQL(-1);
}

void CatalogueWriter::Commit() { layer_.Commit(); }

void CatalogueWriter::CreateTables() {
  const SqlDialect dialect = layer_.Dialect();
  if (dialect == SqlDialect::PostgreSQL) {
    Execute("CREATE SCHEMA IF NOT EXISTS " + schema_);
    Execute("SET search_path TO " + schema_);
  }
  for (const std::string& statement : CatalogueSchemaStatements(dialect)) Execute(statement);
  Commit();
}

void CatalogueWriter::GrantAccounts(std::string_view readAccount, std::string_view writeAccount) {
  for (const std::string& grant : CatalogueAccountGrants(layer_.Dialect(), schema_, readAccount, writeAccount)) {
    Execute(grant);
  }
  Commit();
}

std::string CatalogueWriter::Literal(const SqlValue& value) {
  if (const auto* number = std::get_if<long long>(&value)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (text->empty()) return "NULL";
    return "'" + SqlQuoted(*text) + "'";
  }
  if (const auto* raw = std::get_if<SqlRaw>(&value)) {
    if (raw->octets.empty()) return "NULL";
    const std::string hex = UtliMiscNonUtf8::TextToHexPairs(raw->octets);
    if (layer_.Dialect() == SqlDialect::PostgreSQL) return "decode('" + hex + "', 'hex')";
    if (layer_.Dialect() == SqlDialect::SQLite) return "X'" + hex + "'";
    return "HEXTORAW('" + hex + "')";
  }
  return "NULL";
}

void CatalogueWriter::Insert(std::string_view table, const std::vector<std::string>& columns,
                             const std::vector<SqlValue>& values) {
  std::string sql = "INSERT INTO " + Table(table) + " (";
  for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
  sql += ") VALUES (";
  for (std::size_t i = 0; i < values.size(); ++i) sql += (i ? ", " : "") + Literal(values[i]);
  sql += ")";
  Execute(sql);
}

}  // namespace tamsel
