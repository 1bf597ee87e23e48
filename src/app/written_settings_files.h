#pragma once
// The writes the Options dialog makes to settings files, kept so that its
// Cancel takes back just what they changed: the whole file as it was when
// nothing else has written to it since, else key by key, leaving what
// another window saved to the same file meanwhile.
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace tamsel {

class WrittenSettingsFiles {
 public:
  // Around each write to a file, a failed one too: it may have written part
  // of its keys. A write that changed nothing is not kept.
  void BeforeWrite(const std::string& fileName);
  void AfterWrite(const std::string& fileName);

  // How one file was taken back.
  struct TakenBack {
    std::string FileName;
    bool PutBack = true;  // false: the file could not be read or written
    // Keys another writer changed since: left as they stand now.
    std::vector<ProfileKeyChange> ChangedSince;
  };
  // Takes back what the writes changed, file by file, and forgets them.
  std::vector<TakenBack> TakeBack();
  void Forget();

 private:
  struct File {
    std::string name;
    ProfileFileCopy first;  // before the first write that changed it
    ProfileFileCopy last;   // after the last one
    bool alone = true;      // nothing else wrote to it between those writes
    std::vector<ProfileKeyChange> changes;
  };

  std::string pendingName_;
  ProfileFileCopy pending_;
  std::vector<File> files_;
};

}  // namespace tamsel
