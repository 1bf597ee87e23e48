/*
 * Tests a reader and writer of INI profile files. SetUp writes a fresh [Booleans] file into a
 * temporary folder before each test. Reads match section and key regardless of case, fall back to
 * a default, and are cut to one less than the size given. The OrEmpty read gives the same empty
 * text for a missing key, an empty value, and a value equal to its own marker. Writes report
 * success, can print a trace, and refuse a value holding a line break. Sections come back as
 * NUL-separated lines.
 */
#include "marc/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.Path();
    file_ = (folder_ / "MarcRecordClass.INI").string();
    // The file is written in binary mode, so each line ends in exactly the "\n" shown.
    std::ofstream(file_, std::ios::binary)
        << "[Booleans]\n"
        << "RemoveDuplicateOclcNumbers=True\n"
        << "Empty=\n"
        << "Forty=" << std::string(40, 'x') << "\n"
        << "Sentinel=NO9!9!9!9NE\n";
  }
  ScopedTempFolder temp_{"tamsel-ini"};

  fs::path folder_;
  std::string file_;
};

TEST_F(IniTest, ReadProfileStringGivesValueOrDefault) {
  // The lower-case section and the upper-case key both still find "RemoveDuplicateOclcNumbers".
  EXPECT_EQ(Ini::ReadProfileString(file_, "booleans", "REMOVEDUPLICATEOCLCNUMBERS", "d", 100), "True");
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Absent", "dflt", 100), "dflt");
  EXPECT_EQ(Ini::ReadProfileString((folder_ / "missing.ini").string(), "Booleans", "Empty", "dflt", 100),
            "dflt");
  // A key that is present with nothing after "=" reads as "", not as the default.
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Empty", "dflt", 100), "");
}

TEST_F(IniTest, ReadIsCutToSizeLessOne) {
  // A size of 30 gives 29 characters of the 40, leaving room for a terminator; the default in the
  // next line is cut the same way, 5 giving "0123".
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Forty", "", 30), std::string(29, 'x'));
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Absent", "0123456789", 5), "0123");
}

TEST_F(IniTest, OrEmptyTellsNothingOfMissingVersusEmpty) {
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Absent", 100), "");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Empty", 100), "");
  // The Sentinel key's stored value matches the marker that ReadProfileStringOrEmpty uses for a
  // missing key, so it too comes back empty.
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Sentinel", 100), "");
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "RemoveDuplicateOclcNumbers", 100), "True");
  // A caller's own default does tell them apart.
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Absent", "?", 100), "?");
  EXPECT_EQ(Ini::ReadProfileString(file_, "Booleans", "Empty", "?", 100), "");
}

TEST_F(IniTest, OrEmptyWidensASizeTooSmallForTheSentinel) {
  // Sizes of 0, 5 and 11 all return 15 of the 40 characters, as if the size were 16, while a size
  // of 12 is kept and gives 11.
  for (const int size : {0, 5, 11}) {
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Absent", size), "") << size;
    EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Forty", size), std::string(15, 'x'))
        << size;
  }
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Forty", 12), std::string(11, 'x'));
}

TEST_F(IniTest, WriteReportsSuccessAndFailure) {
  EXPECT_TRUE(Ini::WriteProfileString(file_, "Booleans", "Empty", "False"));
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "Empty", 100), "False");
  // The folder "no" does not exist, so the write fails and returns false.
  EXPECT_FALSE(Ini::WriteProfileString((folder_ / "no" / "x.ini").string(), "S", "k", "v"));
}

TEST_F(IniTest, WriteWithoutTracePrintsNothingAndWithTracePrintsFourLines) {
  std::ostringstream trace;
  EXPECT_TRUE(Ini::WriteProfileString(file_, "Booleans", "NewKey", "v", nullptr));
  EXPECT_EQ(Ini::ReadProfileStringOrEmpty(file_, "Booleans", "NewKey", 10), "v");
  EXPECT_TRUE(Ini::WriteProfileString(file_, "Booleans", "NewKey", "w", &trace));
  // The trace is four lines, each ending in "\r\n", with the section and the key=value pair
  // indented three spaces and the result printed as 1.
  EXPECT_EQ(trace.str(), "File: " + file_ + "\r\n   [Booleans]\r\n   NewKey=w\r\n   Returns:  1\r\n");
  std::ostringstream failed;
  // A value holding a newline is refused, and the trace still reports the result, as 0.
  EXPECT_FALSE(Ini::WriteProfileString(file_, "Booleans", "Bad", "a\nb", &failed));
  EXPECT_NE(failed.str().find("   Returns:  0\r\n"), std::string::npos);
}

TEST(IniKeyValueLineTest, AcceptsEntriesOnly) {
  struct Case {
    const char* line;
    bool result;
    int pos1;  // expected position; 99 = left unchanged
  };
  // pos1 is the 1-based position of the first "=": "a=b" gives 2, "_X=1" gives 3. A line starting
  // with a character other than a letter, digit, "_" or "|" is refused and leaves pos1 untouched.
  // A line with no "=" is refused with pos1 set to 0.
  const Case cases[] = {
      {"a=b", true, 2},       {"_X=1", true, 3},  {"|x=1", true, 3},
      {"9=TAG", true, 2},     {"[Booleans]", false, 99}, {";note=1", false, 99},
      {"-x=1", false, 99},    {" a=b", false, 99}, {"\xC3\xA9=1", false, 99},
      {"ABC", false, 0},      {"", false, 0},     {"245=6a{#fgknps}{#bc}", true, 4},
  };
  for (const auto& c : cases) {
    int pos1 = 99;
    EXPECT_EQ(Ini::IsKeyValueLine(c.line, pos1), c.result) << '"' << c.line << '"';
    EXPECT_EQ(pos1, c.pos1) << '"' << c.line << '"';
  }
}

TEST_F(IniTest, SectionReadAsPackedLines) {
  std::ofstream(file_, std::ios::binary | std::ios::trunc)
      << "[SubfieldOrder]\n245=6a{#fgknps}{#bc}\n; comment\n\n100=6a\n[Other]\nx=1\n";
  using namespace std::string_literals;
  // The section name matches regardless of case. The comment line is kept, the blank line is
  // dropped and [Other] is not reached; each line ends in a NUL, and one more NUL closes the list.
  EXPECT_EQ(Ini::ReadProfileSection(file_, "subfieldorder", 32001),
            "245=6a{#fgknps}{#bc}\0; comment\0" "100=6a\0\0"s);
  EXPECT_EQ(Ini::ReadProfileSection(file_, "Missing", 32001), "\0\0"s);
  // With a size of 10, eight characters of the first line fit, followed by the two closing NULs.
  EXPECT_EQ(Ini::ReadProfileSection(file_, "SubfieldOrder", 10), "245=6a{#\0\0"s);
}

}  // namespace
}  // namespace tamsel
