// The read-only walk shows what the cursor shows, without moving it; the
// cursor keeper puts the cursor back, also when an exception leaves.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"
#include "shared_record_texts.h"

namespace tamsel {
namespace {

using testing::SharedRecordTexts;

// Every field and subfield as the cursor reads them.
std::vector<std::string> ThroughCursor(Utf8MarcRecordClass& r) {
  // Moves the record's own cursor through every field and subfield, so it can't take a const
  // record.
  std::vector<std::string> out;
  for (bool more = r.FldMoveFirst(true); more; more = r.FldMoveNext(true)) {
    out.push_back(std::to_string(r.FldPointer()) + " " + r.FldTag() + "|" + r.FldInd() + "|" + r.FldText());
    for (bool sfd = r.SfdMoveFirst(true); sfd; sfd = r.SfdMoveNext(true)) {
      out.push_back("  " + std::to_string(r.SfdPointer()) + " " + r.SfdCode() + "|" + r.SfdText() + "|" +
                    r.SfdNorm() + "|" + r.SfdNormNaco());
    }
  }
  return out;
}

// Uses only the const ranges and prints the same line shape, indices included, so equality also
// checks that both walks report the same indices. Indicators are left empty for control fields, to
// match what the cursor gives for them.
std::vector<std::string> ThroughWalk(const Utf8MarcRecordClass& r) {
  std::vector<std::string> out;
  for (const RecordField& field : r.LiveFields()) {
    const std::string ind = field.IsControl() ? std::string() : field.Indicators();
    out.push_back(std::to_string(field.Index()) + " " + field.Tag() + "|" + ind + "|" + field.Text());
    for (const RecordSubfield& sf : field.Subfields()) {
      out.push_back("  " + std::to_string(sf.Index()) + " " + sf.Code() + "|" + sf.Text() + "|" + sf.Norm() + "|" +
                    sf.NormNaco());
    }
  }
  return out;
}

TEST(RecordWalk, EmptyRecordHasNoFields) {
  // A default-built const record gives an empty range whose begin equals its end.
  const Utf8MarcRecordClass r;
  EXPECT_TRUE(r.LiveFields().empty());
  EXPECT_EQ(r.LiveFields().begin(), r.LiveFields().end());
}

TEST(RecordWalk, LeavesOutDeletedFieldsAndSubfieldsAndKeepsOrder) {
  Utf8MarcRecordClass r;
  r.FldAdd("001", "", "ocm1");
  r.FldAdd("650", " 0", D("$aCats$xBehavior$vJuvenile."));
  r.FldAdd("245", "10", D("$aTitle /$cBy me."));
  r.FldAdd("500", "  ", D("$aGone."));
  r.FldAdd("100", "1 ", D("$aAuthor."));
  ASSERT_TRUE(r.FldFindFirst("500"));
  r.FldDelete();
  ASSERT_TRUE(r.FldFindFirst("650"));
  ASSERT_TRUE(r.SfdFindFirst("x"));
  r.SfdDelete();
  ASSERT_TRUE(r.FldFindFirst("001"));
  const int field = r.FldPointer();
  const int subfield = r.SfdPointer();

  std::vector<std::string> tags;
  std::string codes650;
  // The cast picks the const overload of LiveFields.
  for (const RecordField& f : static_cast<const Utf8MarcRecordClass&>(r).LiveFields()) {
    tags.push_back(f.Tag());
    if (f.Tag() != "650") continue;
    for (const RecordSubfield& sf : f.Subfields()) codes650 += sf.Code();
    EXPECT_EQ(f.Text(), D("$aCats$vJuvenile."));
  }
  // Fields are expected in the order they were added, not sorted by tag.
  EXPECT_EQ(tags, (std::vector<std::string>{"001", "650", "245", "100"}));  // input order
  EXPECT_EQ(codes650, "av");
  // The cursor is still on 001 after the walk.
  EXPECT_EQ(r.FldPointer(), field);
  EXPECT_EQ(r.SfdPointer(), subfield);
  // ThroughCursor moves the cursor, so it runs only after the cursor checks above.
  EXPECT_EQ(ThroughWalk(r), ThroughCursor(r));
}

TEST(RecordWalk, AgreesWithTheCursorOnSharedRecords) {
  const std::vector<std::string> texts = SharedRecordTexts();
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) {
    Utf8MarcRecordClass r;
    r.SetMarcRecordIn(text);
    // Some deletions, so the walk has something to leave out.
    if (r.FldFindFirst("5")) r.FldDelete();
    if (r.FldFindFirst("6") && r.SfdMoveFirst(true)) r.SfdDelete();
    const std::vector<std::string> walked = ThroughWalk(r);
    // The leader labels the record when a comparison fails.
    EXPECT_EQ(walked, ThroughCursor(r)) << r.GetLeaderValue(0, 24);
  }
}

TEST(CursorKeeper, PutsTheCursorBackEvenWhenAnExceptionLeaves) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aTitle$bsub$cresp"));
  r.FldAdd("650", " 0", D("$aCats"));
  ASSERT_TRUE(r.FldFindFirst("245"));
  ASSERT_TRUE(r.SfdFindFirst("b"));
  const int field = r.FldPointer();
  const int subfield = r.SfdPointer();
  try {
    // With both flags, the keeper restores field and subfield when the throw unwinds the try
    // block.
    const Utf8MarcRecordClass::CursorKeeper keeper(
        r, Utf8MarcRecordClass::CursorKeeper::kField | Utf8MarcRecordClass::CursorKeeper::kSubfield);
    ASSERT_TRUE(r.FldFindFirst("650"));
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(r.FldPointer(), field);
  EXPECT_EQ(r.SfdPointer(), subfield);
  EXPECT_EQ(r.SfdCode(), "b");

  {
    // The field alone: the subfield cursor goes to the field's first subfield.
    const Utf8MarcRecordClass::CursorKeeper keeper(r);
    r.FldMoveLast(true);
  }
  EXPECT_EQ(r.FldPointer(), field);
  EXPECT_EQ(r.SfdCode(), "a");
}

TEST(CursorKeeper, TestsDoNotMoveTheCursorOrTheSearch) {
  Utf8MarcRecordClass r;
  r.FldAdd("245", "10", D("$aTitle$bsub"));
  r.FldAdd("650", " 0", D("$aCats"));
  r.FldAdd("650", " 0", D("$aDogs"));
  ASSERT_TRUE(r.FldFindFirst("650"));
  // Finds 245 without moving the cursor off the first 650 or replacing the running search, so
  // FldFindNext goes on to the next 650.
  EXPECT_TRUE(r.FldTestFirst("245"));
  EXPECT_EQ(r.FldText(), D("$aCats"));
  EXPECT_TRUE(r.FldFindNext());  // still searching for 650
  EXPECT_EQ(r.FldText(), D("$aDogs"));
  ASSERT_TRUE(r.FldFindFirst("245"));
  ASSERT_TRUE(r.SfdFindFirst("a"));
  // SfdTestNext also leaves the subfield cursor on a.
  EXPECT_TRUE(r.SfdTestNext("b"));
  EXPECT_EQ(r.SfdCode(), "a");
}

}  // namespace
}  // namespace tamsel
