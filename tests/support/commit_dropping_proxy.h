#pragma once
// A go-between for the test PostgreSQL server that loses the answer to a
// commit, as a network that fails at the wrong moment does. It listens on a
// Unix socket in a folder (where the data source of
// TestDatabase::proxyDsn looks for its server) and passes every connection
// on to the server's loopback port, octet for octet, until a client sends
// its nth COMMIT: then, as asked, it passes the COMMIT on and closes the
// client's side at once, so that the server commits and its answer never
// comes back; or it closes both sides before the COMMIT goes, so that the
// server never sees it. Afterwards it takes new connections (a client that
// reconnects reaches the server), refuses them, refuses them for a while
// and then takes them again, or takes them and never answers, as a server
// that hangs does, for good or for a while (a connection taken then is
// never answered; one taken after it reaches the server).
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "catalogue/odbc_session.h"
#include "test_databases.h"

namespace tamsel::testing {

class CommitDroppingProxy {
 public:
  enum class AtCommit { PassItThenDrop, DropItUnsent };
  enum class AfterTheDrop { Refuse, Take, RefuseForABreak, TakeAndNeverAnswer, TakeAndNeverAnswerForABreak };

  // `folder`: where the socket goes (".s.PGSQL.<serverPort>", as a
  // PostgreSQL client looks for it); `commit`: which COMMIT (1 for the
  // first) of all the clients' the proxy acts on; `breakLength`: how long
  // RefuseForABreak refuses, and TakeAndNeverAnswerForABreak never answers.
  CommitDroppingProxy(const std::string& folder, int serverPort, AtCommit atCommit, int commit,
                      AfterTheDrop afterTheDrop, std::chrono::milliseconds breakLength = std::chrono::milliseconds(0));
  CommitDroppingProxy(const std::string& folder, int serverPort, AtCommit atCommit, int commit,
                      bool connectionsAfterTheDrop)
      : CommitDroppingProxy(folder, serverPort, atCommit, commit,
                            connectionsAfterTheDrop ? AfterTheDrop::Take : AfterTheDrop::Refuse) {}
  ~CommitDroppingProxy();
  CommitDroppingProxy(const CommitDroppingProxy&) = delete;
  CommitDroppingProxy& operator=(const CommitDroppingProxy&) = delete;

  // From now on, as a server whose postmaster has stopped: the connections
  // passed on so far go on, and every new one is taken and never answered.
  void TakeNewConnectionsAndNeverAnswer() { silent_ = true; }
  // New connections reach the server again (those taken meanwhile stay
  // unanswered).
  void AnswerNewConnections() { silent_ = false; }

  // Whether the proxy has acted on the COMMIT.
  bool Dropped() const { return dropped_.load(); }
  // The COMMITs the clients sent so far.
  int Commits() const { return commits_.load(); }
  // Connections taken after the drop.
  int ConnectionsAfterTheDrop() const { return connectionsAfter_.load(); }
  // Empty while all is well; otherwise what went wrong in the proxy itself.
  std::string Fault() const;

 private:
  void Loop();
  // Listens on the socket; the reason when it cannot.
  std::string Listen();

  std::string socketPath_;
  int serverPort_;
  AtCommit atCommit_;
  int commit_;
  AfterTheDrop afterTheDrop_;
  std::chrono::milliseconds breakLength_;
  std::chrono::steady_clock::time_point droppedAt_;
  int listener_ = -1;
  std::atomic<int> connectionsAfter_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> dropped_{false};
  std::atomic<bool> silent_{false};
  std::atomic<int> commits_{0};
  std::string fault_;
  std::atomic<bool> faulted_{false};
  std::thread thread_;
};

// Returns once no unit of work that changed master rows is open: the
// server may still be at the one whose client it lost when that client
// already knows.
inline void WaitForUnitsOfWorkToEnd(const TestDatabase& db) {
  OdbcSession session;
  session.Connect(db.dsn, db.user, db.password);
  session.SetAutoCommit(false);
  session.Execute("LOCK TABLE " + db.prefix + "BIB_MASTER IN SHARE MODE");
  session.Rollback();
}

}  // namespace tamsel::testing
