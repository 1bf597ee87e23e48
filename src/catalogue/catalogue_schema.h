#pragma once
// The catalogue schema: one source, src/catalogue/schema/catalogue.sql,
// embedded as C++ text, and the one difference between the engines applied
// here.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/sql_dialect.h"

namespace tamsel {

// The statements of the schema file as written (SQLite's form), in order.
std::span<const char* const> CatalogueSchemaSource();

// The CREATE statements of every catalogue table, without table prefixes, in
// the order they are to be run; SQLite's for any dialect but PostgreSQL.
std::vector<std::string> CatalogueSchemaStatements(SqlDialect dialect);

// The tables a writing client changes when it replaces a bibliographic
// record.
std::span<const char* const> BibWriteTables();

// The grants that give the catalogue's two accounts their rights on a server
// that has accounts (PostgreSQL): the read account may only read; the write
// account may read everything and change the tables of BibWriteTables. The
// account names are quoted identifiers, so any name stays one name. Empty
// for an engine without accounts (SQLite).
std::vector<std::string> CatalogueAccountGrants(SqlDialect dialect, std::string_view schema,
                                                std::string_view readAccount, std::string_view writeAccount);

// Why an account cannot be given rights, in a sentence; "" when it can. An
// empty name is no account, and "public" in any case names every account
// of the server.
std::string AccountNameRefusal(std::string_view account);

}  // namespace tamsel
