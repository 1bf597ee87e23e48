/*
 * Checks the record-structure helpers against records made by RecordWriter. A well-formed sample
 * must pass StructureError, and copies damaged at fixed offsets must each give the message of the
 * first check they fail. Table-driven cases then cover leader repair, numeric reading, the
 * writer's directory and length limits, and the search for the first terminator.
 */
#include "marc/iso2709_structure.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/iso2709_writer.h"

namespace tamsel::iso2709 {
namespace {

// A small well-formed record: 001 and 245.
std::string SampleRecord() {
  RecordWriter writer;
  writer.AddField("001", "", "ocm12345678");
  writer.AddField("245", "10", "\x1f" "aA title /\x1f" "cby someone.");
  // Finish overwrites the zeros with the real length and base. With two entries the directory
  // spans octets 24 to 47, its terminator sits at 48 and data start at 49, which are the offsets
  // the damaged copies below rely on.
  return writer.Finish("00000nam a2200000 a 4500");
}

TEST(StructureError, PassesWellFormedRecord) {
  EXPECT_EQ(StructureError(SampleRecord()), "");
}

TEST(StructureError, MessagesInOrder) {
  const std::string good = SampleRecord();
  struct Case {
    std::string text;
    const char* message;
  };
  std::string notNumeric = good;
  // Octet 4 is the last digit of the five-digit record length.
  notNumeric[4] = 'a';
  // Dropping three octets leaves the text shorter than the length its leader states.
  std::string shortened = good.substr(0, good.size() - 3);
  std::string baseTooLong = good;
  // Octets 12 to 16 hold the base address of data.
  baseTooLong.replace(12, 5, "99999");
  std::string baseZero = good;
  baseZero.replace(12, 5, "00000");
  std::string baseOff = good;
  // A base of 30 falls inside the first directory entry, so the octet before it is not a field
  // terminator; the real base is 49.
  baseOff.replace(12, 5, "00030");
  std::string noRecordEnd = good;
  noRecordEnd.back() = 'x';
  std::string noFieldEnd = good;
  // The octet before the record terminator is the last field's terminator.
  noFieldEnd[noFieldEnd.size() - 2] = 'x';
  // Each copy damages only what its own check reads, so the message shows which check is reached;
  // 49 octets are refused before any field is read.
  const Case cases[] = {
      {std::string(49, '0'), "Too short to be a MARC record"},
      {notNumeric, "First 5 characters not all numeric"},
      {shortened, "Record length in leader does not match actual record length"},
      {baseTooLong, "Base address of data longer than record length"},
      {baseZero, "Base address of data unacceptable"},
      {baseOff, "Directory does not end with end-of-field character"},
      {noRecordEnd, "Record does not end with end-of-record character"},
      {noFieldEnd, "Last field does not end with end-of-field character"},
  };
  for (const Case& c : cases) EXPECT_EQ(StructureError(c.text), c.message) << c.text;
}

TEST(StructureError, LongerTextThanStatedPasses) {
  // The length test only refuses a text shorter than its leader says.
  std::string text = SampleRecord();
  // The six octets go before the last field terminator, so both closing terminators stay last and
  // only the length differs.
  text.insert(text.size() - 2, 6, 'x');
  EXPECT_EQ(StructureError(text), "");
}

TEST(StructureError, FiftyOctetsOfGarbageDoNotReadOutside) {
  // Exactly 50 octets with a stated length of 50 pass the length checks, so the base of 99999 must
  // be refused from the number alone.
  std::string text = "00050" + std::string(7, ' ') + "99999" + std::string(33, ' ');
  EXPECT_EQ(StructureError(text), "Base address of data longer than record length");
  // A base equal to the length makes the octet before it index 49, the last blank, so the
  // directory check fails inside the text.
  text = "00050" + std::string(7, ' ') + "00050" + std::string(33, ' ');
  EXPECT_EQ(StructureError(text), "Directory does not end with end-of-field character");
}

TEST(RepairLeader, InsertsBlanksBeforeEntryMap) {
  std::string text = "00100nam a22000  a 4500" "rest";  // 4500 at 1-based 20
  // Here 4500 starts two places early, so two blanks go in before it and the tail after it is
  // kept.
  std::string lost = "00100nam a2200000 4500xx";      // 4500 at 1-based 19
  EXPECT_TRUE(RepairLeader(lost));
  EXPECT_EQ(lost, "00100nam a2200000   4500xx");
  std::string intact = "00100nam a2200000 a 4500xyz";
  // When 4500 already starts at 0-based 20, nothing changes and false is returned.
  EXPECT_FALSE(RepairLeader(intact));
  EXPECT_EQ(intact, "00100nam a2200000 a 4500xyz");
  std::string none = "00100nam a2200000 a 3300";
  EXPECT_FALSE(RepairLeader(none));
  std::string tiny = "45";
  // A text beginning with 45 is pushed to 0-based 20 by twenty blanks.
  EXPECT_TRUE(RepairLeader(tiny));
  EXPECT_EQ(tiny, std::string(20, ' ') + "45");
  (void)text;
}

TEST(NumberOf, ReadsNumbersAsTheSystemDoes) {
  EXPECT_EQ(NumberOf("00714"), 714);
  // Digits are read until a character that cannot continue a number, and no digits gives 0.
  EXPECT_EQ(NumberOf("0071a"), 71);
  EXPECT_EQ(NumberOf("abcde"), 0);
  // Blanks between digits are skipped, a sign and an exponent are honoured, and &H reads
  // hexadecimal.
  EXPECT_EQ(NumberOf(" 0 12"), 12);
  EXPECT_EQ(NumberOf("-0012"), -12);
  EXPECT_EQ(NumberOf("1e3"), 1000);
  EXPECT_GT(NumberOf("9e999"), 99999);
  EXPECT_EQ(NumberOf("&H1F"), 31);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(NumberOf("2.5"), 2);
  EXPECT_EQ(NumberOf("3.5"), 4);
  EXPECT_EQ(NumberOf(""), 0);
}

TEST(RecordWriter, WritesDirectoryAndLeader) {
  RecordWriter writer;
  ASSERT_TRUE(writer.AddField("001", "", "ocm12345678"));
  // The length and base in the given leader are overwritten whatever they hold.
  const std::string text = writer.Finish("99999nam a2299999 a 4500");
  // 24 + 12 + 1 = 37 base; data 12 + terminator.
  EXPECT_EQ(text.substr(0, 5), "00050");
  EXPECT_EQ(text.substr(12, 5), "00037");
  // The entry reads as tag 001, then length 0012 for eleven octets plus the field terminator, then
  // start 00000.
  EXPECT_EQ(text.substr(24, 12), "001001200000");
  EXPECT_EQ(text.substr(37), "ocm12345678\x1e\x1d");
  EXPECT_EQ(StructureError(text), "");
}

TEST(RecordWriter, OneTerminatorWhenTextHasOne) {
  RecordWriter writer;
  writer.AddField("500", "  ", "\x1f" "aNote.\x1e");
  const std::string text = writer.Finish("00000nam a2200000 a 4500");
  // Two indicator blanks, delimiter, code and six octets ending in their own terminator give
  // length 10, and no second terminator is added.
  EXPECT_EQ(text.substr(24, 12), "500001000000");
  EXPECT_EQ(text.substr(text.size() - 3), ".\x1e\x1d");
}

TEST(RecordWriter, EmptyRecordIsTwentySixOctets) {
  RecordWriter writer;
  const std::string text = writer.Finish("00000nam a2200000 a 4500");
  // With no fields the directory is only its terminator, which gives base 25 and, with the record
  // terminator, length 26.
  EXPECT_EQ(text, "00026nam a2200025 a 4500\x1e\x1d");
}

TEST(RecordWriter, RefusesFieldOverDirectoryWidth) {
  RecordWriter writer;
  // Indicators, text and terminator must fit the four-digit length of an entry.
  EXPECT_TRUE(writer.AddField("500", "  ", std::string(9996, 'x')));  // 9999 with terminator
  EXPECT_FALSE(writer.AddField("520", "  ", std::string(9997, 'x')));
  EXPECT_NE(writer.Error().find("Field 520 is too long"), std::string::npos);
  // Once a field is refused, Finish returns an empty text.
  EXPECT_TRUE(writer.Finish("00000nam a2200000 a 4500").empty());
}

TEST(RecordWriter, RefusesRecordOverLengthWidth) {
  RecordWriter writer;
  // Each field takes 9003 octets, so each is accepted alone, but twelve total over 108000 and
  // exceed the five-digit record length.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(writer.AddField("500", "  ", std::string(9000, 'x')));
  EXPECT_TRUE(writer.Finish("00000nam a2200000 a 4500").empty());
  EXPECT_NE(writer.Error().find("Record is too long"), std::string::npos);
  writer.Clear();
  EXPECT_TRUE(writer.Error().empty());
}

TEST(FindTerminator, FirstOfEitherTerminator) {
  const struct {
    std::string text;
    std::size_t expected;
  } cases[] = {
      {"", std::string::npos},
      {"abc", std::string::npos},
      {"ab\x1e", 2},
      {"ab\x1d", 2},
      {"a\x1d\x1e", 1},
      {"a\x1e\x1d", 1},
      {"\x1e", 0},
      {"abc\x1f" "d\x1d", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(FindTerminator(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tamsel::iso2709
