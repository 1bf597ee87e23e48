/*
 * Names accounts for messages and works out whether an account may write a file. AccountGroups
 * takes this process's own groups for its effective account, and otherwise asks the account
 * database. AccountMayWrite adds the caller's extra groups to these and leaves the decision to
 * AclLetsWrite.
 */
#include "platform/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/file_attributes.h"

namespace tamsel {

std::string AccountName(uid_t uid) {
  std::string account = std::to_string(uid);
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // With no entry the call still returns 0 but leaves found null, so uid 1002 without a name stays
  // "1002"; with one it becomes "name (1002)".
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    account = std::string(found->pw_name) + " (" + account + ")";
  }
  return account;
}

std::vector<gid_t> AccountGroups(uid_t uid) {
  std::vector<gid_t> groups;
  if (uid == ::geteuid()) {
    groups.push_back(::getegid());
    // A size of 0 makes getgroups return only the count of supplementary groups; the effective
    // group is pushed first, and a repeat of it changes no membership test.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
      std::vector<gid_t> more(static_cast<std::size_t>(count));
      const int got = ::getgroups(count, more.data());
      if (got > 0) groups.insert(groups.end(), more.begin(), more.begin() + got);
    }
    return groups;
  }
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return groups;
  int count = 32;
  for (int attempt = 0; attempt < 4; ++attempt) {
    groups.resize(static_cast<std::size_t>(count));
    int got = count;
    // A list too small makes getgrouplist fail and set got to the count it needs: 40 groups fail
    // at 32, then fit at 40; without a larger count the room doubles, and after four tries only
    // the primary group is given.
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &got) >= 0) {
      groups.resize(static_cast<std::size_t>(got));
      return groups;
    }
    count = got > count ? got : count * 2;
  }
  return {found->pw_gid};
}

bool AccountMayWrite(uid_t uid, const struct stat& file, const std::string& acl, const std::vector<gid_t>& alsoIn) {
  // The superuser may write whatever the mode or ACL says.
  if (uid == 0) return true;
  std::vector<gid_t> groups = AccountGroups(uid);
  groups.insert(groups.end(), alsoIn.begin(), alsoIn.end());
  return AclLetsWrite(file, acl, uid, groups);
}

}  // namespace tamsel
