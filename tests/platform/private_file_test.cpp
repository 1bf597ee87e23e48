// Files for their owner only: debug logs, traces and settings with a
// password; and the user's own folder for logs.
#include "platform/private_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/folders.h"
#include "platform/profile_file.h"
#include "scoped_environment.h"
#include "file_contents.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.Path();
  }
  ScopedTempFolder temp_{"tamsel-private"};
  fs::path folder_;
};

TEST_F(PrivateFileTest, CreatedForTheOwnerOnlyAndWrittenOrAppended) {
  const fs::path log = folder_ / "debug.txt";
  ASSERT_TRUE(WritePrivateFile(log.string(), "one\n", false));
  EXPECT_EQ(ModeOf(log), 0600u);
  ASSERT_TRUE(WritePrivateFile(log.string(), "two\n", true));
  EXPECT_EQ(ReadFile(log), "one\ntwo\n");
  ASSERT_TRUE(WritePrivateFile(log.string(), "anew\n", false));
  EXPECT_EQ(ReadFile(log), "anew\n");
  // A file of ours that others could read is narrowed.
  fs::permissions(log, fs::perms(0644));
  ASSERT_TRUE(WritePrivateFile(log.string(), "x", true));
  EXPECT_EQ(ModeOf(log), 0600u);
  const fs::path trace = folder_ / "trace.log";
  ASSERT_TRUE(PreparePrivateFile(trace.string()));
  EXPECT_EQ(ModeOf(trace), 0600u);
  EXPECT_EQ(ReadFile(trace), "");
}

TEST_F(PrivateFileTest, NeverThroughALinkOrIntoSomethingElse) {
  const fs::path target = folder_ / "victim.txt";
  { std::ofstream(target) << "keep"; }
  const fs::path link = folder_ / "debug.txt";
  fs::create_symlink(target, link);
  EXPECT_FALSE(WritePrivateFile(link.string(), "planted", false));
  EXPECT_FALSE(WritePrivateFile(link.string(), "planted", true));
  EXPECT_FALSE(PreparePrivateFile(link.string()));
  EXPECT_EQ(ReadFile(target), "keep");
  // A dangling link is not followed to create its target either.
  const fs::path dangling = folder_ / "trace.log";
  fs::create_symlink(folder_ / "made-by-link", dangling);
  EXPECT_FALSE(PreparePrivateFile(dangling.string()));
  EXPECT_FALSE(fs::exists(folder_ / "made-by-link"));
  // A folder or a FIFO is no log file, and writing never hangs on one.
  EXPECT_FALSE(WritePrivateFile(folder_.string(), "x", true));
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(WritePrivateFile(fifo.string(), "x", true));
}

TEST_F(PrivateFileTest, LogFolderIsTheUsersOwn) {
  const fs::path runtime = folder_ / "run";
  fs::create_directories(runtime);
  {
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(PrivateLogFolder(), (runtime / "tamsel").string());
    EXPECT_EQ(ModeOf(runtime / "tamsel"), 0700u);
  }
  {
    ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnvironment cache("XDG_CACHE_HOME", (folder_ / "cache").c_str());
    EXPECT_EQ(PrivateLogFolder(), (folder_ / "cache" / "tamsel").string());
  }
  {
    // A link put where the folder should be is refused.
    ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnvironment noCache("XDG_CACHE_HOME", nullptr);
    ScopedEnvironment home("HOME", folder_.c_str());
    fs::create_directories(folder_ / ".cache");
    fs::create_symlink(folder_, folder_ / ".cache" / "tamsel");
    EXPECT_EQ(PrivateLogFolder(), "");
  }
}

TEST_F(PrivateFileTest, ProfileWritesNeverWidenAPrivateFile) {
  const std::string settings = (folder_ / "reader.ini").string();
  ASSERT_TRUE(KeepProfileFilePrivate(settings));
  EXPECT_EQ(ModeOf(settings), 0600u);
  ASSERT_TRUE(WritePrivateProfileString("Login", "PWD", "scrambled", settings));
  ASSERT_TRUE(WritePrivateProfileString("Login", "UID", "gina", settings));
  EXPECT_EQ(ModeOf(settings), 0600u);
  EXPECT_EQ(ReadFile(settings), "[Login]\nPWD=scrambled\nUID=gina\n");
  // A file with wider permissions keeps them through a write, and a new one
  // gets what the umask allows.
  const std::string shared = (folder_ / "shared.ini").string();
  const mode_t old = ::umask(022);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", shared));
  EXPECT_EQ(ModeOf(shared), 0644u);
  fs::permissions(shared, fs::perms(0640));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "w", shared));
  EXPECT_EQ(ModeOf(shared), 0640u);
  ::umask(old);
  // No temporary file is left beside them.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace tamsel
