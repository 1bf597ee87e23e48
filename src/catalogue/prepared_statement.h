#pragma once
// A statement prepared once on an open ODBC connection and run any number of
// times with its markers ("?") bound to values: the database parses it once,
// and no value ever becomes part of the statement's text. An empty text or
// empty raw octets are bound as NULL, as the catalogue stores them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/odbc_handle.h"
#include "catalogue/sql_value.h"

namespace tamsel {

class PreparedStatement {
 public:
  // `connection` is the connection's ODBC handle (SQLHDBC); it must outlive
  // the statement. Raises the ODBC layer's error when the driver refuses the text.
  PreparedStatement(void* connection, std::string sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // Runs the statement with one value per marker, in order.
  void Execute(const std::vector<SqlValue>& values);
  const std::string& Sql() const { return sql_; }

 private:
  struct Binding;
  [[noreturn]] void RaiseFromDriver(const char* what);

  OdbcStatementOwner statement_;
  std::string sql_;
  std::vector<Binding> bindings_;
};

}  // namespace tamsel
