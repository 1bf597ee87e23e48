/*
 * Checks how the field and subfield cursors move, search and report on small records built in
 * memory. A -1 pointer means no current field or subfield, and walks and failed searches leave it
 * there. Field moves take a flag that says whether deleted fields are skipped, but searches always
 * skip them. A tag list holds blank-separated patterns, where X matches any character and a
 * shorter pattern matches by prefix. A search may also take a text, which is remembered for later
 * FldFindNext calls. Test calls report a match without moving the field cursor.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

// 0:001 1:245 2:500(deleted) 3:650 4:650 5:700
Utf8MarcRecordClass Sample() {
  Utf8MarcRecordClass r;
  r.FldAdd("001", "", "123");
  r.FldAdd("245", "10", D("$aCats and dogs$cby me"));
  r.FldAdd("500", "  ", D("$aGone"));
  // FldAdd leaves the new field current, so this deletes the 500 just added, at index 2.
  r.FldDelete();
  r.FldAdd("650", " 0", D("$aCats$xHistory"));
  r.FldAdd("650", " 0", D("$aDogs$xHistory"));
  r.FldAdd("700", "1 ", D("$aSmith, John"));
  return r;
}

// On an empty record every move and search fails, and the pointer stays at -1.
TEST(FieldCursor, EmptyRecord) {
  Utf8MarcRecordClass r;
  EXPECT_FALSE(r.FldMoveFirst(true));
  EXPECT_FALSE(r.FldMoveNext(true));
  EXPECT_FALSE(r.FldMoveTop());
  // Even after FldMoveTop, an empty record is not at the top.
  EXPECT_FALSE(RecordTestAccess::FldAtTop(r));
  EXPECT_FALSE(r.FldFindFirst("245"));
  EXPECT_FALSE(r.FldFindNext("245"));
  EXPECT_FALSE(r.FldFindLast("245"));
  EXPECT_EQ(r.FldPointer(), -1);
}

TEST(FieldCursor, TopLoopSeesEveryLiveFieldOnce) {
  Utf8MarcRecordClass r = Sample();
  std::string seen;
  // FldMoveTop makes field 0 readable but leaves a step before it, so the next move reads it
  // again. The while loop below, which moves before it reads, sees each field once.
  for (bool more = r.FldMoveTop(); more; more = r.FldMoveNext(true)) seen += r.FldTag() + " ";
  EXPECT_EQ(seen, "001 001 245 650 650 700 ");  // the top field is read, then visited
  seen.clear();
  ASSERT_TRUE(r.FldMoveTop());
  while (r.FldMoveNext(true)) seen += r.FldTag() + " ";
  EXPECT_EQ(seen, "001 245 650 650 700 ");
  seen.clear();
  // Walking back past the first field clears the pointer and the found flag.
  ASSERT_TRUE(r.FldMoveBottom());
  while (r.FldMovePrev(true)) seen += r.FldTag() + " ";
  EXPECT_EQ(seen, "700 650 650 245 001 ");
  EXPECT_EQ(r.FldPointer(), -1);
  EXPECT_FALSE(r.FldWasFound());
}

// From field 1, a move that keeps deleted fields stops on the deleted 500 at 2. Moves that skip
// deleted fields jump between 1 and 3. Once past the end, a further move still fails instead of
// starting again at the first field.
TEST(FieldCursor, MovesWithAndWithoutDeleted) {
  Utf8MarcRecordClass r = Sample();
  r.SetFldPointer(1);
  EXPECT_TRUE(r.FldMoveNext(false));
  EXPECT_EQ(r.FldPointer(), 2);
  EXPECT_TRUE(r.FldDeleted());
  EXPECT_TRUE(r.FldMoveNext(true));
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_TRUE(r.FldMovePrev(true));
  EXPECT_EQ(r.FldPointer(), 1);
  EXPECT_TRUE(r.FldMoveLast(true));
  EXPECT_EQ(r.FldTag(), "700");
  EXPECT_FALSE(r.FldMoveNext(true));
  EXPECT_EQ(r.FldPointer(), -1);
  EXPECT_FALSE(r.FldMoveNext(true));
}

TEST(FieldCursor, PointerAssignment) {
  Utf8MarcRecordClass r = Sample();
  // Six fields have indexes 0 to 5, so 6 is one past the end. Every out-of-range value clears the
  // cursor.
  for (int bad : {-5, 6, 100}) {
    r.SetFldPointer(bad);
    EXPECT_EQ(r.FldPointer(), -1);
    EXPECT_FALSE(r.FldWasFound());
  }
  r.SetFldPointer(2);  // a deleted field can be made current
  EXPECT_TRUE(r.FldWasFound());
  // FldNextTag and FldPrevTag count deleted fields: from field 3 the previous tag is the deleted
  // 500.
  EXPECT_EQ(r.FldNextTag(), "650");
  EXPECT_EQ(r.FldPrevTag(), "245");
  r.SetFldPointer(3);
  EXPECT_EQ(r.FldPrevTag(), "500");
  // Making a field current also puts the subfield cursor on its first subfield.
  r.SetFldPointer(1);
  EXPECT_EQ(r.SfdPointer(), 0);
  EXPECT_EQ(r.SfdCode(), "a");
}

TEST(FieldCursor, Searches) {
  Utf8MarcRecordClass r = Sample();
  // The lower-case "1xx" matches nothing here, and the prefix "24" finds the 245.
  EXPECT_TRUE(r.FldFindFirst("1xx 24"));
  EXPECT_EQ(r.FldTag(), "245");
  EXPECT_TRUE(r.FldFindFirst(" 650"));
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_TRUE(r.FldFindNext());
  EXPECT_EQ(r.FldPointer(), 4);
  // Without arguments FldFindNext reuses the last tag list, and when it fails the pointer is -1.
  EXPECT_FALSE(r.FldFindNext());
  EXPECT_EQ(r.FldPointer(), -1);
  EXPECT_FALSE(r.FldFindFirst("500"));  // deleted fields are never found
  EXPECT_TRUE(r.FldFindFirst("245X"));

  EXPECT_TRUE(r.FldFindFirst("650", "dogs"));
  EXPECT_EQ(r.FldPointer(), 4);
  ASSERT_TRUE(r.FldFindFirst("6", "cats"));
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_FALSE(r.FldFindNext("", ""));  // the remembered text stays in force
  EXPECT_TRUE(r.FldFindLast("650"));    // without a text the last search ignores it
  EXPECT_EQ(r.FldPointer(), 4);
  // The remembered text is kept in capitals, whatever case it was given in.
  EXPECT_EQ(RecordTestAccess::FldFindText(r), "CATS");

  // With the text forgotten, the search from the top reaches field 0 itself.
  ASSERT_TRUE(r.FldFindFirst("700"));  // a first search without text forgets the text
  ASSERT_TRUE(r.FldMoveTop());
  EXPECT_TRUE(r.FldFindNext("001"));
  EXPECT_EQ(r.FldPointer(), 0);

  ASSERT_TRUE(r.FldFindFirst("700", "smith"));
  ASSERT_TRUE(r.FldMoveBottom());
  EXPECT_FALSE(r.FldFindPrev("650"));  // neither 650 begins with SMITH

  // With one field and no earlier search, FldFindNext fails but leaves the pointer at 0. An empty
  // list in FldFindFirst fails and clears the pointer.
  Utf8MarcRecordClass empty;
  empty.FldAdd("245", "10", D("$aX"));
  empty.SetFldPointer(0);
  EXPECT_FALSE(empty.FldFindNext());
  EXPECT_EQ(empty.FldPointer(), 0);
  EXPECT_FALSE(empty.FldFindFirst(""));
  EXPECT_EQ(empty.FldPointer(), -1);
}

// A search by tags alone leaves the cursor on the first field found, at its
// first subfield, whatever fields it passed, deleted ones first or last.
TEST(FieldCursor, ASearchByTagsPassesDeletedFieldsAtEitherEnd) {
  Utf8MarcRecordClass r = Sample();
  ASSERT_TRUE(r.FldMoveFirst(true));
  // Field 0 is now deleted as well as the 500 at index 2.
  r.FldDelete();  // the 001: the walk begins at a deleted field
  ASSERT_TRUE(r.FldFindFirst("245"));
  EXPECT_EQ(r.FldPointer(), 1);
  EXPECT_EQ(r.SfdCode(), "a");
  ASSERT_TRUE(r.FldFindFirst("7XX 6"));
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_TRUE(r.FldFindNext());
  EXPECT_EQ(r.FldPointer(), 4);
  ASSERT_TRUE(r.FldMoveLast(true));
  r.FldDelete();  // the 700: the walk ends at a deleted field
  // Every field this list could match is now deleted, so the search fails and clears the pointer.
  EXPECT_FALSE(r.FldFindFirst("7XX 001 500"));
  EXPECT_EQ(r.FldPointer(), -1);
  EXPECT_FALSE(r.FldFindNext());
  ASSERT_TRUE(r.FldFindFirst("65"));
  EXPECT_EQ(r.FldPointer(), 3);
  EXPECT_EQ(r.SfdText(), "Cats");
}

// X is a wildcard only in capitals, a pattern longer than the tag matches only through trailing X,
// and an empty or blank-only list matches nothing. Example: "XXX" matches "12", but "2451" does
// not match "245".
TEST(FieldCursor, TagCompare) {
  Utf8MarcRecordClass r;
  struct Case { const char* list; const char* tag; bool match; };
  const Case cases[] = {{"1XX 6 700", "650", true}, {"1XX 6 700", "100", true}, {"1XX 6 700", "710", false},
                        {"65", "659", true},         {"245X", "245", true},      {"2451", "245", false},
                        {"1xx", "100", false},      {"", "100", false},         {"XXX", "12", true},
                        // Blanks before, between and after the patterns separate them, no more.
                        {"  650", "650", true},     {"100   650  ", "650", true}, {"100    ", "650", false},
                        {" ", "650", false}};
  for (const Case& c : cases) EXPECT_EQ(r.TagCompare(c.list, c.tag), c.match) << c.list << " " << c.tag;
}

// The searches take their tag list in capitals, so a lower-case x is a
// wildcard there, though not in TagCompare itself.
TEST(FieldCursor, SearchListIsTakenInCapitals) {
  Utf8MarcRecordClass r = Sample();
  r.FldAdd("100", "1 ", D("$aName"));
  EXPECT_TRUE(r.FldFindFirst("1xx"));
  EXPECT_EQ(r.FldTag(), "100");
  EXPECT_TRUE(r.FldTestFirst("7x0"));
  EXPECT_FALSE(r.TagCompare("1xx", "100"));
}

// The test calls leave the field pointer at 4 and the found flag set. They do put the subfield
// cursor back to 0 and clear the remembered search text.
TEST(FieldCursor, TestsDoNotMove) {
  Utf8MarcRecordClass r = Sample();
  ASSERT_TRUE(r.FldFindFirst("650", "dogs"));
  r.SetSfdPointer(1);
  EXPECT_FALSE(r.FldTestFirst("500"));
  EXPECT_TRUE(r.FldTestFirst("700"));
  EXPECT_EQ(r.FldPointer(), 4);
  EXPECT_TRUE(r.FldWasFound());
  EXPECT_EQ(r.SfdPointer(), 0);  // reset to the first subfield
  EXPECT_EQ(RecordTestAccess::FldFindText(r), "");
  EXPECT_TRUE(r.FldTestPrev("245"));
  EXPECT_FALSE(r.FldTestNext("245"));
  EXPECT_TRUE(r.FldTestLast("001"));
  EXPECT_EQ(r.FldPointer(), 4);
}

// With $a deleted, forward and backward subfield loops give only b and c. SfdMoveFirst(false)
// still lands on the deleted $a.
TEST(SubfieldCursor, MovesAndReads) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aTitle :$bsub /$cme"));
  ASSERT_EQ(r.FldPointer(), 0);
  r.SetSfdPointer(0);
  r.SfdDelete(false);
  ASSERT_TRUE(r.SfdMoveTop());
  EXPECT_EQ(r.SfdCode(), "");
  EXPECT_EQ(r.SfdText(), "");
  EXPECT_EQ(r.SfdNorm(), "SUB");
  std::string codes;
  while (r.SfdMoveNext(true)) codes += r.SfdCode();
  EXPECT_EQ(codes, "bc");
  EXPECT_EQ(r.SfdPointer(), -1);
  ASSERT_TRUE(r.SfdMoveBottom());
  codes.clear();
  while (r.SfdMovePrev(true)) codes += r.SfdCode();
  EXPECT_EQ(codes, "cb");
  EXPECT_TRUE(r.SfdMoveFirst(false));
  EXPECT_EQ(r.SfdCode(), "a");
  EXPECT_TRUE(r.SfdDeleted());
  r.SetSfdPointer(3);  // HighestSubfield + 1
  // A subfield number out of range clears the subfield cursor.
  EXPECT_EQ(r.SfdPointer(), -1);
  EXPECT_FALSE(r.SfdWasFound());
  r.SetSfdPointer(0);
  EXPECT_TRUE(r.SfdWasFound());
  EXPECT_EQ(r.SfdText(), "Title :");
}

TEST(SubfieldCursor, Searches) {
  Utf8MarcRecordClass r;
  r.FldAdd("650", " 0", D("$aCats$xHistory$xCare$vJuvenile"));
  ASSERT_TRUE(r.SfdMoveTop());
  EXPECT_TRUE(r.SfdFindNext("a"));
  EXPECT_EQ(r.SfdPointer(), 0);
  // The code list "xv" accepts either code, and "care" matches "Care" regardless of case.
  EXPECT_TRUE(r.SfdFindFirst("xv", "care"));
  EXPECT_EQ(r.SfdText(), "Care");
  EXPECT_TRUE(r.SfdFindNext());  // the list stays, the text does not
  EXPECT_EQ(r.SfdText(), "Juvenile");
  EXPECT_FALSE(r.SfdFindNext());
  EXPECT_EQ(r.SfdPointer(), -1);
  EXPECT_TRUE(r.SfdFindLast("x"));
  EXPECT_EQ(r.SfdText(), "Care");
  // The lower-case name Sfdfindprev is the member as the record declares it.
  EXPECT_TRUE(r.Sfdfindprev("x"));
  EXPECT_EQ(r.SfdText(), "History");
  // A failed test leaves the current subfield and its found flag as they were.
  EXPECT_FALSE(r.SfdTestFirst("z"));
  EXPECT_EQ(r.SfdText(), "History");
  EXPECT_TRUE(r.SfdWasFound());
  EXPECT_TRUE(r.SfdTestNext("v"));
  EXPECT_TRUE(r.SfdTestPrev("a"));
  EXPECT_EQ(r.SfdText(), "History");

  // On the control field just added, a search for code 9 succeeds and one for $a fails.
  r.FldAdd("001", "", "123");
  EXPECT_TRUE(r.SfdFindFirst("9"));
  EXPECT_FALSE(r.SfdFindFirst("a"));

  Utf8MarcRecordClass none;
  EXPECT_FALSE(none.SfdFindFirst(""));
  EXPECT_FALSE(none.SfdFindFirst("a"));
  EXPECT_FALSE(none.SfdMoveFirst(true));
  // With no field at all, the subfield counts as deleted.
  EXPECT_TRUE(none.SfdDeleted());
}

}  // namespace
}  // namespace tamsel
