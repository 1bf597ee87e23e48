#pragma once
// The one road by which profile (settings) files are read and saved, so that
// a save leaves a file whole, to every reader and writer, whatever stops it,
// and keeps what another program saved before it.
//
// - Every reader and every save takes a lock on the file itself (flock on
//   its inode): shared to read, exclusive to save, held from the read of the
//   text a save changes to the write of its new text. A lock taken on a file
//   that another save has replaced meanwhile is let go and taken on the file
//   now there. A save of several files takes their locks in one order (by
//   device and inode), so two saves never wait on each other. A lock not
//   had within 30 seconds fails with that said.
// - A save replaces the file with a new one where this account can give the
//   new file everything the old one had: owner, group, mode and every
//   extended attribute (the ACL among them). The new file is made unnamed
//   where the file system can (so a save killed before its end leaves
//   nothing beside the file), put on the disk, given a name and renamed over
//   the old one; a reader sees the old text or the new, never part of one.
// - Where it cannot (a member of a file's group saving another member's
//   file), the new text is written into the file itself, under the lock, so
//   no reader sees it half-written, and so that a save cut short anywhere (a
//   kill, a signal, a limit, a full disk) leaves the file, as the next
//   program to open it finds it, holding one whole text, the old or the new.
//   The file is marked first (save_journal.h: the two texts' lengths and
//   fingerprints, the mode and ACL before). Then the road keeps this
//   invariant: until the new text stands whole (and on the disk) beyond the
//   end of the old, at max(old length, new length), the old text is whole
//   at the start of the file; from then until the marks are taken off, the
//   new text is whole there. Only then is it copied to the start and the
//   file cut to its length, and the marks go. So a marked file is put right
//   from its own content alone, rolled forward or back, and nothing beside
//   it counts: an account that may only read the file can neither lock
//   others out by removing something nor decide what the file holds. A
//   file system that keeps no extended attributes takes no save into the
//   file itself: the save is refused.
// - A file that is missing is made by linking the complete new file to its
//   name only while the name is free; when another program made the file
//   meanwhile, Raced() says so, and the caller saves again on that file.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The whole text of a profile file under its shared lock, a save cut short
// put right first. kMissing for a name that names nothing (a link to
// nothing included); kFailed, with `problem` said after the file's name
// ("cannot be read (Permission denied)", "is not a regular file", ...) and
// errno set, for anything else.
enum class ProfileReadResult { kRead, kMissing, kFailed };
ProfileReadResult ReadProfileFileText(const std::string& path, std::string& text, std::string& problem);

class ProfileSave {
 public:
  enum class Use { kRead, kWrite };

  ProfileSave();
  // Whatever was made ready and not put in place goes; the locks are let go.
  ~ProfileSave();
  ProfileSave(const ProfileSave&) = delete;
  ProfileSave& operator=(const ProfileSave&) = delete;

  // A file the save reads (kRead: shared lock) or writes (kWrite: exclusive
  // lock), named as the profile functions take it; the number to ask about
  // it by. Names that reach one file (a link, another spelling) share its
  // lock and its text.
  std::size_t Add(std::string_view fileName, Use use);

  // Takes every lock and reads every file. False when a file to write cannot
  // be locked or read (FailedSlot(), Error(), Problem()); a file only read
  // that cannot be read does not stop the save: ReadProblem() says why.
  bool Begin();

  // The file's text as read under its lock ("" for a missing file), and
  // with the texts set since (SetText).
  const std::string& TextAsRead(std::size_t slot) const;
  const std::string& Text(std::size_t slot) const;
  bool Exists(std::size_t slot) const;
  // Why a file only read could not be read, said after its name; "" when
  // it was read or is missing.
  const std::string& ReadProblem(std::size_t slot) const;
  // Whether a secret may go into the file: it is missing, or this
  // account's own.
  bool MayBePrivate(std::size_t slot) const;

  // The text the file is to hold. With `ownerOnly`, the file becomes
  // readable by its owner only (group and other permissions and the ACL
  // taken away); only a file of this account's can be made so. A text the
  // file already holds changes nothing, its permissions included.
  void SetText(std::size_t slot, std::string text, bool ownerOnly = false);

  // Makes every changed file ready: the new file made, or the file
  // marked. False, with every file as it was, when one
  // cannot be (FailedSlot(), Error(), Problem()).
  bool Prepare();
  // Puts each changed file in place, in the order of their slots. False
  // when one cannot be (FailedSlot(); the files before it stand written,
  // FilesSaved() of the changed files; it and those after it as they were,
  // or, when a file written into could not even be given its old text back,
  // left marked, which Problem() says, for the next program to put right).
  bool PutInPlace();
  // Lets go of everything now, as the destructor does.
  void Release();

  bool WritesInPlace(std::size_t slot) const;
  std::size_t FilesSaved() const { return filesSaved_; }
  // A missing file was made by another program before this save could make
  // it: nothing of this file was written; save again.
  bool Raced() const { return raced_; }
  std::size_t FailedSlot() const { return failedSlot_; }
  // The system's error number of the failure (EACCES, ENOSPC, EFBIG, ...).
  int Error() const { return error_; }
  // What failed, said after the file's name, where the error number alone
  // would not say it ("is held by another program ..."); "" otherwise.
  const std::string& Problem() const { return problem_; }

  struct File;

 private:
  bool Fail(std::size_t file, int error, std::string problem = {});
  bool LeftMarked(std::size_t file, int error);
  std::size_t FileOf(std::size_t slot) const;
  struct Slot {
    std::string name;
    Use use = Use::kRead;
    std::size_t file = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<File>> files_;
  std::size_t filesSaved_ = 0;
  bool raced_ = false;
  std::size_t failedSlot_ = 0;
  int error_ = 0;
  std::string problem_;
};

// For tests: `step` is called after each piece of `piece` octets (0: each
// whole text) that a save writes, with what is written ("new file", "new
// text beyond the old", "file itself", "old text back", "new text put in
// place") and the octets written of it so far, and after each other step
// with 0 ("save recorded", "file marked", "file narrowed", "new text
// whole", "file written", "file unmarked", "old text back", "new file
// named", "renamed"); a test stops a save there (a kill, a limit) or starts
// a reader.
// An empty function takes the hook away.
void SetProfileSaveWriteHookForTesting(std::function<void(std::string_view what, std::size_t written)> step,
                                       std::size_t piece = 0);

// For tests: every write of `what` ("a|b" for either of two) fails with
// `error` (EIO, ENOSPC, ...) once `after` octets of it are written, as a
// failing disk makes it fail; "" takes the failure away.
void SetProfileSaveWriteFailureForTesting(std::string what, std::size_t after = 0, int error = 0);

// For tests: the sixteen digits the next fresh names beside a file take, one
// name each, before they are drawn by chance again: names another account
// took first.
void SetFreshNamesForTesting(std::vector<std::string> digits);

}  // namespace tamsel
