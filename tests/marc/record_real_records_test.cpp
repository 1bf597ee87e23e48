// Walks and edits every record of the shared record files: cursors see every
// field and subfield, re-adding a record field by field gives the same
// record, and no edit on a real record breaks the chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"
#include "shared_record_texts.h"

namespace tamsel {
namespace {

using testing::SharedRecordTexts;

namespace fs = std::filesystem;

// Every field as tag, indicators and text, read through the field cursor.
std::vector<std::string> ThroughCursor(Utf8MarcRecordClass& r) {
  std::vector<std::string> out;
  for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
    std::string subfields;
    if (r.SfdMoveTop()) {
      while (r.SfdMoveNext(true)) subfields += std::string(1, Utf8MarcRecordClass::kDelimiter) + r.SfdCode() + r.SfdText();
    }
    if (!r.FldIsControl()) {
      EXPECT_EQ(subfields, r.FldText()) << r.FldTag();
    }
    out.push_back(r.FldTag() + "|" + r.FldInd() + "|" + r.FldText());
  }
  return out;
}

TEST(RealRecords, CursorsAndRebuilding) {
  const std::vector<std::string> texts = SharedRecordTexts();
  ASSERT_GT(texts.size(), 400u);
  int loaded = 0;
  for (const std::string& text : texts) {
    Utf8MarcRecordClass r;
    r.SetMarcRecordIn(text);
    if (r.FldCount() == 0) continue;
    ++loaded;
    const std::vector<std::string> fields = ThroughCursor(r);
    EXPECT_EQ(fields, ThroughCursor(r));

    Utf8MarcRecordClass copy;
    copy.SetCharacterSetOut(r.CharacterSetOut());
    RecordTestAccess::SetFormat(copy, r.MarcRecordFormat());
    for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
      copy.FldAdd(r.FldTag(), r.FldInd(), r.FldText());
    }
    EXPECT_EQ(ThroughCursor(copy), fields);
  }
  EXPECT_GT(loaded, 400);
}

TEST(RealRecords, EditsKeepChainsWhole) {
  for (const std::string& text : SharedRecordTexts()) {
    Utf8MarcRecordClass r;
    r.SetMarcRecordIn(text);
    if (r.FldCount() == 0) continue;
    const std::vector<std::string> before = ThroughCursor(r);
    int steps = 0;
    for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
      ASSERT_LT(++steps, 3 * r.FldCount() + 10) << r.FldTag() << " " << r.FldPointer() << " " << r.MarcRecordFormat() << " " << Shown(r.FldText());
      const int field = r.FldPointer();
      const std::string fieldText = r.FldText();
      r.FldChange(r.FldTag(), r.FldInd(), fieldText);  // same values, rebuilt
      r.SetFldPointer(field == r.FldPointer() ? field : r.FldPointer());
      EXPECT_EQ(r.FldText(), fieldText);
      const int highest = RecordTestAccess::Field(r, r.FldPointer()).HighestSubfield;
      for (int s = 0; s <= highest; ++s) {
        r.SetSfdPointer(s);
        r.SfdShiftRight();
        r.SfdShiftLeft();
        r.SfdDelete(true);
        r.SfdUndelete();
      }
      const int next = RecordTestAccess::Field(r, r.FldPointer()).NextField;
      r.FldShiftDown();
      if (RecordTestAccess::Field(r, r.FldPointer()).NextField != next) r.FldShiftUp();  // and back up again
    }
    EXPECT_EQ(ThroughCursor(r).size(), before.size());
  }
}

}  // namespace
}  // namespace tamsel
