// Settings of the sanitizer builds of the programs; nothing in other builds.
//
// A session of the windows ends with allocations that third-party libraries
// keep to the end on purpose: libdbus (Qt's D-Bus connection) and the SQLite
// ODBC driver with the ODBC installer library it loads. The leak checker
// would report them and end every session with status 1. Only a leak with a
// frame in one of those libraries is suppressed: the programs' own still
// show.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libsqlite3odbc\n"
         "leak:libodbcinst.so\n";
}

namespace {

// The SQLite ODBC driver loads the ODBC installer library for each
// connection and unloads it after, leaving behind the settings that library
// keeps read; their stack then ends in a library no longer loaded, which no
// suppression can name. Held loaded from the start, the library keeps them
// where the checker finds them.
[[maybe_unused]] const bool kInstallerLibraryHeld =
    ::dlopen("libodbcinst.so.2", RTLD_LAZY | RTLD_NODELETE) != nullptr;

}  // namespace
#endif
