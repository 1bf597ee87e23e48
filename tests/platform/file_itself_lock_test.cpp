// A lock on a file itself: every name of the file reaches it, another
// process is kept out until it ends, nothing is made beside the file, and a
// name that is no file is refused with the reason.
#include "platform/file_itself_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_contents.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

// A hard link and a symbolic link are the same file: held through one name,
// the lock is held through every other, until it is let go.
TEST(FileItselfLock, EveryNameOfTheFileReachesTheSameLock) {
  ScopedTempFolder folder("tamsel-file-lock");
  const std::string path = folder.PathOf("catalogue.sqlite");
  std::ofstream(path) << "the catalogue";
  fs::create_hard_link(path, folder.PathOf("hard.sqlite"));
  fs::create_symlink(path, folder.PathOf("soft.sqlite"));
  FileItselfLock first;
  ASSERT_EQ(first.Take(path), FileItselfLock::Outcome::Taken) << first.ErrorText();
  for (const char* name : {"catalogue.sqlite", "hard.sqlite", "soft.sqlite"}) {
    FileItselfLock other;
    EXPECT_EQ(other.Take(folder.PathOf(name)), FileItselfLock::Outcome::HeldInThisProcess) << name;
  }
  first.Release();
  FileItselfLock second;
  EXPECT_EQ(second.Take(folder.PathOf("hard.sqlite")), FileItselfLock::Outcome::Taken) << second.ErrorText();
  // The file is as it was, and nothing stands beside it.
  EXPECT_EQ(ReadFile(path), "the catalogue");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

// Another process keeps the lock out while it lives, and lets go of it when
// it ends, without a word.
TEST(FileItselfLock, AnotherProcessHoldsItUntilItEnds) {
  ScopedTempFolder folder("tamsel-file-lock");
  const std::string path = folder.PathOf("catalogue.sqlite");
  std::ofstream(path) << "the catalogue";
  int ready[2];
  int end[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(end), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileItselfLock held;
    const char taken = held.Take(path) == FileItselfLock::Outcome::Taken ? 'y' : 'n';
    (void)!::write(ready[1], &taken, 1);
    char c;
    (void)!::read(end[0], &c, 1);
    ::_exit(0);
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');
  FileItselfLock lock;
  EXPECT_EQ(lock.Take(path), FileItselfLock::Outcome::HeldByAnotherProcess);
  EXPECT_FALSE(lock.Held());
  const char go = 'x';
  ASSERT_EQ(::write(end[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(lock.Take(path), FileItselfLock::Outcome::Taken) << lock.ErrorText();
  for (int fd : {ready[0], ready[1], end[0], end[1]}) ::close(fd);
}

TEST(FileItselfLock, ANameThatIsNoFileIsRefusedWithTheReason) {
  ScopedTempFolder folder("tamsel-file-lock");
  FileItselfLock lock;
  EXPECT_EQ(lock.Take(folder.PathOf("missing.sqlite")), FileItselfLock::Outcome::Failed);
  EXPECT_NE(lock.ErrorText().find("No such file or directory"), std::string::npos) << lock.ErrorText();
  EXPECT_EQ(lock.Take(folder.Path().string()), FileItselfLock::Outcome::Failed);
  EXPECT_NE(lock.ErrorText().find("is not a regular file"), std::string::npos) << lock.ErrorText();
  EXPECT_FALSE(fs::exists(folder.PathOf("missing.sqlite")));
}

}  // namespace
}  // namespace tamsel
