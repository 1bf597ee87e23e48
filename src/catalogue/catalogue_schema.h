#pragma once
// The catalogue schema, as kept in src/catalogue/schema/ for each engine.
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/sql_dialect.h"

namespace tamsel {

// The CREATE statements of every catalogue table, without table prefixes, in
// the order they are to be run; SQLite's for any dialect but PostgreSQL.
std::vector<std::string> CatalogueSchemaStatements(SqlDialect dialect);

}  // namespace tamsel
