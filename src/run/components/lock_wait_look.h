#pragma once
// What a write to the catalogue waits for, looked at through a connection of
// its own that never waits itself, so that the wait can be named while it
// lasts and when it is given up.
//
// SQLite: whether another program holds the catalogue file for writing, or,
// with no writer, reads it while a change waits to be written.
// PostgreSQL: the sessions that hold, or wait to take, a lock on a table of
// the catalogue's schema that a write cannot share (a change of its columns,
// for one), each with its account and program, and the sessions a waiting
// one waits behind; else the session that holds the record's master row.
#include <string>

#include "catalogue/sql_dialect.h"

namespace tamsel {

struct LockLookPlace {
  SqlDialect Engine = SqlDialect::Oracle;
  std::string Dsn;
  std::string Prefix;  // the table-name prefix, with its final "."
  std::string UserId;
  std::string Password;
  // The waiting session's own server process, which the look leaves out
  // (0: none known).
  long long WriterProcess = 0;
};

// Words that follow "Waiting for the catalogue: ", such as "another program
// is writing to it, ..." or "process 4321 (account postgres, program psql)
// waits to lock bib_history (AccessExclusiveLock), behind process 1234
// (account catreader, program tamsel-run)"; empty when nothing holds it
// now, or when the look itself could not be made. `bibId` is the record
// whose master row the write holds (0: none).
std::string LookAtWhatTheWriteWaitsFor(const LockLookPlace& place, int bibId);

}  // namespace tamsel
