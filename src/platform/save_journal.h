#pragma once
// The journal of a save written into the file itself, the marks that tie
// it to the file, and what the next program to open the file does with
// them.
//
// A save into the file leaves, until it ends: its journal beside the file,
// "<name>.journal-<uid>-<16 hex digits>" (uid: the saving account's; the
// digits drawn by chance, so no other account can take the name first),
// holding the old text; on the file, the attribute "user.tamsel.save" with
// the lengths and SHA-256 fingerprints of the old and the new text and the
// file's mode and ACL before the save, then "user.tamsel.journal" naming
// the journal. The marks are set in that order once the journal is on the
// disk, and taken off in the other order before the journal goes.
//
// What the next program to open a marked file does (under the file's
// lock): with the journal, it puts the old text back, and the mode and ACL
// the file had; a journal is put back only when it is a regular file of
// the account its name gives, that account may write the file, and its old
// text is the one the mark fingerprints. Without the journal (removed by
// another account), a file that holds the whole old or the whole new text
// keeps it and loses its marks; a file between the two is refused, as is a
// journal of anyone else, and nothing is written. A journal or new file
// beside the file that no mark names is what a save no longer under way
// left, and goes.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel {

class FileInFolder;

inline constexpr const char* kJournalAttribute = "user.tamsel.journal";
inline constexpr const char* kSaveAttribute = "user.tamsel.save";

// What "user.tamsel.save" records of a save into the file.
struct SaveRecord {
  std::size_t oldLength = 0;
  std::string oldSha;
  std::size_t newLength = 0;
  std::string newSha;
  mode_t mode = 0;  // the permission bits before the save
  std::string acl;  // the access ACL before the save, "" for none
  std::string Text() const;
  static bool Parse(std::string_view text, SaveRecord& record);
};

// The journal's text: a header that ties it to its file and says what the
// old text is, then the old text.
std::string JournalText(const struct stat& file, std::string_view old);

// 1 when the open file bears a save's mark or record, 0 when not, -1 with
// errno set when that cannot be told.
int CutSaveMark(int fd);

// A fresh journal name for this account beside `base`.
std::string FreshJournalName(std::string_view base);

// Takes the marks off the file: the journal's name, then the record.
bool RemoveSaveMarks(int fd);

// Gives the file the mode and ACL the record says it had; false with errno
// set when this account may not.
bool RestorePermissions(int fd, const SaveRecord& record);

// What was found of a save cut short.
struct CutSaveSettled {
  bool marked = false;
  // For a program that does not write the file: the text it reads (the
  // old text from the journal, or the file's own text, whole).
  bool readText = false;
  std::string text;
  // Written back, but its mode and ACL could not be given back by this
  // account: the marks stay until the file's owner opens it.
  bool permissionsPending = false;
};

// Puts right a save cut short of the file open as `fd`, under its lock
// (exclusive and open for writing when `write`, which is only for a file
// reached through trusted links). True when the file is unmarked, put
// right, or (without `write`) `settled.text` holds the text to read; false
// with `problem` (said after the file's name) and errno set when it must be
// refused, and then nothing was written.
bool SettleCutSave(int fd, const FileInFolder& where, bool write, CutSaveSettled& settled, std::string& problem);

// Removes what saves no longer under way left beside the file (under its
// lock, so none is under way): journals no mark names that belong to the
// account their name gives, and new files never put in place, of every
// form a save has named them; `keep` is the journal the file's mark names.
// Links, FIFOs, folders and anything else of those names stay.
void SweepLeftovers(const FileInFolder& where, const std::string& keep);

}  // namespace tamsel
