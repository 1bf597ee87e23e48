/*
 * Exercises FldAdd on a fresh Utf8MarcRecordClass in each test. Each test checks the stored tag,
 * indicators and text through FieldsInOrder and the field accessors, along with the current-field
 * pointer and the changed and modified flags. The cases cover repairs made on the way in, the
 * fixed length of the 008 by record format, the single live 008, and placement under starting
 * tables versus the built-in bibliographic order. They also cover the pairing of a 245 with its
 * linked 880 and the force-first argument.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

using Fields = std::vector<std::string>;

TEST(FieldAdding, RepairsWhatItIsGiven) {
  struct Case {
    std::string tag, ind, text;
    std::string shown;  // "" when refused
  };
  // Each row pairs an input with its expected display, or with "" when the add is refused. A 245
  // whose $6 names 245 is filed as 880, while one linking to 880 stays 245. Text without a
  // subfield code gains $a, a non-digit indicator becomes a blank, a third indicator character is
  // dropped, and a tag that is not three digits is refused.
  const Case cases[] = {
      {"245", "10", "$6245-01$aTitle", "880 10 $6245-01$aTitle"},
      {"245", "10", "$6880-01$aTitle", "245 10 $6880-01$aTitle"},
      {"500", "", "Plain note", "500    $aPlain note"},
      {"500", "x1", "$aNote", "500  1 $aNote"},
      {"500", "104", "$aNote", "500 10 $aNote"},
      {"001", "", "$a12345", "001 12345"},
      {"24A", "10", "$aTitle", ""},
      {"24", "10", "$aTitle", ""},
      {"2450", "10", "$aTitle", ""},
  };
  for (const Case& c : cases) {
    Utf8MarcRecordClass r;
    r.FldAdd(c.tag, c.ind, D(c.text));
    if (c.shown.empty()) {
      EXPECT_EQ(r.FldCount(), 0) << c.tag;
      EXPECT_EQ(r.FldPointer(), -1);
    } else {
      ASSERT_EQ(FieldsInOrder(r).size(), 1u) << c.tag;
      EXPECT_EQ(FieldsInOrder(r)[0], c.shown);
      EXPECT_EQ(r.FldPointer(), 0);
      EXPECT_TRUE(r.FldChanged());
    }
  }
  // SetForceInvalidIndicatorValues(false) turns the indicator repair off, so the same "x1" that
  // became " 1" in the table is kept as given.
  Utf8MarcRecordClass keep;
  keep.SetForceInvalidIndicatorValues(false);
  keep.FldAdd("500", "x1", D("$aNote"));
  EXPECT_EQ(keep.FldInd(), "x1");
}

TEST(FieldAdding, FixedLengthOf008) {
  Utf8MarcRecordClass r;
  // A 38-character 008 is padded with two blanks to 40. A second 008 add overwrites the start of
  // the existing one instead of adding a field, so "ab" replaces the first two x's and the count
  // stays 1.
  r.FldAdd("008", "", std::string(38, 'x'));
  EXPECT_EQ(r.FldText(), std::string(38, 'x') + "  ");
  r.FldAdd("008", "", "ab");
  EXPECT_EQ(r.FldCount(), 1);
  EXPECT_EQ(r.FldText(), "ab" + std::string(36, 'x') + "  ");

  Utf8MarcRecordClass h;
  // Under format H the 008 length is 32, so 45 characters are cut to 32.
  RecordTestAccess::SetFormat(h, "H");
  h.FldAdd("008", "", std::string(45, 'y'));
  EXPECT_EQ(h.FldText(), std::string(32, 'y'));

  Utf8MarcRecordClass e;
  e.FldAdd("008", "", "");
  EXPECT_EQ(e.FldText(), std::string(40, ' '));
  EXPECT_EQ(e.SfdCode(), "9");
}

TEST(FieldAdding, DeletedOrUndeleted008) {
  Utf8MarcRecordClass r;
  // While the first 008 is deleted, a new add makes a second field rather than overwriting, and
  // the 008 pointer follows the live one. Undeleting the old 008 is refused while another live 008
  // exists, and succeeds once that one is deleted.
  r.FldAdd("008", "", "old");
  r.FldDelete();
  r.FldAdd("008", "", "new");
  EXPECT_EQ(r.FldCount(), 2);
  EXPECT_EQ(FieldsInOrder(r), (Fields{"008 new" + std::string(37, ' ')}));
  EXPECT_EQ(RecordTestAccess::Fld008Pointer(r), 1);
  r.SetFldPointer(0);
  r.FldUndelete();  // another 008 took its place
  EXPECT_TRUE(r.FldDeleted());
  r.SetFldPointer(1);
  r.FldDelete();
  r.SetFldPointer(0);
  r.FldUndelete();
  EXPECT_FALSE(r.FldDeleted());
  EXPECT_EQ(RecordTestAccess::Fld008Pointer(r), 0);
}

TEST(FieldAdding, InputOrderWithStartingTables) {
  Utf8MarcRecordClass r;
  // Without a SetDefaultFldOrder call the record keeps arrival order, and MarcRecordModified stays
  // false.
  for (const char* tag : {"650", "245", "100", "001"}) r.FldAdd(tag, "  ", D("$aX"));
  EXPECT_EQ(FieldsInOrder(r), (Fields{"650    $aX", "245    $aX", "100    $aX", "001 X"}));
  EXPECT_FALSE(r.MarcRecordModified());
}

TEST(FieldAdding, BuiltInBibliographicOrder) {
  Utf8MarcRecordClass r;
  // Adds in key order leave the record unmodified. The 100 added last is placed before the 245,
  // becomes the current field, and marks the record modified.
  r.SetDefaultFldOrderBib();
  r.FldAdd("001", "", "123");
  r.FldAdd("245", "10", D("$aTitle"));
  r.FldAdd("650", " 0", D("$aCats"));
  EXPECT_FALSE(r.MarcRecordModified());
  r.FldAdd("100", "1 ", D("$aName"));
  EXPECT_EQ(r.FldTag(), "100");
  EXPECT_EQ(FieldsInOrder(r), (Fields{"001 123", "100 1  $aName", "245 10 $aTitle", "650  0 $aCats"}));
  EXPECT_TRUE(r.MarcRecordModified());

  Utf8MarcRecordClass n;
  n.SetDefaultFldOrderBib();
  // SetMakeNoChange(true) appends the out-of-order 100 at the end instead, reporting
  // FldsOutOfOrder while leaving the record unmodified.
  n.SetMakeNoChange(true);
  n.FldAdd("245", "10", D("$aTitle"));
  n.FldAdd("650", " 0", D("$aCats"));
  n.FldAdd("100", "1 ", D("$aName"));
  EXPECT_EQ(FieldsInOrder(n).back(), "100 1  $aName");
  EXPECT_TRUE(n.FldsOutOfOrder());
  EXPECT_FALSE(n.MarcRecordModified());
}

TEST(FieldAdding, PairedFieldsStandTogether) {
  // Either order of adding the 245 and its 880 gives the same result: the 880 sits right after its
  // 245, ahead of the 500.
  for (bool linkedFirst : {true, false}) {
    Utf8MarcRecordClass r;
    r.SetDefaultFldOrderBib();
    r.FldAdd("100", "1 ", D("$aName"));
    r.FldAdd("500", "  ", D("$aNote"));
    if (linkedFirst) {
      r.FldAdd("245", "10", D("$6880-01$aTitle"));
      r.FldAdd("880", "10", D("$6245-01/(3/r$aVernacular"));
    } else {
      r.FldAdd("880", "10", D("$6245-01/(3/r$aVernacular"));
      r.FldAdd("245", "10", D("$6880-01$aTitle"));
    }
    EXPECT_EQ(FieldsInOrder(r), (Fields{"100 1  $aName", "245 10 $6880-01$aTitle", "880 10 $6245-01/(3/r$aVernacular",
                                        "500    $aNote"}))
        << linkedFirst;
  }
}

TEST(FieldAdding, ForceToFirstPosition) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  r.FldAdd("650", " 0", D("$aFirst"));
  r.FldAdd("650", " 0", D("$aSecond"));
  // The fourth argument true puts the third 650 ahead of the earlier 650s. A 700 added the same
  // way still lands last, after everything present.
  r.FldAdd("650", " 0", D("$aThird"), true);
  EXPECT_EQ(FieldsInOrder(r), (Fields{"650  0 $aThird", "650  0 $aFirst", "650  0 $aSecond"}));
  r.FldAdd("700", "1 ", D("$aLast"), true);
  EXPECT_EQ(FieldsInOrder(r).back(), "700 1  $aLast");
}

}  // namespace
}  // namespace tamsel
