#pragma once
// The marks of a save written into the file itself, and what the next
// program to open a marked file does with them.
//
// A save into the file marks it before touching it: the attribute
// "user.tamsel.save" records the lengths and SHA-256 fingerprints of the
// old and the new text, the file's mode and ACL before the save, and that
// the new text is kept in the file itself (form 2); then
// "user.tamsel.journal" says "in the file" (so that a program of an older
// build, which looks for a journal by that name, refuses the file rather
// than read it). The marks are taken off in the other order once the file
// holds the new text alone. Only an account that may write the file can set
// or remove them, so nothing another account can do decides what a marked
// file settles to.
//
// What the next program to open a file marked so does (under the file's
// lock): a file that holds the whole new text at its start, or beyond the
// end of the old text (NewTextAt), is given the new text; else it holds the
// old text at its start, and is cut back to it with its mode and ACL of
// before. Whoever may only read the file reads that text. A file that holds
// neither whole (changed by hand) is refused, and nothing is written.
//
// Earlier builds kept the old text in a journal beside the file,
// "<name>.journal-<uid>[-<16 hex digits>]" (uid: the saving account's),
// named by "user.tamsel.journal", with a record of form 1 or none. Such a
// file is put right from that journal: a journal is put back only when it
// is a regular file of the account its name gives, that account may write
// the file, and its old text is the one the record fingerprints; without
// the journal, a file that holds the whole old or the whole new text keeps
// it and loses its marks; anything else is refused and nothing is written.
// A journal or new file beside the file that no mark names is what a save
// no longer under way left, and goes.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel {

class FileInFolder;

inline constexpr const char* kJournalAttribute = "user.tamsel.journal";
inline constexpr const char* kSaveAttribute = "user.tamsel.save";
// What "user.tamsel.journal" says of a save that keeps its texts in the file.
inline constexpr std::string_view kInFileMark = "in the file";

// What "user.tamsel.save" records of a save into the file.
struct SaveRecord {
  std::size_t oldLength = 0;
  std::string oldSha;
  std::size_t newLength = 0;
  std::string newSha;
  mode_t mode = 0;  // the permission bits before the save
  std::string acl;  // the access ACL before the save, "" for none
  // The new text is written first beyond the end of the old (form 2); else
  // the old text is in a journal beside the file (form 1, older builds).
  bool inFile = false;
  // Where the new text stands while the old text is whole at the start:
  // past both texts, so that neither copy overlaps the other.
  std::size_t NewTextAt() const { return oldLength > newLength ? oldLength : newLength; }
  std::string Text() const;
  static bool Parse(std::string_view text, SaveRecord& record);
};

// The text of a journal of an earlier build: a header that ties it to its
// file and says what the old text is, then the old text.
std::string JournalText(const struct stat& file, std::string_view old);

// 1 when the open file bears a save's mark or record, 0 when not, -1 with
// errno set when that cannot be told.
int CutSaveMark(int fd);

// Takes the marks off the file: the journal's name, then the record.
bool RemoveSaveMarks(int fd);

// Gives the file the mode and ACL the record says it had; false with errno
// set when this account may not.
bool RestorePermissions(int fd, const SaveRecord& record);

// What was found of a save cut short.
struct CutSaveSettled {
  bool marked = false;
  // For a program that does not write the file: the text it reads (a
  // whole text from the file, or the old text from a journal).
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
