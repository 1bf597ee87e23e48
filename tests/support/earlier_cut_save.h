#pragma once
// A save into a settings file that an earlier build cut short, made by hand
// as that build left it: the old text in a journal beside the file (a
// regular file of the saving account, marked set-group-ID as its maker
// marked it), the record of form 1 and the mark naming the journal on the
// file, and the first `written` octets of the new text written over the
// old. Such files are still put right from their journal.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "file_contents.h"
#include "staff_accounts.h"
#include "platform/save_journal.h"
#include "platform/sha256.h"

namespace tamsel::testing {

// Returns the journal's name beside `file` ("" when it cannot be made).
inline std::string LeaveEarlierCutSave(const std::string& file, const std::string& newText, std::size_t written,
                                       uid_t saver, gid_t group, const std::string& acl = {}) {
  const std::string old = ReadFile(file);
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  const std::string name =
      file.substr(file.rfind('/') + 1) + ".journal-" + std::to_string(saver) + "-00000000000000e1";
  const std::string journal = file.substr(0, file.rfind('/') + 1) + name;
  WriteFile(journal, JournalText(st, old));
  // The file's readers and writers its own: the file's owner by a named
  // entry where it is another account.
  const unsigned mode = st.st_mode & 0666;
  if (::chown(journal.c_str(), saver, group) != 0 || ::chmod(journal.c_str(), mode | S_ISGID) != 0) return {};
  if (st.st_uid != saver) {
    const std::string given = Acl(6, {{st.st_uid, (mode >> 6) & 6}}, (mode >> 3) & 6, mode & 6);
    if (::setxattr(journal.c_str(), kAccessAclAttribute, given.data(), given.size(), 0) != 0 ||
        ::chmod(journal.c_str(), (mode & 0606) | (((mode >> 3) | (mode >> 6)) & 6) << 3 | S_ISGID) != 0) {
      return {};
    }
  }
  const SaveRecord record{old.size(), Sha256Hex(old), newText.size(), Sha256Hex(newText), st.st_mode & 07777, acl,
                          false};
  const std::string recordText = record.Text();
  if (::setxattr(file.c_str(), kSaveAttribute, recordText.data(), recordText.size(), 0) != 0 ||
      ::setxattr(file.c_str(), kJournalAttribute, name.data(), name.size(), 0) != 0) {
    return {};
  }
  std::string cut = old;
  const std::size_t n = std::min(written, newText.size());
  if (cut.size() < n) cut.resize(n);
  cut.replace(0, n, newText, 0, n);
  if (written >= newText.size()) cut = newText;
  // Written in place: the file keeps its inode, owner, mode and attributes.
  FILE* out = std::fopen(file.c_str(), "r+b");
  if (out == nullptr) return {};
  const bool done = std::fwrite(cut.data(), 1, cut.size(), out) == cut.size() && std::fflush(out) == 0 &&
                    ::ftruncate(::fileno(out), static_cast<off_t>(cut.size())) == 0;
  std::fclose(out);
  return done ? name : std::string();
}

}  // namespace tamsel::testing
