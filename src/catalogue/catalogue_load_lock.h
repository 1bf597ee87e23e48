#pragma once
// One load at a time into a catalogue. A load holds the catalogue's load
// lock from its start to its end; a second load is refused at its start,
// naming the first (who, where, since when, which files) and how to end it,
// and changes nothing. So no load loses a record to a number another took.
//
// The lock is on the catalogue itself, never on a name of it: on SQLite on
// the catalogue file (FileItselfLock: a hard link or another path to the
// same file reaches the same lock), on PostgreSQL an advisory lock keyed by
// the schema's object id, which no two schemas of a database share. Either
// goes with the process (or its connection), however it ends, so no lock is
// ever left behind to be cleared by hand.
//
// The load under way says who it is in the catalogue's CATALOGUE_LOAD row
// (Announce), which another load reads when it is refused. The row goes with
// the load's last commit (Withdraw); one that is still there when no load
// holds the lock is that of a load that did not end, whose records were not
// kept (a load lands whole or not at all): the next load names it.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_writer.h"
#include "platform/file_itself_lock.h"

namespace tamsel {

// Who this load is, for another load to name it: "process 4242 of account
// alice on host1, started 2026-12-13 10:00:00", and its machine and process.
struct LoadDescription {
  std::string holder;
  std::string host;
  long processId = 0;
};
LoadDescription ThisLoad();

class CatalogueLoadLock {
 public:
  CatalogueLoadLock() = default;
  ~CatalogueLoadLock();
  CatalogueLoadLock(const CatalogueLoadLock&) = delete;
  CatalogueLoadLock& operator=(const CatalogueLoadLock&) = delete;

  // Takes the load lock of the catalogue the writer writes to (its SQLite
  // file, its PostgreSQL schema, which must exist). "" when taken; else why
  // not: the other load that holds it and how to end it, or what kept the
  // lock from being taken. Ends the writer's open transaction.
  std::string Take(CatalogueWriter& writer);
  bool Held() const { return writer_ != nullptr; }
  // The writer whose catalogue it holds; none when not held.
  CatalogueWriter* Writer() const { return writer_; }

  // Writes the load's row, saying `files` (makes the table in a catalogue of
  // an earlier loader), and commits. A row found there is that of a load
  // that did not end: EarlierLoad() then names it, else it is "".
  void Announce(const std::vector<std::string>& files);
  bool Announced() const { return announced_; }
  const std::string& EarlierLoad() const { return earlierLoad_; }
  // Removes the load's row in the open transaction, for the load's last
  // commit to take with it.
  void Withdraw();

  // Removes the row if it is still there (committing that alone: what the
  // load did not commit is to be undone before), and lets go of the lock.
  void Release();

 private:
  std::string TakeFile(CatalogueWriter& writer);
  std::string TakeOnServer(CatalogueWriter& writer);
  // The row of the load that holds the lock, as a refusal says it; "" when
  // there is none that is that load's (`serverProcess` 0: not known).
  std::string HolderRow(CatalogueWriter& writer, long serverProcess, std::string& processOnHost);

  CatalogueWriter* writer_ = nullptr;
  FileItselfLock file_;  // SQLite
  bool announced_ = false;
  std::string earlierLoad_;
  LoadDescription self_;
};

}  // namespace tamsel
