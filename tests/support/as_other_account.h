#pragma once
// A piece of a test run under an ordinary account, where permissions bind:
// in a child process that takes the account "nobody" (65534) when the test
// runs as the superuser, or in a child under this same account otherwise.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <functional>
#include <vector>

namespace tamsel::testing {

inline constexpr uid_t kNobody = 65534;

// The account the piece runs under.
inline uid_t OrdinaryAccount() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

// Runs `body` in a child process (so that what it changes of the process,
// its limits or its account, goes with it) and gives the body's return
// value (0 to 125), or -1 when the child could not be made or ended
// otherwise. `asOrdinaryAccount` has the child take OrdinaryAccount() first.
inline int RunInChild(const std::function<int()>& body, bool asOrdinaryAccount = false) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (asOrdinaryAccount && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 126) return -1;
  return WEXITSTATUS(status);
}

inline int RunAsOrdinaryAccount(const std::function<int()>& body) { return RunInChild(body, true); }

// Runs `body` in a child process under the account `uid`, with `gid` as its
// group and `groups` as its other groups, as a login of a member of those
// groups has them. Only the superuser can: -1 otherwise, as for a child that
// could not be made.
inline int RunAsAccount(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  if (::geteuid() != 0) return -1;
  return RunInChild([&] {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
      return 126;
    }
    return body();
  });
}

}  // namespace tamsel::testing
