#include "catalogue/catalogue_load_lock.h"

#include <unistd.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// The advisory lock's first key: the loader's own ("TAMS"); the second is
// the schema's (SchemaKey).
constexpr long kLoadLockClass = 0x54414D53;
// What PostgreSQL keeps of an application_name.
constexpr std::size_t kApplicationNameRoom = 63;
// Looks for the holder when the lock was held and its holder gone by the
// time it was looked for.
constexpr int kLooks = 3;

// FNV-1a of the schema as the server folds it, in 31 bits, so that the
// key reads the same as a signed and an unsigned number.
long SchemaKey(std::string_view schema) {
  std::uint32_t hash = 2166136261u;
  for (char c : schema) {
    hash ^= static_cast<unsigned char>(LCaseChar(c));
    hash *= 16777619u;
  }
  return static_cast<long>(hash & 0x7FFFFFFFu);
}

// A text as an SQL literal, apostrophes doubled; octets outside printable
// ASCII become "?", as the server shows them in an application_name.
std::string Literal(std::string_view text) {
  std::string literal = "'";
  for (char c : text) {
    if (c == '\'') literal += '\'';
    literal += c >= ' ' && c < '\x7F' ? c : '?';
  }
  return literal + "'";
}

std::string Refusal(std::string_view holder) {
  return "Another load is loading into this catalogue (" +
         (holder.empty() ? std::string("one that has only just started") : std::string(holder)) +
         "); this load did not start and changed nothing: start it again when that one has ended";
}

}  // namespace

std::string ThisLoadDescription() {
  char host[256] = {0};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return "process " + std::to_string(::getpid()) + " on " + (host[0] != '\0' ? host : "this machine") +
         ", started " + FormatDateTime(Now(), "yyyy-mm-dd hh:mm:ss");
}

std::string CatalogueLoadLock::Take(CatalogueWriter& writer, std::string_view description) {
  if (writer.Dialect() == SqlDialect::PostgreSQL) return TakeOnServer(writer, description);
  // An embedded catalogue in memory is no one else's.
  if (writer.DatabaseFile().empty()) return {};
  switch (file_.Take(writer.DatabaseFile() + "-load", description)) {
    case HeldFileLock::Outcome::Taken:
      return {};
    case HeldFileLock::Outcome::HeldByAnother:
      return Refusal(file_.HolderText());
    case HeldFileLock::Outcome::Failed:
      break;
  }
  return "The load could not make sure that no other load is loading into this catalogue: " + file_.ErrorText() +
         "; nothing was loaded";
}

std::string CatalogueLoadLock::TakeOnServer(CatalogueWriter& writer, std::string_view description) {
  writer.Execute("SET application_name TO " + Literal(description.substr(0, kApplicationNameRoom)));
  const std::string keys = std::to_string(kLoadLockClass) + ", " + std::to_string(SchemaKey(writer.Schema()));
  for (int look = 0; look < kLooks; ++look) {
    bool taken = false;
    writer.ForEachRow("SELECT CASE WHEN pg_try_advisory_lock(" + keys + ") THEN 1 ELSE 0 END", 1,
                      [&](const std::vector<std::string>& row) { taken = row[0] == "1"; });
    // The description is the session's from here on, whatever the load's
    // transactions come to.
    writer.Commit();
    if (taken) return {};
    std::string holder;
    writer.ForEachRow(
        "SELECT a.application_name, a.pid, a.usename FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
        "WHERE l.locktype = 'advisory' AND l.granted AND l.classid = " + std::to_string(kLoadLockClass) +
            " AND l.objid = " + std::to_string(SchemaKey(writer.Schema())) +
            " AND l.objsubid = 2 AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())",
        3, [&](const std::vector<std::string>& row) {
          if (!row[0].empty()) holder.append(row[0]).append("; ");
          holder.append("server process ").append(row[1]);
          if (!row[2].empty()) holder.append(", account ").append(row[2]);
        });
    writer.Commit();
    if (!holder.empty()) return Refusal(holder);
  }
  return Refusal({});
}

}  // namespace tamsel
