#pragma once
// Command line of the catalogue loader program:
//   <dsn> <user> <password> <schema> [--create] [--grant R W] [--library N] <file>...
// --create makes the tables and the demo catalogue's own rows. --grant gives
// the read account R SELECT only and the write account W the rights to
// replace bibliographic records (PostgreSQL; SQLite has no accounts). A password of
// "-" is taken from the environment variable TAMSEL_DB_PASSWORD instead, so
// that it need not show in process lists. The schema is a plain name, taken
// unquoted (PostgreSQL folds it to lower case, as it does the reader's
// table-name prefix; a SQLite catalogue has the schema "main" and no other
// that it could make); "public" is no account to grant to. --library N sends
// the files after it to library N, which the catalogue must have.
//
// One load at a time goes into a catalogue: a second one is refused at its
// start, naming the first and how to end it, and changes nothing. A load
// lands whole or not at all: Ctrl-C, SIGTERM or SIGHUP stop it at the next
// record, or at once while it reads the catalogue (the statement under way
// is cancelled), keeping none of its records (one of them that the loader was
// started with ignored, as under nohup, stays ignored), and a load that ended
// without a word is named by the next one (catalogue_load_lock.h).
//
// Records left out are listed ("left out: "), and so are records loaded
// with something to be said of them ("note: ": damage loaded as it is, a
// MARC-8 record kept as it came, a 001 and 003 the catalogue holds already,
// a holdings record linked to one of several records of its 004).
//
// Exit status: 0 when every record was loaded or left out only because it
// is not sound MARC (each listed); 1 when another load was loading into the
// catalogue, a named file could not be read or held no MARC record, the
// database refused a record, a holdings record's bibliographic record is
// neither in the load nor in the catalogue, or the load stopped (none of its
// records kept); 2 when the arguments are refused (a SQLite schema other than
// the catalogue's, a PostgreSQL schema that does not exist without --create,
// a catalogue without its tables without --create, one with any of them with
// --create, a library the catalogue does not have, a --library with no file
// after it), before anything is made
// (a SQLite file that connecting made is taken away again); 128 and the
// signal's number when
// a signal stopped the load.
#include <iosfwd>

namespace tamsel {

// Returns the process exit code; messages go to the two streams.
int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tamsel
