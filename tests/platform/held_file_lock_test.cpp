// A lock one process at a time holds on a file: the holder's line is there
// for the next one to read, a file a holder left behind is taken over, and
// a link or a folder in its place is refused and left alone.
#include "platform/held_file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_contents.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

// A second open of the file, as another process makes it, is refused while
// the first holds the lock, with the first's line; once the first lets go,
// the file is gone and the second takes it anew.
TEST(HeldFileLock, OneHolderAtATimeAndTheOthersReadWhoHoldsIt) {
  ScopedTempFolder folder("tamsel-held-lock");
  const std::string path = folder.PathOf("catalogue.sqlite-load");
  HeldFileLock first;
  ASSERT_EQ(first.Take(path, "process 1 on here"), HeldFileLock::Outcome::Taken) << first.ErrorText();
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(ReadFile(path), "process 1 on here\n");
  HeldFileLock second;
  EXPECT_EQ(second.Take(path, "process 2 on here"), HeldFileLock::Outcome::HeldByAnother);
  EXPECT_EQ(second.HolderText(), "process 1 on here");
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(ReadFile(path), "process 1 on here\n");
  first.Release();
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(second.Take(path, "process 2 on here"), HeldFileLock::Outcome::Taken) << second.ErrorText();
  EXPECT_EQ(ReadFile(path), "process 2 on here\n");
  HeldFileLock third;
  EXPECT_EQ(third.Take(path, "process 3"), HeldFileLock::Outcome::HeldByAnother);
  EXPECT_EQ(third.HolderText(), "process 2 on here");
}

// A lock file removed by hand while its holder still runs: the next one
// takes a new file, and the first, letting go, leaves that one in place, so
// that a third is still refused.
TEST(HeldFileLock, LettingGoLeavesAFileMadeAnewByAnother) {
  ScopedTempFolder folder("tamsel-held-lock");
  const std::string path = folder.PathOf("catalogue.sqlite-load");
  HeldFileLock first;
  ASSERT_EQ(first.Take(path, "process 1"), HeldFileLock::Outcome::Taken) << first.ErrorText();
  ASSERT_TRUE(fs::remove(path));
  HeldFileLock second;
  ASSERT_EQ(second.Take(path, "process 2"), HeldFileLock::Outcome::Taken) << second.ErrorText();
  first.Release();
  EXPECT_EQ(ReadFile(path), "process 2\n");
  HeldFileLock third;
  EXPECT_EQ(third.Take(path, "process 3"), HeldFileLock::Outcome::HeldByAnother);
  EXPECT_EQ(third.HolderText(), "process 2");
}

// A holder that has taken the lock and not yet written its line whole (or
// never does): the next one is refused all the same, with what stands there.
TEST(HeldFileLock, AHolderWhoseLineIsNotWholeIsRefusedWithWhatItWrote) {
  ScopedTempFolder folder("tamsel-held-lock");
  const std::string path = folder.PathOf("catalogue.sqlite-load");
  struct Case {
    std::string written;
    std::string holderText;
  };
  const Case cases[] = {{"", ""}, {"process 7 on h", "process 7 on h"}, {"process 7 on here\n", "process 7 on here"}};
  for (const Case& c : cases) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, c.written.data(), c.written.size()), static_cast<ssize_t>(c.written.size()));
    HeldFileLock other;
    EXPECT_EQ(other.Take(path, "process 8 on here"), HeldFileLock::Outcome::HeldByAnother) << c.written;
    EXPECT_EQ(other.HolderText(), c.holderText);
    EXPECT_EQ(ReadFile(path), c.written);
    ::unlink(path.c_str());
    ::close(fd);
  }
}

TEST(HeldFileLock, WhatStandsAtItsNameIsTakenOverOrRefused) {
  ScopedTempFolder folder("tamsel-held-lock");
  const fs::path target = folder.Path() / "someone-elses.txt";
  std::ofstream(target) << "precious";
  fs::create_symlink(target, folder.Path() / "link-load");
  fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "dangling-load");
  fs::create_directory(folder.Path() / "folder-load");
  // A holder that ended without removing its file left this one.
  std::ofstream(folder.Path() / "left-load") << "process 9 on here, which ended long ago\n";
  struct Case {
    const char* name;
    HeldFileLock::Outcome outcome;
    const char* error;  // the end of ErrorText
  };
  const Case cases[] = {{"left", HeldFileLock::Outcome::Taken, ""},
                        {"link", HeldFileLock::Outcome::Failed, ": it is a link"},
                        {"dangling", HeldFileLock::Outcome::Failed, ": it is a link"},
                        {"folder", HeldFileLock::Outcome::Failed, ": Is a directory"}};
  for (const Case& c : cases) {
    const fs::path path = folder.Path() / (std::string(c.name) + "-load");
    HeldFileLock lock;
    EXPECT_EQ(lock.Take(path.string(), "process 4 on here"), c.outcome) << c.name << ": " << lock.ErrorText();
    const std::string error = lock.ErrorText();
    EXPECT_EQ(error.size() >= std::strlen(c.error) && error.compare(error.size() - std::strlen(c.error),
                                                                    std::string::npos, c.error) == 0,
              true)
        << c.name << ": " << error;
    if (c.outcome == HeldFileLock::Outcome::Taken) {
      EXPECT_EQ(ReadFile(path), "process 4 on here\n");
    }
  }
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "link-load"));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "folder-load"));
}

}  // namespace
}  // namespace tamsel
