// The save road of the settings files, checked as the rule it keeps: a save
// leaves the file whole (all of the old text or all of the new, at every
// instant, to every reader and writer, whatever stops it), keeps what
// another process saved before it, and keeps every permission the file gave
// (owner, group, mode, ACL, other extended attributes) unless it writes a
// secret. Saves run in processes of their own, under the accounts of a
// library's staff (daemon owns the shared file; bin, sys and nobody are the
// other members of staff), on both roads: the file replaced (its owner, the
// superuser) and the file written into (another member).
//
// The sweeps over every length are sampled here; TAMSEL_FULL_SWEEP=1 runs
// every length.
#include "platform/profile_save.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "earlier_cut_save.h"
#include "staff_accounts.h"
#include "file_contents.h"
#include "platform/file_attributes.h"
#include "platform/profile_file.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

using testing::Account;
using testing::Acl;
using testing::AttributesOf;
using testing::Ended;
using testing::ReadAs;
using testing::RunAs;
using testing::WriteFile;
using testing::kBin;
using testing::kDaemon;
using testing::kNobody;
using testing::kNogroup;
using testing::kStaff;
using testing::kSys;

const Account kOwner{kDaemon, kDaemon, {kStaff}, "daemon, the owner"};
const Account kMembers[] = {{kNobody, kNogroup, {kStaff}, "nobody"},
                            {kBin, kBin, {kStaff}, "bin"},
                            {kSys, kSys, {kStaff}, "sys"}};
const Account kSuperuser{0, 0, {kStaff}, "root"};

bool FullSweep() {
  const char* full = std::getenv("TAMSEL_FULL_SWEEP");
  return full != nullptr && std::string_view(full) == "1";
}

// The lengths a sweep stops at: every one in a full sweep, else the first
// and last two and five spread between.
std::vector<std::size_t> Lengths(std::size_t total) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= total; ++n) {
    const bool spread = (n * 6) % total < 6 && n * 6 >= total;  // near each sixth
    if (FullSweep() || n <= 2 || n + 2 > total || spread) lengths.push_back(n);
  }
  return lengths;
}

std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A save by the road, as the settings writes make one.
bool SaveKey(const std::string& file, const std::string& key, const std::string& value) {
  return WritePrivateProfileString("Saves", key, value, file);
}

class ProfileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take the accounts of the library's staff";
    fs::permissions(temp_.Path(), fs::perms(0711));
    shared_ = temp_.PathOf("shared");
    file_ = shared_ + "/Tamsel.INI";
  }
  void TearDown() override { SetProfileSaveWriteHookForTesting({}); }

  // The shared folder and the staff's file in it, daemon's.
  void MakeShared(unsigned folderMode, unsigned fileMode, const std::string& text) {
    fs::remove_all(shared_);
    fs::create_directory(shared_);
    ASSERT_EQ(::chown(shared_.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(shared_.c_str(), folderMode), 0);
    WriteFile(file_, text);
    ASSERT_EQ(::chown(file_.c_str(), kDaemon, kStaff), 0);
    ASSERT_EQ(::chmod(file_.c_str(), fileMode), 0);
  }

  ScopedTempFolder temp_{"tamsel-save"};
  std::string shared_;
  std::string file_;
};

// The text saves change here: keys in [Saves], a last section none touches.
const std::string kText = "; the staff's settings\n[Saves]\nP0=start\n[Z]\nend=1\n";

// Whether a text read is one a save could have left: [Saves] with keys P0
// to P2 of whole numbers (or "start"), each once, then [Z] end=1.
bool WholeText(const std::string& text) {
  const std::string head = "; the staff's settings\n[Saves]\n";
  const std::string tail = "[Z]\nend=1\n";
  if (text.rfind(head, 0) != 0 || text.size() < head.size() + tail.size() ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  std::set<char> seen;
  std::size_t at = head.size();
  while (at < text.size() - tail.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() < 4 || line[0] != 'P' || line[2] != '=' || !seen.insert(line[1]).second) return false;
    const std::string value = line.substr(3);
    if (value != "start" && value.find_first_not_of("0123456789") != std::string::npos) return false;
  }
  return true;
}

// Two and three processes save at random moments, each its own key again
// and again, while a reader reads the file: no save loses another's change,
// every save is told it was saved, and no reader ever reads anything but a
// whole text. On both roads: the owner replacing the file, the other
// members writing into it.
TEST_F(ProfileSaveTest, SavesAtRandomMomentsKeepEveryChangeAndEveryReadIsWhole) {
  constexpr int kSaves = 15;
  for (const bool intoTheFile : {false, true}) {
    for (const int savers : {2, 3}) {
      SCOPED_TRACE(std::string(intoTheFile ? "written into" : "replaced") + ", " + std::to_string(savers) +
                   " savers");
      MakeShared(02775, 0664, kText);
      // The reader reads until the savers are done.
      const std::string done = temp_.PathOf("done");
      fs::remove(done);
      std::vector<pid_t> children;
      for (int i = 0; i < savers; ++i) {
        const Account& account = intoTheFile ? kMembers[i] : kOwner;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          if (::setgroups(account.groups.size(), account.groups.data()) != 0 ||
              ::setresgid(account.gid, account.gid, account.gid) != 0 ||
              ::setresuid(account.uid, account.uid, account.uid) != 0) {
            ::_exit(126);
          }
          std::mt19937 random(static_cast<unsigned>(i * 7919 + savers));
          for (int n = 0; n < kSaves; ++n) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            if (!SaveKey(file_, "P" + std::to_string(i), std::to_string(n * 997))) ::_exit(10 + n);
          }
          ::_exit(0);
        }
        children.push_back(child);
      }
      const pid_t reader = ::fork();
      ASSERT_GE(reader, 0);
      if (reader == 0) {
        if (::setgroups(1, &kStaff) != 0 || ::setresgid(kBin, kBin, kBin) != 0 || ::setresuid(kBin, kBin, kBin) != 0) {
          ::_exit(126);
        }
        int reads = 0;
        std::mt19937 random(static_cast<unsigned>(savers));
        while (!fs::exists(done) || reads == 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
          std::string text;
          std::string problem;
          if (ReadProfileFileText(file_, text, problem) != ProfileReadResult::kRead || !WholeText(text)) ::_exit(1);
          ++reads;
        }
        ::_exit(0);
      }
      for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was refused: " << status;
      }
      WriteFile(done, "");
      int status = 0;
      ASSERT_EQ(::waitpid(reader, &status, 0), reader);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a reader read a text no save left";
      const std::string text = ReadFile(file_);
      EXPECT_TRUE(WholeText(text)) << text;
      for (int i = 0; i < savers; ++i) {
        EXPECT_EQ(ReadProfileValue(file_, "Saves", "P" + std::to_string(i)), std::to_string((kSaves - 1) * 997))
            << text;
      }
      struct stat after {};
      ASSERT_EQ(::stat(file_.c_str(), &after), 0);
      EXPECT_EQ(after.st_uid, kDaemon);
      EXPECT_EQ(after.st_gid, kStaff);
      EXPECT_EQ(after.st_mode & 07777, 0664u);
      EXPECT_EQ(FilesIn(shared_), 1u);
    }
  }
}

// A save stopped at any write (here killed, as a signal or a limit would
// stop it) leaves the file whole: after any length of the new file, of the
// new text written beyond the old, of it copied into place, and of the text
// a later reader puts right, the next reader reads the old text, or the new
// one once the new text stood whole in the file; the file holds that text
// whole with every permission it had, and nothing is left beside it. A save
// after it keeps its change.
TEST_F(ProfileSaveTest, ASaveStoppedAtAnyWriteLeavesTheFileWhole) {
  std::string text = kText;
  for (int i = 0; i < 12; ++i) text.insert(text.find("[Z]"), "P" + std::to_string(i % 10) + "x=old line " + std::to_string(i) + "\n");
  const std::string longer(300, 'n');
  struct Step {
    const char* what;
    const Account* saver;
  } steps[] = {{"new file", &kOwner}, {"new text beyond the old", &kMembers[0]}, {"file itself", &kMembers[0]}};
  int stops = 0;
  for (const Step& step : steps) {
    for (const std::string& value : {std::string("s"), longer}) {
      std::string saved = text;
      saved.replace(saved.find("P0=start"), 8, "P0=" + value);
      // The octets that step writes, counted in a save run to its end.
      std::size_t total = 0;
      int counted[2];
      ASSERT_EQ(::pipe(counted), 0);
      MakeShared(02775, 0660, text);
      RunAs(*step.saver, [&] {
        SetProfileSaveWriteHookForTesting([&](std::string_view what, std::size_t written) {
          if (what == step.what) total = written;
        });
        if (!SaveKey(file_, "P0", value)) return 2;
        return ::write(counted[1], &total, sizeof total) == sizeof total ? 0 : 1;
      });
      ::close(counted[1]);
      ASSERT_EQ(::read(counted[0], &total, sizeof total), static_cast<ssize_t>(sizeof total));
      ::close(counted[0]);
      ASSERT_GT(total, 0u) << step.what;
      for (const std::size_t stop : Lengths(total)) {
        SCOPED_TRACE(std::string(step.what) + " stopped after " + std::to_string(stop) + " of " +
                     std::to_string(total) + " octets");
        MakeShared(02775, 0660, text);
        const auto before = AttributesOf(file_);
        const Ended ended = RunAs(*step.saver, [&] {
          SetProfileSaveWriteHookForTesting(
              [&](std::string_view what, std::size_t written) {
                if (what == step.what && written >= stop) ::raise(SIGKILL);
              },
              1);
          SaveKey(file_, "P0", value);
          return 0;
        });
        ASSERT_TRUE(ended.killed);
        ++stops;
        const std::string_view what(step.what);
        const bool newWhole = what == "file itself" || (what == "new text beyond the old" && stop >= total);
        const std::string& expected = newWhole ? saved : text;
        // The next reader, another member, puts the file right; or, stopped
        // itself while it puts the new text in place, the one after.
        if (what == "file itself" && stop % 2 == 0) {
          const Ended putRight = RunAs(kMembers[1], [&] {
            SetProfileSaveWriteHookForTesting(
                [&](std::string_view put, std::size_t written) {
                  if (put == "new text put in place" && written >= std::min(stop / 2 + 1, saved.size())) {
                    ::raise(SIGKILL);
                  }
                },
                1);
            std::string read;
            std::string problem;
            ReadProfileFileText(file_, read, problem);
            return 0;
          });
          EXPECT_TRUE(putRight.killed);
        }
        EXPECT_EQ(ReadAs(kMembers[1], file_), expected);
        EXPECT_EQ(ReadFile(file_), expected);
        EXPECT_EQ(FilesIn(shared_), 1u);
        struct stat after {};
        ASSERT_EQ(::stat(file_.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, kDaemon);
        EXPECT_EQ(after.st_gid, kStaff);
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(AttributesOf(file_), before);
        // A save after it keeps its change.
        EXPECT_EQ(RunAs(kMembers[2], [&] { return SaveKey(file_, "P1", "after") ? 0 : 1; }).status, 0);
        EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "after");
        EXPECT_EQ(ReadProfileValue(file_, "Saves", "P0"), newWhole ? value : "start");
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  std::cout << "[ property ] " << stops << " saves stopped part-way, each left whole\n";
}

// A reader that starts while a save writes (after any length of it) waits
// for the save and reads one whole text, never the new text cut or followed
// by the old one's tail.
TEST_F(ProfileSaveTest, AReaderStartingDuringAWriteReadsAWholeText) {
  const std::string value(200, 'v');
  int readers = 0;
  for (const bool intoTheFile : {false, true}) {
    const Account& saver = intoTheFile ? kMembers[0] : kOwner;
    const char* what = intoTheFile ? "file itself" : "new file";
    MakeShared(0775, 0664, kText);
    std::string expected = kText;
    expected.replace(expected.find("P0=start"), 8, "P0=" + value);
    for (const std::size_t stop : Lengths(expected.size())) {
      SCOPED_TRACE(std::string(what) + " paused after " + std::to_string(stop) + " octets");
      MakeShared(0775, 0664, kText);
      int paused[2], resume[2];
      ASSERT_EQ(::pipe(paused), 0);
      ASSERT_EQ(::pipe(resume), 0);
      const pid_t writer = ::fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        if (::setgroups(saver.groups.size(), saver.groups.data()) != 0 ||
            ::setresgid(saver.gid, saver.gid, saver.gid) != 0 || ::setresuid(saver.uid, saver.uid, saver.uid) != 0) {
          ::_exit(126);
        }
        SetProfileSaveWriteHookForTesting(
            [&](std::string_view step, std::size_t written) {
              if (step != what || written != stop) return;
              char c = 'p';
              (void)::write(paused[1], &c, 1);
              (void)::read(resume[0], &c, 1);
            },
            1);
        ::_exit(SaveKey(file_, "P0", value) ? 0 : 1);
      }
      char c = 0;
      ASSERT_EQ(::read(paused[0], &c, 1), 1);
      // The reader starts while the writer stands still mid-write.
      int got[2];
      ASSERT_EQ(::pipe(got), 0);
      const pid_t reader = ::fork();
      ASSERT_GE(reader, 0);
      if (reader == 0) {
        ::close(got[0]);
        if (::setgroups(1, &kStaff) != 0 || ::setresgid(kBin, kBin, kBin) != 0 || ::setresuid(kBin, kBin, kBin) != 0) {
          ::_exit(126);
        }
        std::string text;
        std::string problem;
        ReadProfileFileText(file_, text, problem);
        ::_exit(::write(got[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
      }
      ::close(got[1]);
      // Given a moment to reach the file: what it reads is checked, not when.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_EQ(::write(resume[1], "r", 1), 1);
      std::string text;
      char buffer[4096];
      for (ssize_t n; (n = ::read(got[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      ASSERT_EQ(::waitpid(reader, &status, 0), reader);
      for (const int fd : {paused[0], paused[1], resume[0], resume[1], got[0]}) ::close(fd);
      EXPECT_TRUE(text == kText || text == expected) << text;
      EXPECT_EQ(ReadFile(file_), expected);
      ++readers;
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::cout << "[ property ] " << readers << " readers started during a write, each read a whole text\n";
}

// Every permission the file gave stays, whoever saves and by whichever
// road: owner, group, mode, the ACL and other extended attributes, in
// folders 775, 2775 and 1775, files 664 and 660, with and without an ACL.
// A save that puts a secret in makes the file its owner's alone.
TEST_F(ProfileSaveTest, ASaveKeepsEveryPermissionTheFileGave) {
  int saves = 0;
  for (const unsigned folderMode : {0775u, 02775u, 01775u}) {
    for (const unsigned fileMode : {0664u, 0660u}) {
      for (const bool withAcl : {false, true}) {
        for (const Account* saver : {&kOwner, &kMembers[0], &kSuperuser}) {
          SCOPED_TRACE(std::to_string(folderMode) + " " + std::to_string(fileMode) + (withAcl ? " with an ACL " : " ") +
                       saver->name);
          MakeShared(folderMode, fileMode, kText);
          ASSERT_EQ(::setxattr(file_.c_str(), "user.note", "kept", 4, 0), 0);
          if (withAcl) {
            // An account of no group of the file's, given the file and its
            // folder by name.
            const std::string acl = Acl(6, {{kSys, 6}}, (fileMode >> 3) & 7, fileMode & 7);
            ASSERT_EQ(::setxattr(file_.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0);
            const std::string folderAcl = Acl(7, {{kSys, 7}}, 7, 5);
            ASSERT_EQ(::setxattr(shared_.c_str(), kAccessAclAttribute, folderAcl.data(), folderAcl.size(), 0), 0);
          }
          struct stat before {};
          ASSERT_EQ(::stat(file_.c_str(), &before), 0);
          const auto attributes = AttributesOf(file_);
          ASSERT_EQ(RunAs(*saver, [&] { return SaveKey(file_, "P1", "changed") ? 0 : 1; }).status, 0);
          ++saves;
          struct stat after {};
          ASSERT_EQ(::stat(file_.c_str(), &after), 0);
          EXPECT_EQ(after.st_uid, before.st_uid);
          EXPECT_EQ(after.st_gid, before.st_gid);
          EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
          EXPECT_EQ(AttributesOf(file_), attributes);
          EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "changed");
          EXPECT_EQ(FilesIn(shared_), 1u);
          // The account the ACL names can still save.
          if (withAcl) {
            const Account named{kSys, kSys, {}, "sys, named by the ACL"};
            EXPECT_EQ(RunAs(named, [&] { return SaveKey(file_, "P2", "too") ? 0 : 1; }).status, 0);
            EXPECT_EQ(ReadProfileValue(file_, "Saves", "P2"), "too");
          }
        }
        // A secret: the owner's save makes the file its own alone.
        SCOPED_TRACE("a secret");
        MakeShared(folderMode, fileMode, kText);
        if (withAcl) {
          const std::string acl = Acl(6, {{kSys, 6}}, (fileMode >> 3) & 7, fileMode & 7);
          ASSERT_EQ(::setxattr(file_.c_str(), kAccessAclAttribute, acl.data(), acl.size(), 0), 0);
        }
        ASSERT_EQ(RunAs(kOwner, [&] {
                    ProfileSave save;
                    const std::size_t slot = save.Add(file_, ProfileSave::Use::kWrite);
                    if (!save.Begin()) return 1;
                    save.SetText(slot, save.Text(slot) + "[Read]\nPWD=1 2 3\n", true);
                    return save.Prepare() && save.PutInPlace() ? 0 : 2;
                  }).status,
                  0);
        struct stat secret {};
        ASSERT_EQ(::stat(file_.c_str(), &secret), 0);
        EXPECT_EQ(secret.st_mode & 0077, 0u);
        EXPECT_FALSE(AttributesOf(file_).contains(kAccessAclAttribute));
        EXPECT_NE(ReadAs(kMembers[0], file_).find("(not read"), std::string::npos);
      }
    }
  }
  std::cout << "[ property ] " << saves << " saves, each kept every permission\n";
}

// The journal an earlier build left of a save into the file, cut short (a
// member's, for the file's readers and writers): another member puts the
// old text back from it and saves after it; in a folder with the sticky
// bit, where that member may not remove another's journal, it stays dead
// (nothing names it) and is never put back again; its own account's next
// program to open the file removes it.
TEST_F(ProfileSaveTest, AnEarlierBuildsJournalIsPutBackAndDeadOnceUsed) {
  for (const unsigned fileMode : {0660u, 0664u}) {
    SCOPED_TRACE(fileMode);
    MakeShared(01775, fileMode, kText);
    std::string newText = kText;
    newText.replace(newText.find("P0=start"), 8, "P0=" + std::string(100, 'x'));
    const std::string name = testing::LeaveEarlierCutSave(file_, newText, 40, kNobody, kStaff);
    ASSERT_FALSE(name.empty());
    const std::string journal = shared_ + "/" + name;
    ASSERT_NE(ReadFile(file_), kText);
    // The owner, no member here, reads it as the file's owner.
    const Account ownerAlone{kDaemon, kDaemon, {}, "daemon alone"};
    EXPECT_EQ(ReadAs(ownerAlone, file_), kText);
    // It was put back; the journal, nobody's in a sticky folder, stays, dead.
    EXPECT_EQ(ReadFile(file_), kText);
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(RunAs(kMembers[1], [&] { return SaveKey(file_, "P1", "bin") ? 0 : 1; }).status, 0);
    EXPECT_EQ(ReadAs(kMembers[2], file_).find("P1=bin"), kText.find("[Z]"));
    EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "bin");
    // Its own account's next program to open the file removes it.
    EXPECT_EQ(ReadAs(kMembers[0], file_).find("P1=bin"), kText.find("[Z]"));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(RunAs(kMembers[0], [&] { return SaveKey(file_, "P2", "nobody") ? 0 : 1; }).status, 0);
    EXPECT_EQ(ReadProfileValue(file_, "Saves", "P1"), "bin");
    EXPECT_EQ(FilesIn(shared_), 1u);
  }
}

}  // namespace
}  // namespace tamsel
