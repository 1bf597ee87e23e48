/*
 * Records and settles saves that write into a profile file itself. Such a save marks the open file
 * with two extended attributes. One holds a SaveRecord: the old and new texts' lengths and SHA-256
 * digests, and the mode and ACL of before. The other, in the journal form, names a journal beside
 * the file that keeps the old text under a header of device, inode, length and hash. SettleCutSave
 * reads those marks and either returns the text a reader should see or, when writing, rolls the
 * file back or forward and then takes the marks off. SweepLeftovers removes journals and unplaced
 * new files that saves which did not end left beside a file.
 */
#include "platform/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/accounts.h"
#include "platform/file_attributes.h"
#include "platform/hex_digits.h"
#include "platform/save_steps.h"
#include "platform/settings_path.h"
#include "platform/sha256.h"

namespace tamsel {
namespace {

// Every journal's text begins with this line; OldTextOfJournal refuses any text that does not.
constexpr std::string_view kJournalStart = "TAMSEL SETTINGS JOURNAL 1\n";
constexpr std::string_view kJournalKind = ".journal-";
// The count of lowercase hex digits of chance in fresh journal and new-file names.
constexpr std::size_t kChanceDigits = 16;

// A 64-bit hash over every octet (XOR, then multiply with wrapping) that checks a journal's body
// against the header written with it; the record's texts are checked by SHA-256 instead.
std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// False for an empty text, so a name part with no characters never passes, as in ".tmp.3".
bool AllOf(std::string_view text, bool (*test)(char)) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!test(c)) return false;
  }
  return true;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// The uid a journal's name gives after ".journal-": "1001" (as older saves
// named theirs) or "1001-" and the digits of chance. False for any other
// name.
bool JournalUid(std::string_view afterKind, uid_t& uid) {
  // For "1001-0123456789abcdef" the digits are "1001" and the part after the dash must be exactly
  // 16 lowercase hex digits; with no dash the whole text must be digits, and a leading dash leaves
  // no digits and fails. At most ten digits are allowed, so the sum below cannot overflow.
  const std::size_t dash = afterKind.find('-');
  const std::string_view digits = afterKind.substr(0, dash);
  if (!AllOf(digits, IsDigit) || digits.size() > 10) return false;
  if (dash != std::string_view::npos) {
    const std::string_view chance = afterKind.substr(dash + 1);
    if (chance.size() != kChanceDigits || !AllOf(chance, IsLowerHex)) return false;
  }
  unsigned long long value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  // Values above 4294967294 are refused, so the all-ones uid_t never comes from a name.
  if (value > 0xFFFFFFFEull) return false;
  uid = static_cast<uid_t>(value);
  return true;
}

// The name of a new file a save made beside `base` and never put in place:
// "<base>.tmp-" and the digits of chance, or "<base>.tmp<process>.<n>" as
// older saves named them.
bool IsNewFileName(std::string_view afterBase) {
  // ".tmp-0123456789abcdef" passes; ".tmp-0123" does not.
  if (afterBase.substr(0, 5) == ".tmp-") {
    const std::string_view chance = afterBase.substr(5);
    return chance.size() == kChanceDigits && AllOf(chance, IsLowerHex);
  }
  // The older form: ".tmp4242.3" passes, with digits on both sides of the first dot; ".tmp4242"
  // and ".tmp.3" do not.
  if (afterBase.substr(0, 4) != ".tmp") return false;
  const std::string_view rest = afterBase.substr(4);
  const std::size_t dot = rest.find('.');
  return dot != std::string_view::npos && AllOf(rest.substr(0, dot), IsDigit) && AllOf(rest.substr(dot + 1), IsDigit);
}

std::string CutShortProblem(const std::string& journal, const std::string& what) {
  return "was left cut short by a save that did not end, and its text before that save, kept in " + journal + ", " +
         what;
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The old text of a journal of this file; false for a journal cut short,
// damaged or of another file.
bool OldTextOfJournal(const std::string& journal, const struct stat& file, std::string& old) {
  // compare gives non-zero for a text shorter than the start line, so a journal cut short within
  // it fails here.
  if (journal.compare(0, kJournalStart.size(), kJournalStart) != 0) return false;
  const std::size_t lineEnd = journal.find('\n', kJournalStart.size());
  if (lineEnd == std::string::npos) return false;
  unsigned long long dev = 0, ino = 0, hash = 0;
  std::size_t length = 0;
  const std::string header = journal.substr(kJournalStart.size(), lineEnd - kJournalStart.size());
  // The header line gives device, inode, body length and hash in hex, as JournalText writes it.
  if (std::sscanf(header.c_str(), "%llu %llu %zu %llx", &dev, &ino, &length, &hash) != 4) return false;
  // A journal whose device or inode differs from the open file's belongs to another file and is
  // refused, even when its name fits.
  if (dev != static_cast<unsigned long long>(file.st_dev) || ino != static_cast<unsigned long long>(file.st_ino)) {
    return false;
  }
  // The body must be exactly the stated length, so a journal cut short or grown fails before its
  // hash is checked.
  if (journal.size() - lineEnd - 1 != length) return false;
  old = journal.substr(lineEnd + 1);
  return TextHash(old) == hash;
}

// An attribute of the open file: 1 with its value, 0 when the file has
// none (or its file system keeps none), -1 with errno set.
int Attribute(int fd, const char* name, std::string& value) {
  value.clear();
  // The value can change between the call that sizes it and the call that reads it: ERANGE means
  // it grew, so both calls are made again.
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    // No such attribute and a file system without extended attributes both count as none.
    if (size < 0) return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP ? 0 : -1;
    value.resize(static_cast<std::size_t>(size));
    // An empty value skips the second call.
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    // ENODATA here means the attribute was removed between the two calls.
    if (got < 0) return errno == ENODATA ? 0 : -1;
    value.resize(static_cast<std::size_t>(got));
    return 1;
  }
}

// The length is compared first, so a text of the wrong size costs no digest.
bool Matches(std::string_view text, std::size_t length, const std::string& sha) {
  return text.size() == length && Sha256Hex(text) == sha;
}

}  // namespace

// Space-separated fields: the form (2 for a save written into the file, 1 otherwise), old length
// and digest, new length and digest, the mode in octal, and the ACL in hex or "-" for none, e.g.
// "2 10 <digest> 6 <digest> 644 -".
std::string SaveRecord::Text() const {
  char head[64];
  std::snprintf(head, sizeof head, "%zu ", oldLength);
  std::string text = (inFile ? "2 " : "1 ") + std::string(head) + oldSha;
  std::snprintf(head, sizeof head, " %zu ", newLength);
  text += head + newSha;
  std::snprintf(head, sizeof head, " %o ", static_cast<unsigned>(mode & 07777));
  text += head;
  text += acl.empty() ? std::string("-") : HexOctets(acl, true);
  return text;
}

bool SaveRecord::Parse(std::string_view text, SaveRecord& record) {
  char oldSha[65] = {}, newSha[65] = {}, acl[4097] = {};
  std::size_t oldLength = 0, newLength = 0;
  unsigned form = 0, mode = 0;
  const std::string copy(text);
  // The field widths keep every field within its buffer. A digest shorter than 64 characters
  // passes the scan but is refused below, and any form other than 1 or 2 is refused here.
  if (std::sscanf(copy.c_str(), "%u %zu %64s %zu %64s %o %4096s", &form, &oldLength, oldSha, &newLength, newSha,
                  &mode, acl) != 7 ||
      (form != 1 && form != 2)) {
    return false;
  }
  record = SaveRecord{oldLength, oldSha, newLength, newSha, static_cast<mode_t>(mode & 07777), {}, form == 2};
  if (record.oldSha.size() != 64 || record.newSha.size() != 64) return false;
  const std::string_view hex(acl);
  if (hex == "-") return true;
  // The ACL comes back at two hex digits per octet; an odd count or any pair that is not hex
  // refuses the whole record.
  if (hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int octet = HexPairValue(hex[i], hex[i + 1]);
    if (octet < 0) return false;
    record.acl += static_cast<char>(octet);
  }
  return true;
}

// The journal's text: the start line, a header of device, inode, old length and a 16-digit hash,
// then the old text unchanged, as OldTextOfJournal reads it back.
std::string JournalText(const struct stat& file, std::string_view old) {
  char header[160];
  std::snprintf(header, sizeof header, "%llu %llu %zu %016llx\n", static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino), old.size(),
                static_cast<unsigned long long>(TextHash(old)));
  std::string text(kJournalStart);
  text += header;
  text += old;
  return text;
}

// 1 when the file carries either mark, 0 when it carries neither, -1 with errno set when one
// cannot be read; a non-zero result from the journal attribute decides without asking for the
// record.
int CutSaveMark(int fd) {
  std::string value;
  const int marked = Attribute(fd, kJournalAttribute, value);
  return marked != 0 ? marked : Attribute(fd, kSaveAttribute, value);
}

// A mark already gone, or a file system without extended attributes, is no failure; the first real
// failure stops before the second attribute is tried.
bool RemoveSaveMarks(int fd) {
  for (const char* name : {kJournalAttribute, kSaveAttribute}) {
    if (::fremovexattr(fd, name) != 0 && errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
  }
  return true;
}

// The ACL is set before the mode is compared, since writing the access ACL can change the file's
// permission bits; chmod runs only when the mode then differs from the record's. An empty recorded
// ACL means the attribute is removed, and an ACL already absent is accepted.
bool RestorePermissions(int fd, const SaveRecord& record) {
  std::string acl;
  if (Attribute(fd, kAccessAclAttribute, acl) < 0) return false;
  if (acl != record.acl) {
    const int done = record.acl.empty()
                         ? ::fremovexattr(fd, kAccessAclAttribute)
                         : ::fsetxattr(fd, kAccessAclAttribute, record.acl.data(), record.acl.size(), 0);
    if (done != 0 && !(record.acl.empty() && errno == ENODATA)) return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return (st.st_mode & 07777) == record.mode || ::fchmod(fd, record.mode) == 0;
}

namespace {

// Puts right a save cut short that keeps its texts in the file itself (see
// the header): from the file's own content, whoever removed or put anything
// beside it.
bool SettleInFile(int fd, const SaveRecord& record, bool write, CutSaveSettled& settled, std::string& problem) {
  const auto fail = [&problem](int error, std::string said) {
    problem = std::move(said);
    errno = error;
    return false;
  };
  std::string content;
  if (!ReadAll(fd, content)) return fail(errno, "cannot be read (" + std::string(std::strerror(errno)) + ")");
  // Where the save wrote its new text beyond the old: at max(old length, new length), so for an
  // old text of 10 octets and a new one of 6, at 10.
  const std::size_t at = record.NewTextAt();
  // The checks run in this order because more than one can match. While the new text is being
  // copied to the start, it still stands whole at `at`, and the old text may still lead the file;
  // once it stands beyond, it wins. E.g. old 10 and new 6: a 16-octet file with the new text at 10
  // rolls forward, while a 10-octet file holding the old text rolls back.
  const bool whole = Matches(content, record.newLength, record.newSha);
  const bool beyond = !whole && content.size() >= at + record.newLength &&
                      Matches(std::string_view(content).substr(at, record.newLength), record.newLength,
                              record.newSha);
  const bool old = !whole && !beyond && content.size() >= record.oldLength &&
                   Matches(std::string_view(content).substr(0, record.oldLength), record.oldLength, record.oldSha);
  // With neither text whole, nothing can be decided from the file alone, so it is left untouched
  // and the result is EBADMSG.
  if (!whole && !beyond && !old) {
    return fail(EBADMSG, "is marked as written into by a save that did not end, but holds neither the text before "
                         "that save nor the text of it whole; nothing was written");
  }
  // A reader gets the text the file stands for and nothing changes: the slice at `at` for
  // `beyond`, the first oldLength octets for `old`.
  if (!write) {
    settled.readText = true;
    settled.text = whole ? std::move(content)
                         : content.substr(beyond ? at : 0, beyond ? record.newLength : record.oldLength);
    return true;
  }
  if (beyond) {
    // The new text goes to the start (the save's own last steps).
    const std::string text = content.substr(at, record.newLength);
    // A text beyond what this process may write fails as EFBIG, not with the write's errno.
    if (!WithinSizeLimit(record.newLength) || !WriteWholeInto(fd, text, "new text put in place")) {
      const int failed = WithinSizeLimit(record.newLength) ? errno : EFBIG;
      return fail(failed, "was left cut short by a save that did not end, and its new text, whole in the file, "
                          "cannot be put in place by this process (" + std::string(std::strerror(failed)) + ")");
    }
  } else if (old) {
    // Cut back to the old text, with the mode and ACL of before.
    if ((content.size() != record.oldLength && ::ftruncate(fd, static_cast<off_t>(record.oldLength)) != 0) ||
        ::fsync(fd) != 0) {
      // Reached when cutting back to oldLength or the sync fails; a file already exactly the old
      // text is only synced, so the text stands on disk before the permissions are touched.
      return fail(errno, "was left cut short by a save that did not end, and its old text, whole in the file, "
                         "cannot be given back by this process (" + std::string(std::strerror(errno)) + ")");
    }
    SaveStep("old text back");
    // Permissions that cannot be given back leave both marks in place, so the record with the mode
    // and ACL of before remains for a later try; the text is whole already, so this still
    // succeeds.
    if (!RestorePermissions(fd, record)) {
      settled.permissionsPending = true;
      return true;
    }
  }
  // The marks go last: taken off earlier, a stop in between would leave a file with no record of
  // how to settle it.
  if (!RemoveSaveMarks(fd)) {
    return fail(errno, "was left cut short by a save that did not end and is whole again, but its mark cannot be "
                       "taken away (" + std::string(std::strerror(errno)) + ")");
  }
  (void)::fsync(fd);
  return true;
}

}  // namespace

// A form-2 record sends the file to SettleInFile, whatever the journal mark holds. Otherwise the
// journal mark decides: with none there is nothing to settle, and with one a journal beside the
// file holds the old text, which is checked and then returned or written back.
bool SettleCutSave(int fd, const FileInFolder& where, bool write, CutSaveSettled& settled, std::string& problem) {
  settled = CutSaveSettled{};
  const auto fail = [&problem](int error, std::string said) {
    problem = std::move(said);
    errno = error;
    return false;
  };
  std::string name;
  const int marked = Attribute(fd, kJournalAttribute, name);
  if (marked < 0) return fail(errno, "cannot be read (" + std::string(std::strerror(errno)) + ")");
  std::string recordText;
  const int recorded = Attribute(fd, kSaveAttribute, recordText);
  if (recorded < 0) return fail(errno, "cannot be read (" + std::string(std::strerror(errno)) + ")");
  SaveRecord record;
  const bool hasRecord = recorded > 0 && SaveRecord::Parse(recordText, record);
  if (hasRecord && record.inFile) {
    settled.marked = true;
    return SettleInFile(fd, record, write, settled, problem);
  }
  if (marked == 0) {
    // A record without a mark: the save that set it did not get as far as
    // marking the file, or took the mark off and no more.
    if (recorded > 0 && write) (void)::fremovexattr(fd, kSaveAttribute);
    return true;
  }
  settled.marked = true;
  // rfind takes the last ".journal-", so a base that itself contains those letters still parses; a
  // name holding '/' would name a file in another folder and is refused.
  const std::size_t kind = name.rfind(kJournalKind);
  uid_t named = 0;
  if (name.find('/') != std::string::npos || kind == std::string::npos ||
      !JournalUid(std::string_view(name).substr(kind + kJournalKind.size()), named)) {
    return fail(EBADMSG, "is marked as written into by a save, but the mark names no journal (\"" + name +
                             "\"); nothing was written");
  }
  // Used only in messages; the journal itself is always reached through the folder's descriptor.
  const std::string journal = where.FolderPath() + "/" + name;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return fail(errno, "cannot be read (" + std::string(std::strerror(errno)) + ")");

  // Whether the file holds a whole text, that of before the save or that
  // of the save.
  const auto wholeWithoutJournal = [&](std::string& text, bool& old) {
    // Without a record, a file whose journal is gone has nothing to be checked against, so the
    // journal's absence fails.
    if (!hasRecord || !ReadAll(fd, text)) return false;
    old = Matches(text, record.oldLength, record.oldSha);
    return old || Matches(text, record.newLength, record.newSha);
  };
  struct stat kept {};
  // With AT_SYMLINK_NOFOLLOW, a link standing in the journal's place is stated as a link and
  // refused below, never followed.
  if (::fstatat(where.Folder(), name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0) {
    const int error = errno;
    std::string text;
    bool old = false;
    // Any error but ENOENT fails; a journal that is gone still lets the save settle when the file
    // holds either recorded text whole.
    if (error != ENOENT || !wholeWithoutJournal(text, old)) {
      return fail(error, CutShortProblem(journal, error == ENOENT ? "is gone, and the file holds part of that save's "
                                                                    "text; nothing was written"
                                                                  : "cannot be read by this account (" +
                                                                        std::string(std::strerror(error)) + ")"));
    }
    if (!write) {
      settled.readText = true;
      settled.text = std::move(text);
      return true;
    }
    // Whole without it: the marks go, and the permissions of before come
    // back with the old text.
    if (old && !RestorePermissions(fd, record)) {
      settled.permissionsPending = true;
      return true;
    }
    if (!RemoveSaveMarks(fd)) {
      return fail(errno, CutShortProblem(journal, "is gone; the file is whole, but its mark cannot be taken away (" +
                                                      std::string(std::strerror(errno)) + ")"));
    }
    (void)::fsync(fd);
    return true;
  }
  // Only a journal of the account its name gives, which may write the
  // file, is put back or read: nothing another account put there decides
  // what the file holds.
  if (!S_ISREG(kept.st_mode)) {
    return fail(EBADMSG, CutShortProblem(journal, "is " + KindOf(kept.st_mode) + " of the account " +
                                                      AccountName(kept.st_uid) +
                                                      ", not a journal; it was not put back, and nothing was written"));
  }
  // E.g. a journal named ".journal-1001-…" must belong to uid 1001.
  if (kept.st_uid != named) {
    return fail(EPERM, CutShortProblem(journal, "belongs to the account " + AccountName(kept.st_uid) + ", not to " +
                                                    AccountName(named) +
                                                    " whose save its name gives; it was not put back, and nothing "
                                                    "was written"));
  }
  struct stat before = file;
  std::string aclBefore;
  if (hasRecord) {
    // Whether the named account may write the file is judged by its permissions of before the
    // save: the record's when there is one, else the file's current mode and ACL, with an
    // unreadable ACL taken as none.
    before.st_mode = (file.st_mode & ~mode_t{07777}) | record.mode;
    aclBefore = record.acl;
  } else if (Attribute(fd, kAccessAclAttribute, aclBefore) < 0) {
    aclBefore.clear();
  }
  // The system keeps a journal's set-group-ID bit, which its maker sets,
  // only for a member of its group: so its maker is shown to be in that
  // group, whatever the account database knows of it.
  std::vector<gid_t> shownIn;
  if ((kept.st_mode & S_ISGID) != 0) shownIn.push_back(kept.st_gid);
  if (!AccountMayWrite(named, before, aclBefore, shownIn)) {
    return fail(EPERM, CutShortProblem(journal, "was made by the account " + AccountName(named) +
                                                    ", which may not write the file; it was not put back, and "
                                                    "nothing was written"));
  }
  // O_NOFOLLOW makes a link put there since the stat fail to open, and O_NONBLOCK keeps a FIFO
  // from holding the open waiting for a writer.
  const int journalFd = ::openat(where.Folder(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  std::string text;
  struct stat opened {};
  bool read = journalFd >= 0 && ::fstat(journalFd, &opened) == 0 && ReadAll(journalFd, text);
  // errno is kept before close, which may change it.
  const int error = errno;
  if (journalFd >= 0) ::close(journalFd);
  if (!read) {
    return fail(error, CutShortProblem(journal, "cannot be read by this account (" + std::string(std::strerror(error)) +
                                                    ")"));
  }
  std::string old;
  // The descriptor read must be the file stated above (same device and inode), so one swapped in
  // between is refused; its header must name this file, and with a record its body must be the
  // recorded old text.
  if (opened.st_dev != kept.st_dev || opened.st_ino != kept.st_ino || !OldTextOfJournal(text, file, old) ||
      (hasRecord && !Matches(old, record.oldLength, record.oldSha))) {
    return fail(EBADMSG, CutShortProblem(journal, "is damaged, or not that save's; it was not put back, and nothing "
                                                  "was written"));
  }
  if (!write) {
    settled.readText = true;
    settled.text = std::move(old);
    return true;
  }
  // WithinSizeLimit is asked again for the error number, so an oversized text is reported as
  // EFBIG.
  if (!WithinSizeLimit(old.size()) || !WriteWholeInto(fd, old, "old text back")) {
    const int failed = WithinSizeLimit(old.size()) ? errno : EFBIG;
    return fail(failed, CutShortProblem(journal, "cannot be put back by this process (" +
                                                     std::string(std::strerror(failed)) + ")"));
  }
  // As in SettleInFile, permissions not given back leave the marks, and with them the journal, in
  // place for a later try.
  if (hasRecord && !RestorePermissions(fd, record)) {
    settled.permissionsPending = true;
    return true;
  }
  // The mark goes before the journal: a stop between them leaves an unmarked file and a journal
  // that SweepLeftovers removes, while the other order could leave a marked file whose old text is
  // gone.
  if (!RemoveSaveMarks(fd)) {
    return fail(errno, CutShortProblem(journal, "was put back, but the file's mark cannot be taken away (" +
                                                    std::string(std::strerror(errno)) + ")"));
  }
  (void)::fsync(fd);
  // Dead now that nothing names it; one that this account may not remove
  // (another's, in a folder with the sticky bit) stays until its own
  // account's program next opens the file.
  if (::unlinkat(where.Folder(), name.c_str(), 0) == 0) FlushFolder(where.Folder());
  return true;
}

// Removes the regular files beside `where`'s file that are named as its journals and owned by the
// uid that name gives, or named as new files of saves; `keep` is spared.
void SweepLeftovers(const FileInFolder& where, const std::string& keep) {
  // A fresh descriptor of the folder is opened, since fdopendir takes over the one it is given and
  // closedir closes it, so where.Folder() stays open.
  const int folder = ::openat(where.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  const std::string& base = where.Base();
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    // Only names that begin with the base and run past it are looked at, so the file itself is
    // passed over.
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0 || name == keep) continue;
    const std::string_view after = name.substr(base.size());
    struct stat st {};
    // Links, folders and every other kind are left alone, and the stat does not follow links.
    if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    uid_t named = 0;
    // A journal whose owner is not the uid its name gives is not removed.
    const bool journal = after.substr(0, kJournalKind.size()) == kJournalKind &&
                         JournalUid(after.substr(kJournalKind.size()), named) && st.st_uid == named;
    if (journal || IsNewFileName(after)) leftovers.emplace_back(name);
  }
  bool removed = false;
  // Names are gathered first and removed after the listing ends, since removing entries while
  // readdir walks them may make it skip or repeat some; a removal that fails is passed over.
  for (const std::string& name : leftovers) removed = ::unlinkat(::dirfd(listing), name.c_str(), 0) == 0 || removed;
  ::closedir(listing);
  // The folder is flushed once, and only when something was removed.
  if (removed) FlushFolder(where.Folder());
}

}  // namespace tamsel
