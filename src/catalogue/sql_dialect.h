#pragma once
// The catalogue's SQL is written in Oracle's dialect. Other engines reached
// through ODBC get the few Oracle-only constructs rendered in their own terms
// just before a statement goes to the driver; Oracle gets the text unchanged.
#include <string>
#include <string_view>

namespace tamsel {

enum class SqlDialect { Oracle, SQLite, PostgreSQL };

// The dialect for a driver's DBMS name (SQLGetInfo SQL_DBMS_NAME); a name we
// do not know is taken as Oracle, so its text goes out unchanged.
SqlDialect SqlDialectFromDbmsName(std::string_view dbmsName);

// Renders RAWTOHEX(x), HEXTORAW('hex'), SELECT UNIQUE, CHR(n), NVL(a, b),
// SYSDATE and the ALL_TAB_COLUMNS view for the dialect, and gives a
// descending order on PostgreSQL its empty values last, as SQLite has them.
// Quoted literals and quoted identifiers are never touched.
std::string RenderSql(std::string_view oracleSql, SqlDialect dialect);

}  // namespace tamsel
