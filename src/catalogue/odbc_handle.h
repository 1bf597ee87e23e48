#pragma once
// Owners of ODBC handles: each frees its handle when it goes (a connection is
// disconnected first), so no path through an error leaks one. The handles
// are opaque here; the ODBC headers stay inside the catalogue's sources.
#include <memory>

namespace tamsel {

struct OdbcStatementFree {
  void operator()(void* statement) const noexcept;
};
struct OdbcConnectionFree {
  void operator()(void* connection) const noexcept;
};
struct OdbcEnvironmentFree {
  void operator()(void* environment) const noexcept;
};

using OdbcStatementOwner = std::unique_ptr<void, OdbcStatementFree>;
using OdbcConnectionOwner = std::unique_ptr<void, OdbcConnectionFree>;
using OdbcEnvironmentOwner = std::unique_ptr<void, OdbcEnvironmentFree>;

}  // namespace tamsel
