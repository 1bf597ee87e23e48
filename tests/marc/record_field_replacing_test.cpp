/*
 * Tests the setters that change the current field (tag, text, indicators), the readers that return
 * parts of it, and the insert and shift calls that place fields relative to it. A tag change
 * either edits the field in place or, when the built-in order does not allow the new tag where the
 * field stands, deletes it and adds a new field. Refused tags leave everything untouched. Under
 * starting tables an insertion goes exactly where asked; under a built-in order a field that does
 * not fit is handed to the adder, as are an 008 and a linked 880.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

using Fields = std::vector<std::string>;

TEST(FieldReplacing, RefusedTagLeavesTheFieldAsItWas) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  r.FldAdd("008", "", std::string(40, 'x'));
  r.FldAdd("245", "10", D("$aTitle"));
  r.FldAdd("650", " 0", D("$aCats"));
  // Clearing the changed flags first lets each refused tag show that nothing was marked changed.
  r.FldChangedClearAll();
  // A letter in the tag, two digits, four digits and 008 are each refused for the 650: pointer,
  // tag and flags stay as they were.
  for (const char* bad : {"2X5", "24", "6500", "008"}) {
    r.SetFldPointer(2);
    r.SetFldTag(bad);
    EXPECT_EQ(r.FldPointer(), 2) << bad;
    EXPECT_EQ(r.FldTag(), "650") << bad;
    EXPECT_FALSE(r.FldDeleted()) << bad;
    EXPECT_FALSE(r.FldChanged()) << bad;
  }
  EXPECT_EQ(r.FldCount(), 3);
}

TEST(FieldReplacing, InPlaceOrAnew) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  r.FldAdd("001", "", "1");
  r.FldAdd("245", "10", D("$aTitle"));
  r.FldAdd("650", " 0", D("$aCats"));
  r.SetFldPointer(1);
  r.SetFldTag("246");  // still fits between its neighbours
  EXPECT_EQ(r.FldPointer(), 1);
  EXPECT_EQ(r.FldCount(), 3);
  r.SetFldPointer(2);
  r.SetFldTag("100");  // belongs before the 246: added anew
  // The old 650 stays as a deleted field at index 2 and the new one is appended at index 3. The
  // count is therefore 4, while FieldsInOrder lists three.
  EXPECT_EQ(r.FldCount(), 4);
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_EQ(r.FldText(), D("$aCats"));
  EXPECT_EQ(FieldsInOrder(r), (Fields{"001 1", "100  0 $aCats", "246 10 $aTitle"}));
  r.SetFldPointer(2);
  EXPECT_TRUE(r.FldDeleted());
}

TEST(FieldReplacing, TextAndIndicatorSetters) {
  Utf8MarcRecordClass r;
  r.FldAdd("500", "  ", D("$aOld"));
  // Text without a leading subfield code gains $a, as with FldAdd.
  r.SetFldText("Plain");
  EXPECT_EQ(r.FldText(), D("$aPlain"));
  // An empty second indicator becomes a blank, and SetFldInd with one character blanks the second.
  r.SetFldInd1("1");
  r.SetFldInd2("");
  EXPECT_EQ(r.FldInd(), "1 ");
  r.SetFldInd2("4");
  EXPECT_EQ(r.FldInd(), "14");
  EXPECT_EQ(r.FldInd1(), "1");
  EXPECT_EQ(r.FldInd2(), "4");
  r.SetFldInd("7");
  EXPECT_EQ(r.FldInd(), "7 ");
  // An empty tag is ignored, while empty text is stored as empty and still marks the field
  // changed.
  r.SetFldTag("");
  EXPECT_EQ(r.FldTag(), "500");
  EXPECT_EQ(r.FldPointer(), 0);
  r.SetFldText("");
  EXPECT_EQ(r.FldText(), "");
  EXPECT_EQ(r.FldTag(), "500");
  EXPECT_TRUE(r.FldChanged());

  // An 008 carries no indicators, so SetFldInd1 leaves the indicators empty and the text
  // unchanged.
  r.FldAdd("008", "", std::string(40, '0'));
  r.SetFldInd1("1");
  EXPECT_EQ(r.FldInd(), "");
  EXPECT_EQ(r.FldText(), std::string(40, '0'));
}

TEST(FieldReplacing, EmptyingA245WithSubfieldHKeepsNothing) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aTitle$h[sound recording]$bsub"));
  // Emptying the text leaves no subfield at all, $h included.
  r.SetFldText("");
  EXPECT_EQ(r.FldText(), "");
}

TEST(FieldReplacing, PreservedLeadingNumericSubfields) {
  Utf8MarcRecordClass r;
  // With leading numeric subfields preserved, a new text lacking $6 and $8 keeps the old leading
  // ones in front, while the $0 after $u is replaced. A new text bringing its own $6 replaces the
  // old $6, which then follows the kept $8.
  r.SetPreserveLeadingNumericSubfields(true);
  r.FldAdd("856", "40", D("$6880-01$81\\c$uOld$0after"));  // no rule: arrival order
  r.SetFldText(D("$uNew"));
  EXPECT_EQ(Shown(r.FldText()), "$6880-01$81\\c$uNew");
  r.SetFldText(D("$6880-02$uNewer"));
  EXPECT_EQ(Shown(r.FldText()), "$81\\c$6880-02$uNewer");
}

TEST(FieldReading, TrueTagAndSomeSubfields) {
  Utf8MarcRecordClass r;
  r.FldAdd("880", "10", D("$6245-01/(3/r$aTitle"));
  // FldTagTrue reads the tag from an 880's $6. An 880 without $6, and any other tag, give their
  // own tag.
  EXPECT_EQ(r.FldTagTrue(), "245");
  r.FldAdd("880", "  ", D("$aNo link"));
  EXPECT_EQ(r.FldTagTrue(), "880");
  r.FldAdd("650", " 0", D("$aCats$xHistory$0http://x"));
  EXPECT_EQ(r.FldTagTrue(), "650");
  // The first argument keeps only the listed codes, and the second drops the listed ones.
  EXPECT_EQ(r.FldTextWithOnlyCertainSubfields("", "0"), D("$aCats$xHistory"));
  r.FldAdd("245", "10", D("$aT$bB$cC"));
  EXPECT_EQ(r.FldTextWithOnlyCertainSubfields("ab", ""), D("$aT$bB"));
  // Deleting the third subfield, $c, leaves $a and $b.
  r.SetSfdPointer(2);
  r.SfdDelete(false);
  EXPECT_EQ(r.FldText(), D("$aT$bB"));
  // An 008 text has no subfields and is returned as stored.
  r.FldAdd("008", "", std::string(40, '1'));
  EXPECT_EQ(r.FldText(), std::string(40, '1'));
}

TEST(FieldReading, MarksAndChangedFlags) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aT"));
  r.FldAdd("500", "  ", D("$aN"));
  EXPECT_FALSE(r.FldBoolean1());
  r.SetFldBoolean1(true);
  r.SetFldBoolean2(true);
  EXPECT_TRUE(r.FldBoolean1());
  EXPECT_TRUE(r.FldBoolean2());
  // FldChangedClearAll clears the flags without moving the current field, even when the pointer is
  // -1.
  r.FldChangedClearAll();
  EXPECT_EQ(r.FldPointer(), 1);
  EXPECT_FALSE(r.FldChanged());
  r.SetFldChanged(true);
  EXPECT_TRUE(r.FldChanged());
  r.SetFldPointer(-1);
  r.FldDelete();
  r.FldChangedClearAll();
  EXPECT_EQ(r.FldPointer(), -1);
  EXPECT_TRUE(r.FldDeleted());
  std::string t, i, x;
  r.SetFldPointer(0);
  // FldGetInfo fills the three strings with the tag, indicators and text of the current field.
  r.FldGetInfo(t, i, x);
  EXPECT_EQ(t + "|" + i + "|" + Shown(x), "245|10|$aT");
}

TEST(FieldInsertion, StartingTablesPutFieldsWhereAsked) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aT"));
  r.FldAdd("500", "  ", D("$aN"));
  r.SetFldPointer(0);
  // Without a built-in order, inserting before the first field makes the new one first, leaves it
  // unmarked as changed, and gives plain text a $a.
  r.FldInsertBefore("100", "1 ", "Name");
  EXPECT_EQ(RecordTestAccess::FldFirst(r), r.FldPointer());
  EXPECT_FALSE(r.FldChanged());
  // FldMoveLast followed by FldInsertAfter appends at the end.
  r.FldMoveLast(true);
  r.FldInsertAfter("650", " 0", D("$aCats"));
  EXPECT_EQ(RecordTestAccess::FldLast(r), r.FldPointer());
  EXPECT_EQ(FieldsInOrder(r), (Fields{"100 1  $aName", "245 10 $aT", "500    $aN", "650  0 $aCats"}));
  r.SetFldPointer(1);  // the 500
  // The 500 moves above the 245 while FldPointer stays 1, so the pointer follows the field, not
  // its place in order.
  r.FldShiftUp();
  EXPECT_EQ(FieldsInOrder(r), (Fields{"100 1  $aName", "500    $aN", "245 10 $aT", "650  0 $aCats"}));
  EXPECT_EQ(r.FldPointer(), 1);
  // Two shifts down take the 500 past the 245 and the 650 to the end.
  r.FldShiftDown();
  r.FldShiftDown();
  EXPECT_EQ(FieldsInOrder(r).back(), "500    $aN");
  // A one-character indicator, a letter indicator and a four-digit tag are refused, leaving four
  // fields. An empty indicator string is taken as two blanks.
  r.FldInsertAfter("500", "1", D("$aX"));
  r.FldInsertAfter("500", "a1", D("$aX"));
  r.FldInsertAfter("2450", "  ", D("$aX"));
  EXPECT_EQ(r.FldCount(), 4);
  r.FldInsertAfter("500", "", D("$aX"));
  EXPECT_EQ(r.FldInd(), "  ");
  r.FldInsertAfter("245", "10", D("$6245-01$aX"));  // no 880 recognition here
  EXPECT_EQ(r.FldTag(), "245");
}

TEST(FieldInsertion, BuiltInOrderDecidesWhetherTheFieldFits) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  r.FldAdd("001", "", "1");
  r.FldAdd("245", "10", D("$aT"));
  r.FldAdd("650", " 0", D("$aCats"));
  r.SetFldPointer(1);
  // Under the built-in order a 250 fits after the 245 and goes there. A 100 asked after the 245
  // does not fit and is filed before it.
  r.FldInsertAfter("250", "  ", D("$aEd."));
  EXPECT_EQ(r.FldTag(), "250");
  r.SetFldPointer(1);
  r.FldInsertAfter("100", "1 ", D("$aName"));
  EXPECT_EQ(FieldsInOrder(r), (Fields{"001 1", "100 1  $aName", "245 10 $aT", "250    $aEd.", "650  0 $aCats"}));
  r.SetFldPointer(1);
  // A 500 asked before the 100 is likewise filed by order, landing after the 250 at place 4.
  r.FldInsertBefore("500", "  ", D("$aNote"));
  EXPECT_EQ(FieldsInOrder(r)[4], "500    $aNote");
  r.SetFldPointer(4);  // the 650
  r.FldShiftUp();      // different keys
  EXPECT_EQ(FieldsInOrder(r)[4], "500    $aNote");
  // Between 650s with equal keys the shift is allowed, so the new Dogs 650 moves above Cats.
  r.FldAdd("650", " 0", D("$aDogs"));
  r.FldShiftUp();
  EXPECT_EQ(FieldsInOrder(r)[5], "650  0 $aDogs");
  EXPECT_EQ(FieldsInOrder(r)[6], "650  0 $aCats");
}

TEST(FieldInsertion, NoCurrentFieldAndDeletedNeighbours) {
  Utf8MarcRecordClass r;
  r.FldAdd("100", "1 ", D("$aA"));
  r.FldAdd("245", "10", D("$aB"));
  r.FldAdd("500", "  ", D("$aC"));
  r.FldDelete();
  r.SetFldPointer(-1);
  // With no current field, the insert lands before the 245, the last live field, not before the
  // deleted 500.
  r.FldInsertBefore("246", "  ", D("$aNew"));
  EXPECT_EQ(FieldsInOrder(r), (Fields{"100 1  $aA", "246    $aNew", "245 10 $aB"}));

  // Shifting down past a deleted field moves the field the caller means.
  Utf8MarcRecordClass s;
  s.FldAdd("500", "  ", D("$a1"));
  s.FldAdd("500", "  ", D("$a2"));
  s.FldDelete();
  s.FldAdd("500", "  ", D("$a3"));
  s.SetFldPointer(0);
  // Only $a1 and $a3 are live, so $a1 moves below $a3 and the pointer stays 0.
  s.FldShiftDown();
  EXPECT_EQ(FieldsInOrder(s), (Fields{"500    $a3", "500    $a1"}));
  EXPECT_EQ(s.FldPointer(), 0);

  Utf8MarcRecordClass d;
  d.FldAdd("500", "  ", D("$a1"));
  d.FldDelete();
  d.SetFldPointer(-1);
  // When every field is deleted, the insert still leaves one live field.
  d.FldInsertBefore("500", "  ", D("$a2"));
  EXPECT_EQ(FieldsInOrder(d), (Fields{"500    $a2"}));
}

// Insertions that hand over to the field adder or to the 008 setter.
TEST(FieldInsertion, RefusedOrHandedOverInsertions) {
  Utf8MarcRecordClass r;
  r.SetDefaultFldOrderBib();
  r.FldAdd("001", "", "1");
  r.FldAdd("245", "10", D("$6880-01$aT"));
  r.FldAdd("650", " 0", D("$aCats"));
  ASSERT_EQ(r.FldTag(), "650");

  // An 008 does not fit after the 650: no trace of the attempt, and the
  // adder files it (fitted to its length) after the 001.
  r.FldInsertAfter("008", "", std::string(38, 'x'));
  EXPECT_EQ(r.FldCount(), 4);
  // Fld008Pointer names index 3, the newly added field, even though it shows second in order.
  EXPECT_EQ(RecordTestAccess::Fld008Pointer(r), 3);
  EXPECT_EQ(FieldsInOrder(r), (Fields{"001 1", "008 " + std::string(38, 'x') + "  ", "245 10 $6880-01$aT",
                                      "650  0 $aCats"}));

  // With an 008 in the record, inserting another overwrites its start.
  r.SetFldPointer(0);
  r.FldInsertBefore("008", "", "yy");
  EXPECT_EQ(r.FldCount(), 4);
  EXPECT_EQ(r.FldPointer(), 0);
  EXPECT_EQ(r.Get008Value(0, 3), "yyx");

  // A linked 880 goes where the adder pairs it, whatever field is current.
  r.SetFldPointer(0);
  r.FldInsertAfter("880", "10", D("$6245-01$aT"));
  EXPECT_EQ(r.FldTag(), "880");
  EXPECT_EQ(FieldsInOrder(r)[3], "880 10 $6245-01$aT");
}

}  // namespace
}  // namespace tamsel
