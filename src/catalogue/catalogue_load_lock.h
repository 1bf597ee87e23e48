#pragma once
// One load at a time into a catalogue. A load holds the catalogue's load
// lock from its start to its end; a second load is refused at its start,
// naming the first by what it said of itself, and changes nothing. So no
// load loses a record to a number another took, and each load that runs
// lands whole.
//
// PostgreSQL: an advisory lock of the writer's session, keyed by the schema,
// which the server lets go with the connection; the load says who it is as
// the session's application_name, which any account may read. SQLite: a
// lock on a file beside the catalogue file (its name and "-load"), which
// holds the load's description and is removed at the end (HeldFileLock).
#include <string>
#include <string_view>

#include "catalogue/catalogue_writer.h"
#include "platform/held_file_lock.h"

namespace tamsel {

// Who this load is, for another load to name it: "process 4242 on host1,
// started 2026-12-13 10:00:00".
std::string ThisLoadDescription();

class CatalogueLoadLock {
 public:
  // Takes the load lock of the catalogue the writer writes to (its schema),
  // saying `description`. "" when taken; else why not: the other load that
  // holds it, or what kept the lock from being taken. Commits the session's
  // work so far (PostgreSQL), so that the description stays.
  std::string Take(CatalogueWriter& writer, std::string_view description);

 private:
  std::string TakeOnServer(CatalogueWriter& writer, std::string_view description);

  HeldFileLock file_;  // SQLite
};

}  // namespace tamsel
