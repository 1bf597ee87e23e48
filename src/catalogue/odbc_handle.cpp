#include "catalogue/odbc_handle.h"

#include <sql.h>

namespace tamsel {

void OdbcStatementFree::operator()(void* statement) const noexcept {
  SQLFreeStmt(statement, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// A connection never opened refuses the disconnect, which changes nothing.
void OdbcConnectionFree::operator()(void* connection) const noexcept {
  SQLDisconnect(connection);
  SQLFreeHandle(SQL_HANDLE_DBC, connection);
}

void OdbcEnvironmentFree::operator()(void* environment) const noexcept {
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

}  // namespace tamsel
