// The checks a record text must pass before it replaces a catalogue record.
#include "run/components/bib_record_text_check.h"

#include <gtest/gtest.h>

#include "run/components/batch_return_codes.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

std::string GoodRecord() {
  return MakeRecord({{"001", "12345"}, {"008", std::string(40, ' ')}, {"245", "10$aA title."}});
}

// The record with its directory entry for `tag` changed to point past the data.
std::string WithBrokenEntry(std::string record) {
  // The search starts at offset 24, past the leader, so it finds the 245 tag in the directory; the
  // four octets after the tag are that field's length, and 0999 makes the field run past the end
  // of the data.
  const std::size_t at = record.find("245", 24);
  record.replace(at + 3, 4, "0999");
  return record;
}

// Most cases change one thing in a sound record. Leader octets 0 to 4 are the record length, octet
// 6 the type of record and octet 9 the character coding, where a blank means MARC-8 rather than
// Unicode.
TEST(BibRecordTextCheckTest, Codes) {
  const std::string good = GoodRecord();
  // Dropping the last octet also drops the record terminator, yet the expected code is the length
  // error, so the lengths are compared before the terminator is looked at; noEnd keeps the length
  // and changes only the terminator.
  std::string shortByOne = good;
  shortByOne.pop_back();
  std::string longer = good + "x";
  std::string noEnd = good;
  noEnd.back() = 'x';
  std::string letters = good;
  letters.replace(0, 5, "abcde");
  std::string marc8 = good;
  marc8[9] = ' ';
  std::string authority = good;
  authority[6] = 'z';
  std::string holdings = good;
  holdings[6] = 'y';
  std::string unknownType = good;
  unknownType[6] = 'q';
  struct Case {
    const char* why;
    std::string text;
    int code;
  } cases[] = {
      {"a sound record", good, kBatchSuccess},
      {"a map", MakeRecord({{"001", "1"}, {"245", "00$aMap."}}, "nem a"), kBatchSuccess},
      {"empty", "", kBatchNoLeader},
      {"shorter than a leader", good.substr(0, 23), kBatchNoLeader},
      {"a leader alone", good.substr(0, 24), kBatchNotMarc},
      {"no length digits", letters, kBatchNotMarc},
      {"plain text", std::string(60, 'x'), kBatchNotMarc},
      {"cut short", shortByOne, kBatchLeaderLengthIncorrect},
      {"longer than its leader says", longer, kBatchLeaderLengthIncorrect},
      {"no record terminator", noEnd, kBatchStructureIncorrect},
      {"entry past the data", WithBrokenEntry(good), kBatchStructureIncorrect},
      {"MARC-8", marc8, kBatchStructureIncorrect},
      {"UTF-8 letters of two to four octets",
       MakeRecord({{"001", "1"}, {"245", "10$aCaf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80."}}), kBatchSuccess},
      {"not well-formed UTF-8", MakeRecord({{"001", "1"}, {"245", "10$aFran\xF8\xBF\xBF\xBF\xB9ise."}}),
       kBatchStructureIncorrect},
      {"a character split after its first octet",
       MakeRecord({{"001", "1"}, {"245", "10$aT$9\xBF\xBD" "bTitle."}}), kBatchStructureIncorrect},
      {"authority", authority, kBatchWrongRecordType},
      {"holdings", holdings, kBatchWrongRecordType},
      {"unknown type", unknownType, kBatchWrongRecordType},
      {"no 001", MakeRecord({{"245", "10$aThe title of a record."}}), kBatchNo001},
      {"two 001", MakeRecord({{"001", "1"}, {"001", "2"}, {"245", "10$aThe title of a record."}}), kBatchMoreThanOne001},
      {"no 245", MakeRecord({{"001", "1"}, {"246", "10$aThe title of a record."}}), kBatchNo245a},
      {"245 without $a", MakeRecord({{"001", "1"}, {"245", "10$bThe title of a record."}}), kBatchNo245a},
      {"245 $a blank", MakeRecord({{"001", "1"}, {"245", "10$a  $bThe title of a record."}}), kBatchNo245a},
      {"$a in a second 245", MakeRecord({{"001", "1"}, {"245", "10$bThe title of a record."}, {"245", "10$aThe title of a record."}}), kBatchSuccess},
  };
  // One record object serves every case. After each success it must write back exactly the text it
  // was given, so a sound record passes through octet for octet.
  Utf8MarcRecordClass loaded;
  for (const Case& c : cases) {
    // The detail starts as "unset", so a success that never clears it fails the check for an empty
    // detail.
    std::string detail = "unset";
    EXPECT_EQ(CheckBibRecordText(c.text, loaded, detail), c.code) << c.why << ": " << detail;
    if (c.code == kBatchSuccess) {
      EXPECT_EQ(detail, "") << c.why;
      EXPECT_EQ(loaded.MarcRecordOut(), c.text) << c.why;
    }
  }
}

TEST(BibRecordTextCheckTest, DetailSaysWhatWasWrong) {
  Utf8MarcRecordClass loaded;
  std::string detail;
  const std::string good = GoodRecord();
  // Two extra octets: the leader still gives good.size(), while the text has good.size() + 2.
  EXPECT_EQ(CheckBibRecordText(good + "xy", loaded, detail), kBatchLeaderLengthIncorrect);
  EXPECT_EQ(detail, "the leader gives " + std::to_string(good.size()) + " octets, the text has " +
                        std::to_string(good.size() + 2));
  EXPECT_EQ(CheckBibRecordText(MakeRecord({{"001", "1"}, {"001", "2"}, {"001", "3"}, {"245", "10$aThe title of a record."}}), loaded, detail),
            kBatchMoreThanOne001);
  // The detail gives the count of 001 fields, three here, not just that there is more than one.
  EXPECT_EQ(detail, "3 001 fields");
  const std::string illFormed = MakeRecord({{"001", "1"}, {"245", "10$aFran\xF8ise."}});
  EXPECT_EQ(CheckBibRecordText(illFormed, loaded, detail), kBatchStructureIncorrect);
  // The offset is counted from the start of the whole record text, not from the start of the
  // field.
  EXPECT_EQ(detail, "not well-formed UTF-8: octet 0xF8 at offset " + std::to_string(illFormed.find('\xF8')));
}

}  // namespace
}  // namespace tamsel::testing
