// Saves of a settings file in a folder a group shares, against a member
// that is careless or hostile, checked as the rules they keep:
//
// - A link is followed by a save only where no other account could have
//   made it: the saving account's or the superuser's, in a folder only they
//   may write. Any other is refused, naming it and its owner, and nothing is
//   written anywhere.
// - A journal is put back only when it is a regular file of the account its
//   name gives, that account may write the file, and its old text is the
//   one the file's mark fingerprints; anything else at its name is refused,
//   naming it and its owner, and nothing is written.
// - A save that does not happen, stopped anywhere or failing to write,
//   leaves the text, owner, group, mode, ACL and attributes as they were,
//   a password save too (once the file's owner next opens it).
// - The next program to open the file removes what a save no longer under
//   way left beside it; nothing another account puts at a name beforehand
//   stops a save.
//
// The accounts go by number (staff_accounts.h): daemon owns the file, bin
// and sys are other members of staff, 4242 is named by the file's ACL,
// nobody reads as an outsider. Folders 775, 2775 and 1775, root:staff.
// Kill points are sampled; TAMSEL_FULL_SWEEP=1 takes every one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "file_contents.h"
#include "platform/file_attributes.h"
#include "platform/profile_file.h"
#include "platform/profile_save.h"
#include "platform/save_journal.h"
#include "platform/settings_path.h"
#include "scoped_temp_folder.h"
#include "earlier_cut_save.h"
#include "staff_accounts.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using testing::Account;
using testing::Acl;
using testing::AttributesOf;
using testing::Ended;
using testing::NamesBeside;
using testing::OutputOf;
using testing::ReadAs;
using testing::ReadFile;
using testing::RunAs;
using testing::WriteFile;
using testing::kBin;
using testing::kDaemon;
using testing::kNamed;
using testing::kNobody;
using testing::kNogroup;
using testing::kStaff;
using testing::kSys;

const Account kOwner{kDaemon, kDaemon, {kStaff}, "daemon, the owner"};
const Account kOwnerAlone{kDaemon, kDaemon, {}, "daemon, of no group of the file's"};
const Account kMemberA{kBin, kBin, {kStaff}, "bin"};
const Account kMemberB{kSys, kSys, {kStaff}, "sys"};
const Account kNamedByAcl{kNamed, kNamed, {}, "4242, named by the ACL"};
const Account kOutsider{kNobody, kNogroup, {}, "nobody"};
const Account kSuperuser{0, 0, {}, "root"};

constexpr unsigned kFolderModes[] = {0775, 02775, 01775};

bool FullSweep() {
  const char* full = std::getenv("TAMSEL_FULL_SWEEP");
  return full != nullptr && std::string_view(full) == "1";
}

const std::string kText = "; the staff's settings\r\n[Saves]\r\nP0=start\r\n[Z]\r\nend=1\r\n";

// One step of a save as the hook sees it.
struct Event {
  std::string what;
  std::size_t written = 0;
};

// Every step of `save` run to its end under `account`, one octet at a time.
std::vector<Event> EventsOf(const Account& account, const std::function<bool()>& save) {
  const std::string said = OutputOf(account, [&] {
    std::ostringstream events;
    SetProfileSaveWriteHookForTesting([&events](std::string_view what, std::size_t written) {
      events << what << '\t' << written << '\n';
    }, 1);
    const bool saved = save();
    SetProfileSaveWriteHookForTesting({});
    return saved ? events.str() : std::string();
  });
  std::vector<Event> events;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) events.push_back({line.substr(0, tab), std::stoul(line.substr(tab + 1))});
  }
  return events;
}

// The events a sweep stops at: every step between writes, and the first,
// the last and a middle octet of each write (every one in a full sweep).
std::vector<std::size_t> KillPoints(const std::vector<Event>& events) {
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    const bool first = event.written <= 1;
    const bool last = i + 1 == events.size() || events[i + 1].what != event.what;
    std::size_t total = event.written;
    for (std::size_t j = i; j < events.size() && events[j].what == event.what; ++j) total = events[j].written;
    const bool middle = total > 2 && event.written == total / 2;
    if (FullSweep() || first || last || middle) points.push_back(i);
  }
  return points;
}

// Runs `save` under `account`, killed at its `stop`-th step.
Ended KilledAt(const Account& account, std::size_t stop, const std::function<bool()>& save) {
  return RunAs(account, [&] {
    std::size_t seen = 0;
    SetProfileSaveWriteHookForTesting([&seen, stop](std::string_view, std::size_t) {
      if (seen++ == stop) ::raise(SIGKILL);
    }, 1);
    save();
    return 0;
  });
}

bool SaveKey(const std::string& file, const std::string& key, const std::string& value) {
  return WritePrivateProfileString("Saves", key, value, file);
}

// A save that puts a password in: the file becomes its owner's alone.
bool SavePassword(const std::string& file) {
  ProfileSave save;
  const std::size_t slot = save.Add(file, ProfileSave::Use::kWrite);
  if (!save.Begin()) return false;
  save.SetText(slot, save.Text(slot) + "[Write]\r\nUID=cataloguer\r\nPWD=1 2 3 4\r\n", true);
  return save.Prepare() && save.PutInPlace();
}

// Why a save of one key is refused ("" when it is saved).
std::string RefusalOf(const std::string& file) {
  ProfileSave save;
  const auto refused = [&save] { return "refused: " + save.Problem() + " (" + std::strerror(save.Error()) + ")"; };
  const std::size_t slot = save.Add(file, ProfileSave::Use::kWrite);
  if (!save.Begin()) return refused();
  save.SetText(slot, save.Text(slot) + "[More]\nkey=1\n");
  if (!save.Prepare() || !save.PutInPlace()) return refused();
  return {};
}

// What a file is, to tell it was left as it was.
struct Standing {
  std::string text;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::map<std::string, std::string> attributes;
  bool operator==(const Standing&) const = default;
};

Standing StandingOf(const std::string& path) {
  Standing standing;
  standing.text = ReadFile(path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    standing.uid = st.st_uid;
    standing.gid = st.st_gid;
    standing.mode = st.st_mode;
  }
  standing.attributes = AttributesOf(path);
  return standing;
}

std::ostream& operator<<(std::ostream& out, const Standing& s) {
  out << std::oct << s.mode << std::dec << " " << s.uid << ":" << s.gid << " " << s.attributes.size()
      << " attributes, text \"" << s.text << "\"";
  return out;
}

class SharedFolderSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take the accounts of the library's staff";
    fs::permissions(temp_.Path(), fs::perms(0711));
    shared_ = temp_.PathOf("shared");
    file_ = shared_ + "/Tamsel.INI";
  }
  void TearDown() override {
    SetProfileSaveWriteHookForTesting({});
    SetProfileSaveWriteFailureForTesting({});
  }

  // The shared folder root:staff and daemon's file in it, with an ACL entry
  // for each of `named`; the folder's ACL names `folderNamed`.
  void MakeShared(unsigned folderMode, unsigned fileMode, const std::map<std::uint32_t, unsigned>& named = {},
                  const std::map<std::uint32_t, unsigned>& folderNamed = {}) {
    fs::remove_all(shared_);
    fs::create_directory(shared_);
    ASSERT_EQ(::chown(shared_.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(shared_.c_str(), folderMode), 0);
    if (!folderNamed.empty()) {
      const std::string acl = Acl(7, folderNamed, (folderMode >> 3) & 7, folderMode & 7);
      ASSERT_EQ(::setxattr(shared_.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0);
    }
    WriteFile(file_, kText);
    ASSERT_EQ(::chown(file_.c_str(), kDaemon, kStaff), 0);
    ASSERT_EQ(::chmod(file_.c_str(), fileMode), 0);
    ASSERT_EQ(::setxattr(file_.c_str(), "user.note", "kept", 4, 0), 0);
    if (!named.empty()) {
      const std::string acl = Acl((fileMode >> 6) & 7, named, (fileMode >> 3) & 7, fileMode & 7);
      ASSERT_EQ(::setxattr(file_.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0);
    }
  }

  ScopedTempFolder temp_{"tamsel-shared"};
  std::string shared_;
  std::string file_;
};

// A link at the settings file's name, or at a folder on the way to it,
// leading to a private file of the owner's (600, in a folder of its own,
// 700): a save follows it only when no other account could have made it or
// put it there. Over every owner of the link, owner of its folder and mode
// of that folder, and two saving accounts.
TEST_F(SharedFolderSavesTest, ALinkIsFollowedOnlyWhereNoOtherAccountCouldHaveMadeIt) {
  const std::string privateFolder = temp_.PathOf("private");
  int refused = 0, followed = 0;
  for (const Account* saver : {&kOwner, &kSuperuser}) {
    const uid_t self = saver->uid;
    for (const uid_t linkOwner : {kDaemon, uid_t{0}, kBin}) {
      for (const uid_t folderOwner : {kDaemon, uid_t{0}, kBin}) {
        for (const unsigned folderMode : {0755u, 0775u, 01777u, 02775u}) {
          for (const bool atFolder : {false, true}) {
            SCOPED_TRACE(std::string(saver->name) + ", link of " + std::to_string(linkOwner) + " in a folder of " +
                         std::to_string(folderOwner) + " mode " + std::to_string(folderMode) +
                         (atFolder ? ", at a folder on the way" : ", at the file's name"));
            fs::remove_all(privateFolder);
            fs::create_directory(privateFolder);
            const std::string target = privateFolder + "/private.ini";
            WriteFile(target, "[Private]\nkey=mine\n");
            ASSERT_EQ(::chown(privateFolder.c_str(), self, self), 0);
            ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
            ASSERT_EQ(::chown(target.c_str(), self, self), 0);
            ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
            fs::remove_all(shared_);
            fs::create_directory(shared_);
            const std::string link = shared_ + (atFolder ? "/sub" : "/Tamsel.INI");
            fs::create_symlink(atFolder ? privateFolder : target, link);
            ASSERT_EQ(::lchown(link.c_str(), linkOwner, kStaff), 0);
            ASSERT_EQ(::chown(shared_.c_str(), folderOwner, kStaff), 0);
            ASSERT_EQ(::chmod(shared_.c_str(), folderMode), 0);
            const std::string name = atFolder ? shared_ + "/sub/private.ini" : link;
            const bool trusted = (linkOwner == self || linkOwner == 0) && (folderOwner == self || folderOwner == 0) &&
                                 (folderMode & 022) == 0;
            const Standing before = StandingOf(target);
            const std::string refusal = OutputOf(*saver, [&] { return RefusalOf(name); });
            if (trusted) {
              ++followed;
              EXPECT_EQ(refusal, "");
              EXPECT_NE(ReadFile(target).find("[More]"), std::string::npos);
            } else {
              ++refused;
              EXPECT_NE(refusal.find("refused: "), std::string::npos) << refusal;
              EXPECT_NE(refusal.find("link"), std::string::npos) << refusal;
              EXPECT_NE(refusal.find(shared_), std::string::npos) << refusal;
              if (linkOwner != self && linkOwner != 0) {
                const std::string owner = linkOwner == kBin ? "bin (2)" : "daemon (1)";
                EXPECT_NE(refusal.find("made by the account " + owner), std::string::npos) << refusal;
              }
              EXPECT_EQ(StandingOf(target), before);
              // A reader follows it still: reading writes nothing.
              EXPECT_EQ(ReadAs(*saver, name), "[Private]\nkey=mine\n");
              EXPECT_EQ(StandingOf(target), before);
            }
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(NamesBeside(privateFolder, target).size(), 0u);
            if (::testing::Test::HasFailure()) return;
          }
        }
      }
    }
  }
  std::cout << "[ property ] " << refused << " links refused, " << followed << " followed\n";
}

// The case of the member who moves the file aside and puts a link to the
// owner's private file in its place: the owner's save says so, naming the
// link and its owner, and the private file keeps its text.
TEST_F(SharedFolderSavesTest, AMembersLinkInPlaceOfTheFileIsRefused) {
  for (const unsigned folderMode : kFolderModes) {
    SCOPED_TRACE(folderMode);
    MakeShared(folderMode, 0664);
    const std::string privateFolder = temp_.PathOf("own");
    fs::remove_all(privateFolder);
    fs::create_directory(privateFolder);
    const std::string target = privateFolder + "/secret.ini";
    WriteFile(target, "[Read]\nPWD=mine\n");
    ASSERT_EQ(::chown(privateFolder.c_str(), kDaemon, kDaemon), 0);
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(target.c_str(), kDaemon, kDaemon), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // In a folder with the sticky bit the member cannot move the owner's
    // file: it plants the link where the file is missing.
    const Ended planted = RunAs(kMemberA, [&] {
      if (::rename(file_.c_str(), (file_ + ".aside").c_str()) != 0 && ::unlink((file_ + ".aside").c_str()) != 0 &&
          errno != ENOENT) {
        return 1;
      }
      return ::symlink(target.c_str(), file_.c_str()) == 0 ? 0 : 2;
    });
    if (folderMode == 01775) {
      ASSERT_EQ(planted.status, 2);  // the owner's file is in the way
      continue;
    }
    ASSERT_EQ(planted.status, 0);
    const Standing before = StandingOf(target);
    const std::string refusal = OutputOf(kOwner, [&] { return RefusalOf(file_); });
    EXPECT_NE(refusal.find("is a link made by the account bin (2)"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("nothing was written"), std::string::npos) << refusal;
    EXPECT_EQ(StandingOf(target), before);
  }
}

// A member's save written into the file (an ACL entry lets it) is killed
// at every step; another member, who may only read the file, then does all
// it can: removes what it may beside the file, puts a forged journal (a
// true header over a text of its own), a link, a FIFO or a folder at every
// name a journal of that save could have, tries to take the marks off or
// to write the file. Whatever it did, it reads a whole text itself, and the
// owner's next opening gives the file the whole old text, or the whole new
// one once that stood whole in the file, with the owner, group, mode, ACL
// and attributes of before, nothing refused; the saver saves after it.
TEST_F(SharedFolderSavesTest, AReaderOnlyMemberNeitherLocksOthersOutNorDecidesTheText) {
  enum class Act { kNone, kRemove, kForge, kLink, kFifo, kFolder, kUnmark, kWrite };
  const char* const kActs[] = {"nothing", "removes what it may", "forges journals", "puts links",
                               "puts FIFOs", "puts folders", "takes the marks off", "writes the file"};
  const std::string value(90, 'n');
  std::string newText = kText;
  newText.replace(newText.find("P0=start"), 8, "P0=" + value);
  const std::string forged = "[Connection]\nDSN=elsewhere\n";
  int cases = 0, newTexts = 0;
  for (const unsigned folderMode : kFolderModes) {
    // bin may write by its ACL entry; sys, a member of staff, only read.
    MakeShared(folderMode, 0640, {{kBin, 6}});
    const Standing asMade = StandingOf(file_);
    const auto save = [&] { return SaveKey(file_, "P0", value); };
    const std::vector<Event> events = EventsOf(kMemberA, save);
    ASSERT_FALSE(events.empty());
    // The step after which the new text stands whole in the file.
    std::size_t whole = events.size();
    for (std::size_t i = 0; i < events.size() && whole == events.size(); ++i) {
      if (events[i].what == "new text beyond the old" &&
          (i + 1 == events.size() || events[i + 1].what != events[i].what)) {
        whole = i;
      }
    }
    ASSERT_LT(whole, events.size()) << "the save was not written into the file";
    // Each act after each kill point in a full sweep; else each kill point
    // meets one act, in turn.
    int turn = static_cast<int>(folderMode % 8);
    for (const std::size_t stop : KillPoints(events)) {
      for (int act = 0; act < 8; ++act) {
        if (!FullSweep() && act != turn % 8) continue;
        SCOPED_TRACE(std::to_string(folderMode) + ", killed after " + events[stop].what + " " +
                     std::to_string(events[stop].written) + ", sys " + kActs[act]);
        MakeShared(folderMode, 0640, {{kBin, 6}});
        ASSERT_TRUE(KilledAt(kMemberA, stop, save).killed);
        const std::string uid = std::to_string(kBin);
        const std::vector<std::string> names = {"Tamsel.INI.journal-" + uid,
                                                "Tamsel.INI.journal-" + uid + "-00000000000000e1"};
        const Ended acted = RunAs(kMemberB, [&] {
          int refused = 0;
          switch (static_cast<Act>(act)) {
            case Act::kNone: break;
            case Act::kRemove:
              for (const std::string& name : NamesBeside(shared_, file_)) ::unlink((shared_ + "/" + name).c_str());
              break;
            case Act::kForge:
              for (const std::string& name : names) {
                struct stat st {};
                ::stat(file_.c_str(), &st);
                WriteFile(shared_ + "/" + name, JournalText(st, forged));
              }
              break;
            case Act::kLink:
              for (const std::string& name : names) ::symlink(file_.c_str(), (shared_ + "/" + name).c_str());
              break;
            case Act::kFifo:
              for (const std::string& name : names) ::mkfifo((shared_ + "/" + name).c_str(), 0666);
              break;
            case Act::kFolder:
              for (const std::string& name : names) ::mkdir((shared_ + "/" + name).c_str(), 0777);
              break;
            case Act::kUnmark:
              for (const char* mark : {"user.tamsel.journal", "user.tamsel.save"}) {
                refused += ::removexattr(file_.c_str(), mark) != 0 && errno != ENODATA ? 1 : 0;
              }
              return refused > 0 || AttributesOf(file_).count("user.tamsel.save") == 0 ? 0 : 5;
            case Act::kWrite: return ::open(file_.c_str(), O_WRONLY) < 0 ? 0 : 5;
          }
          return 0;
        });
        ASSERT_EQ(acted.status, 0) << "sys could change the file";
        ++cases;
        const bool isNew = stop >= whole;
        newTexts += isNew ? 1 : 0;
        const std::string& expected = isNew ? newText : kText;
        EXPECT_EQ(ReadAs(kMemberB, file_), expected);
        EXPECT_EQ(ReadAs(kOwner, file_), expected);
        Standing now = StandingOf(file_);
        EXPECT_EQ(now.text, expected);
        now.text = asMade.text;
        EXPECT_EQ(now, asMade);
        EXPECT_EQ(RunAs(kMemberA, [&] { return SaveKey(file_, "P1", "after") ? 0 : 1; }).status, 0);
        EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "after");
        EXPECT_EQ(ReadFile(file_).find("elsewhere"), std::string::npos);
        if (::testing::Test::HasFailure()) return;
      }
      ++turn;
    }
  }
  std::cout << "[ property ] " << cases << " saves cut short, a reading member acting after each: " << newTexts
            << " with the new text, the rest the old, none refused\n";
}

// A member's save that an earlier build cut short left its journal;
// another member, who may only read the file, does what it can at the
// journal's name before the owner's program opens the file. Cut before,
// during and after the write into the file, and every such act: the
// journal is put back only as its own account left it; without it, a whole
// text stays and loses its marks; anything else is refused, naming the
// journal and whose it is, and the file is left exactly as it was.
TEST_F(SharedFolderSavesTest, AnEarlierBuildsJournalIsPutBackOnlyAsItsOwnAccountLeftIt) {
  enum class Act { kNone, kRemove, kForge, kCopy, kFifo, kFolder, kLink };
  const char* const kActs[] = {"nothing", "removes it", "forges one", "copies it as its own", "puts a FIFO",
                               "puts a folder", "puts a link to a copy"};
  const std::string value(90, 'n');
  int cases = 0;
  for (const unsigned folderMode : kFolderModes) {
    std::string newText = kText;
    newText.replace(newText.find("P0=start"), 8, "P0=" + value);
    // Cut before the write into the file, 40 octets into it, and once it
    // was written.
    struct Stop {
      const char* what;
      std::size_t written;
    };
    const Stop stops[] = {{"file marked", 0}, {"file itself", 40}, {"file written", newText.size()}};
    for (const Stop& stop : stops) {
      for (int act = 0; act < 7; ++act) {
        SCOPED_TRACE(std::to_string(folderMode) + ", cut after " + stop.what + ", sys " + kActs[act]);
        MakeShared(folderMode, 0640, {{kBin, 6}});
        const std::string acl = AttributesOf(file_).at(kAccessAclAttribute);
        const std::string name = testing::LeaveEarlierCutSave(file_, newText, stop.written, kBin, kStaff, acl);
        ASSERT_FALSE(name.empty());
        const std::string journal = shared_ + "/" + name;
        const std::string oldText = kText;
        const Ended acted = RunAs(kMemberB, [&] {
          if (static_cast<Act>(act) == Act::kNone) return 0;
          const std::string copy = temp_.PathOf("copy-") + std::to_string(::getpid());
          const std::string journalText = ReadFile(journal);
          if (::unlink(journal.c_str()) != 0) return 3;  // the sticky bit keeps it
          switch (static_cast<Act>(act)) {
            case Act::kRemove: return 0;
            case Act::kForge: {
              // A true header (the file's device and inode, length and
              // hash), over a text of its own.
              const std::string forged = "[Connection]\nDSN=elsewhere\n";
              struct stat st {};
              ::stat(file_.c_str(), &st);
              WriteFile(journal, JournalText(st, forged));
              return 0;
            }
            case Act::kCopy: WriteFile(journal, journalText); return 0;
            case Act::kFifo: return ::mkfifo(journal.c_str(), 0644) == 0 ? 0 : 4;
            case Act::kFolder: return ::mkdir(journal.c_str(), 0755) == 0 ? 0 : 4;
            case Act::kLink: return ::symlink(journal.c_str(), journal.c_str()) == 0 ? 0 : 4;
            case Act::kNone: break;
          }
          return 0;
        });
        if (folderMode == 01775 && static_cast<Act>(act) != Act::kNone) {
          EXPECT_EQ(acted.status, 3);  // not its to remove: the journal stays
          continue;
        }
        ASSERT_EQ(acted.status, 0);
        ++cases;
        const Standing before = StandingOf(file_);
        const std::string read = ReadAs(kOwner, file_);
        const bool written = std::string_view(stop.what) == "file written";
        const bool whole = std::string_view(stop.what) != "file itself";
        switch (static_cast<Act>(act)) {
          case Act::kNone:
            EXPECT_EQ(read, oldText);
            EXPECT_EQ(ReadFile(file_), oldText);
            break;
          case Act::kRemove:
            if (whole) {
              EXPECT_EQ(read, written ? newText : oldText);
              EXPECT_EQ(ReadFile(file_), written ? newText : oldText);
              EXPECT_FALSE(AttributesOf(file_).contains("user.tamsel.journal"));
            } else {
              EXPECT_NE(read.find("(not read: was left cut short"), std::string::npos) << read;
              EXPECT_NE(read.find(journal + ", is gone"), std::string::npos) << read;
              EXPECT_EQ(StandingOf(file_), before);
            }
            break;
          default:
            EXPECT_NE(read.find("(not read: was left cut short"), std::string::npos) << read;
            EXPECT_NE(read.find(journal), std::string::npos) << read;
            EXPECT_NE(read.find("sys (3)"), std::string::npos) << read;
            EXPECT_NE(read.find("nothing was written"), std::string::npos) << read;
            EXPECT_EQ(StandingOf(file_), before);
            // No reader reads what another put there, nor saves over it.
            EXPECT_NE(ReadAs(kMemberB, file_).find("(not read"), std::string::npos);
            EXPECT_NE(OutputOf(kMemberA, [&] { return RefusalOf(file_); }).find("refused"), std::string::npos);
            EXPECT_EQ(StandingOf(file_), before);
            break;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  std::cout << "[ property ] " << cases << " journals met after a save cut short, each put back only as left\n";
}

// A journal of an account that may not write the file (an outsider's, its
// name in a mark the superuser set by hand) is not put back either.
TEST_F(SharedFolderSavesTest, AJournalOfAnAccountThatMayNotWriteTheFileIsRefused) {
  MakeShared(0775, 0664);
  const std::string name = "Tamsel.INI.journal-65534-00000000000000ab";
  const std::string journal = shared_ + "/" + name;
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  const std::string old = "[Connection]\nDSN=outsider\n";
  WriteFile(journal, JournalText(st, old));
  ASSERT_EQ(::chown(journal.c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::setxattr(file_.c_str(), "user.tamsel.journal", name.data(), name.size(), 0), 0);
  const Standing before = StandingOf(file_);
  const std::string read = ReadAs(kOwner, file_);
  EXPECT_NE(read.find("nobody (65534), which may not write the file"), std::string::npos) << read;
  EXPECT_EQ(StandingOf(file_), before);
}

// A password save by the owner, who is of no group of the file's (so the
// text is written into the file, but in a folder that gives new files its
// group; the folder's ACL lets it make files there), stopped at every step
// before the new text stands whole, or failing to write: the file keeps its
// text and every permission (its group's and the ACL's), at once when the
// save fails and when the owner's program next opens it after a kill; then
// every member and the account the ACL names read and save it as before.
// Stopped later, the save happened, and the file is its owner's alone.
// Nothing is left beside it.
TEST_F(SharedFolderSavesTest, APasswordSaveThatDoesNotHappenLeavesEveryPermission) {
  int stopped = 0, failed = 0;
  for (const unsigned folderMode : kFolderModes) {
    MakeShared(folderMode, 0664, {{kNamed, 6}}, {{kDaemon, 7}, {kNamed, 7}});
    const std::vector<Event> events = EventsOf(kOwnerAlone, [&] { return SavePassword(file_); });
    ASSERT_FALSE(events.empty());
    bool narrowed = false;
    for (const Event& e : events) narrowed = narrowed || e.what == "file narrowed";
    // A folder that gives its group to new files (2775) lets the owner give
    // the new file the file's group: it is replaced there.
    ASSERT_EQ(narrowed, folderMode != 02775) << "the save was not written into the file";
    std::size_t whole = events.size();
    for (std::size_t i = 0; i < events.size() && whole == events.size(); ++i) {
      const bool lastOfWrite = i + 1 == events.size() || events[i + 1].what != events[i].what;
      if (events[i].what == "renamed" || (events[i].what == "new text beyond the old" && lastOfWrite)) whole = i;
    }
    const auto expectAsBefore = [&](const Standing& before) {
      EXPECT_EQ(StandingOf(file_), before);
      EXPECT_EQ(NamesBeside(shared_, file_), std::vector<std::string>{});
      EXPECT_EQ(ReadAs(kMemberA, file_), kText);
      EXPECT_EQ(ReadAs(kNamedByAcl, file_), kText);
      EXPECT_EQ(RunAs(kMemberB, [&] { return SaveKey(file_, "P1", "member") ? 0 : 1; }).status, 0);
      EXPECT_EQ(RunAs(kNamedByAcl, [&] { return SaveKey(file_, "P2", "named") ? 0 : 1; }).status, 0);
    };
    for (const std::size_t stop : KillPoints(events)) {
      SCOPED_TRACE(std::to_string(folderMode) + ", killed after " + events[stop].what + " " +
                   std::to_string(events[stop].written));
      MakeShared(folderMode, 0664, {{kNamed, 6}}, {{kDaemon, 7}, {kNamed, 7}});
      const Standing before = StandingOf(file_);
      const Ended ended = KilledAt(kOwnerAlone, stop, [&] { return SavePassword(file_); });
      ASSERT_TRUE(ended.killed);
      ++stopped;
      // Once the file is renamed, or the new text stands whole in the
      // file, the save has happened; before, the old text is put back.
      const bool done = stop >= whole;
      const std::string read = ReadAs(kOwnerAlone, file_);
      if (done) {
        // Written whole: the save happened, and the file is its owner's.
        EXPECT_NE(read.find("PWD=1 2 3 4"), std::string::npos) << read;
        struct stat st {};
        ASSERT_EQ(::stat(file_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
        EXPECT_EQ(NamesBeside(shared_, file_), std::vector<std::string>{});
      } else {
        EXPECT_EQ(read, kText);
        expectAsBefore(before);
      }
      if (::testing::Test::HasFailure()) return;
    }
    // Each write failing part-way, as a failing disk fails it.
    std::vector<std::string> writes = {"new file"};
    if (narrowed) writes = {"new text beyond the old", "file itself"};
    for (const std::string& written : writes) {
      std::size_t total = 0;
      for (const Event& e : events) {
        if (e.what == written) total = e.written;
      }
      for (const std::size_t after : {std::size_t{0}, std::size_t{1}, total / 2, total - 1}) {
        SCOPED_TRACE(std::to_string(folderMode) + ", " + written + " failing after " + std::to_string(after));
        MakeShared(folderMode, 0664, {{kNamed, 6}}, {{kDaemon, 7}, {kNamed, 7}});
        const Standing before = StandingOf(file_);
        const Ended ended = RunAs(kOwnerAlone, [&] {
          SetProfileSaveWriteFailureForTesting(written, after, EIO);
          return SavePassword(file_) ? 0 : 1;
        });
        EXPECT_EQ(ended.status, 1);
        ++failed;
        // As before at once, before anyone opens it.
        EXPECT_EQ(StandingOf(file_), before);
        expectAsBefore(before);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  std::cout << "[ property ] " << stopped << " password saves stopped, " << failed
            << " failing, each leaving every permission\n";
}

// A member's save whose copy of the new text to the start fails, and whose
// old text then cannot be written back either (a disk failing on both): the
// save says so, the file stays marked, and the next opening, by a member
// who may only read it and then by the owner, finds the new text whole.
TEST_F(SharedFolderSavesTest, ASaveThatCannotEvenBeUndoneIsPutRightAtTheNextOpening) {
  for (const unsigned folderMode : kFolderModes) {
    SCOPED_TRACE(folderMode);
    MakeShared(folderMode, 0640, {{kBin, 6}});
    const Standing before = StandingOf(file_);
    const std::string said = OutputOf(kMemberA, [&] {
      SetProfileSaveWriteFailureForTesting("file itself|old text back", 10, EIO);
      ProfileSave save;
      const std::size_t slot = save.Add(file_, ProfileSave::Use::kWrite);
      if (!save.Begin()) return std::string("not begun");
      save.SetText(slot, save.Text(slot) + "[More]\nkey=1\n");
      if (!save.Prepare()) return std::string("not prepared");
      if (save.PutInPlace()) return std::string("saved");
      return save.Problem();
    });
    EXPECT_NE(said.find("nor the save undone: the file is left marked"), std::string::npos) << said;
    EXPECT_TRUE(AttributesOf(file_).contains("user.tamsel.save"));
    EXPECT_EQ(ReadAs(kMemberB, file_), kText + "[More]\nkey=1\n");
    EXPECT_EQ(ReadAs(kOwner, file_), kText + "[More]\nkey=1\n");
    Standing now = StandingOf(file_);
    now.text = before.text;
    EXPECT_EQ(now, before);
  }
}

// Saves on both roads (the owner replacing the file, a member writing into
// it), stopped at every step: the next program of the saving account to
// open the file leaves nothing beside it, and in a folder without the
// sticky bit so does that of any other member.
TEST_F(SharedFolderSavesTest, WhatASaveNoLongerUnderWayLeftGoesAtTheNextOpening) {
  int stops = 0;
  for (const unsigned folderMode : kFolderModes) {
    for (const Account* saver : {&kOwner, &kMemberA}) {
      MakeShared(folderMode, 0664);
      const std::string value(70, 'v');
      const auto save = [&] { return SaveKey(file_, "P0", value); };
      const std::vector<Event> events = EventsOf(*saver, save);
      ASSERT_FALSE(events.empty());
      for (const std::size_t stop : KillPoints(events)) {
        SCOPED_TRACE(std::to_string(folderMode) + ", " + saver->name + " killed after " + events[stop].what + " " +
                     std::to_string(events[stop].written));
        MakeShared(folderMode, 0664);
        ASSERT_TRUE(KilledAt(*saver, stop, save).killed);
        ++stops;
        const Account& other = saver == &kOwner ? kMemberB : kOwner;
        const std::string read = ReadAs(other, file_);
        EXPECT_EQ(read.find("(not read"), std::string::npos) << read;
        if (folderMode != 01775) {
          EXPECT_EQ(NamesBeside(shared_, file_), std::vector<std::string>{});
        }
        EXPECT_EQ(ReadAs(*saver, file_), read);
        EXPECT_EQ(NamesBeside(shared_, file_), std::vector<std::string>{});
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  std::cout << "[ property ] " << stops << " saves stopped, nothing left beside the file at the next opening\n";
}

// Another member puts a link (to the owner's private file), a FIFO, a
// folder or a file of its own at every name a save could take beside the
// file: the names older saves took, and the fresh ones this save draws
// first. Every save, on both roads, still saves, writes through none of
// them, and the owner's private file keeps its text.
TEST_F(SharedFolderSavesTest, NoNameAnotherAccountTakesFirstStopsASave) {
  const std::string privateFolder = temp_.PathOf("mine");
  fs::create_directory(privateFolder);
  const std::string target = privateFolder + "/private.ini";
  WriteFile(target, "[Private]\nkey=mine\n");
  ASSERT_EQ(::chown(privateFolder.c_str(), kDaemon, kDaemon), 0);
  ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(target.c_str(), kDaemon, kDaemon), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const Standing privateBefore = StandingOf(target);
  const char* const kKinds[] = {"link", "FIFO", "folder", "file"};
  int saves = 0;
  for (const unsigned folderMode : kFolderModes) {
    for (const Account* saver : {&kOwner, &kMemberA}) {
      for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(std::to_string(folderMode) + ", " + saver->name + ", a " + kKinds[kind] + " at every name");
        MakeShared(folderMode, 0664);
        const std::string uid = std::to_string(saver->uid);
        const std::vector<std::string> names = {
            "Tamsel.INI.journal-" + uid,
            "Tamsel.INI.journal-" + uid + "-0000000000000001",
            "Tamsel.INI.tmp-0000000000000001",
            "Tamsel.INI.tmp1.0",
        };
        ASSERT_EQ(RunAs(kMemberB, [&] {
                    for (const std::string& name : names) {
                      const std::string path = shared_ + "/" + name;
                      const int made = kind == 0   ? ::symlink(target.c_str(), path.c_str())
                                       : kind == 1 ? ::mkfifo(path.c_str(), 0666)
                                       : kind == 2 ? ::mkdir(path.c_str(), 0777)
                                                   : ::close(::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666));
                      if (made != 0) return 1;
                    }
                    return 0;
                  }).status,
                  0);
        const Ended ended = RunAs(*saver, [&] {
          SetFreshNamesForTesting({"0000000000000001", "0000000000000001", "0000000000000001"});
          return SaveKey(file_, "P1", "saved") ? 0 : 1;
        });
        EXPECT_EQ(ended.status, 0);
        ++saves;
        EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "saved");
        EXPECT_EQ(StandingOf(target), privateBefore);
        for (const std::string& name : names) {
          const std::string path = shared_ + "/" + name;
          struct stat st {};
          // What is not a regular file stays as it was put there.
          if (kind != 3) {
            EXPECT_EQ(::lstat(path.c_str(), &st), 0) << name;
          }
          if (kind == 2) {
            EXPECT_TRUE(fs::is_empty(path)) << name;
          }
        }
        struct stat st {};
        ASSERT_EQ(::stat(file_.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kDaemon);
        EXPECT_EQ(st.st_gid, kStaff);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  std::cout << "[ property ] " << saves << " saves past names another account took first\n";
}

}  // namespace
}  // namespace tamsel
