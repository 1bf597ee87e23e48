// Loads into one catalogue, each a loader process of its own, on both
// engines: two at once both land whole, or the second is refused at its
// start, naming the first and how to end it, and changes nothing; no record
// is lost to a number the other load took. The lock is the catalogue's own
// (a hard link to the SQLite file is the same catalogue; two PostgreSQL
// schemas are two). A load interrupted or killed keeps none of its records;
// the next load says so and loads the file once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/odbc_session.h"
#include "marc/iso2709_control_field.h"
#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"
#include "platform/new_file.h"
#include "demo_catalogue.h"
#include "dated_record.h"
#include "reader_fixture.h"
#include "scoped_temp_folder.h"
#include "scoped_time_zone.h"

extern char** environ;

namespace tamsel {
namespace {

using testing::Engine;
using testing::ReaderTest;
using testing::RecordWithDates;

const std::string kRecords = std::string(TAMSEL_SHARED_DATA) + "/records/";
// 383 records: a load long enough to be met under way.
const std::string kLongFile = kRecords + "pride-and-prejudice-fixed.mrc";
const std::string kLongFileLoaded = "383 bibliographic, 0 authority and 0 holdings records loaded\n";
// How long a test waits for a load to show that it holds the catalogue: a
// bound on a hang, not a measure of anything.
constexpr auto kPatience = std::chrono::seconds(120);

// The loader program run on the test catalogue, its output in files of the
// test's folder.
class LoaderProcess {
 public:
  // `environment`: variables set for this process alone ("NAME=value").
  // `ignored`: a signal it starts with ignored, as nohup starts a program
  // (0: none).
  LoaderProcess(const ScopedTempFolder& folder, const std::string& name, const testing::TestDatabase& db,
                const std::string& schema, const std::vector<std::string>& files,
                const std::vector<std::string>& environment = {}, int ignored = 0)
      : out_(folder.PathOf(name + ".out")), err_(folder.PathOf(name + ".err")) {
    std::vector<std::string> arguments = {TAMSEL_LOADER_PROGRAM, db.dsn, db.user, db.password, schema};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The ODBC drivers keep what they read for the life of the process,
    // which the test build's leak check would take for the loader's.
    std::vector<std::string> variables;
    const auto setHere = [&environment](const char* e) {
      for (const std::string& own : environment) {
        if (std::strncmp(e, own.c_str(), own.find('=') + 1) == 0) return true;
      }
      return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && !setHere(*e)) variables.emplace_back(*e);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                        "detect_leaks=0");
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : variables) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // A signal ignored is inherited as ignored; the test's own is put back at once.
    struct sigaction before {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (ignored != 0) sigaction(ignored, &ignore, &before);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    if (ignored != 0) sigaction(ignored, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~LoaderProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  LoaderProcess(const LoaderProcess&) = delete;
  LoaderProcess& operator=(const LoaderProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // True while it has not ended (stopped counts as not ended).
  bool Running() {
    if (status_ >= 0 || pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  void Stop() { ::kill(pid_, SIGSTOP); }
  void Continue() { ::kill(pid_, SIGCONT); }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The exit status, once it has ended.
  int Wait() {
    if (status_ < 0 && pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
  }
  std::string Out() const { return testing::ReadFile(out_); }
  std::string Err() const { return testing::ReadFile(err_); }

 private:
  std::string out_;
  std::string err_;
  pid_t pid_ = -1;
  int status_ = -1;
};

class ConcurrentLoadsTest : public ReaderTest {
 protected:
  void AddRows() override {}

  std::string Count(const std::string& tableAndCondition) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + tableAndCondition, set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1) : std::string("none");
  }

  // How another load is told that `load` holds the catalogue.
  static std::string RefusalStart(const LoaderProcess& load) {
    return "Another load is loading into this catalogue (process " + std::to_string(load.Pid()) + " of account ";
  }

  // Whether the load holds the catalogue's load lock and says so in its
  // CATALOGUE_LOAD row, as it does from its lock to its last commit.
  bool Holds(const LoaderProcess& load, const testing::TestDatabase& db, const std::string& prefix) {
    try {
      OdbcSession session;
      session.Connect(db.dsn, db.user, db.password);
      const std::vector<OdbcRow> rows =
          session.Query("SELECT COUNT(*) FROM " + prefix + "CATALOGUE_LOAD WHERE HOLDER LIKE 'process " +
                        std::to_string(load.Pid()) + " of account %'");
      return !rows.empty() && rows[0][0].value_or("0") != "0";
    } catch (const std::exception&) {
      return false;  // busy, or the table not made yet
    }
  }
  bool Holds(const LoaderProcess& load) { return Holds(load, db_, db_.prefix); }

  // Waits until the load holds the lock; false when it ended first or the
  // wait outlasted any load.
  bool WaitUntilHolding(LoaderProcess& load) { return WaitUntilHolding(load, db_, db_.prefix); }
  bool WaitUntilHolding(LoaderProcess& load, const testing::TestDatabase& db, const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      if (Holds(load, db, prefix)) return true;
      if (!load.Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits until the load has written some of its records, not only said in
  // the catalogue that it loads: the server holds a row lock on a data table
  // for it (PostgreSQL); the journal holds more pages than that saying
  // makes it write (SQLite: the pages a record's rows go to are put into the
  // journal as the record is written).
  bool WaitUntilWritingRecords(LoaderProcess& load) {
    if (GetParam() == Engine::PostgreSQL) return WaitUntilWriting(load);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    const std::string journal = db_.file + "-journal";
    std::uintmax_t first = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (!load.Running()) return false;
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(journal, error);
      if (!error && size > 0) {
        if (first == 0) first = size;
        if (size >= first + 4 * 4096) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Waits until the load has begun to write its records: the file is
  // written through a journal (SQLite), the server holds a row lock on a
  // data table for it (PostgreSQL).
  bool WaitUntilWriting(LoaderProcess& load) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    OdbcSession session;
    if (GetParam() == Engine::PostgreSQL) session.Connect(db_.dsn, db_.user, db_.password);
    while (std::chrono::steady_clock::now() < until) {
      if (!load.Running()) return false;
      if (GetParam() == Engine::SQLite) {
        if (std::filesystem::exists(db_.file + "-journal")) return true;
      } else {
        try {
          const std::vector<OdbcRow> rows = session.Query(
              "SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation JOIN pg_namespace n ON n.oid = "
              "c.relnamespace WHERE c.relname = 'bib_master' AND l.mode = 'RowExclusiveLock' AND n.nspname = '" +
              Schema() + "'");
          if (!rows.empty() && rows[0][0].value_or("0") != "0") return true;
        } catch (const std::exception&) {
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

// The first load is held still while it holds the catalogue: the second is
// refused at once, names it, and changes nothing; the first goes on and
// lands whole, and a load after it adds its records after the first's.
TEST_P(ConcurrentLoadsTest, ASecondLoadIsRefusedAtItsStartNamingTheLoadUnderWay) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("concurrent-loads");
  const std::string chabon = kRecords + "chabon.mrc";
  LoaderProcess first(folder, "first", db_, Schema(), {kLongFile});
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitUntilHolding(first)) << first.Err();
  first.Stop();
  ASSERT_TRUE(Holds(first));
  LoaderProcess second(folder, "second", db_, Schema(), {chabon});
  ASSERT_TRUE(second.Started());
  const int secondStatus = second.Wait();
  first.Continue();
  EXPECT_EQ(secondStatus, 1);
  EXPECT_EQ(second.Out(), "");
  // Who holds the catalogue, since when, with which files, and how to end it.
  const std::string refusal = second.Err();
  EXPECT_EQ(refusal.rfind(RefusalStart(first), 0), 0u) << refusal;
  EXPECT_NE(refusal.find(", started "), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(", loading " + kLongFile), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("this load did not start and changed nothing. That load lands whole or not at all: once it "
                         "has ended, load only what it did not load, as a file loaded again is loaded a second time"),
            std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("Ctrl-C where it runs, or kill " + std::to_string(first.Pid()) + " on "), std::string::npos)
      << refusal;
  const std::string end = "): none of its records are then kept\n";
  EXPECT_EQ(refusal.find('\n'), refusal.size() - 1) << refusal;
  EXPECT_EQ(refusal.size() > end.size() ? refusal.substr(refusal.size() - end.size()) : refusal, end);
  EXPECT_EQ(first.Wait(), 0) << first.Err();
  EXPECT_EQ(first.Out(), kLongFileLoaded);
  EXPECT_EQ(first.Err().find("left out: "), std::string::npos) << first.Err();
  EXPECT_EQ(Count("BIB_MASTER"), "383");
  EXPECT_EQ(Count("BIB_DATA WHERE SEQNUM = 1"), "383");
  // The lock went with the first load, and its row with its last commit;
  // nothing was made beside the catalogue.
  EXPECT_EQ(Count("CATALOGUE_LOAD"), "0");
  if (GetParam() == Engine::SQLite) {
    EXPECT_FALSE(std::filesystem::exists(db_.file + "-load"));
  }
  LoaderProcess after(folder, "after", db_, Schema(), {chabon});
  EXPECT_EQ(after.Wait(), 0) << after.Err();
  EXPECT_EQ(after.Out(), "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(Count("BIB_MASTER WHERE BIB_ID BETWEEN 384 AND 385"), "2");
}

// Two loads started together, left to run as they come: each lands whole
// or is refused naming the other; the catalogue holds every record of the
// loads that ran, and nothing of one refused.
TEST_P(ConcurrentLoadsTest, TwoLoadsStartedTogetherLoseNothing) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("concurrent-loads");
  LoaderProcess one(folder, "one", db_, Schema(), {kLongFile});
  LoaderProcess two(folder, "two", db_, Schema(), {kLongFile});
  ASSERT_TRUE(one.Started());
  ASSERT_TRUE(two.Started());
  const int statuses[] = {one.Wait(), two.Wait()};
  const LoaderProcess* loads[] = {&one, &two};
  long loaded = 0;
  for (int i = 0; i < 2; ++i) {
    const LoaderProcess& load = *loads[i];
    const LoaderProcess& other = *loads[1 - i];
    if (statuses[i] == 0) {
      EXPECT_EQ(load.Out(), kLongFileLoaded);
      EXPECT_EQ(load.Err().find("left out: "), std::string::npos) << load.Err();
      loaded += 383;
    } else {
      EXPECT_EQ(statuses[i], 1) << load.Err();
      EXPECT_EQ(load.Out(), "");
      EXPECT_EQ(load.Err().rfind(RefusalStart(other), 0), 0u) << load.Err();
    }
  }
  EXPECT_GE(loaded, 383);
  EXPECT_EQ(Count("BIB_MASTER"), std::to_string(loaded));
  EXPECT_EQ(Count("BIB_HISTORY WHERE ACTION_TYPE_ID = 1"), std::to_string(loaded));
  EXPECT_EQ(Count("BIB_DATA WHERE SEQNUM = 1"), std::to_string(loaded));
}

// The same SQLite file reached through another name (a hard link) is the
// same catalogue: a load through one name holds it against a load through the
// other. Two PostgreSQL schemas are two catalogues, whatever their names
// (these two once shared a lock key).
TEST_P(ConcurrentLoadsTest, TheLockIsTheCatalogueItselfNotItsName) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("lock-of-the-catalogue");
  const std::string chabon = kRecords + "chabon.mrc";
  if (GetParam() == Engine::SQLite) {
    const std::string link = folder.PathOf("another-name.db");
    std::filesystem::create_hard_link(db_.file, link);
    // A data source of the second name, for the loader processes alone.
    std::ofstream(folder.PathOf("odbc.ini")) << "[by_link]\nDriver=SQLite3\nDatabase=" << link
                                              << "\nTimeout=10000\n";
    const std::vector<std::string> byLink = {"ODBCINI=" + folder.PathOf("odbc.ini")};
    testing::TestDatabase linked = db_;
    linked.dsn = "by_link";
    LoaderProcess first(folder, "first", linked, Schema(), {kLongFile}, byLink);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitUntilHolding(first)) << first.Err();
    first.Stop();
    LoaderProcess second(folder, "second", db_, Schema(), {chabon});
    const int status = second.Wait();
    first.Continue();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(second.Err().rfind(RefusalStart(first), 0), 0u) << second.Err();
    EXPECT_EQ(first.Wait(), 0) << first.Err();
    EXPECT_EQ(Count("BIB_MASTER"), "383");
    return;
  }
  // Two schemas of the test's own, made anew.
  const std::string names[] = {"cat9768", "cat171144"};
  std::vector<testing::TestDatabase> schemas;
  for (const std::string& name : names) {
    Exec("DROP SCHEMA IF EXISTS " + name + " CASCADE");
    CatalogueWriter writer(db_.dsn, db_.user, db_.password, name);
    writer.CreateTables();
    AddDemoCatalogueRows(writer);
  }
  LoaderProcess first(folder, "first", db_, names[0], {kLongFile});
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitUntilHolding(first, db_, names[0] + ".")) << first.Err();
  first.Stop();
  LoaderProcess second(folder, "second", db_, names[1], {chabon});
  const int status = second.Wait();
  first.Continue();
  EXPECT_EQ(status, 0) << second.Err();
  EXPECT_EQ(second.Out(), "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(first.Wait(), 0) << first.Err();
  EXPECT_EQ(first.Out(), kLongFileLoaded);
  for (const std::string& name : names) Exec("DROP SCHEMA " + name + " CASCADE");
}

// A load stopped while it writes its records, by Ctrl-C, a kill or a kill
// that cannot be caught, keeps none of them: Ctrl-C and a kill say so. The
// next load says what a killed one left (nothing) and loads the file once.
TEST_P(ConcurrentLoadsTest, AnInterruptedLoadKeepsNothingAndTheNextLoadsTheFileOnce) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("interrupted-load");
  // A load long enough to be met while it writes: the long file twice.
  const std::string longer = folder.PathOf("longer.mrc");
  {
    const std::string records = testing::ReadFile(kLongFile);
    std::ofstream(longer, std::ios::binary) << records << records;
  }
  struct Case {
    int signal;
    int status;
    const char* said;  // how the load says it was stopped; "" for none
  };
  const Case cases[] = {{SIGINT, 130, "The load was stopped by Ctrl-C (SIGINT)"},
                        {SIGTERM, 143, "The load was stopped by SIGTERM"},
                        {SIGKILL, 137, ""}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "load" + std::to_string(++n);
    LoaderProcess load(folder, name, db_, Schema(), {longer});
    ASSERT_TRUE(load.Started());
    // Said in the catalogue that it loads, then writing its records.
    ASSERT_TRUE(WaitUntilHolding(load)) << c.signal << ": " << load.Err();
    ASSERT_TRUE(WaitUntilWriting(load)) << c.signal << ": " << load.Err();
    load.Signal(c.signal);
    EXPECT_EQ(load.Wait(), c.status) << c.signal << ": " << load.Err();
    EXPECT_EQ(load.Out(), "");
    if (*c.said != '\0') {
      // The notes of the records read before the signal may come first.
      const std::string& err = load.Err();
      EXPECT_TRUE(err.rfind(c.said, 0) == 0 || err.find("\n" + std::string(c.said)) != std::string::npos) << err;
      EXPECT_NE(load.Err().find(": none of its records were kept; the catalogue is as it was before the load\n"),
                std::string::npos)
          << load.Err();
    }
    EXPECT_EQ(Count("BIB_MASTER"), "0") << c.signal;
    EXPECT_EQ(Count("BIB_DATA"), "0") << c.signal;
    EXPECT_EQ(Count("BIB_INDEX"), "0") << c.signal;
    // What a load that could not say anything left is said by the next.
    EXPECT_EQ(Count("CATALOGUE_LOAD"), c.signal == SIGKILL ? "1" : "0") << c.signal;
  }
  ScopedTempFolder again("interrupted-load-again");
  LoaderProcess next(again, "next", db_, Schema(), {longer});
  EXPECT_EQ(next.Wait(), 0) << next.Err();
  EXPECT_EQ(next.Out(), "766 bibliographic, 0 authority and 0 holdings records loaded\n");
  EXPECT_EQ(next.Err().rfind("An earlier load into this catalogue did not end (process ", 0), 0u) << next.Err();
  EXPECT_NE(next.Err().find(", loading " + longer + "): none of its records were kept, as a load lands whole or "
                            "not at all\n"),
            std::string::npos)
      << next.Err();
  EXPECT_EQ(Count("BIB_MASTER"), "766");
  EXPECT_EQ(Count("BIB_DATA WHERE SEQNUM = 1"), "766");
  EXPECT_EQ(Count("CATALOGUE_LOAD"), "0");
}

// A load stopped while it writes lists nothing of the records it read
// before the stop, none of which were kept: no note and no record left out,
// only one line that says how many notes were not listed, before the line
// that says it was stopped. Each record of the load is one the catalogue holds
// already, so that each record written before the stop has a note.
TEST_P(ConcurrentLoadsTest, AStoppedLoadListsNothingOfTheRecordsItDidNotKeep) {
  AddDemoCatalogueRows(*writer_);
  {
    CatalogueLoader before(*writer_, DemoLoadSettings());
    before.LoadFile(kLongFile);
    before.FinishLoad();
  }
  ScopedTempFolder folder("stopped-load");
  // Long enough to be met while it writes, however fast the build.
  const std::string longer = folder.PathOf("longer.mrc");
  {
    const std::string records = testing::ReadFile(kLongFile);
    std::ofstream file(longer, std::ios::binary);
    for (int i = 0; i < 16; ++i) file << records;
  }
  const struct {
    int signal;
    const char* said;
  } cases[] = {{SIGINT, "The load was stopped by Ctrl-C (SIGINT) before " }, {SIGTERM, "The load was stopped by SIGTERM before "}};
  for (const auto& c : cases) {
    LoaderProcess load(folder, "stopped" + std::to_string(c.signal), db_, Schema(), {longer});
    ASSERT_TRUE(load.Started());
    ASSERT_TRUE(WaitUntilWritingRecords(load)) << load.Err();
    load.Signal(c.signal);
    EXPECT_EQ(load.Wait(), 128 + c.signal) << load.Err();
    const std::string err = load.Err();
    EXPECT_EQ(err.find("note: "), std::string::npos) << err.substr(0, 2000);
    EXPECT_EQ(err.find("left out: "), std::string::npos) << err.substr(0, 2000);
    // Two lines: the notes left out, and the stop.
    const std::size_t firstEnd = err.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << err;
    const std::string notes = err.substr(0, firstEnd + 1);
    EXPECT_TRUE(notes.ends_with(" notes on records read before the stop are not listed, as none of those records "
                                "were kept\n") ||
                notes == "1 note on records read before the stop is not listed, as none of those records were kept\n")
        << err;
    EXPECT_EQ(err.find(c.said, firstEnd + 1), firstEnd + 1) << err;
    EXPECT_EQ(err.find('\n', firstEnd + 1), err.size() - 1) << err;
    EXPECT_NE(err.find(": none of its records were kept; the catalogue is as it was before the load\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(Count("BIB_MASTER"), "383") << c.signal;
    EXPECT_EQ(Count("CATALOGUE_LOAD"), "0") << c.signal;
  }
}

// A load started with a stop signal ignored (under nohup, or in the
// background of a script) is meant to outlive its terminal: the signal stays
// ignored and the load lands whole; the signals it does not ignore still
// stop it.
TEST_P(ConcurrentLoadsTest, ASignalIgnoredWhenTheLoadStartsStaysIgnored) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("ignored-signals");
  const std::string longer = folder.PathOf("longer.mrc");
  {
    const std::string records = testing::ReadFile(kLongFile);
    std::ofstream(longer, std::ios::binary) << records << records;
  }
  long loaded = 0;
  for (int ignored : {SIGHUP, SIGINT}) {
    LoaderProcess load(folder, "ignoring" + std::to_string(ignored), db_, Schema(), {longer}, {}, ignored);
    ASSERT_TRUE(load.Started());
    ASSERT_TRUE(WaitUntilWriting(load)) << ignored << ": " << load.Err();
    load.Signal(ignored);
    EXPECT_EQ(load.Wait(), 0) << ignored << ": " << load.Err();
    EXPECT_EQ(load.Out(), "766 bibliographic, 0 authority and 0 holdings records loaded\n") << ignored;
    loaded += 766;
    EXPECT_EQ(Count("BIB_MASTER"), std::to_string(loaded)) << ignored;
  }
  // SIGHUP ignored, SIGTERM not: a kill still stops the load.
  LoaderProcess load(folder, "killed", db_, Schema(), {longer}, {}, SIGHUP);
  ASSERT_TRUE(load.Started());
  ASSERT_TRUE(WaitUntilWriting(load)) << load.Err();
  load.Signal(SIGTERM);
  EXPECT_EQ(load.Wait(), 143) << load.Err();
  EXPECT_EQ(Count("BIB_MASTER"), std::to_string(loaded));
}

// A load dates the catalogue by the local clock of its time zone, as the
// library's client there does: a record changed a moment ago keeps that
// moment, and nothing stands ahead of that clock. Its records: one without a
// date entered (created at the moment of the load), one entered today and
// changed two minutes before the load began, both as Tokyo keeps its clock.
// The change is dated before any second the load can run in, so that the
// load's own dates never bear it, whatever second the test starts in.
TEST_P(ConcurrentLoadsTest, ALoadInAnotherTimeZoneDatesByItsLocalClock) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("time-zone");
  // Tokyo keeps no summer time: its clock is UTC and nine hours.
  const auto tokyoText = [](std::time_t when, const char* pattern) {
    const std::time_t there = when + 9 * 3600;
    std::tm tm{};
    gmtime_r(&there, &tm);
    char text[32];
    std::strftime(text, sizeof text, pattern, &tm);
    return std::string(text);
  };
  const std::time_t changed = std::time(nullptr) - 120;
  const std::string today = tokyoText(changed, "%y%m%d");
  const std::string moment = tokyoText(changed, "%Y%m%d%H%M%S.0");
  const std::string momentText = tokyoText(changed, "%Y-%m-%d %H:%M:%S");
  Utf8MarcFileClass source;
  source.OpenFile(kRecords + "chabon.mrc");
  std::string record;
  ASSERT_TRUE(source.ReadNextRecord(record)) << source.OpenErrorText() << source.ReadErrorText();
  NewFile file(folder.PathOf("tokyo.mrc"));
  ASSERT_TRUE(file.Write(RecordWithDates(record, "      ", "")));
  ASSERT_TRUE(file.Write(RecordWithDates(record, today, moment)));
  ASSERT_TRUE(file.Close());
  LoaderProcess load(folder, "tokyo", db_, Schema(), {file.Path()}, {"TZ=Asia/Tokyo"});
  EXPECT_EQ(load.Wait(), 0) << load.Err();
  EXPECT_EQ(load.Out(), "2 bibliographic, 0 authority and 0 holdings records loaded\n");
  const std::string limit = tokyoText(std::time(nullptr) + 60, "%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(Count("BIB_HISTORY WHERE ACTION_DATE > '" + limit + "'"), "0");
  EXPECT_EQ(Count("BIB_MASTER WHERE CREATE_DATE > '" + limit + "' OR UPDATE_DATE > '" + limit + "'"), "0");
  // Two create rows, and the change two minutes before the load; the
  // undated record is created at the load, after that change.
  EXPECT_EQ(Count("BIB_HISTORY"), "3");
  EXPECT_EQ(Count("BIB_HISTORY WHERE ACTION_DATE = '" + momentText + "'"), "1");
  EXPECT_EQ(Count("BIB_MASTER WHERE UPDATE_DATE = '" + momentText + "'"), "1");
  EXPECT_EQ(Count("BIB_MASTER WHERE CREATE_DATE > '" + momentText + "'"), "1");
}

// A date entered with a two-digit year is read by the one clock the load
// dates the catalogue by, in whatever time zone it runs: the day after that
// clock's today (an agency's today east of the library) is of this century
// and dated no later than the load; a day of next year, past the next few
// days, is of the 1900s; today is today, at midnight. West of UTC as far as
// Pago Pago and east as far as Kiritimati.
TEST_P(ConcurrentLoadsTest, ATwoDigitYearOfTomorrowIsOfThisCenturyInEveryTimeZone) {
  AddDemoCatalogueRows(*writer_);
  ScopedTempFolder folder("tomorrow");
  Utf8MarcFileClass source;
  source.OpenFile(kRecords + "chabon.mrc");
  std::string record;
  ASSERT_TRUE(source.ReadNextRecord(record)) << source.OpenErrorText() << source.ReadErrorText();
  long id = 0;
  for (const char* zone : {"JST-9", "EST5EDT,M3.2.0,M11.1.0", "UTC0", "SST11", "<+14>-14"}) {
    // `pattern` of the moment `offset` days from now by that zone's clock.
    const auto there = [zone](int offset, const char* pattern) {
      const ScopedTimeZone here(zone);
      const std::time_t when = std::time(nullptr) + offset * 24 * 3600;
      std::tm tm{};
      localtime_r(&when, &tm);
      char text[32];
      std::strftime(text, sizeof text, pattern, &tm);
      return std::string(text);
    };
    const std::string today = there(0, "%y%m%d");
    const std::string expectedToday = there(0, "%Y-%m-%d 00:00:00");
    const std::string tomorrow = there(1, "%y%m%d");
    // The first of this month next year: of the 1900s.
    const std::string nextYear = there(0, "%Y");
    const std::string yy = std::to_string((std::stoi(nextYear) + 1) % 100);
    const std::string yearAhead = std::string(yy.size() < 2 ? "0" : "") + yy + there(0, "%m") + "01";
    const std::string expectedYearAhead = "19" + yearAhead.substr(0, 2) + "-" + yearAhead.substr(2, 2) + "-01 00:00:00";
    NewFile file(folder.PathOf(std::to_string(id) + ".mrc"));
    ASSERT_TRUE(file.Write(RecordWithDates(record, today, "")));
    ASSERT_TRUE(file.Write(RecordWithDates(record, tomorrow, "")));
    ASSERT_TRUE(file.Write(RecordWithDates(record, yearAhead, "")));
    ASSERT_TRUE(file.Close());
    const std::string before = there(0, "%Y-%m-%d %H:%M:%S");
    LoaderProcess load(folder, std::to_string(id), db_, Schema(), {file.Path()}, {std::string("TZ=") + zone});
    EXPECT_EQ(load.Wait(), 0) << zone << ": " << load.Err();
    const std::string after = there(0, "%Y-%m-%d %H:%M:%S");
    const auto created = [&](long bib) {
      int set = 0;
      Reader().ExecuteSQL("SELECT CREATE_DATE FROM " + db_.prefix + "BIB_MASTER WHERE BIB_ID = " + std::to_string(bib),
                          set);
      return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1).substr(0, 19) : std::string("none");
    };
    // Today at midnight, also should the day turn before the load reads its clock.
    EXPECT_EQ(created(id + 1), expectedToday) << zone << ": " << today;
    // Tomorrow at the moment of the load, or at its own midnight should the
    // day turn while the load ran: between the two clocks read around it.
    const std::string second = created(id + 2);
    EXPECT_GE(second, before) << zone << ": " << tomorrow;
    EXPECT_LE(second, after) << zone << ": " << tomorrow;
    EXPECT_EQ(created(id + 3), expectedYearAhead) << zone << ": " << yearAhead;
    id += 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentLoadsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
