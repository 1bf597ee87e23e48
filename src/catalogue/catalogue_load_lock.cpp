#include "catalogue/catalogue_load_lock.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "catalogue/catalogue_text.h"
#include "chardata/utf8_sequence.h"
#include "platform/clock.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

// The advisory lock's key: the loader's own class ("TAMS") in the upper 32
// bits, the schema's object id in the lower.
constexpr long long kLoadLockClass = 0x54414D53;
// What PostgreSQL keeps of an application_name.
constexpr std::size_t kApplicationNameRoom = 63;
// The rooms of the CATALOGUE_LOAD columns.
constexpr std::size_t kHolderRoom = 1000;
constexpr std::size_t kHostRoom = 255;
constexpr std::size_t kFilesRoom = 4000;
// A load that has just taken the lock writes its row a moment later: a
// refused load looks for it a few times, a moment apart.
constexpr int kLooks = 25;
constexpr auto kLookWait = std::chrono::milliseconds(40);

// Locks of PostgreSQL keys taken through a writer of this process: the server
// would give a session the lock it holds once more.
std::mutex& KeysMutex() {
  static std::mutex m;
  return m;
}
std::set<std::pair<CatalogueWriter*, long long>>& KeysHeld() {
  static std::set<std::pair<CatalogueWriter*, long long>> keys;
  return keys;
}

std::string HostName() {
  char host[256] = {0};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "this machine";
  return host;
}

std::string AccountName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return "uid " + std::to_string(::geteuid());
}

// Text a column of the catalogue can hold: octets that are not UTF-8 (a
// file name may hold any) as "?", cut to `room` characters.
std::string ColumnText(std::string_view text, std::size_t room) {
  std::string out(text);
  for (std::size_t at = FirstIllFormedUtf8(out); at != std::string::npos; at = FirstIllFormedUtf8(out)) out[at] = '?';
  for (char& c : out) {
    if (c == '\0') c = '?';
  }
  return std::string(FirstUtf8Characters(out, room));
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

long Number(const std::string& text) {
  long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// Whether a process of this machine is still there.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

std::string Refusal(std::string_view holder, std::string_view howToEnd) {
  return "Another load is loading into this catalogue (" +
         (holder.empty() ? std::string("one that has not yet said which it is") : std::string(holder)) +
         "); this load did not start and changed nothing. That load lands whole or not at all: once it has ended, "
         "load only what it did not load, as a file loaded again is loaded a second time. If it is not wanted, end "
         "it (" + std::string(howToEnd) + "): none of its records are then kept";
}

}  // namespace

LoadDescription ThisLoad() {
  LoadDescription self;
  self.host = HostName();
  self.processId = static_cast<long>(::getpid());
  self.holder = "process " + std::to_string(self.processId) + " of account " + AccountName() + " on " + self.host +
                ", started " + FormatDateTime(Now(), "yyyy-mm-dd hh:mm:ss");
  return self;
}

CatalogueLoadLock::~CatalogueLoadLock() { Release(); }

std::string CatalogueLoadLock::Take(CatalogueWriter& writer) {
  Release();
  self_ = ThisLoad();
  earlierLoad_.clear();
  return writer.Dialect() == SqlDialect::PostgreSQL ? TakeOnServer(writer) : TakeFile(writer);
}

std::string CatalogueLoadLock::HolderRow(CatalogueWriter& writer, long serverProcess, std::string& howToEnd) {
  // A SQLite load that holds the file to write it keeps every reader out
  // until it commits: the row is looked for briefly, not for the driver's
  // whole wait.
  const bool sqlite = writer.Dialect() == SqlDialect::SQLite;
  std::string wait;
  std::string said;
  try {
    if (sqlite) {
      writer.ForEachRow("PRAGMA busy_timeout", 1, [&](const std::vector<std::string>& row) { wait = row[0]; });
      writer.Execute("PRAGMA busy_timeout = " + std::to_string(kLookWait.count()));
    }
    if (writer.HasTable("CATALOGUE_LOAD")) {
      writer.ForEachRow(
          "SELECT HOLDER, HOST, PROCESS_ID, SERVER_PROCESS, FILES FROM " + writer.Table("CATALOGUE_LOAD"), 5,
          [&](const std::vector<std::string>& row) {
            if (!said.empty()) return;
            // A row another load left behind is not the holder's.
            if (serverProcess != 0 && Number(row[3]) != serverProcess) return;
            if (serverProcess == 0 && row[1] == self_.host && !ProcessAlive(Number(row[2]))) return;
            said = row[0] + (row[4].empty() ? std::string() : ", loading " + row[4]);
            howToEnd = "Ctrl-C where it runs, or kill " + row[2] + " on " + row[1];
          });
    }
  } catch (const RaisedError&) {
    // Busy: the holder is writing; it is named as far as it is known.
  }
  try {
    // No read transaction is kept open: it would hold up the load under way.
    writer.Rollback();
    if (sqlite && !wait.empty()) writer.Execute("PRAGMA busy_timeout = " + std::to_string(Number(wait)));
  } catch (const RaisedError&) {
  }
  return said;
}

std::string CatalogueLoadLock::TakeFile(CatalogueWriter& writer) {
  const std::string& path = writer.DatabaseFile();
  // An embedded catalogue in memory is no one else's.
  if (path.empty()) {
    writer_ = &writer;
    return {};
  }
  switch (file_.Take(path)) {
    case FileItselfLock::Outcome::Taken:
      writer_ = &writer;
      return {};
    case FileItselfLock::Outcome::HeldInThisProcess:
      return Refusal("another load of this same process, " + self_.holder, "let that one end first");
    case FileItselfLock::Outcome::HeldByAnotherProcess:
      break;
    case FileItselfLock::Outcome::Failed:
      return "The load cannot lock the catalogue file to keep other loads out: " + file_.ErrorText() +
             (file_.ErrorText().find("Permission denied") != std::string::npos
                  ? " (this account may not write the catalogue file, so it cannot load into it either)"
                  : std::string()) +
             "; nothing was loaded";
  }
  std::string howToEnd = "end the program that loads into " + path;
  std::string holder;
  for (int look = 0; look < kLooks && holder.empty(); ++look) {
    if (look > 0) std::this_thread::sleep_for(kLookWait);
    holder = HolderRow(writer, 0, howToEnd);
  }
  return Refusal(holder, howToEnd);
}

std::string CatalogueLoadLock::TakeOnServer(CatalogueWriter& writer) {
  writer.Execute("SET application_name TO " + Literal(self_.holder.substr(0, kApplicationNameRoom)));
  std::string oid;
  writer.ForEachRow("SELECT oid FROM pg_namespace WHERE nspname = '" + SqlQuoted(LCase(writer.Schema())) + "'", 1,
                    [&](const std::vector<std::string>& row) { oid = row[0]; });
  // The name stays the session's whatever the load's transactions come to.
  writer.Commit();
  if (oid.empty()) return "The catalogue has no schema \"" + writer.Schema() + "\"; nothing was loaded";
  const long long objectId = static_cast<long long>(std::stoull(oid));
  const long long key = (kLoadLockClass << 32) | objectId;
  {
    std::lock_guard<std::mutex> guard(KeysMutex());
    if (KeysHeld().count({&writer, key}) > 0) {
      return Refusal("another load of this same process, " + self_.holder, "let that one end first");
    }
  }
  std::string holder;
  std::string howToEnd;
  for (int look = 0; look < kLooks; ++look) {
    howToEnd = "end the program that loads into schema " + writer.Schema();
    if (look > 0) std::this_thread::sleep_for(kLookWait);
    bool taken = false;
    writer.ForEachRow("SELECT CASE WHEN pg_try_advisory_lock(" + std::to_string(key) + ") THEN 1 ELSE 0 END", 1,
                      [&](const std::vector<std::string>& row) { taken = row[0] == "1"; });
    writer.Commit();
    if (taken) {
      std::lock_guard<std::mutex> guard(KeysMutex());
      KeysHeld().insert({&writer, key});
      writer_ = &writer;
      return {};
    }
    long serverProcess = 0;
    std::string account;
    writer.ForEachRow(
        "SELECT a.pid, a.usename FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = "
        "'advisory' AND l.granted AND l.classid = " + std::to_string(kLoadLockClass) + " AND l.objid = " + oid +
            " AND l.objsubid = 1 AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())",
        2, [&](const std::vector<std::string>& row) {
          serverProcess = Number(row[0]);
          account = row[1];
        });
    writer.Commit();
    // Let go meanwhile: try again.
    if (serverProcess == 0) continue;
    const std::string server = "server process " + std::to_string(serverProcess) +
                               (account.empty() ? std::string() : " of account " + account);
    std::string row = HolderRow(writer, serverProcess, howToEnd);
    holder = row.empty() ? server : row + "; " + server;
    howToEnd += ", or, as an administrator of the server, SELECT pg_terminate_backend(" +
                std::to_string(serverProcess) + ")";
    if (!row.empty()) break;
  }
  return Refusal(holder, howToEnd);
}

void CatalogueLoadLock::Announce(const std::vector<std::string>& files) {
  if (writer_ == nullptr) return;
  CatalogueWriter& writer = *writer_;
  if (!writer.HasTable("CATALOGUE_LOAD")) writer.CreateTable("CATALOGUE_LOAD");
  writer.ForEachRow("SELECT HOLDER, FILES FROM " + writer.Table("CATALOGUE_LOAD"), 2,
                    [&](const std::vector<std::string>& row) {
                      if (!earlierLoad_.empty()) return;
                      earlierLoad_ = "An earlier load into this catalogue did not end (" + row[0] +
                                     (row[1].empty() ? std::string() : ", loading " + row[1]) +
                                     "): none of its records were kept, as a load lands whole or not at all";
                    });
  writer.Execute("DELETE FROM " + writer.Table("CATALOGUE_LOAD"));
  std::string list;
  for (const std::string& file : files) list.append(list.empty() ? "" : ", ").append(file);
  long long serverProcess = 0;
  if (writer.Dialect() == SqlDialect::PostgreSQL) {
    writer.ForEachRow("SELECT pg_backend_pid()", 1,
                      [&](const std::vector<std::string>& row) { serverProcess = Number(row[0]); });
  }
  writer.Insert("CATALOGUE_LOAD", {"HOLDER", "HOST", "PROCESS_ID", "SERVER_PROCESS", "FILES"},
                {ColumnText(self_.holder, kHolderRoom), ColumnText(self_.host, kHostRoom),
                 static_cast<long long>(self_.processId),
                 serverProcess != 0 ? SqlValue(serverProcess) : SqlValue(SqlNull{}), ColumnText(list, kFilesRoom)});
  writer.Commit();
  announced_ = true;
}

void CatalogueLoadLock::Withdraw() {
  if (writer_ == nullptr || !announced_) return;
  writer_->Execute("DELETE FROM " + writer_->Table("CATALOGUE_LOAD"));
  announced_ = false;
}

void CatalogueLoadLock::Release() {
  if (writer_ == nullptr) return;
  CatalogueWriter& writer = *writer_;
  writer_ = nullptr;
  try {
    if (announced_) {
      writer.Execute("DELETE FROM " + writer.Table("CATALOGUE_LOAD"));
      writer.Commit();
    }
  } catch (const RaisedError&) {
    // A lost connection: the row says that this load did not end, which is so.
  }
  announced_ = false;
  file_.Release();
  std::lock_guard<std::mutex> guard(KeysMutex());
  for (auto it = KeysHeld().begin(); it != KeysHeld().end();) {
    if (it->first != &writer) {
      ++it;
      continue;
    }
    try {
      writer.ForEachRow("SELECT pg_advisory_unlock(" + std::to_string(it->second) + ")", 1,
                        [](const std::vector<std::string>&) {});
      writer.Commit();
    } catch (const RaisedError&) {
      // The server let go with the connection.
    }
    it = KeysHeld().erase(it);
  }
}

}  // namespace tamsel
