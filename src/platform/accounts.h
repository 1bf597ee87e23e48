#pragma once
// The system's accounts as messages name them, and what an account other
// than this process's may do with a file.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace tamsel {

// "bob (1002)"; the number alone when the account has no name.
std::string AccountName(uid_t uid);

// The groups of an account: this process's own when it is this process's
// account, else as the system's account database gives them (its primary
// group among them); empty for an account the database does not know.
std::vector<gid_t> AccountGroups(uid_t uid);

// Whether the account may write the file, as the system would decide it
// from the file's mode and access ACL (`acl` in the system's form, "" for
// none) and the account's groups: AccountGroups, and `alsoIn`, groups the
// system has shown the account to be in otherwise. The superuser may.
bool AccountMayWrite(uid_t uid, const struct stat& file, const std::string& acl,
                     const std::vector<gid_t>& alsoIn = {});

}  // namespace tamsel
