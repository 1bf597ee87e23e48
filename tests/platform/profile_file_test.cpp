#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "as_other_account.h"
#include "file_contents.h"
#include "immutable_file.h"
#include "platform/folders.h"
#include "platform/profile_save.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One save of `keys` into `file` by the save road, made ready (and, with
// `put`, put in place): what the profile writes do with several keys at
// once. False when any step failed; `save` says why.
bool Save(ProfileSave& save, const std::string& file, const std::vector<ProfileKeyValue>& keys, bool ownerOnly = false,
          bool put = true) {
  const std::size_t slot = save.Add(file, ProfileSave::Use::kWrite);
  if (!save.Begin()) return false;
  std::string updated;
  std::size_t refused = 0;
  if (!ProfileTextWithValues(save.Text(slot), keys, updated, refused)) return false;
  save.SetText(slot, std::move(updated), ownerOnly);
  return save.Prepare() && (!put || save.PutInPlace());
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

// A folder that takes no new file: under an ordinary account, whom its
// permissions bind (the superuser they do not).
TEST_F(ProfileFileTest, UnwritableFileIsReportedAndKept) {
  const uid_t account = testing::OrdinaryAccount();
  ASSERT_EQ(::chown(folder_.c_str(), account, account), 0);
  ASSERT_EQ(::chown(sample_.c_str(), account, account), 0);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const int result = testing::RunAsOrdinaryAccount([this] {
    ProfileSave save;
    if (Save(save, sample_, {{"Connection", "DataSource", "changed"}}, false, false)) return 2;
    return save.Error() == EACCES ? 0 : 3;
  });
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(result, 0);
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

// Several keys go into a file at once: every other line stays as it stood
// (comments, blank lines, keys of other names, CR LF line ends), and the
// result is what the same keys written one by one give.
TEST_F(ProfileFileTest, AGroupOfKeysIsWrittenAsOneByOneWritesWouldWriteIt) {
  const std::vector<ProfileKeyValue> keys = {
      {"connection", "READONLYPASSWORD", "x;y=z"},
      {"FOLDERS", "ArchiveFolder", "/srv/archive"},
      {"Folders", "Indented", "no"},
      {"New Section", "Key", "=;"},
      {"Run Options", "OptionFlags", "TFFTT"},  // as it was
  };
  std::string crlf = original_;
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  for (const std::string& text : {original_, crlf}) {
    const std::string byOne = (folder_ / "by-one.ini").string();
    WriteFile(byOne, text);
    for (const ProfileKeyValue& key : keys) ASSERT_TRUE(WritePrivateProfileString(key.Section, key.Key, key.Value, byOne));
    WriteFile(sample_, text);
    ProfileSave save;
    ASSERT_TRUE(Save(save, sample_, keys, false, false));
    EXPECT_EQ(ReadFile(sample_), text) << "made ready, not yet in place";
    ASSERT_TRUE(save.PutInPlace());
    EXPECT_EQ(ReadFile(sample_), ReadFile(byOne));
    EXPECT_NE(ReadFile(sample_), text);
  }
  // Nothing beside the file is left behind.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "settings.ini" || name == "by-one.ini") << name;
  }
}

// A group that cannot be written whole is not written at all: the key that
// would break the file's structure is named, or the first key that changes
// the file when the file itself cannot be replaced; a replacement made ready
// and never put in place leaves the file as it was and nothing beside it.
TEST_F(ProfileFileTest, AGroupThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
  const std::vector<ProfileKeyValue> broken = {
      {"Connection", "DataSource", "Other"},
      {"Connection", "ReadOnlyUser", "a\n[Evil]"},
  };
  std::string updated;
  std::size_t refused = 0;
  EXPECT_FALSE(ProfileTextWithValues(original_, broken, updated, refused));
  EXPECT_EQ(refused, 1u);
  EXPECT_FALSE(WritePrivateProfileString("Connection", "ReadOnlyUser", "a\n[Evil]", sample_));
  EXPECT_EQ(ReadFile(sample_), original_);

  const std::vector<ProfileKeyValue> keys = {
      {"Connection", "DataSource", "ZerudidDemo"},  // as it was
      {"Connection", "ReadOnlyUser", "other"},
  };
  {
    ProfileSave folder;
    EXPECT_FALSE(Save(folder, folder_.string(), keys));
    EXPECT_NE(folder.Error(), 0);
  }
  EXPECT_TRUE(fs::is_directory(folder_));
  {
    ProfileSave abandoned;
    ASSERT_TRUE(Save(abandoned, sample_, keys, false, false));
  }
  EXPECT_EQ(ReadFile(sample_), original_);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // Two files in one save, the second failing as it is made ready: the
  // first is not put in place either.
  ProfileSave both;
  const std::size_t first = both.Add(sample_, ProfileSave::Use::kWrite);
  const std::size_t second = both.Add((folder_ / "no" / "such.ini").string(), ProfileSave::Use::kWrite);
  ASSERT_TRUE(both.Begin());
  ASSERT_TRUE(ProfileTextWithValues(both.Text(first), keys, updated, refused));
  both.SetText(first, updated);
  both.SetText(second, "[Connection]\nReadOnlyUser=other\n");
  EXPECT_FALSE(both.Prepare());
  EXPECT_EQ(both.FailedSlot(), second);
  EXPECT_EQ(ReadFile(sample_), original_);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// Nothing beside the file: no new file left after a refused replacement.
std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A file of secrets is replaced by one that its owner alone may read: group
// and other permissions are taken away, none is given. Other files keep
// their permissions. A write that changes nothing leaves the file as it is,
// its mode included.
TEST_F(ProfileFileTest, AFileOfSecretsLosesGroupAndOtherPermissionsAndGainsNone) {
  const struct {
    unsigned before;
    unsigned secret;  // after a change with ownerOnly
  } cases[] = {{0644, 0600}, {0640, 0600}, {0604, 0600}, {0660, 0600},
               {0600, 0600}, {0700, 0700}, {0744, 0700}, {0666, 0600}};
  for (const auto& c : cases) {
    for (const bool change : {true, false}) {
      SCOPED_TRACE(std::to_string(c.before) + (change ? " changed" : " unchanged"));
      fs::permissions(sample_, fs::perms(c.before));
      ProfileSave plain;
      ASSERT_TRUE(Save(plain, sample_, {{"Connection", "ReadOnlyUser", change ? "plain" : "reader"}}));
      EXPECT_EQ(ModeOf(sample_), c.before);
      ProfileSave secret;
      ASSERT_TRUE(Save(secret, sample_, {{"Connection", "ReadOnlyUser", change ? "secret" : "reader"}}, true));
      EXPECT_EQ(ModeOf(sample_), change ? c.secret : c.before);
      ProfileSave back;
      ASSERT_TRUE(Save(back, sample_, {{"Connection", "ReadOnlyUser", "reader"}}));
    }
  }
  const std::string fresh = (folder_ / "fresh.ini").string();
  EXPECT_TRUE(ProfileFileCanBePrivate(fresh));
  EXPECT_FALSE(fs::exists(fresh));
  ProfileSave made;
  ASSERT_TRUE(Save(made, fresh, {{"Read", "PWD", "1 2 3"}}, true));
  EXPECT_EQ(ModeOf(fresh), 0600u);
  EXPECT_TRUE(ProfileFileCanBePrivate(sample_));
  EXPECT_FALSE(ProfileFileCanBePrivate(folder_.string()));
  EXPECT_FALSE(ProfileFileCanBePrivate((folder_ / "no" / "such.ini").string()));
}

// A file whose mode keeps it from this account is never replaced, though its
// folder would let a new file be renamed over it: not by its owner, not by
// the superuser. Nothing is made beside it, and the refusal says why.
TEST_F(ProfileFileTest, AFileItsModeKeepsFromThisAccountIsNeverReplaced) {
  const struct {
    unsigned mode;
    int refusal;
  } cases[] = {{0444, EACCES}, {0400, EACCES}, {0555, EACCES}, {0066, EACCES},
               {0644, 0},      {0600, 0},      {0700, 0}};
  const std::vector<ProfileKeyValue> keys = {{"Connection", "DataSource", "Other"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    fs::permissions(sample_, fs::perms(c.mode));
    EXPECT_EQ(ProfileFileWriteRefusal(sample_), c.refusal);
    for (const bool ownerOnly : {false, true}) {
      ProfileSave save;
      EXPECT_EQ(Save(save, sample_, keys, ownerOnly, false), c.refusal == 0);
      EXPECT_EQ(save.Error(), c.refusal);
      // The new file, made ready, has no name until it is put in place.
      EXPECT_EQ(FilesIn(folder_), 1u);
      EXPECT_EQ(ModeOf(sample_), c.mode);
    }
    fs::permissions(sample_, fs::perms(0600));
    EXPECT_EQ(ReadFile(sample_), original_);
  }
  // A key as the file holds it changes nothing, and nothing is refused.
  fs::permissions(sample_, fs::perms(0444));
  ProfileSave unchanged;
  EXPECT_TRUE(Save(unchanged, sample_, {{"Connection", "DataSource", "ZerudidDemo"}}, true));
  EXPECT_EQ(ModeOf(sample_), 0444u);
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "Other", sample_));
  fs::permissions(sample_, fs::perms(0600));
  EXPECT_EQ(ReadFile(sample_), original_);
}

// The same under an ordinary account, which the permissions bind also in the
// system's own checks: the account's read-only file in its own folder is
// refused; its writable file is replaced.
TEST_F(ProfileFileTest, AnOrdinaryAccountsReadOnlyFileIsNeverReplaced) {
  const uid_t account = testing::OrdinaryAccount();
  ASSERT_EQ(::chown(folder_.c_str(), account, account), 0);
  ASSERT_EQ(::chown(sample_.c_str(), account, account), 0);
  for (const unsigned mode : {0444u, 0644u}) {
    SCOPED_TRACE(mode);
    fs::permissions(sample_, fs::perms(mode));
    const int result = testing::RunAsOrdinaryAccount([this] {
      ProfileSave save;
      if (!Save(save, sample_, {{"Connection", "DataSource", "Other"}}, false, false)) {
        return save.Error() == EACCES ? 1 : 3;
      }
      return save.PutInPlace() ? 0 : 4;
    });
    EXPECT_EQ(result, mode == 0444u ? 1 : 0);
    EXPECT_EQ(FilesIn(folder_), 1u);
    EXPECT_EQ(ReadProfileValue(sample_, "Connection", "DataSource"), mode == 0444u ? "ZerudidDemo" : "Other");
  }
}

// An immutable file refuses the superuser too: never replaced, nothing left
// beside it, and the system's reason kept.
TEST_F(ProfileFileTest, AnImmutableFileIsNeverReplaced) {
  TAMSEL_IMMUTABLE_OR_SKIP(immutable, sample_);
  EXPECT_EQ(ProfileFileWriteRefusal(sample_), EPERM);
  ProfileSave save;
  EXPECT_FALSE(Save(save, sample_, {{"Connection", "DataSource", "Other"}}, true));
  EXPECT_EQ(save.Error(), EPERM);
  EXPECT_FALSE(WritePrivateProfileString("Connection", "DataSource", "Other", sample_));
  EXPECT_EQ(ReadFile(sample_), original_);
  EXPECT_EQ(FilesIn(folder_), 1u);
}

// A write that fails while the new file is written (here the account's
// limit on a file's size, as a full disk would) leaves the file as it was,
// nothing beside it, and the system's reason.
TEST_F(ProfileFileTest, AFailedWriteOfTheNewFileKeepsTheSystemsReason) {
  const int result = testing::RunInChild([this] {
    const struct rlimit limit {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 9;
    ProfileSave save;
    if (Save(save, sample_, {{"Connection", "DataSource", "Other"}}, false, false)) return 2;
    return save.Error() == EFBIG ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(sample_), original_);
  EXPECT_EQ(FilesIn(folder_), 1u);
}

// A file of a group (a settings file the library's staff share) stays the
// group's, whoever of it saves. Replaced where the saving account can give
// the new file the old one's owner and group (the superuser; the owner, a
// member of the file's group); otherwise written into, a copy of the old
// text beside it until the new text is on the disk. Never left to the saver,
// never left with anything beside it.
TEST_F(ProfileFileTest, AFileOfAGroupStaysTheGroupsWhoeverSavesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to other accounts and take them";
  constexpr uid_t kDaemon = 1, kBin = 2, kNobody = 65534;
  constexpr gid_t kStaff = 50, kNogroup = 65534;
  enum class Outcome { kReplaced, kWrittenInto, kRefused };
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    unsigned mode;
    unsigned folderMode;
    uid_t saver;
    gid_t saverGroup;
    std::vector<gid_t> saverGroups;
    Outcome outcome;
  } cases[] = {
      {"another member saves", kDaemon, kStaff, 0664, 0775, kNobody, kNogroup, {kStaff}, Outcome::kWrittenInto},
      {"another member saves a file the others may not read", kDaemon, kStaff, 0660, 0775, kBin, kBin, {kStaff},
       Outcome::kWrittenInto},
      {"the superuser, a member, saves", kDaemon, kStaff, 0664, 0775, 0, 0, {kStaff}, Outcome::kReplaced},
      // The mode binds the superuser too: "other" may only read.
      {"the superuser, no member, saves", kDaemon, kStaff, 0664, 0775, 0, 0, {}, Outcome::kRefused},
      {"the owner, a member, saves", kNobody, kStaff, 0664, 0775, kNobody, kNogroup, {kStaff}, Outcome::kReplaced},
      {"the owner saves a file of its own group", kNobody, kNogroup, 0644, 0777, kNobody, kNogroup, {},
       Outcome::kReplaced},
      {"the owner, no member of the file's group, saves", kNobody, kStaff, 0664, 0777, kNobody, kNogroup, {},
       Outcome::kWrittenInto},
      {"a member whose group may not write", kDaemon, kStaff, 0644, 0775, kNobody, kNogroup, {kStaff},
       Outcome::kRefused},
  };
  // The accounts reach the shared folder through the test's own.
  fs::permissions(folder_, fs::perms(0711));
  const fs::path shared = folder_ / "shared";
  const std::string file = (shared / "Tamsel.INI").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
    fs::permissions(shared, fs::perms(c.folderMode));
    WriteFile(file, original_);
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    fs::permissions(file, fs::perms(c.mode));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const int result = testing::RunAsAccount(c.saver, c.saverGroup, c.saverGroups, [&] {
      ProfileSave save;
      if (!Save(save, file, {{"Connection", "DataSource", "Other"}}, false, false)) {
        return save.Error() == EACCES ? 10 : 11;
      }
      const int way = save.WritesInPlace(0) ? 1 : 0;
      return save.PutInPlace() ? way : 12;
    });
    EXPECT_EQ(result, c.outcome == Outcome::kRefused ? 10 : c.outcome == Outcome::kWrittenInto ? 1 : 0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_ino == before.st_ino, c.outcome != Outcome::kReplaced);
    EXPECT_EQ(ReadProfileValue(file, "Connection", "DataSource"),
              c.outcome == Outcome::kRefused ? "ZerudidDemo" : "Other");
    EXPECT_EQ(FilesIn(shared), 1u);
    fs::remove_all(shared);
  }
}

// Written into, the file is never left half-written: a write that fails
// mid-way (the account's limit on a file's size, lowered once the file is
// marked, as a disk that fills up would) before the new text stands whole
// beyond the old, at its start, or part of the way there, leaves the file
// as it was at once: its old text, owner, group and mode, no marks, nothing
// beside it.
TEST_F(ProfileFileTest, AFileWrittenIntoIsNeverLeftHalfWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to other accounts and take them";
  constexpr uid_t kDaemon = 1, kNobody = 65534;
  constexpr gid_t kStaff = 50, kNogroup = 65534;
  fs::permissions(folder_, fs::perms(0711));
  const fs::path shared = folder_ / "shared";
  const std::string file = (shared / "Tamsel.INI").string();
  const std::string longer(original_.size(), 'x');
  enum class Limit { kBelowTheOldText, kJustPastTheOldText, kHalfOfTheNewText };
  for (const Limit limit : {Limit::kBelowTheOldText, Limit::kJustPastTheOldText, Limit::kHalfOfTheNewText}) {
    SCOPED_TRACE(static_cast<int>(limit));
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
    fs::permissions(shared, fs::perms(0775));
    WriteFile(file, original_);
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kStaff), 0);
    fs::permissions(file, fs::perms(0664));
    const int result = testing::RunAsAccount(kNobody, kNogroup, {kStaff}, [&] {
      ProfileSave save;
      if (!Save(save, file, {{"Connection", "DataSource", longer}}, false, false)) return 2;
      if (!save.WritesInPlace(0)) return 3;
      const std::size_t newSize = save.Text(0).size();
      const std::size_t at = std::max(newSize, original_.size());
      const rlim_t size = limit == Limit::kBelowTheOldText      ? original_.size() / 2
                          : limit == Limit::kJustPastTheOldText ? original_.size() + 8
                                                                : at + newSize / 2;
      const struct rlimit fileSize {size, size};
      if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 9;
      if (save.PutInPlace()) return 4;
      if (save.Error() != EFBIG) return 5;
      return save.Problem().empty() ? 0 : 6;
    });
    ASSERT_EQ(result, 0);
    // As it was before anyone opens it again.
    EXPECT_EQ(ReadFile(file), original_);
    EXPECT_EQ(FilesIn(shared), 1u);
    EXPECT_LT(::getxattr(file.c_str(), "user.tamsel.save", nullptr, 0), 0);
    EXPECT_LT(::getxattr(file.c_str(), "user.tamsel.journal", nullptr, 0), 0);
    EXPECT_EQ(ReadProfileValue(file, "Connection", "DataSource"), "ZerudidDemo");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kDaemon);
    EXPECT_EQ(after.st_gid, kStaff);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    fs::remove_all(shared);
  }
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
