// Whether a catalogue record the OCLC-number search found is the OCLC
// record's to change.
#include "run/loop/own_oclc_number.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "test_records.h"

namespace tamsel::testing {
namespace {

// Builds a loaded record with 001 "cat1" first, then the given fields in the order given, then a
// 245, so each case controls only the 035 and 019 fields.
Utf8MarcRecordClass Loaded(const Fields& numbers) {
  Fields fields = {{"001", "cat1"}};
  fields.insert(fields.end(), numbers.begin(), numbers.end());
  fields.push_back({"245", "10$aTitle."});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(MakeRecord(fields));
  return record;
}

// OwnOclcNumber is expected to give the digits of the first 035 $a that carries the (OCoLC)
// prefix, without "ocm" and leading zeros, skipping other sources and $z. A number in 019 alone, a
// number with no digits, or one of zeros only gives an empty string.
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
  // Two 019 fields as the transfer hands them: subfields start with 0x1F and a newline separates
  // the fields, giving the cancelled numbers 999, 777 and 888.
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
  // A record's current 035 number counts as another record's only if it is neither the primary
  // number (compared as digits, so "ocm12345" matches 12345) nor in the cancelled list. The
  // record's own 019 and $z are not consulted, and an empty or all-zero primary gives nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(AnotherCurrentOclcNumber(Loaded(c.numbers), c.primary, cancels), c.another) << c.why;
  }
  // With no cancelled numbers, 999 is not excused and is returned.
  EXPECT_EQ(AnotherCurrentOclcNumber(Loaded({{"035", "  $a(OCoLC)999"}}), "12345", ""), "999") << "no 019";
}

// OclcNumberDigits drops "(OCoLC)", "ocm" or "ocn" and leading zeros, and gives an empty string
// for another source's prefix or all zeros.
TEST(OwnOclcNumberTest, NumbersAsTheTransferWouldWriteThem) {
  EXPECT_EQ(OclcNumberDigits("(OCoLC)ocm00012345"), "12345");
  EXPECT_EQ(OclcNumberDigits("ocn123456789"), "123456789");
  EXPECT_EQ(OclcNumberDigits("777"), "777");
  EXPECT_EQ(OclcNumberDigits("(OCoLC)000"), "");
  EXPECT_EQ(OclcNumberDigits("(DLC)12345"), "");
  EXPECT_EQ(OclcNumberDigits(""), "");
  EXPECT_EQ(Collected019Subfields("\x1F" "a999\x1F" "b(OCoLC)ocm00000777\n\x1F" "a888"),
            (std::vector<std::string_view>{"999", "(OCoLC)ocm00000777", "888"}));
  // The empty subfield after a trailing 0x1F is dropped.
  EXPECT_EQ(Collected019Subfields("\x1F" "a1\x1F"), (std::vector<std::string_view>{"1"}));
  EXPECT_TRUE(Collected019Subfields("").empty());
}

}  // namespace
}  // namespace tamsel::testing
