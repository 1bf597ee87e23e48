#pragma once
// The test process itself under another account for a while, as a login of
// that account has it: its user and group ids and its other groups, so that
// the permissions of files bind as they bind that account. Windows are
// driven so, in the process that holds them, where a child process could not
// take them along. The saved user id stays the superuser's, so that the
// account is given back at the end of the scope; only the superuser can take
// another account, and Refusal() says so otherwise.
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tamsel::testing {

class ScopedAccount {
 public:
  ScopedAccount(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    if (::geteuid() != 0) {
      refusal_ = "only the superuser can take another account";
      return;
    }
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0) ::getgroups(count, groups_.data());
    ::getresgid(&rgid_, &egid_, &sgid_);
    // The groups first, while the superuser may set them; the saved ids stay
    // the superuser's.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, static_cast<gid_t>(-1)) != 0 ||
        ::setresuid(uid, uid, static_cast<uid_t>(-1)) != 0) {
      refusal_ = std::string("cannot take the account: ") + std::strerror(errno);
      GiveBack();
      return;
    }
    taken_ = true;
  }
  ~ScopedAccount() {
    if (taken_) GiveBack();
  }
  ScopedAccount(const ScopedAccount&) = delete;
  ScopedAccount& operator=(const ScopedAccount&) = delete;

  // "" when the account is taken; otherwise why not.
  const std::string& Refusal() const { return refusal_; }

 private:
  void GiveBack() {
    // The saved user id is the superuser's: it may be taken back, and with
    // it the right to set the rest.
    (void)::setresuid(0, 0, 0);
    (void)::setresgid(rgid_, egid_, sgid_);
    (void)::setgroups(groups_.size(), groups_.data());
    taken_ = false;
  }

  std::vector<gid_t> groups_;
  gid_t rgid_ = 0;
  gid_t egid_ = 0;
  gid_t sgid_ = 0;
  bool taken_ = false;
  std::string refusal_;
};

}  // namespace tamsel::testing
