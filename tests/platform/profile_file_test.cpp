#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/folders.h"
#include "file_contents.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Each test works in a folder of its own: the tests of this program run in
// parallel.
class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.Path();
    sample_ = (folder_ / "settings.ini").string();
    original_ = ReadFile(fs::path(TAMSEL_TEST_DATA) / "platform" / "settings_sample.ini");
    ASSERT_FALSE(original_.empty());
    WriteFile(sample_, original_);
  }
  ScopedTempFolder temp_{"tamsel-profile"};
  fs::path folder_;
  std::string sample_;
  std::string original_;
};

TEST_F(ProfileFileTest, ReadsKeysWithoutRegardToCase) {
  EXPECT_EQ(ReadProfileValue(sample_, "CONNECTION", "datasource"), "ZerudidDemo");
  EXPECT_EQ(ReadProfileValue(sample_, "Run Options", "OPTIONFLAGS"), "TFFTT");
  EXPECT_EQ(ReadProfileValue(sample_, "selection rules", "rule2"), "NONE");
}

TEST_F(ProfileFileTest, ValuesKeepEqualsSemicolonsAndHighOctets) {
  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "ReadOnlyPassword"), "a=b;c==d");
  EXPECT_EQ(ReadProfileValue(sample_, "run options", "Query"), "SELECT a FROM t WHERE b = 'c'; -- note");
  EXPECT_EQ(ReadProfileValue(sample_, "Folders", "ReportsFolder"), "C:\\Reports\\Tamsel");
  EXPECT_EQ(ReadProfileValue(sample_, "Folders", "Library"), "Biblioth\xE8que");
}

TEST_F(ProfileFileTest, BlanksAroundKeysAndValuesAreDropped) {
  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "TablePrefix"), "CAT_");
  EXPECT_EQ(ReadProfileValue(sample_, "Folders", "ValidationFolder"), "/srv/tamsel/validation");
  EXPECT_EQ(ReadProfileValue(sample_, "Folders", "Indented"), "yes");
  EXPECT_EQ(ReadProfileValue(sample_, " Folders ", " Indented "), "yes");
}

TEST_F(ProfileFileTest, MissingAndEmptyDiffer) {
  EXPECT_EQ(ReadProfileValue(sample_, "run options", "EmptyValue"), "");
  EXPECT_EQ(ReadProfileValue(sample_, "run options", "Absent"), std::nullopt);
  EXPECT_EQ(ReadProfileValue(sample_, "No Such Section", "DataSource"), std::nullopt);
  EXPECT_EQ(ReadProfileValue((folder_ / "none.ini").string(), "Connection", "DataSource"),
            std::nullopt);
  // Comments, lines without "=" and keys before the first section are no keys.
  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "; the password below is scrambled"),
            std::nullopt);
  EXPECT_EQ(ReadProfileValue(sample_, "run options", "NoEqualsLine"), std::nullopt);
  EXPECT_EQ(ReadProfileValue(sample_, "", "StrayKey"), std::nullopt);
}

TEST_F(ProfileFileTest, TheFirstOfTwoSectionsOfOneNameCounts) {
  EXPECT_EQ(ReadProfileValue(sample_, "connection", "DataSource"), "ZerudidDemo");
}

TEST_F(ProfileFileTest, ReadIsCutToRoomLessOne) {
  EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "x", 5, sample_), "Zeru");
  EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "x", 12, sample_), "ZerudidDemo");
  EXPECT_EQ(GetPrivateProfileString("Connection", "Absent", "default", 4, sample_), "def");
  EXPECT_EQ(GetPrivateProfileString("Connection", "Absent", "default", 100, sample_), "default");
  EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "x", 1, sample_), "");
  EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "x", 0, sample_), "");
  EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "x", -3, sample_), "");
}

TEST_F(ProfileFileTest, ACutFallsBetweenCharactersNeverInsideOne) {
  // "\xC3\xA9" is e acute, "\xE2\x82\xAC" the euro sign, "\xF0\x9D\x84\x9E" a
  // four-octet character; "\xE8" alone is a single-byte (Latin-1) letter.
  const struct {
    const char* value;
    int room;
    const char* read;
  } cases[] = {
      {"ab\xC3\xA9\xC3\xA9", 4, "ab"},               // cut inside the first e acute
      {"ab\xC3\xA9\xC3\xA9", 5, "ab\xC3\xA9"},         // cut just after it
      {"ab\xC3\xA9\xC3\xA9", 6, "ab\xC3\xA9"},         // inside the second
      {"a\xE2\x82\xAC", 3, "a"},                      // after the first of three octets
      {"a\xE2\x82\xAC", 4, "a"},                      // after the second of three
      {"a\xF0\x9D\x84\x9Ez", 5, "a"},                  // after the third of four
      {"a\xF0\x9D\x84\x9Ez", 6, "a\xF0\x9D\x84\x9E"},  // after the whole
      {"Biblioth\xE8que", 10, "Biblioth\xE8"},         // no UTF-8: cut at the room
      {"ab\x80\x80\x80\x80", 5, "ab\x80\x80"},         // stray continuation octets too
      {"\xC3\xA9", 2, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePrivateProfileString("Cut", "Value", c.value, sample_));
    EXPECT_EQ(GetPrivateProfileString("Cut", "Value", "", c.room, sample_), c.read) << c.value << " " << c.room;
    EXPECT_EQ(GetPrivateProfileString("Cut", "Absent", c.value, c.room, sample_), c.read) << c.value << " " << c.room;
  }
}

TEST_F(ProfileFileTest, WritesChangeOnlyTheirOwnLines) {
  // Replace in place, add a key to an existing section, add a new section.
  ASSERT_TRUE(WritePrivateProfileString("connection", "READONLYPASSWORD", "x;y=z", sample_));
  ASSERT_TRUE(WritePrivateProfileString("FOLDERS", "ArchiveFolder", "/srv/archive", sample_));
  ASSERT_TRUE(WritePrivateProfileString("Folders", "Indented", "no", sample_));
  ASSERT_TRUE(WritePrivateProfileString("New Section", "Key", "=;", sample_));

  std::string expected = original_;
  auto replace = [&expected](std::string_view from, std::string_view to) {
    const auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("ReadOnlyPassword=a=b;c==d\n", "ReadOnlyPassword=x;y=z\n");
  replace("Library=Biblioth\xE8que\n", "Library=Biblioth\xE8que\nArchiveFolder=/srv/archive\n");
  replace("  Indented=yes\n", "  Indented=no\n");
  expected += "[New Section]\nKey==;\n";
  EXPECT_EQ(ReadFile(sample_), expected);

  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "ReadOnlyPassword"), "x;y=z");
  EXPECT_EQ(ReadProfileValue(sample_, "folders", "archivefolder"), "/srv/archive");
  EXPECT_EQ(ReadProfileValue(sample_, "new section", "key"), "=;");
}

TEST_F(ProfileFileTest, RewritingTheSameValueChangesNothing) {
  ASSERT_TRUE(WritePrivateProfileString("Connection", "DataSource", "ZerudidDemo", sample_));
  EXPECT_EQ(ReadFile(sample_), original_);
}

TEST_F(ProfileFileTest, EmptyValueIsWritten) {
  ASSERT_TRUE(WritePrivateProfileString("Connection", "DataSource", "", sample_));
  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "DataSource"), "");
}

TEST_F(ProfileFileTest, NewLinesFollowTheFilesLineEndings) {
  const std::string path = (folder_ / "crlf.ini").string();
  WriteFile(path, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
  ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", path));
  ASSERT_TRUE(WritePrivateProfileString("B", "w", "4", path));
  ASSERT_TRUE(WritePrivateProfileString("C", "v", "5", path));
  EXPECT_EQ(ReadFile(path), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nv=5\r\n");
  EXPECT_EQ(ReadProfileValue(path, "a", "X"), "1");
}

TEST_F(ProfileFileTest, WriteCreatesFileAndSection) {
  const std::string path = (folder_ / "new.ini").string();
  ASSERT_TRUE(WritePrivateProfileString("Booleans", "RemoveDuplicateOclcNumbers", "True", path));
  EXPECT_EQ(ReadFile(path), "[Booleans]\nRemoveDuplicateOclcNumbers=True\n");
}

TEST_F(ProfileFileTest, BackslashFoldersAreAccepted) {
  const std::string windowsStyle = ToForwardSlashes(folder_.string());
  std::string backslashed = windowsStyle;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", backslashed + "\\slashes.ini"));
  EXPECT_TRUE(fs::exists(folder_ / "slashes.ini"));
  EXPECT_EQ(ReadProfileValue(backslashed + "\\slashes.ini", "S", "k"), "v");
}

TEST_F(ProfileFileTest, ANameWithoutFolderLivesInTheConfigurationFolder) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string("bare-") + info->name() + ".ini";
  const fs::path expectedPath = fs::path(ConfigurationFolder()) / name;
  fs::remove(expectedPath);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", name));
  EXPECT_TRUE(fs::exists(expectedPath));
  EXPECT_EQ(ReadProfileValue(name, "S", "k"), "v");
  fs::remove(expectedPath);
}

TEST_F(ProfileFileTest, FailedWritesAreReportedAndChangeNothing) {
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (folder_ / "no" / "such.ini").string()));
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", folder_.string()));
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "a\n[Evil]", sample_));
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "a\rb", sample_));
  EXPECT_FALSE(WritePrivateProfileString("Connection", "Data=Source", "a", sample_));
  EXPECT_FALSE(WritePrivateProfileString("Conn]ection", "DataSource", "a", sample_));
  EXPECT_FALSE(WritePrivateProfileString("Connection", "", "a", sample_));
  EXPECT_FALSE(WritePrivateProfileString("Connection", ";DataSource", "a", sample_));
  EXPECT_EQ(ReadFile(sample_), original_);
  EXPECT_FALSE(fs::exists(folder_ / "no"));
}

// Only a regular file is read or written: a FIFO neither blocks the reading
// nor is replaced by a file, and a device is not read without end.
TEST_F(ProfileFileTest, ANameThatIsNoRegularFileIsNeitherReadNorReplaced) {
  const fs::path fifo = folder_ / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo.string(), std::string("/dev/zero"), std::string("/dev/null")}) {
    EXPECT_EQ(ReadProfileValue(name, "Connection", "DataSource"), std::nullopt) << name;
    EXPECT_EQ(GetPrivateProfileString("Connection", "DataSource", "default", 100, name), "default") << name;
    EXPECT_TRUE(GetPrivateProfileSection("Connection", name).empty()) << name;
  }
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "x", fifo.string()));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ProfileFileTest, UnwritableFileIsReportedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "changed", sample_));
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(sample_), original_);
}

TEST_F(ProfileFileTest, WriteThroughABrokenLinkIsReported) {
  const fs::path link = folder_ / "dangling.ini";
  fs::create_symlink(folder_ / "gone" / "target.ini", link);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", link.string()));
  EXPECT_FALSE(fs::exists(folder_ / "gone"));
}

TEST_F(ProfileFileTest, WriteThroughALinkChangesTheLinkedFile) {
  const fs::path link = folder_ / "link.ini";
  fs::create_symlink(sample_, link);
  ASSERT_TRUE(WritePrivateProfileString("Connection", "DataSource", "Other", link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadProfileValue(sample_, "Connection", "DataSource"), "Other");
}

// Changes taken back key by key: what another writer saved to the file since
// stays, and is listed where it holds one of the keys taken back.
TEST_F(ProfileFileTest, ChangesAreTakenBackKeyByKeyLeavingAnotherWritersValues) {
  const ProfileFileCopy before = CopyOfProfileFile(sample_);
  ASSERT_TRUE(WritePrivateProfileString("Connection", "DataSource", "Other", sample_));
  ASSERT_TRUE(WritePrivateProfileString("Connection", "ReadOnlyUser", "ours", sample_));
  ASSERT_TRUE(WritePrivateProfileString("Folders", "ArchiveFolder", "/srv/archive", sample_));
  ASSERT_TRUE(WritePrivateProfileString("New Section", "Key", "v", sample_));
  ASSERT_TRUE(WritePrivateProfileString("Run Options", "OptionFlags", "TFFTT", sample_));  // as it was
  // Only the first of two sections of one name is read, so only it counts.
  ASSERT_TRUE(WritePrivateProfileString("Selection Rules", "Rule1", "SOURCE LC", sample_));
  const std::vector<ProfileKeyChange> changes = ChangedProfileKeys(before, CopyOfProfileFile(sample_));
  const std::vector<ProfileKeyChange> expected = {
      {"Connection", "DataSource", "ZerudidDemo", "Other", true},
      {"Connection", "ReadOnlyUser", "reader", "ours", true},
      {"Folders", "ArchiveFolder", std::nullopt, "/srv/archive", true},
      {"Selection Rules", "Rule1", "SOURCE DLC", "SOURCE LC", true},
      {"New Section", "Key", std::nullopt, "v", false},
  };
  ASSERT_EQ(changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].Section, expected[i].Section) << i;
    EXPECT_EQ(changes[i].Key, expected[i].Key) << i;
    EXPECT_EQ(changes[i].Before, expected[i].Before) << i;
    EXPECT_EQ(changes[i].After, expected[i].After) << i;
    EXPECT_EQ(changes[i].SectionBefore, expected[i].SectionBefore) << i;
  }

  // Another writer: one of the keys changed, and one of its own.
  ASSERT_TRUE(WritePrivateProfileString("connection", "readonlyuser", "theirs", sample_));
  ASSERT_TRUE(WritePrivateProfileString("Selection Rules", "Rule2", "RDA", sample_));
  std::vector<ProfileKeyChange> since;
  ASSERT_TRUE(PutBackProfileKeys(sample_, before, changes, since));
  std::string text = original_;
  for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"ReadOnlyUser=reader\n",
                                                                                "ReadOnlyUser=theirs\n"},
                                 {"Rule2=NONE\n", "Rule2=RDA\n"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  EXPECT_EQ(ReadFile(sample_), text);
  ASSERT_EQ(since.size(), 1u);
  EXPECT_EQ(since[0].Key, "ReadOnlyUser");
  EXPECT_EQ(since[0].Before, "reader");
  EXPECT_EQ(since[0].After, "theirs");
}

// A file the writes made goes when nothing is left in it; one that another
// writer added to keeps what that writer saved.
TEST_F(ProfileFileTest, AFileTheWritesMadeGoesWhenNothingElseIsLeftInIt) {
  for (const bool another : {false, true}) {
    const std::string path = (folder_ / (another ? "shared.ini" : "ours.ini")).string();
    const ProfileFileCopy before = CopyOfProfileFile(path);
    ASSERT_TRUE(before.Taken);
    ASSERT_FALSE(before.Existed);
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "1", path));
    ASSERT_TRUE(WritePrivateProfileString("B", "y", "2", path));
    const std::vector<ProfileKeyChange> changes = ChangedProfileKeys(before, CopyOfProfileFile(path));
    ASSERT_EQ(changes.size(), 2u);
    if (another) {
      ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", path));
    }
    std::vector<ProfileKeyChange> since;
    ASSERT_TRUE(PutBackProfileKeys(path, before, changes, since));
    EXPECT_TRUE(since.empty());
    if (another) {
      EXPECT_EQ(ReadFile(path), "[B]\nz=3\n");
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
  // A file that cannot be read is left as it is.
  std::vector<ProfileKeyChange> since;
  EXPECT_FALSE(PutBackProfileKeys(folder_.string(), ProfileFileCopy{true, true, "[A]\nx=0\n"},
                                  {{"A", "x", "0", "1", true}}, since));
  EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(ProfileFileTest, SectionLinesAsTheyStand) {
  const std::vector<std::string> expected = {
      "ReportsFolder=C:\\Reports\\Tamsel", "ValidationFolder = /srv/tamsel/validation   ",
      "  Indented=yes", "Library=Biblioth\xE8que"};
  EXPECT_EQ(GetPrivateProfileSection("folders", sample_), expected);
  const std::vector<std::string> withComment = {
      "DataSource=ZerudidDemo", "TablePrefix = CAT_", "ReadOnlyUser=reader",
      "; the password below is scrambled", "ReadOnlyPassword=a=b;c==d"};
  EXPECT_EQ(GetPrivateProfileSection("Connection", sample_), withComment);
  EXPECT_TRUE(GetPrivateProfileSection("Absent", sample_).empty());
  EXPECT_TRUE(GetPrivateProfileSection("Folders", (folder_ / "none.ini").string()).empty());
}

}  // namespace
}  // namespace tamsel
