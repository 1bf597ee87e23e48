#pragma once
// A settings file's name followed to the file it stands for, one name at a
// time, and the folder it is in held open, so that every later step (the
// opening, the new file, the journal, the renaming) acts in that folder
// whatever is renamed meanwhile.
//
// A link is trusted only where no other account could have made it or put
// it there: the link is this account's or the superuser's, in a folder of
// this account's or the superuser's that no one else may write (no write
// permission for the group, the ACL's entries or others). A save never
// follows another link; a reader follows it, but puts nothing back and
// removes nothing through it.
#include <sys/types.h>

#include <string>

namespace tamsel {

class FileInFolder {
 public:
  FileInFolder() = default;
  ~FileInFolder();
  FileInFolder(FileInFolder&& other) noexcept;
  FileInFolder& operator=(FileInFolder&& other) noexcept;
  FileInFolder(const FileInFolder&) = delete;
  FileInFolder& operator=(const FileInFolder&) = delete;

  // The folder, open as a path (O_PATH); -1 before a name is followed.
  int Folder() const { return folder_; }
  // The file's name in the folder.
  const std::string& Base() const { return base_; }
  // The file's whole path with every link followed, for messages.
  const std::string& Real() const { return real_; }
  // The folder's path, for messages.
  std::string FolderPath() const;
  // Whether the file's own name was reached through a link.
  bool ViaLink() const { return viaLink_; }
  // Whether every link met is trusted.
  bool Trusted() const { return untrustedLink_.empty(); }
  // Why a save does not follow the first link that is not trusted, said
  // after the file's name: "is a link of the account bob (1002) in the
  // folder /srv/shared, which other accounts may write: ..."; "" when
  // every link is trusted.
  std::string UntrustedLinkProblem() const;

  // Follows `path`: 0, or the error number that stopped it (ENOENT for a
  // folder on the way that does not exist, ENOTDIR, ELOOP, EACCES, ...).
  // The file itself need not exist.
  int Follow(const std::string& path);

 private:
  void Close();
  int Walk(const std::string& path);
  int folder_ = -1;
  std::string base_;
  std::string real_;
  bool viaLink_ = false;
  std::string untrustedLink_;
  uid_t untrustedLinkOwner_ = 0;
  bool untrustedLinkIsTheName_ = false;
  std::string untrustedLinkFolder_;
};

}  // namespace tamsel
