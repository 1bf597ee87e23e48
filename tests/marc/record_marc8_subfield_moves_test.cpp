// Subfields of a record held in MARC-8 that change places, by the subfield
// order or a shift, keep their characters: an escape that stands right
// before a delimiter names the sets of the next subfield, and goes with it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "test_octets.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Delimiters;
using testing::ToHex;

std::string Build(const std::string& tag, const std::string& field, char coding) {
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "ocm123");
  writer.AddField("008", "", "130101s2013    ru            000 0 rus d");
  writer.AddField(tag, "", Delimiters(field));
  std::string leader = "00000nam a2200000 a 4500";
  leader[9] = coding;
  return writer.Finish(leader);
}

std::string FieldText(Utf8MarcRecordClass& r, const std::string& tag) {
  return r.FldFindFirst(tag) ? r.FldInd() + r.FldText() : std::string("<none>");
}

struct MovedCase {
  const char* what;
  std::string tag;
  std::string marc8;     // "$" for the delimiter
  std::string utf8;      // the same text keyed in UTF-8
  std::string expected;  // both, read in UTF-8
};

const std::string kSmo = "\xD1\x81\xD0\xBC\xD0\xBE";          // смо
const std::string kMoskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // Москва
const std::string kTom = "\xD1\x82\xD0\xBE\xD0\xBC";          // том

const std::vector<MovedCase>& Cases() {
  static const std::vector<MovedCase> cases = {
      {"an escape before the delimiter of a subfield moved to the end", "260",
       "  $aMoskva :$b\x1B(N$KSMO\x1B(B,$c2013.", "  $aMoskva :$b$K" + kSmo + ",$c2013.",
       "  $aMoskva :$c2013.$K" + kSmo + ","},
      {"an escape before the delimiter of a subfield moved to the front", "260",
       "  $aMoskva :\x1B(N$3TOM 1\x1B(B$bNauka,$c2013.", "  $aMoskva :$3" + kTom + " 1$bNauka,$c2013.",
       "  $3" + kTom + " 1$aMoskva :$bNauka,$c2013."},
      {"a subfield in its own sets beside one whose escape goes with the next", "260",
       "  $a\x1B(NmOSKWA\x1B(B :$b\x1B(N$KSMO\x1B(B,$c2013.", "  $a" + kMoskva + " :$b$K" + kSmo + ",$c2013.",
       "  $a" + kMoskva + " :$c2013.$K" + kSmo + ","},
      {"a moved subfield that names its own sets", "260",
       "  $aMoskva :$K\x1B(NSMO\x1B(B,$c2013.", "  $aMoskva :$K" + kSmo + ",$c2013.",
       "  $aMoskva :$c2013.$K" + kSmo + ","},
      {"an escape before a subfield that moves away lends its sets to no other", "245",
       "10$aTitle\x1B(N$6880-01$bSMO", "10$aTitle$6880-01$bSMO", "10$6880-01$aTitle$bSMO"},
  };
  return cases;
}

// Read into UTF-8, the record held in MARC-8 gives what the record keyed in
// UTF-8 gives: the subfield order moves the subfields while the record is
// still in MARC-8, and each keeps its characters.
TEST(RecordMarc8SubfieldMoves, ReadInUtf8AsTheSameTextKeyedInUtf8) {
  for (const MovedCase& c : Cases()) {
    Utf8MarcRecordClass marc8;
    marc8.SetMarcRecordIn(Build(c.tag, c.marc8, ' '));
    Utf8MarcRecordClass utf8;
    utf8.SetMarcRecordIn(Build(c.tag, c.utf8, 'a'));
    EXPECT_EQ(ToHex(FieldText(utf8, c.tag)), ToHex(Delimiters(c.expected))) << c.what;
    EXPECT_EQ(ToHex(FieldText(marc8, c.tag)), ToHex(Delimiters(c.expected))) << c.what;
    EXPECT_EQ(marc8.MarcRecordOut().substr(24), utf8.MarcRecordOut().substr(24)) << c.what;
  }
}

// Held in MARC-8 and written so, the moved subfields read as they did: the
// record read again in UTF-8 gives the same text.
TEST(RecordMarc8SubfieldMoves, HeldInMarc8TheyReadAsBefore) {
  for (const MovedCase& c : Cases()) {
    Utf8MarcRecordClass held;
    held.SetCharacterSetIn("M");
    held.SetCharacterSetOut("M");
    held.SetMarcRecordIn(Build(c.tag, c.marc8, ' '));
    const std::string written = held.MarcRecordOut();
    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(written);
    EXPECT_EQ(ToHex(FieldText(again, c.tag)), ToHex(Delimiters(c.expected))) << c.what;
    held.SetCharacterSetOut("U");
    EXPECT_EQ(ToHex(FieldText(held, c.tag)), ToHex(Delimiters(c.expected))) << c.what;
  }
}

// A field in order keeps its octets: nothing is written anew where nothing
// moves.
TEST(RecordMarc8SubfieldMoves, AFieldInOrderKeepsItsOctets) {
  Utf8MarcRecordClass held;
  held.SetCharacterSetIn("M");
  held.SetCharacterSetOut("M");
  const std::string field = "  $aMoskva :$b\x1B(NNAUKA\x1B(B,$c2013.";
  held.SetMarcRecordIn(Build("260", field, ' '));
  EXPECT_EQ(ToHex(FieldText(held, "260")), ToHex(Delimiters(field)));
}

// A shift exchanges two subfields; each keeps its characters, in either
// direction, the order rules left aside.
TEST(RecordMarc8SubfieldMoves, AShiftKeepsTheCharactersOfBoth) {
  for (const bool right : {false, true}) {
    Utf8MarcRecordClass held;
    held.SetCharacterSetIn("M");
    held.SetCharacterSetOut("M");
    held.SetIgnoreSfdOrder(true);
    held.SetMarcRecordIn(Build("500", "  $aNote\x1B(N$5SMO\x1B(B.", ' '));
    ASSERT_TRUE(held.FldFindFirst("500"));
    ASSERT_TRUE(held.SfdFindFirst(right ? "a" : "5"));
    if (right) {
      held.SfdShiftRight();
    } else {
      held.SfdShiftLeft();
    }
    held.SetCharacterSetOut("U");
    EXPECT_EQ(ToHex(FieldText(held, "500")), ToHex(Delimiters("  $5" + kSmo + ".$aNote"))) << right;
  }
}

}  // namespace
}  // namespace tamsel
