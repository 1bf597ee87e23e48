#include "marc/utf8_marc_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"
#include "reader_sweep.h"
#include "reader_sweep_pairs.h"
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

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// What a read passed over, as (offset, length, reached end) triples.
std::vector<std::tuple<std::size_t, std::size_t, bool>> Stretches(const Utf8MarcFileClass& file) {
  std::vector<std::tuple<std::size_t, std::size_t, bool>> found;
  for (const SkippedStretch& s : file.SkippedStretches()) found.emplace_back(s.Offset, s.Length, s.ReachedEnd);
  return found;
}

// A record of more than 99,999 octets: ISO 2709 cannot state its length. A
// writer that carries on gives "00000", or six digits that shift the leader.
std::string OversizedRecord(bool sixDigits) {
  std::string digits;
  while (digits.size() < 100000) digits += "0123456789";
  const std::string f001 = "ocm12345678\x1e";
  const std::string f245 = "10\x1f" "a" + digits + "\x1e";
  const std::string directory = "001" + std::string("0012") + "00000" + "245" + "*****" + "00012" + "\x1e";
  const std::size_t base = iso2709::kLeaderLength + directory.size();
  std::string record = "00000nam a22" + std::to_string(base).insert(0, 5 - std::to_string(base).size(), '0') +
                       " a 4500" + directory + f001 + f245 + "\x1d";
  record.replace(record.find("*****"), 5, "-----");  // a length that does not fit four digits
  if (sixDigits) record.replace(0, 5, std::to_string(record.size() + 1));
  return record;
}

// Segment headers and leaders: a first segment holding a leader that states
// a long record, then `count` middle segments each holding another such
// first segment, so that every record begun there would take the middle
// segments of the one before it.
std::string ChainedSegmentHeaders(std::size_t count) {
  const std::string leader = "99999nam a2299997 a 4500";
  std::string junk = "10029" + leader;
  for (std::size_t k = 0; k < count; ++k) junk += "20034" "10029" + leader;
  return junk;
}

// A record of about `size` octets, in notes of 5,000.
std::string LongRecord(std::size_t size) {
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "ocm12345678");
  writer.AddField("245", "10", "\x1f" "aA long record");
  for (std::size_t note = 0; note * 5000 < size; ++note) writer.AddField("500", "  ", "\x1f" "a" + std::string(5000, 'n'));
  return writer.Finish("00000nam a2200000 a 4500");
}

// `count` digits in no order, as a line of numbers pasted into a file is.
std::string Digits(std::size_t count) {
  std::string digits;
  unsigned value = 20240101;
  while (digits.size() < count) {
    value = value * 1103515245u + 12345u;
    digits.push_back(static_cast<char>('0' + (value >> 16) % 10));
  }
  return digits;
}

TEST(Utf8MarcFile, StretchesThatAreNotRecordsAreSkippedOnceAndReported) {
  const std::string a = Record("First");
  const std::string b = Record("Second");
  std::string unterminated;
  for (int i = 0; i < 10000; ++i) unterminated += "00020abcdefg12345xyz";
  std::string noBaseAddress;
  for (int i = 0; i < 5000; ++i) noBaseAddress += "99999abcdefghijklmnopqrstuvwxyz\x1d";
  // A real record after the stretch whose leader the octets before it run into.
  const std::string shared = ReadWhole(std::string(TAMSEL_SHARED_DATA) + "/records/test.mrc");
  const std::string real = shared.substr(0, static_cast<std::size_t>(iso2709::NumberOf(shared.substr(0, 5))));
  ASSERT_EQ(iso2709::StructureError(real), "");
  struct Case {
    const char* name;
    std::string between;
    std::string following = {};  // the record after the stretch when not the second
  };
  const Case cases[] = {
      {"text before a record", "This is not MARC.\n"},
      {"junk ending in digits", "junk 2024", real},
      {"a run of zeros", std::string(40, '0'), real},
      {"one digit that with the record looks like a leader", "Page 9", real},
      {"a leader whose directory is no directory", "x99999nam a2200049 a 4500", real},
      {"pieces stating lengths shorter than a leader, no terminator", unterminated},
      {"terminated pieces without a base address", noBaseAddress},
      {"an oversized record stating 00000", OversizedRecord(false)},
      {"zero octets then garbage", std::string(1000, '\0') + "garbage\x1d"},
      {"a long run of digits", Digits(100000), real},
      {"segment headers and leaders", ChainedSegmentHeaders(3000), real},
  };
  for (const Case& c : cases) {
    Utf8MarcFileClass file;
    const std::string& next = c.following.empty() ? b : c.following;
    file.OpenFile(WriteFile("stretch.mrc", a + c.between + next));
    std::string record;
    ASSERT_TRUE(file.ReadNextRecord(record)) << c.name;
    EXPECT_EQ(record, a) << c.name;
    EXPECT_TRUE(file.SkippedStretches().empty()) << c.name;
    ASSERT_TRUE(file.ReadNextRecord(record)) << c.name;
    EXPECT_EQ(record, next) << c.name;
    const std::size_t separators = c.between.find_first_not_of('\0');
    const auto expected = std::make_tuple(a.size() + separators, c.between.size() - separators, false);
    EXPECT_EQ(Stretches(file), (std::vector{expected})) << c.name;
    EXPECT_FALSE(file.ReadNextRecord(record)) << c.name;
    EXPECT_TRUE(file.SkippedStretches().empty()) << c.name;
    EXPECT_FALSE(file.ReadFailed()) << c.name;
  }
}

TEST(Utf8MarcFile, AnOversizedRecordWithASixDigitLengthIsOneDamagedRecord) {
  // Its first five digits read as a length: that much is one record, whose
  // rest up to its terminator is dropped, digits and all.
  const std::string a = Record("First");
  const std::string b = Record("Second");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("six-digits.mrc", a + OversizedRecord(true) + b));
  const std::vector<std::string> records = ReadAll(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], a);
  EXPECT_NE(iso2709::StructureError(records[1]), "");
  EXPECT_EQ(records[2], b);
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, AStretchAtTheEndReachesTheEnd) {
  const std::string a = Record("Only");
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("tail.mrc", a + "\r\n" + std::string(300, 'x')));
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_EQ(Stretches(file), (std::vector{std::make_tuple(a.size() + 2, std::size_t{300}, true)}));
  EXPECT_FALSE(file.ReadFailed());
  EXPECT_TRUE(file.EndOfFile());
}

// How a stretch is told, a stretch of one octet in the singular.
TEST(SkippedStretchText, Table) {
  const struct {
    SkippedStretch stretch;
    const char* text;
  } cases[] = {
      {{0, 1, false}, "Octets 1 to 1 (1 octet) are not a MARC record and were skipped; reading resumed at octet 2"},
      {{9, 1, true}, "Octets 10 to 10 (1 octet) are not a MARC record and were skipped; no record follows them"},
      {{0, 17, false}, "Octets 1 to 17 (17 octets) are not a MARC record and were skipped; reading resumed at octet 18"},
      {{100, 2, true}, "Octets 101 to 102 (2 octets) are not a MARC record and were skipped; no record follows them"},
  };
  for (const auto& c : cases) EXPECT_EQ(SkippedStretchText(c.stretch), c.text);
}

TEST(Utf8MarcFile, AFileWithoutARecordGivesOneStretchOrNothing) {
  Utf8MarcFileClass file;
  std::string record;
  file.OpenFile(WriteFile("oversized.mrc", OversizedRecord(false)));
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_EQ(Stretches(file), (std::vector{std::make_tuple(std::size_t{0}, OversizedRecord(false).size(), true)}));
  // Zero octets are separators: nothing to report, and no record either.
  file.OpenFile(WriteFile("zeros.mrc", std::string(4 << 20, '\0')));
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_TRUE(file.SkippedStretches().empty());
  EXPECT_EQ(file.RecordIndex(), 0);
}

TEST(Utf8MarcFile, TheCancelCheckIsAskedWhileSkipping) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"zero octets", std::string(4 << 20, '\0') + Record("Late")},
      {"garbage", std::string(4 << 20, 'x') + "\x1d" + Record("Late")},
  };
  for (const Case& c : cases) {
    Utf8MarcFileClass file;
    int asked = 0;
    file.SetCancelCheck([&asked] { return ++asked == 3; });
    file.OpenFile(WriteFile("cancel.mrc", c.content));
    std::string record;
    EXPECT_FALSE(file.ReadNextRecord(record)) << c.name;
    EXPECT_EQ(asked, 3) << c.name;
    EXPECT_TRUE(file.Cancelled()) << c.name;
    EXPECT_FALSE(file.ReadFailed()) << c.name;
    EXPECT_FALSE(file.ReadNextRecord(record)) << c.name;  // closed
  }
}

TEST(Utf8MarcFile, OnlyARegularFileIsRead) {
  const std::string folder = WriteFile("a-folder", "");
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {folder, "it is a folder, not a file"},
      {"/dev/zero", "it is not a regular file"},
      {folder + "/missing.mrc", std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    Utf8MarcFileClass file;
    file.OpenFile(c.path);
    EXPECT_EQ(file.OpenErrorText(), c.reason) << c.path;
    EXPECT_TRUE(file.EndOfFile()) << c.path;
    std::string record;
    EXPECT_FALSE(file.ReadNextRecord(record)) << c.path;
  }
  std::filesystem::remove(folder);
}

TEST(Utf8MarcFile, CutShortRecordIsAFailureNotTheEnd) {
  const std::string whole = Record("Whole");
  std::string unterminated = whole;
  unterminated.back() = ' ';
  const std::string b = Record("Cut short");
  // The record before the cut one whole, or without its terminator (its
  // look for the next terminator has met the end of the file already).
  for (const std::string& a : {whole, unterminated}) {
    Utf8MarcFileClass file;
    file.OpenFile(WriteFile("cut.mrc", a + b.substr(0, b.size() - 20)));
    std::string record;
    ASSERT_TRUE(file.ReadNextRecord(record));
    EXPECT_EQ(record, a);
    EXPECT_FALSE(file.ReadNextRecord(record));
    EXPECT_TRUE(file.EndOfFile());
    EXPECT_TRUE(file.ReadFailed());
    EXPECT_EQ(file.ReadErrorText(), "Record cut short by the end of the file");
    EXPECT_FALSE(file.ReadNextRecord(record));  // closed
  }
}

// A file read to its end: its records, and the stretches every read passed over.
struct WholeRead {
  std::vector<std::string> records;
  std::vector<std::tuple<std::size_t, std::size_t, bool>> stretches;
};

// How long `record` is in the segments a record whose last runs on is
// written in (see sweep::RunOn).
std::size_t SegmentedSize(const std::string& record) {
  const std::size_t room = record.size() > 200 ? 200 : 37;
  return record.size() + 5 * ((record.size() + room - 1) / room);
}

// Where the last segment's header of that record stands, from its first.
std::size_t LastHeaderOf(const std::string& record) {
  const std::size_t room = record.size() > 200 ? 200 : 37;
  return ((record.size() + room - 1) / room - 1) * (room + 5);
}

WholeRead ReadToTheEnd(Utf8MarcFileClass& file) {
  WholeRead read;
  std::string record;
  for (;;) {
    const bool more = file.ReadNextRecord(record);
    for (const auto& stretch : Stretches(file)) read.stretches.push_back(stretch);
    if (!more) return read;
    read.records.push_back(record);
  }
}

std::vector<std::string> SharedRecords(const char* name) {
  Utf8MarcFileClass file;
  file.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/" + name);
  return ReadAll(file);
}

std::string Joined(const std::vector<std::string>& records, std::size_t from, std::size_t to) {
  std::string joined;
  for (std::size_t k = from; k < to; ++k) joined += records[k];
  return joined;
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t k = 0; k < times; ++k) repeated += text;
  return repeated;
}

// A few octets in front of the first record leave the file plain: they are
// one stretch, and every record after them is read.
TEST(Utf8MarcFile, OctetsInFrontOfTheFirstRecordAreOneStretch) {
  const std::string prefixes[] = {
      "\xEF\xBB\xBF",  // a UTF-8 byte-order mark
      "x", "\x1a", "junk\n", "2024 ", "Page 9\r\n",
      "7",      // a digit that with the leader makes a longer record length
      "12345",  // what a segment header looks like
      // A line of digits that begins like a whole-record segment.
      "0001600011000000", "0001600011000000\n",
      "09999",  // a whole-record segment that would hold the first record
      // More than 64 KiB of such lines: no record start in the first octets,
      // and the steps the reader passes over them in end inside a line.
      "Numbers:\n" + Repeated("0001600011000000\n", 5000),
  };
  for (const char* name : {"test.mrc", "pride-and-prejudice-fixed.mrc"}) {
    const std::vector<std::string> records = SharedRecords(name);
    ASSERT_FALSE(records.empty()) << name;
    const std::string content = Joined(records, 0, records.size());
    for (const std::string& prefix : prefixes) {
      const std::string shown = prefix.substr(0, 30);
      Utf8MarcFileClass file;
      file.OpenFile(WriteFile("prefixed.mrc", prefix + content));
      EXPECT_FALSE(file.FileIsSegmented()) << name << " after " << shown;
      const WholeRead read = ReadToTheEnd(file);
      EXPECT_FALSE(file.ReadFailed()) << name << " after " << shown << ": " << file.ReadErrorText();
      EXPECT_EQ(read.records.size(), records.size()) << name << " after " << shown;
      EXPECT_TRUE(read.records == records) << name << " after " << shown;
      EXPECT_EQ(read.stretches, (std::vector{std::make_tuple(std::size_t{0}, prefix.size(), false)}))
          << name << " after " << shown;
    }
  }
}

// Records 1-3, the start of a longer record, records 4-6: the cut record
// ends where record 4 begins, and record 4 is read. A piece shorter than a
// leader is a stretch rather than a record.
TEST(Utf8MarcFile, ACutRecordEndsWhereTheNextRecordBegins) {
  const std::vector<std::string> records = SharedRecords("test.mrc");
  ASSERT_GE(records.size(), 6u);
  const std::string longer = SharedRecords("chabon-loc.mrc").at(0);
  ASSERT_EQ(longer.size(), 1488u);
  ASSERT_GT(longer.size() - 300, records[3].size());
  const struct {
    const char* name;
    std::size_t kept;
    bool isRecord;
  } cases[] = {
      {"its length runs past the next record's end", 300, true},
      {"its length ends inside the next record", 1200, true},
      {"cut inside its directory", 40, true},
      {"cut inside its leader", 20, false},
  };
  const std::string before = Joined(records, 0, 3);
  for (const auto& c : cases) {
    const std::string piece = longer.substr(0, c.kept);
    Utf8MarcFileClass file;
    file.OpenFile(WriteFile("cut-between.mrc", before + piece + Joined(records, 3, 6)));
    const WholeRead read = ReadToTheEnd(file);
    EXPECT_FALSE(file.ReadFailed()) << c.name << ": " << file.ReadErrorText();
    std::vector<std::string> expected(records.begin(), records.begin() + 3);
    if (c.isRecord) expected.push_back(piece);
    expected.insert(expected.end(), records.begin() + 3, records.begin() + 6);
    EXPECT_EQ(read.records, expected) << c.name;
    if (c.isRecord) {
      EXPECT_NE(iso2709::StructureError(read.records.at(3)), "") << c.name;
      EXPECT_TRUE(read.stretches.empty()) << c.name;
    } else {
      EXPECT_EQ(read.stretches, (std::vector{std::make_tuple(before.size(), c.kept, false)})) << c.name;
    }
  }
}

TEST(Utf8MarcFile, SegmentedRecordIsJoined) {
  const std::string rec = Record(std::string(90, 'y'));  // 140 octets and more
  ASSERT_GT(rec.size(), 140u);
  const std::string first = rec.substr(0, 100);
  const std::string rest = rec.substr(100);
  std::string lengthRest = std::to_string(rest.size() + 5);
  lengthRest.insert(0, 4 - lengthRest.size(), '0');
  const std::string content = "10105" + first + "3" + lengthRest + rest + " " + "0" + "0010" + "00005";
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segmented.mrc", content));
  EXPECT_TRUE(file.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, rec);
  EXPECT_TRUE(file.SkippedStretches().empty());
  // A whole-record segment of "00005" holds no record: it is passed over.
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_EQ(Stretches(file), (std::vector{std::make_tuple(content.size() - 10, std::size_t{10}, true)}));
  EXPECT_FALSE(file.ReadFailed());

  // A blank in front of a later header, as a writer may put one between
  // segments: the record is read.
  const std::string blank = "10105" + first + " 3" + lengthRest + rest;
  file.OpenFile(WriteFile("segmented-blank.mrc", blank));
  ASSERT_TRUE(file.ReadNextRecord(record));
  EXPECT_EQ(record, rec);
  EXPECT_TRUE(file.SkippedStretches().empty());
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_FALSE(file.ReadFailed());

  // Two blanks there, or a blank in front of one later header but not of
  // another: the segments do not join, and what they hold is passed over,
  // not read as a record.
  const std::string middle = rec.substr(100, 20);
  const std::string last = rec.substr(120);
  std::string lengthLast = std::to_string(last.size() + 5);
  lengthLast.insert(0, 4 - lengthLast.size(), '0');
  for (const std::string& broken : {"10105" + first + "  3" + lengthRest + rest,
                                    "10105" + first + " 20025" + middle + "3" + lengthLast + last,
                                    "10105" + first + "20025" + middle + " 3" + lengthLast + last}) {
    file.OpenFile(WriteFile("segmented-blanks.mrc", broken));
    EXPECT_FALSE(file.ReadNextRecord(record)) << broken;
    EXPECT_EQ(Stretches(file), (std::vector{std::make_tuple(std::size_t{0}, broken.size(), true)})) << broken;
    EXPECT_FALSE(file.ReadFailed()) << broken;
  }
}

// Records cut into segments of at most 200 octets (or `room`), a blank
// after each record, and where each record's segment headers stand.
struct SegmentedFile {
  std::string content;
  std::vector<std::vector<std::size_t>> headers;
};

SegmentedFile Segmented(const std::vector<std::string>& records, std::size_t room = 200) {
  SegmentedFile file;
  for (const std::string& record : records) {
    const std::size_t pieces = (record.size() + room - 1) / room;
    file.headers.emplace_back();
    for (std::size_t k = 0; k < pieces; ++k) {
      file.headers.back().push_back(file.content.size());
      const std::string piece = record.substr(k * room, room);
      file.content += pieces == 1 ? '0' : k == 0 ? '1' : k + 1 == pieces ? '3' : '2';
      std::string length = std::to_string(piece.size() + 5);
      file.content += std::string(4 - length.size(), '0') + length + piece;
    }
    file.content += ' ';
  }
  return file;
}

// The shared records cut into segments read back as the records of the
// plain file.
TEST(Utf8MarcFile, SegmentedFileGivesTheRecordsOfThePlainOne) {
  Utf8MarcFileClass plain;
  plain.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/test.mrc");
  const std::vector<std::string> records = ReadAll(plain);
  ASSERT_FALSE(records.empty());
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segmented_shared.mrc", Segmented(records).content));
  ASSERT_TRUE(file.FileIsSegmented());
  EXPECT_EQ(ReadAll(file), records);
  EXPECT_FALSE(file.ReadFailed());
}

// A segmented file of the shared records with one fault: octets in front
// of the first segment, a damaged segment, stray octets or a blank between
// two segments of a record. Only the record the fault breaks is lost; what
// is passed over is one stretch, and the reading goes on at the next record
// whose segments join exactly. A last header that states more than its
// record holds breaks none: the record is read and the header said.
TEST(Utf8MarcFile, AFaultInASegmentedFileLosesOnlyTheRecordItBreaks) {
  const std::vector<std::string> records = SharedRecords("pride-and-prejudice-fixed.mrc");
  const SegmentedFile file = Segmented(records);
  // A record of three segments or more beyond the first 16 KiB.
  std::size_t k = 0;
  while (k + 1 < records.size() && (file.headers[k][0] < (16u << 10) || file.headers[k].size() < 3)) ++k;
  ASSERT_LT(k + 1, records.size());
  const std::vector<std::size_t>& at = file.headers[k];
  const std::size_t next = file.headers[k + 1][0];
  std::vector<std::string> withoutK = records;
  withoutK.erase(withoutK.begin() + static_cast<std::ptrdiff_t>(k));
  const auto damaged = [&file](std::size_t header) {
    std::string content = file.content;
    content[header + 2] = 'x';  // a non-digit in the segment length
    return content;
  };
  std::string withoutMiddle = file.content;
  withoutMiddle.erase(at[1], at[2] - at[1]);
  // The last segment of the record runs on past its terminator, into a
  // word: the record is read, its last header said, and the word is passed
  // over.
  std::string runsOn = file.content;
  const auto lastLength = static_cast<std::size_t>(iso2709::NumberOf(runsOn.substr(at.back() + 1, 4)));
  std::string longer = std::to_string(lastLength + 4);
  runsOn.insert(at.back() + lastLength, "junk");
  runsOn.replace(at.back() + 1, 4, std::string(4 - longer.size(), '0') + longer);
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const struct {
    const char* name;
    std::string content;
    const std::vector<std::string>& expected;
    std::vector<Stretch> stretches;
  } cases[] = {
      {"a byte-order mark in front", "\xEF\xBB\xBF" + file.content, records, {{0, 3, false}}},
      {"a line of digits in front", "0001600011000000\n" + file.content, records, {{0, 17, false}}},
      {"a line of digits in front, no line end", "0001600011000000" + file.content, records, {{0, 16, false}}},
      {"a long run of digits in front", Digits(100000) + file.content, records, {{0, 100000, false}}},
      {"segment headers and leaders in front", ChainedSegmentHeaders(3000) + file.content, records,
       {{0, ChainedSegmentHeaders(3000).size(), false}}},
      {"a non-digit in the length of a record's first segment", damaged(at[0]), withoutK,
       {{at[0], next - at[0], false}}},
      {"a non-digit in the length of a middle segment", damaged(at[1]), withoutK, {{at[0], next - at[0], false}}},
      {"a non-digit in the length of the last segment", damaged(at.back()), withoutK,
       {{at[0], next - at[0], false}}},
      {"a middle segment missing", withoutMiddle, withoutK, {{at[0], next - at[0] - (at[2] - at[1]), false}}},
      {"a stray line between two segments of a record", std::string(file.content).insert(at[1], "junk\n"), withoutK,
       {{at[0], next - at[0] + 5, false}}},
      {"a blank between two segments of a record", std::string(file.content).insert(at[1], " "), withoutK,
       {{at[0], next - at[0] + 1, false}}},
      {"a stray line between two records", std::string(file.content).insert(at[0], "junk\n"), records,
       {{at[0], 5, false}}},
      {"a last segment running on past the record", runsOn, records,
       {{at.back(), 5, false}, {at.back() + lastLength, 5, false}}},
  };
  for (const auto& c : cases) {
    Utf8MarcFileClass reader;
    reader.OpenFile(WriteFile("segmented-fault.mrc", c.content));
    const WholeRead read = ReadToTheEnd(reader);
    EXPECT_TRUE(reader.FileIsSegmented()) << c.name;
    EXPECT_FALSE(reader.ReadFailed()) << c.name << ": " << reader.ReadErrorText();
    EXPECT_EQ(read.records.size(), c.expected.size()) << c.name;
    EXPECT_TRUE(read.records == c.expected) << c.name;
    EXPECT_EQ(read.stretches, c.stretches) << c.name;
  }
}

// Damage whose octets pass for a segment or a record: the records after it
// are read all the same, as the shared files hold them.
TEST(Utf8MarcFile, DamageInASegmentedFileNeverTakesTheRecordsAfterIt) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const auto damaged = [](SegmentedFile file, std::size_t record, std::size_t segment) {
    file.content[file.headers[record][segment] + 2] = 'x';
    return file.content;
  };
  // The last segment of the first record 20 octets longer: it takes in the
  // blank and the next record's first header.
  const auto lastTooLong = [](SegmentedFile file) {
    const std::size_t at = file.headers[0].back();
    const auto length = static_cast<std::size_t>(iso2709::NumberOf(file.content.substr(at + 1, 4)));
    const std::string longer = std::to_string(length + 20);
    file.content.replace(at + 1, 4, std::string(4 - longer.size(), '0') + longer);
    return file.content;
  };
  const auto without = [](std::vector<std::string> records, std::size_t k) {
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(k));
    return records;
  };
  const std::vector<std::string> greek = SharedRecords("greekmissingcharsetchange.mrc");
  const std::vector<std::string> cyrillic = SharedRecords("cyrillic_capital_e.mrc");
  const std::vector<std::string> leaders = SharedRecords("bad_leaders_10_11.mrc");
  const std::vector<std::string> test = SharedRecords("test.mrc");
  const std::vector<std::string> chabon = SharedRecords("chabon-loc.mrc");
  ASSERT_EQ(greek.size(), 3u);
  ASSERT_EQ(cyrillic.size(), 2u);
  ASSERT_EQ(leaders.size(), 1u);
  ASSERT_EQ(test.size(), 10u);
  ASSERT_EQ(chabon.size(), 2u);
  // Segments of 37 octets: the data behind the damaged header holds octets
  // that pass for the header of a segment running to the end of the file.
  const SegmentedFile greek37 = Segmented(greek, 37);
  const SegmentedFile cyrillic37 = Segmented(cyrillic, 37);
  // Every record one segment: the first record found whole is the data of
  // the damaged first segment.
  const SegmentedFile testWhole = Segmented(test, 9994);
  // Segments of 2,000 octets: most records are one whole-record segment, a
  // few are longer. A damaged header leaves its record's data a plain
  // record, which must not make the file pass for a plain one.
  const std::vector<std::string> pride = SharedRecords("pride-and-prejudice-fixed.mrc");
  ASSERT_EQ(pride.size(), 383u);
  const SegmentedFile pride2000 = Segmented(pride, 1995);
  ASSERT_EQ(std::count_if(pride2000.headers.begin(), pride2000.headers.end(),
                          [](const std::vector<std::size_t>& record) { return record.size() > 1; }),
            5);
  ASSERT_EQ(pride2000.headers[0].size(), 1u);
  ASSERT_EQ(pride2000.headers[1].size(), 1u);
  const auto codeNine = [](SegmentedFile file, std::size_t record) {
    file.content[file.headers[record][0]] = '9';
    return file.content;
  };
  const auto headerMissing = [](SegmentedFile file, std::size_t record) {
    file.content.erase(file.headers[record][0], 5);
    return file.content;
  };
  // The stretch from the damaged record's first header to the next record's,
  // `shorter` octets missing from it.
  const auto from = [](const SegmentedFile& file, std::size_t record, std::size_t shorter = 0) {
    const std::size_t at = file.headers[record][0];
    return std::vector{Stretch{at, file.headers[record + 1][0] - at - shorter, false}};
  };
  const std::size_t last = pride.size() - 1;
  // A record cut short: its segments end `kept` octets after its first
  // header, and the next record follows at once. The stretch is what is
  // left of it and the blank behind it.
  const auto cut = [](const SegmentedFile& file, std::size_t record, std::size_t kept) {
    return file.content.substr(0, file.headers[record][0] + kept) + file.content.substr(file.headers[record + 1][0] - 1);
  };
  const auto cutStretch = [](const SegmentedFile& file, std::size_t record, std::size_t kept) {
    return std::vector{Stretch{file.headers[record][0], kept + 1, false}};
  };
  // Records 5 and 6 of three segments or more. Cut inside its second or
  // third segment, record 5's segments run into the middle segments of
  // record 6, which must still be read.
  const SegmentedFile pride200 = Segmented(pride);
  ASSERT_GE(pride200.headers[4].size(), 4u);
  ASSERT_GE(pride200.headers[5].size(), 3u);
  const std::size_t insideSecond = pride200.headers[4][1] - pride200.headers[4][0] + 85;
  const std::size_t insideThird = pride200.headers[4][2] - pride200.headers[4][0] + 40;
  // Record 3 cut short so that the length of its one segment ends where
  // record 4 does, on its terminator: the segment holds together.
  const SegmentedFile prideWhole = Segmented(pride, 9994);
  const std::size_t endsWithTheNext = 5 + pride[2].size() - 1 - (5 + pride[3].size());
  // A first record longer than the first look at the file, cut short past it.
  std::vector<std::string> longFirst = pride;
  longFirst.insert(longFirst.begin(), LongRecord(30000));
  const SegmentedFile longFirst2000 = Segmented(longFirst, 1995);
  // Files too short for their shape to be told: the first of two records
  // cut short in segments is taken for a plain record behind a few octets,
  // or the only record of a file lacks its terminator; what is left of it
  // is one stretch, not a plain record cut short behind its header.
  const std::vector<std::string> field700 = SharedRecords("field700_4_test.mrc");
  const std::vector<std::string> one = SharedRecords("one.mrc");
  ASSERT_EQ(field700.size(), 2u);
  ASSERT_EQ(one.size(), 1u);
  const SegmentedFile field700Whole = Segmented(field700, 9994);
  const SegmentedFile field7002000 = Segmented(field700, 1995);
  const std::string oneCut = Segmented({one[0].substr(0, one[0].size() - 1)}, 9994).content;
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> expected;
    std::vector<Stretch> stretches;
    bool openedSegmented = true;
  } cases[] = {
      {"a non-digit in the length of a middle segment, 37-octet segments", damaged(greek37, 0, 3),
       without(greek, 0), {{0, greek37.headers[1][0], false}}},
      {"a non-digit in the length of a later middle segment, 37-octet segments", damaged(cyrillic37, 0, 16),
       without(cyrillic, 0), {{0, cyrillic37.headers[1][0], false}}},
      {"a line of digits whose end passes for the first header of a record cut short",
       "0001600011000000\n" + Segmented(leaders).content, leaders, {{0, 17, false}}},
      // The record is read, its last header said, and the next record read
      // from right behind its terminator.
      {"the last segment's length runs into the next record", lastTooLong(Segmented(test)), test,
       {{Segmented(test).headers[0].back(), 5, false}}},
      {"the only segment's length runs into the next record", lastTooLong(Segmented(chabon, 9994)), chabon,
       {{0, 5, false}}},
      {"a non-digit in the first header, whole-record segments", damaged(testWhole, 0, 0), without(test, 0),
       {{0, testWhole.headers[1][0], false}}},
      {"a non-digit in a later header, whole-record segments", damaged(testWhole, 3, 0), without(test, 3),
       {{testWhole.headers[3][0], testWhole.headers[4][0] - testWhole.headers[3][0], false}}},
      {"a non-digit in the second header, 2,000-octet segments", damaged(pride2000, 1, 0), without(pride, 1),
       from(pride2000, 1)},
      {"code 9 in the second header, 2,000-octet segments", codeNine(pride2000, 1), without(pride, 1),
       from(pride2000, 1)},
      // Without its header a whole-record segment's record is a plain
      // record among segments: the file changes shape for one record.
      {"the second header missing, 2,000-octet segments", headerMissing(pride2000, 1), pride, {}},
      {"a non-digit in the first header, 2,000-octet segments", damaged(pride2000, 0, 0), without(pride, 0),
       from(pride2000, 0)},
      {"code 9 in the first header, 2,000-octet segments", codeNine(pride2000, 0), without(pride, 0),
       from(pride2000, 0)},
      {"the first header missing, 2,000-octet segments", headerMissing(pride2000, 0), pride, {}},
      {"code 9 in the third header, 2,000-octet segments", codeNine(pride2000, 2), without(pride, 2),
       from(pride2000, 2)},
      {"the last header missing, 2,000-octet segments", headerMissing(pride2000, last), pride, {}},
      {"record 5 cut short inside its second segment, 200-octet segments", cut(pride200, 4, insideSecond),
       without(pride, 4), cutStretch(pride200, 4, insideSecond)},
      {"record 5 cut short inside its third segment, 200-octet segments", cut(pride200, 4, insideThird),
       without(pride, 4), cutStretch(pride200, 4, insideThird)},
      {"record 3 cut short where its segment then ends on record 4's terminator, whole-record segments",
       cut(prideWhole, 2, endsWithTheNext), without(pride, 2), cutStretch(prideWhole, 2, endsWithTheNext)},
      {"a first record longer than 16 KiB cut short past them, 2,000-octet segments", cut(longFirst2000, 0, 20000),
       pride, cutStretch(longFirst2000, 0, 20000)},
      {"the first of two records cut short in its one segment", cut(field700Whole, 0, 2131), without(field700, 0),
       cutStretch(field700Whole, 0, 2131), false},
      {"the first of two records cut short in its first segment, 2,000-octet segments", cut(field7002000, 0, 1000),
       without(field700, 0), cutStretch(field7002000, 0, 1000), false},
      {"the only record lacking its terminator, in one segment", oneCut, {}, {{0, oneCut.size(), true}}, false},
  };
  for (const auto& c : cases) {
    Utf8MarcFileClass reader;
    reader.OpenFile(WriteFile("segmented-damage.mrc", c.content));
    EXPECT_EQ(reader.FileIsSegmented(), c.openedSegmented) << c.name;
    const WholeRead read = ReadToTheEnd(reader);
    EXPECT_FALSE(reader.ReadFailed()) << c.name << ": " << reader.ReadErrorText();
    EXPECT_EQ(read.records.size(), c.expected.size()) << c.name;
    EXPECT_TRUE(read.records == c.expected) << c.name;
    EXPECT_EQ(read.stretches, c.stretches) << c.name;
  }
}

// One header's length damaged so that the record's segments would hold
// together only by passing over something: the headers of the segments the
// damaged one took in (or left octets of), stray octets, blanks, or octets
// of its own data that read as a header. The record so joined is no record
// of the file (its 001, a 780 $w or its 008 made of other octets), so it is
// passed over, one stretch up to the next record, and the records after it
// are read, wherever the record stands.
TEST(Utf8MarcFile, ARecordWhoseSegmentsDoNotJoinExactlyIsPassedOver) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  struct Case {
    const char* name;
    const char* file;
    sweep::Shape shape;
    std::size_t header;  // counted over the file's headers
    long longer;
  };
  const Case cases[] = {
      {"record 1's second header 1,000 octets long, 200-octet segments (its 001 takes in a header)", "chabon-loc.mrc",
       sweep::Shape::Segments200, 1, 1000},
      {"a middle header 4 octets long, 37-octet segments", "chabon.mrc", sweep::Shape::Segments37, 2, 4},
      {"a middle header 1 octet short, 37-octet segments (stray octets)", "diacritic4.mrc", sweep::Shape::Segments37,
       12, -1},
      {"the first header 4 octets long, 37-octet segments", "bad_indicator.mrc", sweep::Shape::Segments37, 0, 4},
      {"a middle header 1 octet short, 200-octet segments", "pride-and-prejudice-fixed.mrc",
       sweep::Shape::Segments200, 645, -1},
      {"a middle header 4 octets long, 200-octet segments", "pride-and-prejudice-fixed.mrc",
       sweep::Shape::Segments200, 585, 4},
      {"the 7th header 6 octets short, 200-octet segments (the 780 $w's digits read as the last header, which runs "
       "past the end of the file)",
       "bad_marc8_escape.mrc", sweep::Shape::Segments200, 6, -6},
      {"the 15th header 37 octets long, 37-octet segments (it takes in the next header, and the blanks it leaves of "
       "the 008 are passed over)",
       "bad_leaders_10_11.mrc", sweep::Shape::Segments37, 14, 37},
      {"the 6th header 5 octets long, 37-octet segments", "u17_utf8.mrc", sweep::Shape::Segments37, 5, 5},
      {"the 3rd header 20 octets long, 37-octet segments (digits of the directory read as a header that ends where "
       "a header stands)",
       "bad_leaders_10_11.mrc", sweep::Shape::Segments37, 2, 20},
      {"record 2's 3rd header 4 octets long, 37-octet segments (the same, in the middle of the file)",
       "selectedRecs.mrc", sweep::Shape::Segments37, 31, 4},
      {"record 375's first header 7 octets short, 200-octet segments (of its two segments' data, five digits are "
       "read as a last header that runs on; the true last header stands among the data and fits)",
       "pride-and-prejudice-fixed.mrc", sweep::Shape::Segments200, 1913, -7},
      {"record 10's second header 1 octet short, segments of varying lengths", "pride-and-prejudice-fixed.mrc",
       sweep::Shape::VaryingSegments, 74, -1},
      {"record 10's last header 30 octets long, segments of varying lengths (a run-on is read only where its "
       "segments are of one length)",
       "pride-and-prejudice-fixed.mrc", sweep::Shape::VaryingSegments, 77, 30},
      {"record 318's 21st header 8 octets short, 37-octet segments (five digits of an 801 $c read as a header "
       "whose length makes up for it, taking in the true header; the directory still accounts for every octet)",
       "pride-and-prejudice-fixed.mrc", sweep::Shape::Segments37, 8201, -8},
  };
  const std::vector<std::string> test = SharedRecords("test.mrc");
  for (const Case& c : cases) {
    const std::vector<std::string> records = SharedRecords(c.file);
    for (const bool behind : {false, true}) {
      // The damaged record at the end of the file, or before the records of
      // test.mrc.
      std::vector<std::string> all = records;
      if (behind) all.insert(all.end(), test.begin(), test.end());
      const sweep::Built built = sweep::Build(all, c.shape);
      ASSERT_LT(c.header, built.Headers.size()) << c.name;
      const std::size_t damaged = built.Headers[c.header].Record;
      ASSERT_TRUE(built.Headers[c.header].Segment) << c.name;
      std::vector<std::string> expected = all;
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(damaged));
      // From the damaged record's first header to the next record's.
      std::size_t from = built.Content.size();
      std::size_t to = built.Content.size();
      for (const sweep::Header& header : built.Headers) {
        if (header.Record == damaged) from = std::min(from, header.At);
        if (header.Record == damaged + 1) to = std::min(to, header.At);
      }
      const std::string name = std::string(c.name) + (behind ? ", records behind" : "");
      Utf8MarcFileClass reader;
      reader.OpenFile(WriteFile("pieces.mrc", *sweep::Damaged(built, built.Headers[c.header], c.longer)));
      const WholeRead read = ReadToTheEnd(reader);
      EXPECT_FALSE(reader.ReadFailed()) << name << ": " << reader.ReadErrorText();
      EXPECT_EQ(read.records.size(), expected.size()) << name;
      EXPECT_TRUE(read.records == expected) << name;
      EXPECT_EQ(read.stretches, (std::vector{Stretch{from, to - from, to == built.Content.size()}})) << name;
    }
  }

  // A record's first header cut by one to five octets at its front or its
  // back: what is left of the header, then its data from the leader on, with
  // the headers of its later segments inside, are one stretch, said once,
  // not a plain record handed on; in a segmented file and in a part read as
  // plain, first or behind other records, a blank in front of each later
  // header or of none, and where a blank stands in front of only some of
  // the record's later headers (one put in front of its third header, or
  // the one there taken away).
  for (const sweep::Shape shape : {sweep::Shape::Segments37, sweep::Shape::Segments200,
                                   sweep::Shape::InTurnSegmentedFirst, sweep::Shape::BlankBeforeSegments}) {
    const sweep::Built built = sweep::Build(test, shape);
    for (const std::size_t record : {std::size_t{0}, std::size_t{2}, test.size() - 1}) {
      std::size_t first = 0;
      while (built.Headers[first].Record != record) ++first;
      if (!built.Headers[first].Segment) continue;
      ASSERT_EQ(built.Headers[first + 2].Record, record);
      // Where the record's last segment ends.
      std::size_t last = first;
      while (last + 1 < built.Headers.size() && built.Headers[last + 1].Record == record) ++last;
      const std::size_t end = built.Headers[last].At +
                              static_cast<std::size_t>(iso2709::NumberOf(built.Content.substr(built.Headers[last].At + 1, 4)));
      for (const bool someBlanks : {false, true}) {
        std::string blanks = built.Content;
        long moved = 0;  // octets put in behind the first header, or taken away
        if (someBlanks) {
          const std::size_t third = built.Headers[first + 2].At;
          if (blanks[third - 1] == ' ') {
            blanks.erase(third - 1, 1);
            moved = -1;
          } else {
            blanks.insert(third, 1, ' ');
            moved = 1;
          }
        }
        for (const sweep::Damage::Kind kind : {sweep::Damage::Kind::CutFront, sweep::Damage::Kind::CutBack}) {
          for (long cut = 1; cut <= (kind == sweep::Damage::Kind::CutFront ? 5 : 4); ++cut) {
            const std::string name = std::string(sweep::ShapeName(shape)) + ", record " + std::to_string(record) +
                                     ", " + sweep::DamageName({kind, cut}) +
                                     (someBlanks ? ", a blank in front of some later headers" : "");
            const std::string content = *sweep::Damaged(blanks, built.Headers[first], {kind, cut});
            std::vector<std::string> expected = test;
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(record));
            const std::size_t from = built.Headers[first].At;
            const std::size_t to = end + static_cast<std::size_t>(moved - cut);
            Utf8MarcFileClass reader;
            reader.OpenFile(WriteFile("cut-header.mrc", content));
            const WholeRead read = ReadToTheEnd(reader);
            EXPECT_FALSE(reader.ReadFailed()) << name << ": " << reader.ReadErrorText();
            EXPECT_TRUE(read.records == expected) << name;
            // The blank in front of the next record may be passed over with it.
            const std::size_t through = to < content.size() && content[to] == ' ' ? to + 1 : to;
            ASSERT_EQ(read.stretches.size(), 1u) << name;
            const auto [offset, length, reachedEnd] = read.stretches[0];
            EXPECT_EQ(offset, from) << name;
            EXPECT_TRUE(offset + length == to || offset + length == through) << name << ": " << length;
            EXPECT_EQ(reachedEnd, record + 1 == test.size()) << name;
          }
        }
      }
    }
  }
}

// A record of two segments at a writer's length whose first header is
// damaged, its length pointing into the record's data where five octets
// read as the last header that ends the record there (an item number, a
// 505 note or a 245 may hold them): the segments read two ways, and
// nothing tells which header is the damaged one. The record is passed
// over, one stretch, and the records behind it are read; so it is where
// the file holds it undamaged, since that file is the other reading of the
// damaged one. The same where the last header is damaged too and states
// more than the record holds, so that the five octets read are its last
// three and two of the data.
TEST(Utf8MarcFile, ARecordOfTwoSegmentsThatReadsTwoWaysIsPassedOver) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  std::vector<std::string> records = SharedRecords("chabon-loc.mrc");
  ASSERT_EQ(records.size(), 2u);
  const std::vector<std::string> test = SharedRecords("test.mrc");
  records.insert(records.end(), test.begin(), test.begin() + 3);
  // Reads `content`, in which record `k` stands from `from` to `to`: every
  // other record is read, and the record is one stretch.
  const auto passedOver = [&records](const std::string& name, const std::string& content, std::size_t k,
                                     const std::vector<std::string>& holding, std::size_t from, std::size_t to) {
    std::vector<std::string> expected = holding;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(k));
    Utf8MarcFileClass reader;
    reader.OpenFile(WriteFile("two-readings.mrc", content));
    const WholeRead read = ReadToTheEnd(reader);
    EXPECT_FALSE(reader.ReadFailed()) << name << ": " << reader.ReadErrorText();
    EXPECT_TRUE(read.records == expected) << name;
    EXPECT_EQ(read.stretches, (std::vector{Stretch{from, to - from, false}})) << name;
    (void)records;
  };
  std::size_t cases = 0;
  for (const std::size_t room : {std::size_t{1000}, std::size_t{1100}}) {
    const sweep::Built plain = sweep::BuildAtLength(records, 0, records.size(), room);
    for (const std::size_t k : {std::size_t{0}, std::size_t{1}}) {
      const sweep::Placed placed = sweep::PlaceOf(plain, k);
      ASSERT_EQ(placed.Headers.size(), 2u) << room << ", record " << k;
      for (const long delta : {-40L, -12L, -6L, -1L, 3L, 8L, 17L, 30L}) {
        const std::optional<sweep::Pointed> pointed = sweep::PointedTo(plain, placed, 0, delta);
        ASSERT_TRUE(pointed);
        const std::optional<std::string> fitting = sweep::WithFittingHeader(records[k], placed, *pointed);
        if (!fitting) continue;  // the place holds a delimiter or a terminator
        std::vector<std::string> holding = records;
        holding[k] = *fitting;
        const sweep::Built built = sweep::BuildAtLength(holding, 0, holding.size(), room);
        const std::size_t first = placed.Headers[0];
        const sweep::Header header{first, true, k};
        const std::string name = "segments of " + std::to_string(room) + ", record " + std::to_string(k) +
                                 ", its first header " + sweep::DamageName({sweep::Damage::Kind::Length, delta});
        passedOver(name, *sweep::Damaged(built, header, delta), k, holding, first, placed.End);
        passedOver(name + ", undamaged", built.Content, k, holding, first, placed.End);
        ++cases;
      }
    }
  }
  EXPECT_GE(cases, 16u) << cases;

  // Record 1 (1,488 octets) in segments of 1,100: its last header "30393",
  // its last segment's data beginning with digits. Its first header two
  // octets long takes in "30", and "393" and two digits read as a last
  // header that states more than the record holds; the true last header,
  // eleven octets long, states more too.
  std::vector<std::string> holding = records;
  const sweep::Built plain = sweep::BuildAtLength(records, 0, records.size(), 1100);
  const sweep::Placed placed = sweep::PlaceOf(plain, 0);
  holding[0] = sweep::WithBoundary(records[0], placed, sweep::Boundary::DigitsAfter, 1100);
  ASSERT_NE(holding[0], records[0]);
  const sweep::Built built = sweep::BuildAtLength(holding, 0, holding.size(), 1100);
  ASSERT_EQ(built.Content.substr(placed.Headers[1], 7), "3039331");
  const sweep::Header first{placed.Headers[0], true, 0};
  const sweep::Header last{placed.Headers[1], true, 0};
  passedOver("first header 2 octets long, last 11",
             *sweep::DamagedTwice(built, first, {sweep::Damage::Kind::Length, 2}, last, {sweep::Damage::Kind::Length, 11}),
             0, holding, placed.Headers[0], placed.End);
  passedOver("first header 2 octets long", *sweep::Damaged(built, first, 2L), 0, holding, placed.Headers[0],
             placed.End);
}

// The longest record of a shared file written in segments, cut short at each
// of its segment boundaries and inside each of its segments (in the header,
// at the start, the middle and the end of the data), the next record
// following at once: no other record is lost, and what is left of the cut
// one is one stretch.
TEST(Utf8MarcFile, ARecordCutShortAnywhereCostsNoOtherRecord) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const std::vector<std::string> records = SharedRecords("selectedRecs.mrc");
  ASSERT_EQ(records.size(), 11u);
  const auto longest = std::max_element(records.begin(), records.end() - 1,
                                        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  const auto k = static_cast<std::size_t>(longest - records.begin());
  std::vector<std::string> expected = records;
  expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(k));
  for (const std::size_t room : {std::size_t{200}, std::size_t{1995}}) {
    const SegmentedFile file = Segmented(records, room);
    const std::size_t at = file.headers[k][0];
    std::vector<std::size_t> cuts;
    for (const std::size_t header : file.headers[k]) {
      const std::size_t length = static_cast<std::size_t>(iso2709::NumberOf(file.content.substr(header + 1, 4)));
      for (const std::size_t into : {std::size_t{0}, std::size_t{2}, std::size_t{6}, 5 + (length - 5) / 2, length - 1}) {
        if (header + into > at) cuts.push_back(header + into - at);
      }
    }
    for (const std::size_t kept : cuts) {
      const std::string content = file.content.substr(0, at + kept) + file.content.substr(file.headers[k + 1][0] - 1);
      Utf8MarcFileClass reader;
      reader.OpenFile(WriteFile("segmented-cut.mrc", content));
      const WholeRead read = ReadToTheEnd(reader);
      const std::string name = "segments of " + std::to_string(room) + ", cut " + std::to_string(kept);
      EXPECT_FALSE(reader.ReadFailed()) << name << ": " << reader.ReadErrorText();
      EXPECT_EQ(read.records.size(), expected.size()) << name;
      EXPECT_TRUE(read.records == expected) << name;
      EXPECT_EQ(read.stretches, (std::vector{Stretch{at, kept + 1, false}})) << name;
    }
  }
}

// A file that changes shape part way, as two files joined: both parts are
// read, and a record cut short where they meet costs no other.
TEST(Utf8MarcFile, AFileThatChangesShapePartWayReadsBothParts) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const std::vector<std::string> pride = SharedRecords("pride-and-prejudice-fixed.mrc");
  ASSERT_EQ(pride.size(), 383u);
  const std::vector<std::string> first(pride.begin(), pride.begin() + 9);
  const std::vector<std::string> rest(pride.begin() + 9, pride.end());
  const std::string plainFirst = Joined(pride, 0, 9);
  const std::string plainRest = Joined(pride, 9, pride.size());
  // The ninth record cut short by 100 octets, in segments and plain.
  const SegmentedFile segmentedFirst = Segmented(first);
  const std::size_t ninthAt = segmentedFirst.headers[8][0];
  const std::size_t kept = segmentedFirst.content.size() - 1 - ninthAt - 100;
  std::vector<std::string> withoutNinth = pride;
  withoutNinth.erase(withoutNinth.begin() + 8);
  std::vector<std::string> ninthCut = pride;
  ninthCut[8].resize(ninthCut[8].size() - 100);
  struct Case {
    std::string name;
    std::string content;
    const std::vector<std::string>& expected;
    std::vector<Stretch> stretches;
  };
  std::vector<Case> cases = {
      {"nine whole-record segments, then plain records", Segmented(first, 9994).content + plainRest, pride, {}},
      {"records in 200-octet segments, a line end, then plain records",
       segmentedFirst.content + "\r\n" + plainRest, pride, {}},
      {"plain records, then records in 200-octet segments", plainFirst + Segmented(rest).content, pride, {}},
      {"records in segments, the last cut short, then plain records",
       segmentedFirst.content.substr(0, ninthAt + kept) + " " + plainRest, withoutNinth, {{ninthAt, kept + 1, false}}},
      {"plain records, the last cut short, then records in segments",
       Joined(ninthCut, 0, 9) + Segmented(rest).content, ninthCut, {}},
  };
  // A part of one to five records of the other shape at the start, after
  // the ninth record and at the end, in whole-record segments or in
  // segments of 200 octets: every record is read, and nothing is noted but
  // what is no record.
  const std::size_t n = pride.size();
  for (const std::size_t room : {std::size_t{200}, std::size_t{9994}}) {
    const auto segmented = [&pride, room](std::size_t from, std::size_t to) {
      return Segmented(std::vector<std::string>(pride.begin() + static_cast<std::ptrdiff_t>(from),
                                                pride.begin() + static_cast<std::ptrdiff_t>(to)),
                       room)
          .content;
    };
    const auto plain = [&pride](std::size_t from, std::size_t to) { return Joined(pride, from, to); };
    for (std::size_t part = 1; part <= 5; ++part) {
      const std::string of = std::to_string(part) + " record(s) of the other shape, segments of " +
                             std::to_string(room) + " octets: ";
      cases.push_back({of + "plain at the start", plain(0, part) + segmented(part, n), pride, {}});
      cases.push_back({of + "plain in the middle", segmented(0, 9) + plain(9, 9 + part) + segmented(9 + part, n),
                       pride, {}});
      cases.push_back({of + "plain at the end", segmented(0, n - part) + plain(n - part, n), pride, {}});
      cases.push_back({of + "segmented at the start", segmented(0, part) + plain(part, n), pride, {}});
      cases.push_back({of + "segmented in the middle", plain(0, 9) + segmented(9, 9 + part) + plain(9 + part, n),
                       pride, {}});
      cases.push_back({of + "segmented at the end", plain(0, n - part) + segmented(n - part, n), pride, {}});
      // Behind a stretch passed over: a line of text in front, the ninth
      // record cut short in segments.
      cases.push_back({of + "plain at the start behind a line of text",
                       "junk\n" + plain(0, part) + segmented(part, n), pride, {{0, 5, false}}});
      const std::string eight = segmented(0, 8);
      const std::string ninthCutShort = segmented(8, 9).substr(0, segmented(8, 9).size() / 2);
      cases.push_back({of + "plain in the middle behind a record cut short in segments",
                       eight + ninthCutShort + " " + plain(9, 9 + part) + segmented(9 + part, n), withoutNinth,
                       {{eight.size(), ninthCutShort.size() + 1, false}}});
    }
    // More than the first look at the file holds no record: the reading
    // begins at the first record found whole, of either shape.
    std::string numbers = "Numbers:\n";
    while (numbers.size() < 17000) numbers += "0001600011000000\n";
    for (const std::string& front : {std::string(17000, 'x'), numbers}) {
      for (std::size_t part = 1; part <= 8; ++part) {
        const std::string of = std::to_string(front.size()) + " octets that are no record, " + std::to_string(part) +
                               " plain record(s), then segments of " + std::to_string(room) + " octets";
        cases.push_back({of, front + plain(0, part) + segmented(part, n), pride, {{0, front.size(), false}}});
        cases.push_back({of + ", the other way round", front + segmented(0, part) + plain(part, n), pride,
                         {{0, front.size(), false}}});
      }
    }
  }
  // A record's last segment whose length runs on behind its terminator,
  // into the plain records behind it: the record is read and its last header
  // said, and the reading goes on right behind its terminator, in plain
  // records, behind a word passed over, also when the segment ends inside
  // it.
  const auto runsOn = [](SegmentedFile file, std::size_t record, std::size_t more) {
    const std::size_t at = file.headers[record].back();
    const std::string longer = std::to_string(iso2709::NumberOf(file.content.substr(at + 1, 4)) + more);
    file.content.replace(at + 1, 4, std::string(4 - longer.size(), '0') + longer);
    return file.content;
  };
  // Two octets: the blank behind the record and the first of the next.
  const std::string ninth = runsOn(segmentedFirst, 8, 2);
  const std::vector<std::string> allButLast(pride.begin(), pride.end() - 1);
  const SegmentedFile segmentedAllButLast = Segmented(allButLast);
  const Stretch ninthLast{segmentedFirst.headers[8].back(), 5, false};
  // The word behind the blank after the ninth record.
  const Stretch word{segmentedFirst.content.size(), 4, false};
  cases.push_back({"records in segments, the ninth's last running into plain records", ninth + plainRest, pride,
                   {ninthLast}});
  cases.push_back({"records in segments, the last but one's last running into the last record, plain",
                   runsOn(segmentedAllButLast, n - 2, 2) + pride.back(), pride,
                   {{segmentedAllButLast.headers[n - 2].back(), 5, false}}});
  cases.push_back({"records in segments, the ninth's last running through a word into plain records",
                   runsOn(segmentedFirst, 8, 10) + "junk" + plainRest, pride, {ninthLast, word}});
  cases.push_back({"records in segments, the ninth's last running into a word in front of plain records",
                   runsOn(segmentedFirst, 8, 3) + "junk" + plainRest, pride, {ninthLast, word}});
  // In a part read as plain, a record in segments whose last runs into the
  // plain record behind it, near the end of the file.
  const std::vector<std::string> first11(pride.begin(), pride.begin() + 11);
  cases.push_back({"plain records, then one in segments running into the last, plain",
                   plainFirst + runsOn(Segmented({pride[9]}), 0, 2) + pride[10], first11,
                   {{plainFirst.size() + Segmented({pride[9]}).headers[0].back(), 5, false}}});
  // Cut short right behind its first header and one octet of its leader, the
  // ninth record leaves "10205" "0", which with the tenth record behind it,
  // in plain, may pass for a segment holding that record: the six octets
  // are one stretch.
  cases.push_back({"records in segments, the ninth cut short six octets in, then plain records",
                   segmentedFirst.content.substr(0, ninthAt + 6) + plainRest, withoutNinth, {{ninthAt, 6, false}}});
  // Record 3 in one segment, cut short so that the segment ends on the
  // terminator of record 4, plain: its segments hold together by chance.
  const SegmentedFile firstThree = Segmented(std::vector<std::string>(pride.begin(), pride.begin() + 3), 9994);
  ASSERT_GT(pride[2].size(), pride[3].size() + 100);
  const std::size_t thirdAt = firstThree.headers[2][0];
  const std::size_t thirdKept = 5 + pride[2].size() - pride[3].size();
  std::vector<std::string> withoutThird = pride;
  withoutThird.erase(withoutThird.begin() + 2);
  cases.push_back({"whole-record segments, the third cut short so that its segment ends on the plain fourth's end",
                   firstThree.content.substr(0, thirdAt + thirdKept) + Joined(pride, 3, n), withoutThird,
                   {{thirdAt, thirdKept, false}}});
  for (const auto& c : cases) {
    Utf8MarcFileClass reader;
    reader.OpenFile(WriteFile("two-shapes.mrc", c.content));
    const WholeRead read = ReadToTheEnd(reader);
    EXPECT_FALSE(reader.ReadFailed()) << c.name << ": " << reader.ReadErrorText();
    EXPECT_EQ(read.records.size(), c.expected.size()) << c.name;
    EXPECT_TRUE(read.records == c.expected) << c.name;
    EXPECT_EQ(read.stretches, c.stretches) << c.name;
  }
}

// A record in segments whose last runs on behind its terminator (its last
// header too long) is the record the file holds: it is read, its last header
// is said, and the reading goes on right behind its terminator, whatever it
// runs on into, in a part read as plain and in a segmented one. The file
// gives the records it gives when the segment does not run on, and says
// what it says then. A line end taken in behind the terminator is fill: the
// record is read and nothing said.
TEST(Utf8MarcFile, ASegmentedRecordThatRunsOnIsReadAndItsLastHeaderSaid) {
  using sweep::Neighbour;
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const std::vector<std::string> pride = SharedRecords("pride-and-prejudice-fixed.mrc");
  const std::size_t k = 9;
  for (const bool segmentedAround : {false, true}) {
    const std::size_t last = sweep::RunOn(pride, k, segmentedAround, Neighbour::EndOfFile, 0).size() -
                             SegmentedSize(pride[k]) + LastHeaderOf(pride[k]);
    for (const Neighbour neighbour : sweep::kNeighbours) {
      Utf8MarcFileClass wholeReader;
      wholeReader.OpenFile(WriteFile("run-on-whole.mrc", sweep::RunOn(pride, k, segmentedAround, neighbour, 0)));
      const WholeRead whole = ReadToTheEnd(wholeReader);
      ASSERT_EQ(whole.records[k], pride[k]);
      for (const long more : {1L, 2L, 30L, 1000L}) {
        const std::string name = std::string(segmentedAround ? "segmented" : "plain") + " part, into " +
                                 sweep::NeighbourName(neighbour) + ", " + std::to_string(more) + " octets on";
        Utf8MarcFileClass reader;
        reader.OpenFile(WriteFile("run-on.mrc", sweep::RunOn(pride, k, segmentedAround, neighbour, more)));
        const WholeRead read = ReadToTheEnd(reader);
        EXPECT_EQ(reader.ReadFailed(), wholeReader.ReadFailed()) << name << ": " << reader.ReadErrorText();
        EXPECT_TRUE(read.records == whole.records) << name;
        std::vector<Stretch> said = whole.stretches;
        if (more > 2 || (neighbour != Neighbour::LineEnd && neighbour != Neighbour::LineEndAtTheEnd)) {
          said.insert(said.begin(), Stretch{last, 5, false});
        }
        EXPECT_EQ(read.stretches, said) << name;
      }
    }
  }
}

// A plain record right behind segments, damaged (its length one off, four
// or 1,000 octets too long, cut short), is read as a plain part reads it,
// mended or cut short where the next record begins, whether segments or
// plain records follow it.
TEST(Utf8MarcFile, APlainRecordRightBehindSegmentsIsReadAsAPlainPartReadsIt) {
  const std::vector<std::string> pride = SharedRecords("pride-and-prejudice-fixed.mrc");
  const std::size_t k = 9;
  const auto damaged = [&pride](long change) {
    if (change == 0) return pride[k].substr(0, pride[k].size() / 2);
    return sweep::WithLength(pride[k], static_cast<long>(pride[k].size()) + change);
  };
  const std::vector<std::string> first(pride.begin(), pride.begin() + k);
  const std::vector<std::string> rest(pride.begin() + k + 1, pride.end());
  for (const long change : {-1L, 1L, 4L, 1000L, 0L}) {
    for (const bool segmentedRest : {false, true}) {
      const std::string name = (change == 0 ? std::string("cut short") : "length " + std::to_string(change)) +
                               (segmentedRest ? ", segments behind" : ", plain records behind");
      const std::string behind =
          segmentedRest ? sweep::Build(rest, sweep::Shape::Segments200).Content : Joined(rest, 0, rest.size());
      // What a plain part gives from there.
      Utf8MarcFileClass plainPart;
      plainPart.OpenFile(WriteFile("plain-part.mrc", Joined(first, 0, first.size()) + damaged(change) + behind));
      const WholeRead plain = ReadToTheEnd(plainPart);
      Utf8MarcFileClass reader;
      reader.OpenFile(WriteFile("behind-segments.mrc",
                                sweep::Build(first, sweep::Shape::Segments200).Content + damaged(change) + behind));
      EXPECT_TRUE(reader.FileIsSegmented()) << name;
      const WholeRead read = ReadToTheEnd(reader);
      EXPECT_EQ(reader.ReadFailed(), plainPart.ReadFailed()) << name;
      EXPECT_EQ(read.records.size(), plain.records.size()) << name;
      EXPECT_TRUE(read.records == plain.records) << name;
      EXPECT_TRUE(read.stretches.empty()) << name;
    }
  }
}

// What the last read passes over, at the very end of the file, is followed
// by no record, whatever passed over it: junk behind the last record, junk
// that a last segment runs on into behind its terminator, a last header
// damaged, in a segmented file and in a part read as plain.
TEST(Utf8MarcFile, AStretchAtTheVeryEndSaysNoRecordFollowsIt) {
  using Stretch = std::tuple<std::size_t, std::size_t, bool>;
  const std::vector<std::string> test = SharedRecords("test.mrc");
  const std::size_t last = test.size() - 1;
  const std::vector<std::string> allButLast(test.begin(), test.end() - 1);
  for (const bool segmentedAround : {true, false}) {
    const std::string whole = sweep::RunOn(test, last, segmentedAround, sweep::Neighbour::EndOfFile, 0);
    const std::size_t lastAt = whole.size() - SegmentedSize(test[last]);
    std::string damaged = whole;
    damaged[lastAt + 2] = 'x';
    const struct {
      const char* name;
      std::string content;
      const std::vector<std::string>& expected;
      std::vector<Stretch> stretches;
    } cases[] = {
        {"junk behind the last record", whole + "xyz", test, {{whole.size(), 3, true}}},
        // The record is read, and its last header said.
        {"the last segment running on two octets into junk",
         sweep::RunOn(test, last, segmentedAround, sweep::Neighbour::JunkAtTheEnd, 2), test,
         {{lastAt + LastHeaderOf(test[last]), 5, false}, {whole.size(), 3, true}}},
        {"the last record's first header damaged", damaged, allButLast, {{lastAt, whole.size() - lastAt, true}}},
    };
    for (const auto& c : cases) {
      const std::string name = std::string(c.name) + (segmentedAround ? ", segmented" : ", plain");
      Utf8MarcFileClass file;
      file.OpenFile(WriteFile("segments-tail.mrc", c.content));
      const WholeRead read = ReadToTheEnd(file);
      EXPECT_FALSE(file.ReadFailed()) << name;
      EXPECT_TRUE(read.records == c.expected) << name;
      EXPECT_EQ(read.stretches, c.stretches) << name;
      const auto& [offset, length, reachedEnd] = c.stretches.back();
      EXPECT_EQ(SkippedStretchText({offset, length, reachedEnd}),
                "Octets " + std::to_string(offset + 1) + " to " + std::to_string(c.content.size()) + " (" +
                    std::to_string(length) + " octets) are not a MARC record and were skipped; no record follows them")
          << name;
    }
  }
}

TEST(Utf8MarcFile, SegmentWithoutARecordIsAStretch) {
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
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_EQ(record, "");
  EXPECT_EQ(Stretches(file), (std::vector{std::make_tuple(rec.size() + 5, std::size_t{35}, true)}));
  EXPECT_FALSE(file.ReadFailed());
}

TEST(Utf8MarcFile, CutShortSegmentIsAFailure) {
  const std::string rec = Record(std::string(100, 's'));
  // The last segment's length is the rest of the record's; the file ends
  // ten octets into its data.
  const std::string restLength = std::to_string(rec.size() - 100 + 5);
  ASSERT_EQ(restLength.size(), 2u);
  Utf8MarcFileClass file;
  file.OpenFile(WriteFile("segcut.mrc", "10105" + rec.substr(0, 100) + "300" + restLength + rec.substr(100, 10)));
  EXPECT_TRUE(file.FileIsSegmented());
  std::string record;
  EXPECT_FALSE(file.ReadNextRecord(record));
  EXPECT_TRUE(file.ReadFailed());
  EXPECT_EQ(file.ReadErrorText(), "Segmented record cut short by the end of the file");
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
      {"bad_records.mrc", 7, 4},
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
