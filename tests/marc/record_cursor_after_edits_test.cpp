// Where the field and subfield cursors stand after each kind of edit.
#include <gtest/gtest.h>

#include <functional>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

// 0:245 $a $b $c   1:500 $a   2:650 $a $x
Utf8MarcRecordClass Sample() {
  // Builds a fresh three-field record; each edit case calls this again, so no edit sees another's
  // changes.
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aTitle :$bsub /$cme."));
  r.FldAdd("500", "  ", D("$aNote."));
  r.FldAdd("650", " 0", D("$aCats$xHistory."));
  return r;
}

// One edit and where it must leave the cursors; a subfield pointer of -1 with sfdWasFound false
// means no current subfield.
struct EditCase {
  const char* name;
  std::function<void(Utf8MarcRecordClass&)> edit;
  int fldPointer;
  int sfdPointer;
  bool sfdWasFound;
};

// The tag "70" in the refused case has two characters; the add fails and the cursor stays on field
// 1, subfield 0, where SetFldPointer put it. In the delete-field case the cursor stays at index 1,
// because a deleted field keeps its place.
TEST(CursorAfterEdits, Table) {
  const EditCase cases[] = {
      {"add field", [](Utf8MarcRecordClass& r) { r.FldAdd("700", "1 ", D("$aName$eauthor.")); }, 3, 1, true},
      {"add empty field", [](Utf8MarcRecordClass& r) { r.FldAdd("700", "1 ", ""); }, 3, -1, false},
      {"refused field", [](Utf8MarcRecordClass& r) { r.SetFldPointer(1); r.FldAdd("70", "1 ", D("$aX")); }, 1, 0, true},
      {"add subfield", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); r.SfdAdd("c", "two"); }, 0, 3, true},
      {"insert before", [](Utf8MarcRecordClass& r) { r.SetFldPointer(2); r.SetSfdPointer(1); r.SfdInsertBefore("v", "Juv"); }, 2, 2, true},
      {"change in place keeps the subfield number",
       [](Utf8MarcRecordClass& r) { r.SetFldPointer(2); r.SetSfdPointer(1); r.SfdChange("x", "Care"); }, 2, 1, true},
      {"change to fewer subfields", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); r.SetSfdPointer(2); r.SetFldText(D("$aOnly")); }, 0, -1, false},
      {"delete subfield", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); r.SetSfdPointer(1); r.SfdDelete(false); }, 0, 1, true},
      {"delete field", [](Utf8MarcRecordClass& r) { r.SetFldPointer(1); r.FldDelete(); }, 1, 0, true},
      {"shift subfield", [](Utf8MarcRecordClass& r) { r.SetIgnoreSfdOrder(true); r.SetFldPointer(0); r.SetSfdPointer(0); r.SfdShiftRight(); }, 0, 0, true},
      {"shift field", [](Utf8MarcRecordClass& r) { r.SetFldPointer(1); r.FldShiftUp(); }, 1, 0, true},
      {"failed find", [](Utf8MarcRecordClass& r) { r.SetFldPointer(0); r.SfdFindFirst("z"); }, 0, -1, false},
  };
  // Each case is labelled with its name, so a failing expectation shows which edit broke.
  for (const EditCase& c : cases) {
    Utf8MarcRecordClass r = Sample();
    c.edit(r);
    EXPECT_EQ(r.FldPointer(), c.fldPointer) << c.name;
    EXPECT_EQ(r.SfdPointer(), c.sfdPointer) << c.name;
    EXPECT_EQ(r.SfdWasFound(), c.sfdWasFound) << c.name;
  }
}

// Deletion only marks a field or subfield. Field searches skip a marked field, and FldText leaves
// out a marked subfield. Undelete brings back both, and the cursors stay where they were.
TEST(CursorAfterEdits, DeleteAndUndelete) {
  Utf8MarcRecordClass r = Sample();
  r.SetFldPointer(1);
  r.FldDelete();
  EXPECT_TRUE(r.FldDeleted());
  EXPECT_FALSE(r.FldFindFirst("500"));
  r.SetFldPointer(1);
  r.FldUndelete();
  EXPECT_FALSE(r.FldDeleted());
  EXPECT_TRUE(r.FldFindFirst("500"));
  r.SetFldPointer(2);
  r.SetSfdPointer(1);
  r.SfdDelete(false);
  EXPECT_EQ(r.FldText(), D("$aCats"));
  EXPECT_TRUE(r.SfdDeleted());
  r.SfdUndelete();
  EXPECT_FALSE(r.SfdDeleted());
  EXPECT_EQ(r.FldText(), D("$aCats$xHistory."));
  EXPECT_EQ(r.SfdPointer(), 1);
}

// The subfield added after $t is current with number 4, the next free one, while CodesOfCurrent
// lists it second. The record then names the field among those whose order changed.
TEST(CursorAfterEdits, InsertedSubfieldMovesIntoPlaceAndStaysCurrent) {
  Utf8MarcRecordClass r;
  r.FldAdd("100", "1 ", D("$aA$dD$eE$tT"));
  ASSERT_EQ(CodesOfCurrent(r), "adet");
  ASSERT_TRUE(r.SfdMoveLast(true));
  r.SfdInsertAfter("a", "Second");
  EXPECT_EQ(CodesOfCurrent(r), "aadet");
  EXPECT_EQ(r.SfdPointer(), 4);
  EXPECT_EQ(r.SfdText(), "Second");
  EXPECT_TRUE(r.SfdOrderChanged());
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "100");
  // On the new 100 the $d inserted before $a ends up after it. FldsWithSfdsOutOfOrder still gives
  // the tag once, not once per field.
  r.FldAdd("100", "1 ", D("$aB"));
  r.SfdInsertBefore("d", "x");  // before $a: moved right once
  EXPECT_EQ(CodesOfCurrent(r), "ad");
  EXPECT_EQ(r.FldsWithSfdsOutOfOrder(), "100");
}

}  // namespace
}  // namespace tamsel
