// The main window on settings files as accounts meet them: a file the
// library's staff share (daemon:staff 664 in a root:staff 775 folder), saved
// by other members of the group, stays the group's; a settings file the
// account cannot read is said so, and nothing is saved over it. The window
// runs in this process under real accounts (daemon, nobody, bin) and the
// group staff, which only the superuser can take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "app/main_window.h"
#include "file_contents.h"
#include "platform/folders.h"
#include "platform/profile_file.h"
#include "run/settings/settings_files.h"
#include "scoped_account.h"
#include "scoped_environment.h"
#include "scoped_temp_folder.h"
#include "scripted_prompts.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kDaemon = 1, kBin = 2, kNobody = 65534;
constexpr gid_t kStaff = 50, kNogroup = 65534;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class SettingsFileAccountsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take the accounts of the library's staff";
    // The accounts reach the test's folders; the configuration folder holds
    // no default file.
    fs::permissions(temp_.Path(), fs::perms(0711));
    shared_ = temp_.PathOf("shared");
    fs::create_directory(shared_);
    ASSERT_EQ(::chown(shared_.c_str(), 0, kStaff), 0);
    fs::permissions(shared_, fs::perms(0775));
    fs::create_directory(temp_.PathOf("config"));
    fs::permissions(temp_.PathOf("config"), fs::perms(0755));
    file_ = shared_ + "/Tamsel.INI";
  }

  ScopedTempFolder temp_{"tamsel-accounts"};
  ScopedEnvironment config_{"TAMSEL_CONFIG_DIR", temp_.PathOf("config").c_str()};
  std::string shared_;
  std::string file_;
};

struct Stat {
  uid_t owner;
  gid_t group;
  unsigned mode;
};

Stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 07777)};
}

// A settings file of the staff's (run options and the input file; each
// member's sign-ons live in the member's own default file), owned by daemon:
// another member changes one run option and presses Exit, then a third
// changes another. The file stays daemon:staff with its mode, holds both
// changes and nothing else changed, and each member could save it; with mode
// 660 the next member can still read it.
TEST_F(SettingsFileAccountsWindowTest, AGroupSharedFileSavedByAnotherMemberStaysTheGroups) {
  const std::string text =
      "[File]\r\nName=/srv/oclc/batch.mrc\r\n[General]\r\nProductionDefault=False\r\nCancelledOclcRetention=2\r\n"
      "[Subfield5]\r\n5=F\r\n8=F\r\n";
  for (const unsigned mode : {0664u, 0660u}) {
    SCOPED_TRACE(mode);
    WriteText(file_, text);
    ASSERT_EQ(::chown(file_.c_str(), kDaemon, kStaff), 0);
    fs::permissions(file_, fs::perms(mode));
    const struct {
      uid_t member;
      gid_t group;
      const char* box;
      const char* codes;
    } saves[] = {{kNobody, kNogroup, "txtSubfield5(1)", "DLC"}, {kBin, kBin, "txtSubfield5(4)", "PCC"}};
    for (const auto& save : saves) {
      ScriptedPrompts prompts;
      {
        ScopedAccount member(save.member, save.group, {kStaff});
        ASSERT_EQ(member.Refusal(), "");
        frmCorvelMain window(&prompts);
        window.StartUp("-i " + file_);
        ASSERT_FALSE(window.Ended()) << prompts.LastMessage();
        auto* codes = window.findChild<QLineEdit*>(QString::fromLatin1(save.box));
        ASSERT_NE(codes, nullptr);
        QTest::keyClicks(codes, QString::fromLatin1(save.codes));
        window.Exit();
        EXPECT_TRUE(window.Ended());
      }
      EXPECT_TRUE(prompts.messages.empty()) << prompts.LastMessage();
      const Stat after = StatOf(file_);
      EXPECT_EQ(after.owner, kDaemon);
      EXPECT_EQ(after.group, kStaff);
      EXPECT_EQ(after.mode, mode);
    }
    std::string expected = text;
    expected.replace(expected.find("5=F"), 3, "5=TDLC");
    expected.replace(expected.find("8=F"), 3, "8=TPCC");
    EXPECT_EQ(ReadFile(file_), expected);
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared_), fs::directory_iterator()), 1);
  }
}

// A settings file this account cannot read: the window says so, with the
// system's reason, and ends with status 2 having written nothing (run on
// the defaults it would show every CIP box ticked and "Do not retain at
// all", and a save would write them over the file). A file that takes its
// data source from a default file it cannot read says that at the start,
// and Perform refuses to run without it.
TEST_F(SettingsFileAccountsWindowTest, AFileThatCannotBeReadIsSaidAndNothingIsSavedOverIt) {
  const std::string text = "[General]\r\nProductionDefault=False\r\nCancelledOclcRetention=2\r\n";
  WriteText(file_, text);
  fs::permissions(file_, fs::perms(0600));
  {
    ScriptedPrompts prompts;
    {
      ScopedAccount nobody(kNobody, kNogroup, {});
      ASSERT_EQ(nobody.Refusal(), "");
      frmCorvelMain window(&prompts);
      window.StartUp("-i " + file_);
      EXPECT_TRUE(window.Ended());
      EXPECT_EQ(window.ExitStatus(), 2);
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.LastMessage(), "The settings file " + file_ +
                                         " cannot be read (Permission denied), so it cannot be used as a settings "
                                         "file. The program ends.");
    EXPECT_EQ(ReadFile(file_), text);
    EXPECT_EQ(StatOf(file_).owner, 0u);
  }

  const std::string fallback = temp_.PathOf("config") + "/" + std::string(kFallbackConnectionFile);
  WriteText(fallback, "[Connection]\nDSN=catalogue\nTNP=main.\n");
  fs::permissions(fallback, fs::perms(0600));
  ASSERT_EQ(::chown(file_.c_str(), kNobody, kNogroup), 0);
  const std::string said = "The default connection file " + fallback +
                           " cannot be read (Permission denied), and the settings file takes [Read] UID from it";
  ScriptedPrompts prompts;
  {
    ScopedAccount nobody(kNobody, kNogroup, {});
    ASSERT_EQ(nobody.Refusal(), "");
    frmCorvelMain window(&prompts);
    window.StartUp("-i " + file_);
    ASSERT_FALSE(window.Ended());
    window.findChild<QLineEdit*>(QStringLiteral("txtInputFile"))->setText(QStringLiteral("/srv/oclc/batch.mrc"));
    window.Perform();
    EXPECT_FALSE(window.Ended());
    window.Exit();
  }
  ASSERT_EQ(prompts.messages.size(), 2u) << prompts.LastMessage();
  EXPECT_EQ(prompts.messages[0].text.rfind(said + ". The values it would give stay empty", 0), 0u)
      << prompts.messages[0].text;
  EXPECT_EQ(prompts.messages[1].text, said + ". The run was not started.");
  EXPECT_EQ(ReadFile(file_), text);
  EXPECT_EQ(ReadFile(fallback), "[Connection]\nDSN=catalogue\nTNP=main.\n");
}

}  // namespace
}  // namespace tamsel::testing
