// Whether a catalogue record the OCLC-number search found is the OCLC
// record's to change, and what a run keeps of the records it took.
#include "run/loop/own_oclc_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "run/loop/taken_records.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

Utf8MarcRecordClass Loaded(const Fields& numbers) {
  Fields fields = {{"001", "cat1"}};
  fields.insert(fields.end(), numbers.begin(), numbers.end());
  fields.push_back({"245", "10$aTitle."});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(MakeRecord(fields));
  return record;
}

TEST(OwnOclcNumberTest, TheFirstOclc035OfTheRecord) {
  const struct {
    const char* why;
    Fields numbers;
    std::string own;
  } cases[] = {
      {"prefix and zeros", {{"035", "  $a(OCoLC)ocm00012345"}}, "12345"},
      {"the first of two", {{"035", "  $a(OCoLC)111"}, {"035", "  $a(OCoLC)222"}}, "111"},
      {"another source's first", {{"035", "  $a(DLC)999"}, {"035", "  $a(OCoLC)222"}}, "222"},
      {"$z only", {{"035", "  $z(OCoLC)333"}}, ""},
      {"$z before the $a", {{"035", "  $z(OCoLC)333$a(OCoLC)444"}}, "444"},
      {"019 only", {{"019", "  $a555"}}, ""},
      {"no digits", {{"035", "  $a(OCoLC)none"}}, ""},
      {"zeros", {{"035", "  $a(OCoLC)000"}}, ""},
      {"none", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OwnOclcNumber(Loaded(c.numbers)), c.own) << c.why;
}

TEST(OwnOclcNumberTest, ARecordHoldingAnotherCurrentNumberIsAnotherOclcRecords) {
  const std::string cancels = "\x1F" "a999\x1F" "b(OCoLC)ocm00000777\n\x1F" "a888";
  const struct {
    const char* why;
    Fields numbers;
    std::string primary;
    std::string another;
  } cases[] = {
      {"its own number", {{"035", "  $a(OCoLC)ocm00012345"}}, "ocm12345", ""},
      {"held under a cancelled number", {{"035", "  $a(OCoLC)999"}}, "12345", ""},
      {"under the second 019", {{"035", "  $a(OCoLC)888"}}, "12345", ""},
      {"under any subfield of a 019", {{"035", "  $a(OCoLC)777"}}, "12345", ""},
      {"holding the cancelled number only in 019", {{"035", "  $a(OCoLC)222"}, {"019", "  $a999"}}, "12345", "222"},
      {"holding the OCLC record's number as cancelled", {{"035", "  $a(OCoLC)222"}, {"019", "  $a12345"}}, "12345",
       "222"},
      {"holding it only as $z", {{"035", "  $a(OCoLC)222$z(OCoLC)12345"}}, "12345", "222"},
      {"without an OCLC 035", {{"019", "  $a999"}}, "12345", ""},
      {"an OCLC record without a number", {{"035", "  $a(OCoLC)222"}}, "", ""},
      {"an OCLC record whose number is zeros", {{"035", "  $a(OCoLC)222"}}, "000", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnotherCurrentOclcNumber(Loaded(c.numbers), c.primary, cancels), c.another) << c.why;
  }
  EXPECT_EQ(AnotherCurrentOclcNumber(Loaded({{"035", "  $a(OCoLC)999"}}), "12345", ""), "999") << "no 019";
}

TEST(TakenRecordsTest, TheFirstTakerStays) {
  TakenRecords taken;
  EXPECT_EQ(taken.Find("12"), nullptr);
  taken.Take("12", 3, "ocm00000111");
  taken.Take("12", 5, "ocm00000222");
  const TakenBy* by = taken.Find("12");
  ASSERT_NE(by, nullptr);
  EXPECT_EQ(by->InputPosition, 3);
  EXPECT_EQ(by->OclcNumber, "ocm00000111");
  EXPECT_FALSE(by->Changed);
  taken.MarkChanged("12");
  EXPECT_TRUE(taken.Find("12")->Changed);
  EXPECT_EQ(taken.Find("1"), nullptr);

  EXPECT_FALSE(taken.Replaced("12"));
  EXPECT_EQ(taken.TextAsItStood("12"), std::nullopt);
  taken.KeepAsItStood("12", "record 12", {{"035A", "OCM00000111", "(OCoLC)ocm00000111"}, {"019A", "999", "999"}});
  taken.KeepAsItStood("13", "", {{"019A", "999", "999"}});
  taken.KeepAsItStood("12", "record 12 again", {});
  EXPECT_TRUE(taken.Replaced("12"));
  EXPECT_EQ(taken.TextAsItStood("12"), "record 12");
  EXPECT_EQ(taken.TextAsItStood("13"), "");
  std::vector<std::string> found;
  taken.ForEachAsItStood("019A", "999", [&](std::string_view record, std::string_view display) {
    found.push_back(std::string(record) + " " + std::string(display));
  });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"12 999", "13 999"}));
  found.clear();
  taken.ForEachAsItStood("035A", "999", [&](std::string_view record, std::string_view) { found.emplace_back(record); });
  EXPECT_TRUE(found.empty());
  // Many records: the first ones stay where they were kept.
  for (int i = 100; i < 20000; ++i) taken.Take(std::to_string(i), i, "ocm" + std::to_string(i));
  EXPECT_EQ(taken.Find("12")->OclcNumber, "ocm00000111");
  EXPECT_EQ(taken.Find("19999")->InputPosition, 19999);
}

}  // namespace
}  // namespace tamsel::testing
