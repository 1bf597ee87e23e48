#include "marc/utf8_marc_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"
#include "scoped_temp_folder.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

std::string Record(std::string_view title, char coding = ' ') {
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "ocm12345678");
  writer.AddField("245", "10", std::string("\x1f" "a") + std::string(title));
  std::string leader = "00000nam a2200000 a 4500";
  leader[9] = coding;
  return writer.Finish(leader);
}

std::string WriteFile(const std::string& name, const std::string& content) {
  static const ScopedTempFolder programFolder("tamsel-marcfile");
  const fs::path path = programFolder.Path() / name;
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

std::vector<std::string> ReadAll(Utf8MarcFileClass& file) {
  std::vector<std::string> records;
  std::string record;
  while (file.ReadNextRecord(record)) records.push_back(record);
  return records;
}

TEST(Utf8MarcFile, SkipsSeparatorsBetweenRecords) {
  const std::string a = Record("First title");
  const std::string b = Record("Second title");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("crlf.mrc", a + "\r\n" + b + "\r\n"));
  EXPECT_FALSE(file.EndOfFile());
  EXPECT_FALSE(file.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, a);
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, b);
  EXPECT_EQ(file.RecordIndex(), 2);
  EXPECT_FALSE(file.EndOfFile());  // the end is found by the next read
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_EQ(record, "");
  EXPECT_TRUE(file.EndOfFile());
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, LeadingLineEndIsNoSegmentHeader) {
  const std::string a = Record("After a line end");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("leadingcrlf.mrc", "\r\n" + a));
  EXPECT_FALSE(file.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, a);
}

TEST(Utf8MarcFile, EarlyEndOfRecordCarriesTheRest) {
  std::string a = Record(std::string(700, 'x'));
  const std::size_t actual = a.size();
  a.replace(0, 5, std::to_string(actual + 3).insert(0, 5 - std::to_string(actual + 3).size(), '0'));
  const std::string b = Record("Next");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("early.mrc", a + b));
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record.size(), actual);
  EXPECT_EQ(record.substr(0, 5), std::to_string(actual).insert(0, 5 - std::to_string(actual).size(), '0'));
  EXPECT_EQ(iso2709::StructureError(record), "");
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, b);
}

TEST(Utf8MarcFile, MoreThanFiveCarriedOctetsDoNotEndTheReading) {
  // A record that states the length of itself and the next one together.
  std::string a = Record("One");
  const std::string b = Record("Two");
  const std::string c = Record("Three");
  const std::string stated = std::to_string(a.size() + b.size());
  a.replace(0, 5, std::string(5 - stated.size(), '0') + stated);
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("carried.mrc", a + b + c));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(iso2709::StructureError(records[0]), "");
  EXPECT_EQ(records[1], b);
  EXPECT_EQ(records[2], c);
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, StatedLengthTooShortLosesNothingAfter) {
  std::string a = Record("Too long for its leader");
  const std::string b = Record("Good one");
  const std::string stated = std::to_string(a.size() - 10);
  a.replace(0, 5, std::string(5 - stated.size(), '0') + stated);
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("short.mrc", a + b));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(iso2709::StructureError(records[0]), "Record does not end with end-of-record character");
  EXPECT_EQ(records[1], b);
}

TEST(Utf8MarcFile, MissingTerminatorKeepsTheNextRecord) {
  std::string a = Record("No terminator");
  a.back() = ' ';
  const std::string b = Record("Good one");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("noterm.mrc", a + "\n" + b));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], b);
}

TEST(Utf8MarcFile, LongRunOfUnterminatedRecordsIsReadInOnePass) {
  // Each piece states its own length and looks like a leader, but none has a
  // terminator: the search for one must not start over for every piece.
  std::string run;
  for (int i = 0; i < 10000; ++i) run += "00020abcdefg12345xyz";
  const std::string b = Record("Good one");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("run.mrc", run + b));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 10001u);
  EXPECT_EQ(records.front(), "00020abcdefg12345xyz");
  EXPECT_EQ(records.back(), b);
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, OverstatedLengthsStopAtEachTerminator) {
  // Short records that all claim the longest length: each ends at its own
  // terminator and the next starts right behind it.
  std::string run;
  for (int i = 0; i < 5000; ++i) run += "99999abcdefghijklmnopqrstuvwxyz\x1d";
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("overstated.mrc", run));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 5000u);
  EXPECT_EQ(records.back(), "00032abcdefghijklmnopqrstuvwxyz\x1d");
}

TEST(Utf8MarcFile, CutShortRecordIsAFailureNotTheEnd) {
  const std::string a = Record("Whole");
  const std::string b = Record("Cut short");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("cut.mrc", a + b.substr(0, b.size() - 20)));
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_TRUE(file.EndOfFile());
  EXPECT_TRUE(file.ReadFailed());
  EXPECT_EQ(file.ReadErrorText(), "Record cut short by the end of the file");
  EXPECT_FALSE(file.ReadNextRecord(record));  // closed
}

TEST(Utf8MarcFile, SegmentedRecordIsJoined) {
  const std::string rec = Record(std::string(90, 'y'));  // 140 octets and more
  ASSERT_GT(rec.size(), 140u);
  const std::string first = rec.substr(0, 100);
  const std::string rest = rec.substr(100);
  std::string lengthRest = std::to_string(rest.size() + 5);
  lengthRest.insert(0, 4 - lengthRest.size(), '0');
  const std::string content = "10105" + first + " 3" + lengthRest + rest + "0" + "0010" + "00005";
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segmented.mrc", content));
  EXPECT_TRUE(file.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, rec);
  ASSERT_TRUE(file.ReadNextRecord(record));  // a whole-record segment of "00005"
  EXPECT_EQ(record, "00005");
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_FALSE(file.ReadFailed());
}

// The shared records cut into segments of at most 200 octets read back as
// the records of the plain file.
TEST(Utf8MarcFile, SegmentedFileGivesTheRecordsOfThePlainOne) {
  Utf8MarcFileClass plain;
  plain.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/test.mrc");
  const std::vector<std::string> records = ReadAll(plain);
  ASSERT_FALSE(records.empty());
  std::string segmented;
  for (const std::string& record : records) {
    const std::size_t pieces = (record.size() + 199) / 200;
    for (std::size_t k = 0; k < pieces; ++k) {
      const std::string piece = record.substr(k * 200, 200);
      segmented += pieces == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces ? '3' : '2';
      std::string length = std::to_string(piece.size() + 5);
      segmented += std::string(4 - length.size(), '0') + length + piece;
    }
    segmented += ' ';
  }
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segmented_shared.mrc", segmented));
  ASSERT_TRUE(file.FileIsSegmented());
  EXPECT_EQ(ReadAll(file), records);
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, SegmentWithoutNumberGivesEmptyRecord) {
  const std::string rec = Record("Whole");
  std::string length = std::to_string(rec.size() + 5);
  length.insert(0, 4 - length.size(), '0');
  const std::string content = "0" + length + rec + "00034abcdefghijklmnopqrstuvwxyz1234";
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segnonumber.mrc", content));
  ASSERT_TRUE(file.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, rec);
  record = "x";
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, "");
}

TEST(Utf8MarcFile, CutShortSegmentIsAFailure) {
  const std::string rec = Record(std::string(100, 's'));
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segcut.mrc", "10105" + rec.substr(0, 100) + "30045" + rec.substr(100, 10)));
  std::string record;
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_TRUE(file.ReadFailed());
}

TEST(Utf8MarcFile, ShortOrMissingFileLeavesReaderClosed) {
  Utf8MarcFileClass file;
  EXPECT_TRUE(file.EndOfFile());
  file.OpenFile(WriteFile("tiny.mrc", std::string(20, '0')));
  EXPECT_TRUE(file.EndOfFile());
  std::string record;
  EXPECT_FALSE(file.ReadNextRecord(record));
  file.OpenFile(WriteFile("missing-dir", "") + "/none.mrc");
  EXPECT_TRUE(file.EndOfFile());
  EXPECT_FALSE(file.ReadNextRecord(record));
  file.OpenFile(WriteFile("one.mrc", Record("x")));
  ASSERT_TRUE(file.ReadNextRecord(record));
  file.OpenFile("");
  EXPECT_EQ(file.RecordIndex(), 0);
  EXPECT_TRUE(file.EndOfFile());
  EXPECT_EQ(file.MarcFileName(), "");
}

TEST(Utf8MarcFile, CharacterSetOfFileKeepsThePosition) {
  const std::string a = Record("First", 'a');
  const std::string b = Record("Second", 'a');
  const std::string c = Record("Third", 'a');
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("utf8.mrc", a + b + c));
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(file.CharacterizeCharacterSet(), "U");
  EXPECT_EQ(file.RecordIndex(), 1);
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, b);
  file.CloseFile();
  EXPECT_EQ(file.CharacterizeCharacterSet(), "M");
}

TEST(ReduceCharacterSetLetters, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"MX", "O"}, {"XM", "O"}, {"OX", "O"}, {"XO", "O"}, {"XY", "V"}, {"XYO", "M"},
      {"X", "V"},  {"MXV", "V"}, {"XOV", "M"}, {"XOM", "O"}, {"YV", "V"}, {"YM", "M"},
      {"M", "M"},  {"O", "M"},   {"V", "M"},   {"", "M"},
  };
  for (const auto& [letters, result] : cases) EXPECT_EQ(ReduceCharacterSetLetters(letters), result) << letters;
}

// Every shared record file is read to its end without a failure; records
// that fail the structural check do not stop the reading.
TEST(Utf8MarcFile, ReadsEverySharedFile) {
  struct Expect {
    const char* name;
    std::size_t records;
    std::size_t wellFormed;
  };
  const Expect expected[] = {
      {"pride-and-prejudice-fixed.mrc", 383, 383},
      {"bad_records.mrc", 8, 4},
      {"bad_too_long_plus_2.mrc", 3, 2},
      {"error.mrc", 1, 0},
      {"bad_subfield_code.mrc", 1, 0},
      {"bad_indicator.mrc", 1, 1},
      {"test.mrc", 10, 10},
      {"sample1.mrc", 8, 8},
  };
  for (const Expect& e : expected) {
    Utf8MarcFileClass file;
    file.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/" + e.name);
    const std::vector<std::string> records = ReadAll(file);
    EXPECT_FALSE(file.ReadFailed()) << e.name << ": " << file.ReadErrorText();
    EXPECT_EQ(records.size(), e.records) << e.name;
    std::size_t good = 0;
    for (const std::string& r : records) good += iso2709::StructureError(r).empty() ? 1 : 0;
    EXPECT_EQ(good, e.wellFormed) << e.name;
  }
}

}  // namespace
}  // namespace tamsel
