#pragma once
// A file's extended attributes (its access ACL among them) as values that
// can be read from one open file and given to another, and the access ACL
// that lets the readers and writers of one file, and no one else, at
// another file of another owner.
//
// The access ACL is kept in the attribute "system.posix_acl_access" in the
// system's own form (a version word, then entries of tag, permission and
// id, little-endian), so no ACL library is needed. Only the read and write
// permissions are carried over to another file: the files these serve are
// never run.
#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace tamsel {

inline constexpr const char* kAccessAclAttribute = "system.posix_acl_access";

// Every extended attribute of the open file that this account can see, by
// name. False with errno set when the system cannot list them; a file
// system that keeps none gives an empty map.
bool ReadFileAttributes(int fd, std::map<std::string, std::string>& attributes);

// Gives the open file exactly `attributes`: each set, every other one this
// account can see removed. True when the file holds exactly those
// afterwards; false as soon as one cannot be set or removed (this account
// may not, or the file system keeps no such attribute).
bool GiveFileAttributes(int fd, const std::map<std::string, std::string>& attributes);

// Whether the account `uid`, a member of `groups`, may write the file by
// its mode and its access ACL `acl` ("" for none), as the system checks an
// access: the owner's entry, else a named user's, else the groups' (the
// file's own and the named ones), else others'; named entries and the
// group's as far as the mask lets. The superuser's own rights aside.
bool AclLetsWrite(const struct stat& file, const std::string& acl, uid_t uid, const std::vector<gid_t>& groups);

}  // namespace tamsel
