// Two loads into one catalogue at once, each a loader process of its own, on
// both engines: both land whole, or the second is refused at its start,
// naming the first, and changes nothing. No record is lost to a number the
// other load took.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/odbc_session.h"
#include "demo_catalogue.h"
#include "reader_fixture.h"
#include "scoped_temp_folder.h"

extern char** environ;

namespace tamsel {
namespace {

using testing::Engine;
using testing::ReaderTest;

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
  LoaderProcess(const ScopedTempFolder& folder, const std::string& name, const testing::TestDatabase& db,
                const std::string& schema, const std::vector<std::string>& files)
      : out_(folder.PathOf(name + ".out")), err_(folder.PathOf(name + ".err")) {
    std::vector<std::string> arguments = {TAMSEL_LOADER_PROGRAM, db.dsn, db.user, db.password, schema};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The ODBC drivers keep what they read for the life of the process,
    // which the test build's leak check would take for the loader's.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) environment.emplace_back(*e);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                          "detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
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
    return "Another load is loading into this catalogue (process " + std::to_string(load.Pid()) + " on ";
  }

  // Whether the load holds the catalogue's load lock, as it says it does.
  bool Holds(const LoaderProcess& load) {
    const std::string said = "process " + std::to_string(load.Pid()) + " on ";
    if (GetParam() == Engine::SQLite) return testing::ReadFile(db_.file + "-load").rfind(said, 0) == 0;
    OdbcSession session;
    session.Connect(db_.dsn, db_.user, db_.password);
    const std::vector<OdbcRow> rows = session.Query(
        "SELECT COUNT(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' "
        "AND l.granted AND a.application_name LIKE '" + said + "%'");
    return !rows.empty() && rows[0][0].value_or("0") != "0";
  }

  // Waits until the load holds the lock; false when it ended first or the
  // wait outlasted any load.
  bool WaitUntilHolding(LoaderProcess& load) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      if (Holds(load)) return true;
      if (!load.Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
  const std::string refusal = second.Err();
  EXPECT_EQ(refusal.rfind(RefusalStart(first), 0), 0u) << refusal;
  const std::string end = "); this load did not start and changed nothing: start it again when that one has ended\n";
  EXPECT_EQ(refusal.find('\n'), refusal.size() - 1) << refusal;
  EXPECT_EQ(refusal.size() > end.size() ? refusal.substr(refusal.size() - end.size()) : refusal, end);
  EXPECT_EQ(first.Wait(), 0) << first.Err();
  EXPECT_EQ(first.Out(), kLongFileLoaded);
  EXPECT_EQ(first.Err().find("left out: "), std::string::npos) << first.Err();
  EXPECT_EQ(Count("BIB_MASTER"), "383");
  EXPECT_EQ(Count("BIB_DATA WHERE SEQNUM = 1"), "383");
  // The lock went with the first load.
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

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentLoadsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::EngineParamName);

}  // namespace
}  // namespace tamsel
