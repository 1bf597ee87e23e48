// The clean-up of an OCLC record (remove list, $5 rules, the 040 test) and
// the run stamp.
#include "run/loop/oclc_record_cleanup.h"

#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "run/state/run_stamp.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::MakeRecord;

// Walks the fields from FldMoveFirst through FldMoveNext and puts a space after each tag, so every
// expected list ends in a space and an empty record gives "".
std::string Tags(Utf8MarcRecordClass& record) {
  std::string tags;
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) tags += record.FldTag() + " ";
  return tags;
}

// The 880 goes with its 650 wherever that 650 is deleted.
Fields Sample() {
  // The second 650 links to the 880 through $6 (880-01 and 650-01), and the $5 codes mix DLC,
  // DLC-R. and CtY, so each case below keeps a different set.
  return {{"001", "ocm1"},        {"040", "  $aDLC$beng"},          {"245", "10$aTitle."},
          {"500", "  $aNote.$5CtY"}, {"650", " 0$aBirds.$5DLC-R."}, {"650", " 0$6880-01$aFish.$5CtY"},
          {"651", " 0$aOhio."},     {"700", "1 $aSmith.$5DLC"},      {"880", " 0$6650-01$aVernacular fish."}};
}

TEST(OclcRecordCleanup, RemoveListDeletesEveryFieldOfItsTags) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(MakeRecord(Sample()));
  // Deleting 650 also takes the 880 linked to the second 650; a tag not present or an empty list
  // deletes nothing and returns false.
  EXPECT_TRUE(DeleteListedFields(record, "500 650"));
  EXPECT_EQ(Tags(record), "001 040 245 651 700 ");
  EXPECT_FALSE(DeleteListedFields(record, "505"));
  EXPECT_FALSE(DeleteListedFields(record, ""));

  // An 880 on the list takes the link off its regular field.
  record.SetMarcRecordIn(MakeRecord(Sample()));
  EXPECT_TRUE(DeleteListedFields(record, "880"));
  EXPECT_EQ(Tags(record), "001 040 245 500 650 650 651 700 ");
  // Moves to the second 650, the one whose $6 pointed at the deleted 880: its $6 is gone and its
  // $a is the first subfield left.
  ASSERT_TRUE(record.FldFindFirst("650") && record.FldFindNext("650"));
  EXPECT_FALSE(record.SfdFindFirst("6"));
  EXPECT_TRUE(record.SfdFindFirst("a"));
  EXPECT_EQ(record.SfdText(), "Fish.");
}

TEST(OclcRecordCleanup, Subfield5Rules) {
  struct Case {
    const char* why;
    int group;
    const char* codes;
    const char* tags;
  } cases[] = {
      {"6XX with DLC keeps DLC-R., deletes CtY", 6, " DLC ", "001 040 245 500 650 651 700 "},
      {"6XX without codes deletes each 6XX with $5", 6, "  ", "001 040 245 500 651 700 "},
      {"5XX rule with CtY keeps the 500", 5, " CtY ", "001 040 245 500 650 650 651 700 880 "},
      {"7XX rule with another code", 7, " NNC ", "001 040 245 500 650 650 651 880 "},
  };
  for (const Case& c : cases) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(MakeRecord(Sample()));
    // Only the entry for the case's tag group is set; the codes are the $5 codes to keep, and
    // blank codes delete every field of that group carrying $5.
    std::array<Subfield5Rule, 10> rules{};
    rules[static_cast<std::size_t>(c.group)] = Subfield5Rule{true, c.codes};
    ApplySubfield5Rules(record, rules);
    EXPECT_EQ(Tags(record), c.tags) << c.why;
  }
  // Surrounding spaces, a trailing period and the "-R" suffix are dropped before codes are
  // compared.
  EXPECT_EQ(Subfield5Code(" DLC-R. "), "DLC");
  EXPECT_EQ(Subfield5Code("CtY."), "CtY");
}

// Pieces are space-separated, each a subfield code and its whole value: "aGPO beng" matches
// through $beng, while "aDL" and "aDLCX" match nothing.
TEST(OclcRecordCleanup, Omission040ComparesWholePieces) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(MakeRecord(Sample()));
  EXPECT_TRUE(OmittedBy040Codes(record, "aDLC"));
  EXPECT_TRUE(OmittedBy040Codes(record, "aGPO beng"));
  EXPECT_FALSE(OmittedBy040Codes(record, "aDLCX"));
  EXPECT_FALSE(OmittedBy040Codes(record, "aDL"));
  EXPECT_FALSE(OmittedBy040Codes(record, ""));
}

// The stamp keeps the date's digits, a period, then the time's digits: "2024-01-02 03:04:05" gives
// "20240102.030405".
TEST(RunStamp, DigitsOfTheStartDateAndTime) {
  const DateTimeValue start{2024, 1, 2, 3, 4, 5};
  EXPECT_EQ(RunTimeText(start), "2024-01-02 03:04:05");
  EXPECT_EQ(RunStampOf(RunTimeText(start)), "20240102.030405");
  EXPECT_EQ(RunStampOf("2013-12-31 23:59:58"), "20131231.235958");
}

}  // namespace
}  // namespace tamsel
