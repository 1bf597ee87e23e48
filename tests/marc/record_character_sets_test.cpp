// Character sets of a record: loading in one set and holding or writing in
// another, decomposition of UTF-8 input, named characters of the output set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"
#include "test_octets.h"
#include "expect_raised.h"

namespace tamsel {
namespace {

using tamsel::testing::ExpectRaised;

// Fields are added with empty indicators, so any indicators are the first two octets of each text.
// The coding goes into leader/09, which the tests set to 'a' for UTF-8 input and to a blank
// otherwise.
std::string Build(const std::vector<std::pair<std::string, std::string>>& fields, char coding) {
  iso2709::RecordWriter writer;
  for (const auto& [tag, text] : fields) writer.AddField(tag, "", text);
  std::string leader = "00000nam a2200000 a 4500";
  leader[9] = coding;
  return writer.Finish(leader);
}

std::string FieldText(Utf8MarcRecordClass& r, const std::string& tag) {
  return r.FldFindFirst(tag) ? r.FldText() : std::string("<none>");
}

// Subfield-order testing and the removal of duplicative 035 fields are turned off, so those steps
// play no part in the field texts compared below.
void Prepare(Utf8MarcRecordClass& r) {
  r.SetTestSubfieldOrder(false);
  r.SetRemoveDuplicative035Fields(false);
}

// The record has an 066 naming a further set, a 245 with a mark before its base letter and an
// escape sequence, and an 880 whose $a lies between escape sequences; it is built in MARC-8 with a
// blank leader/09.
const std::string kMarc8Record = Build({{"001", "ocm123"},
                                        {"008", "850101s1985    fr            000 0 fre d"},
                                        {"066", "  \x1f" "c(N"},
                                        {"245", "14\x1f" "aThe caf\xE2" "e :\x1f" "bH\x1B" "b2\x1Bs" "O."},
                                        {"880", "10\x1f" "6245-01/(N\x1f" "a\x1B(NmOSKWA\x1B(B"}},
                                       ' ');

// With no sets given, a record with a blank leader/09 is read as MARC-8 and held in UTF-8.
TEST(RecordCharacterSets, Marc8RecordLoadsAsUtf8) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(kMarc8Record);
  EXPECT_EQ(r.CharacterSetIn(), "M");
  EXPECT_EQ(r.CharacterSetOut(), "U");
  EXPECT_TRUE(r.MarcRecordTranslated());
  // The mark that comes before its base in MARC-8 follows it in UTF-8, and escaped runs become
  // UTF-8 with the escapes gone.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aThe cafe\xCC\x81 :\x1f" "bH\xE2\x82\x82O.");
  EXPECT_EQ(FieldText(r, "880"), "\x1f" "6245-01/(N\x1f" "a\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
  // 066 names MARC-8 character sets, so it is dropped once the record is UTF-8, and leader/09
  // becomes 'a'.
  EXPECT_EQ(FieldText(r, "066"), "<none>");
  EXPECT_EQ(r.Leader()[9], 'a');
  EXPECT_EQ(FieldText(r, "001"), "ocm123");
}

TEST(RecordCharacterSets, Utf8RecordToMarc8AndBack) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(kMarc8Record);
  const std::string utf8Title = FieldText(r, "245");
  // Changing the output set of a held record translates it at once.
  r.SetCharacterSetOut("M");
  EXPECT_EQ(r.CharacterSetOut(), "M");
  // The return escape is written as ESC ( B rather than the two octets of the input, so the MARC-8
  // text is not octet for octet the input.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aThe caf\xE2" "e :\x1f" "bH\x1B" "b2\x1B(BO.");
  // Leaving UTF-8 makes the 066 again, naming the set the 880 uses.
  EXPECT_EQ(FieldText(r, "066"), "\x1f" "c(N");
  EXPECT_EQ(r.Leader()[9], ' ');
  r.SetCharacterSetOut("U");
  // Unlike the MARC-8 text, the UTF-8 text comes back exactly.
  EXPECT_EQ(FieldText(r, "245"), utf8Title);
  EXPECT_EQ(FieldText(r, "066"), "<none>");
}

TEST(RecordCharacterSets, TranslatingAHeldRecordLeavesTheCursorOnItsField) {
  // Out of UTF-8 a 066 is added; into UTF-8 it goes again.
  struct Case {
    const char* tag;
    const char* set;
  };
  // The cursor must stay on the same control, data or 880 field even though a 066 is added or
  // removed, and for L as well.
  const Case cases[] = {{"245", "M"}, {"001", "M"}, {"880", "M"}, {"245", "U"}, {"001", "L"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.set);
    Utf8MarcRecordClass r;
    Prepare(r);
    r.SetMarcRecordIn(kMarc8Record);
    if (std::string(c.set) == "U") r.SetCharacterSetOut("M");
    ASSERT_TRUE(r.FldFindFirst(c.tag));
    const int at = r.FldPointer();
    r.SetCharacterSetOut(c.set);
    EXPECT_EQ(r.FldPointer(), at);
    EXPECT_EQ(r.FldTag(), c.tag);
  }
}

TEST(RecordCharacterSets, BlankCarryingAMarkKeepsItsMarkInMarc8) {
  // A blank with an acute at the end of $a: in MARC-8 the blank follows the
  // mark and ends the subfield, and it is the mark's base, not padding.
  const std::string title = "\x1f" "axx \xCC\x81\x1f" "bz";
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "1"}, {"245", "00" + title}}, 'a'));
  ASSERT_EQ(FieldText(r, "245"), title);
  r.SetCharacterSetOut("M");
  // The mark comes first, then the blank that bears it, then the delimiter.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "axx\xE2 \x1f" "bz");
  // written and read again as MARC-8, and back in UTF-8
  Utf8MarcRecordClass again;
  Prepare(again);
  again.SetCharacterSetOut("M");
  // Reading the written MARC-8 again keeps the blank, because it carries the mark and is not
  // padding.
  again.SetMarcRecordIn(r.MarcRecordOut());
  EXPECT_EQ(FieldText(again, "245"), "\x1f" "axx\xE2 \x1f" "bz");
  r.SetCharacterSetOut("U");
  EXPECT_EQ(FieldText(r, "245"), title);
  // Padding blanks still go.
  r.SetMarcRecordIn(Build({{"001", "1"}, {"245", "00\x1f" "axx  \x1f" "bz"}}, 'a'));
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "axx\x1f" "bz");
}

// The sharp s is a MARC-8 character (C7): UTF-8 input keeps it, the MARC-8
// writer holds it as C7 and reads it back, and a name keeps its spelling.
TEST(RecordCharacterSets, SharpSIsKeptThroughMarc8) {
  const std::string title = "\x1f" "aDie Stra\xC3\x9F" "e der O\xCC\x88lsucher /\x1f" "cHans Gro\xC3\x9F.";
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aDie Stra\xC3\x9F" "e der \xC3\x96lsucher /\x1f"
                                                        "cHans Gro\xC3\x9F."}},
                          'a'));
  // The precomposed O with umlaut of the input is split into base and mark, while the sharp s
  // stays one character.
  EXPECT_EQ(FieldText(r, "245"), title);
  r.SetCharacterSetOut("M");
  const std::string marc8Title = "\x1f" "aDie Stra\xC7" "e der \xE8Olsucher /\x1f" "cHans Gro\xC7.";
  EXPECT_EQ(FieldText(r, "245"), marc8Title);
  const std::string marc8 = r.MarcRecordOut();
  // MarcRecordOut writes the held MARC-8 texts into the record unchanged.
  EXPECT_NE(marc8.find(marc8Title), std::string::npos);
  Utf8MarcRecordClass again;
  Prepare(again);
  again.SetMarcRecordIn(marc8);
  // With default settings the blank leader/09 makes the record MARC-8, and it comes back to the
  // decomposed UTF-8 title.
  EXPECT_EQ(again.CharacterSetIn(), "M");
  EXPECT_EQ(FieldText(again, "245"), title);
}

TEST(RecordCharacterSets, SettingTheSameSetTranslatesNothing) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(kMarc8Record);
  ASSERT_TRUE(r.MarcRecordTranslated());
  r.SetCharacterSetOut("U");
  // Asking again for the set already held neither clears the flag nor translates again.
  EXPECT_TRUE(r.MarcRecordTranslated());
  const std::string title = FieldText(r, "245");
  // Case and blanks of the output code are ignored, so 'u ' names the set in force and leaves the
  // text alone.
  r.SetCharacterSetOut("u ");
  EXPECT_EQ(FieldText(r, "245"), title);
}

TEST(RecordCharacterSets, InvalidCodesRaise380) {
  Utf8MarcRecordClass r;
  // The input code is checked as given, so lower case is refused here although the output code
  // accepts it.
  EXPECT_THROW(r.SetCharacterSetIn("u"), RaisedError);
  EXPECT_THROW(r.SetCharacterSetOut("X"), RaisedError);
  // Output code Y is accepted and reported as M.
  r.SetCharacterSetOut("Y");
  EXPECT_EQ(r.CharacterSetOut(), "M");
}

TEST(RecordCharacterSets, Utf8InputIsDecomposedExceptControlFields) {
  const std::string rec = Build({{"008", "850101s1985    fr \xC3\xA9          000 0 fre d"},
                                 {"245", "10\x1f" "aCaf\xC3\xA9  au lait"}},
                                'a');
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(rec);
  EXPECT_TRUE(r.CharactersDecomposed());
  // Here the double blank also becomes one, but it stays when decomposition is turned off, as
  // below, or when the input needs none.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCafe\xCC\x81 au lait");
  // Control field 008 keeps its precomposed octets.
  EXPECT_NE(FieldText(r, "008").find("\xC3\xA9"), std::string::npos);

  Utf8MarcRecordClass kept;
  Prepare(kept);
  kept.SetDisableUtf8Decomposition(true);
  kept.SetMarcRecordIn(rec);
  EXPECT_EQ(FieldText(kept, "245"), "\x1f" "aCaf\xC3\xA9  au lait");
}

TEST(RecordCharacterSets, WindowsLatin1IsNotLeftInMarc8) {
  const std::string rec = Build({{"245", "10\x1f" "aCaf\xC3\xA9 \xE2\x82\xAC"}}, 'a');
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(rec);
  r.SetCharacterSetOut("L");
  // Under L the letter and the euro sign are single octets, and leader/09 is blank as for the
  // other non-UTF-8 sets.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCaf\xE9 \x80");
  EXPECT_EQ(r.Leader()[9], ' ');
  r.SetCharacterSetOut("U");
  // Taken back in, the euro sign is spelled out as the Windows-1252 input does.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCafe\xCC\x81 euro");
  EXPECT_EQ(r.Leader()[9], 'a');
}

TEST(RecordCharacterSets, Marc8AndOExchangeScriptL) {
  const std::string rec = Build({{"001", "ocm0000001"}, {"245", "10\x1f" "a5 \xC1."}}, ' ');
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetCharacterSetIn("M");
  r.SetCharacterSetOut("M");
  r.SetMarcRecordIn(rec);
  ASSERT_EQ(FieldText(r, "245"), "\x1f" "a5 \xC1.");
  r.SetCharacterSetOut("O");
  // The octet for this character differs between M, O and V; each change remaps it, and returning
  // to M restores the original.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "a5 \xBE.");
  r.SetCharacterSetOut("V");
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "a5 \xA0.");
  r.SetCharacterSetOut("M");
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "a5 \xC1.");
}

TEST(RecordCharacterSets, NamedCharactersFollowTheOutputSet) {
  Utf8MarcRecordClass r;
  // Under UTF-8 output the names give UTF-8 sequences, and under M they give single octets,
  // escape-wrapped sequences, or an empty text where M has no such character.
  EXPECT_EQ(r.MarcUmlaut(), "\xCC\x88");
  EXPECT_EQ(r.MarcAlpha(), "\xCE\xB1");
  EXPECT_EQ(r.MarcLScript(), "\xE2\x84\x93");
  EXPECT_EQ(r.MarcRightToLeftMarker(), "\xE2\x80\x8F");
  EXPECT_EQ(r.MarcTverdiiZnak(), "\xCA\xBA");
  EXPECT_EQ(r.MarcNonSortBegin(), "\x88");
  r.SetCharacterSetOut("M");
  EXPECT_EQ(r.MarcUmlaut(), "\xE8");
  EXPECT_EQ(r.MarcAlpha(), "\x1Bga\x1Bs");
  EXPECT_EQ(r.MarcSuperscript2(), "\x1Bp2\x1Bs");
  EXPECT_EQ(r.MarcLScript(), "\xC1");
  EXPECT_EQ(r.MarcRightToLeftMarker(), "");
  EXPECT_EQ(r.MarcTverdiiZnak(), "\xB7");
  EXPECT_EQ(r.MarcDoubleWidthTilde(), "");
  r.SetCharacterSetOut("V");
  // V and O have their own octets for some names and share others with M.
  EXPECT_EQ(r.MarcDegree(), "\x90");
  EXPECT_EQ(r.MarcLScript(), "\xA0");
  EXPECT_EQ(r.MarcAlpha(), "\xAF");
  EXPECT_EQ(r.MarcSubscriptParensRight(), "\xDD");
  EXPECT_EQ(r.MarcUmlaut(), "\xE8");
  r.SetCharacterSetOut("O");
  EXPECT_EQ(r.MarcLScript(), "\xBE");
  EXPECT_EQ(r.MarcDegree(), "\xC0");
  r.SetCharacterSetOut("L");
  EXPECT_EQ(r.MarcLScript(), "\xC1");
}

TEST(RecordCharacterSets, DoubleWidthDiacriticsFollowTheSetting) {
  const std::string rec = Build({{"245", "10\x1f" "at\xEF\xB8\xA0s\xEF\xB8\xA1"}}, 'a');
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(rec);
  // Turning the setting on translates the held record again, so the two half marks become one
  // double-width mark after the first letter, and turning it off restores the halves.
  r.SetUseDoubleWidthDiacritics(true);
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "at\xCD\xA1s");
  r.SetUseDoubleWidthDiacritics(false);
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "at\xEF\xB8\xA0s\xEF\xB8\xA1");
}

TEST(RecordCharacterSets, CharacterizeTheLoadedRecord) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetCharacterSetIn("M");
  r.SetCharacterSetOut("M");
  // a degree sign read in Latin, and an escape
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aStra\xC7" "e \xC0 \x1B(N\xC0"}}, ' '));
  ASSERT_GT(r.FldCount(), 0);
  // With the octet outside any escape the guess is O, and in the next load, where it appears only
  // after the escape, the guess stays M.
  EXPECT_EQ(r.CharacterizeCharacterSet(), "O");
  // the same octet read in extended Cyrillic is none
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aStra\xC7" "e \x1B(N\xC0"}}, ' '));
  ASSERT_GT(r.FldCount(), 0);
  EXPECT_EQ(r.CharacterizeCharacterSet(), "M");
  // a loaded record that declares UTF-8 is "U" whatever its octets
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "a\x93\x1C"}}, 'a'));
  ASSERT_GT(r.FldCount(), 0);
  EXPECT_EQ(r.CharacterizeCharacterSet(), "U");
  // Given a text, CharacterizeCharacterSet judges that text instead of the loaded record, and
  // these octets give V.
  EXPECT_EQ(r.CharacterizeCharacterSet(Build({{"245", "10\x1f" "a\x93"}}, ' ')), "V");
}

TEST(RecordCharacterSets, SharedMarc8FilesLoadAsUtf8AndGoBack) {
  for (const char* name : {"diacritic4.mrc", "cyrillic_capital_e.mrc", "marc8.mrc", "selectedRecs.mrc"}) {
    Utf8MarcFileClass file;
    // TAMSEL_SHARED_DATA names the directory that holds the shared sample records.
    file.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/" + name);
    std::string text;
    Utf8MarcRecordClass r;
    Prepare(r);
    while (file.ReadNextRecord(text)) {
      // Both sets are reset before each load, because a load can change the input set the object
      // reports.
      r.SetCharacterSetIn("U");
      r.SetCharacterSetOut("U");
      r.SetMarcRecordIn(text);
      if (r.FldCount() == 0) continue;
      const std::string utf8 = r.MarcRecordOut();
      // Once held in UTF-8, a loaded record must keep no stored untranslatable octets and no
      // escapes.
      EXPECT_EQ(utf8.find("[MARC+"), std::string::npos) << name;
      EXPECT_EQ(utf8.find('\x1B'), std::string::npos) << name;
      r.SetCharacterSetOut("M");
      r.SetCharacterSetOut("U");
      // A pass through M and back must reproduce the same written record.
      EXPECT_EQ(r.MarcRecordOut(), utf8) << name;
    }
  }
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

TEST(RecordCharacterSets, StoredPreferenceTurnsDecompositionOff) {
  const char* dir = std::getenv("TAMSEL_CONFIG_DIR");
  ASSERT_NE(dir, nullptr);
  std::filesystem::create_directories(dir);
  // The preferences file goes in the directory named by TAMSEL_CONFIG_DIR, and its flag value is
  // written in mixed case.
  const std::string path = std::string(dir) + "/ZerudidCat.Preferences.ini";
  {
    std::ofstream out(path);
    out << "[Preferences]\nBypassAutoDecompose=tRuE\n";
  }
  const std::string rec = Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aCaf\xC3\xA9"}}, 'a');
  Utf8MarcRecordClass allowed;
  Prepare(allowed);
  // Leave is given before loading, so the stored preference keeps the title precomposed.
  allowed.SetReferringToZerudidIsOK(true);
  allowed.SetMarcRecordIn(rec);
  EXPECT_EQ(FieldText(allowed, "245"), "\x1f" "aCaf\xC3\xA9");
  EXPECT_FALSE(allowed.CharactersDecomposed());

  // Without leave to refer to the client the preference is not read.
  Utf8MarcRecordClass notAllowed;
  Prepare(notAllowed);
  notAllowed.SetMarcRecordIn(rec);
  // Leave is given only after a first load; the second load still decomposes, so the preference is
  // expected not to be read here.
  notAllowed.SetReferringToZerudidIsOK(true);
  notAllowed.SetMarcRecordIn(rec);
  EXPECT_EQ(FieldText(notAllowed, "245"), "\x1f" "aCafe\xCC\x81");
  // Removing the file keeps the preference from reaching other loads that use the same directory.
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

// Tag, indicators and text of every field but 066, in field order.
std::string AllFieldsBut066(Utf8MarcRecordClass& r) {
  std::string all;
  if (!r.FldMoveFirst(true)) return all;
  do {
    // In a do-while, continue jumps to the condition, so FldMoveNext still moves past the 066.
    if (r.FldTag() == "066") continue;
    all += r.FldTag() + r.FldInd() + r.FldText() + "\n";
  } while (r.FldMoveNext(true));
  return all;
}

TEST(RecordCharacterSets, SharedUtf8RecordsGoToMarc8AndBack) {
  for (const char* name : {"pride-and-prejudice-fixed.mrc", "sample1.mrc", "utf8_with_leader_flag.mrc"}) {
    Utf8MarcFileClass file;
    file.OpenFile(std::string(TAMSEL_SHARED_DATA) + "/records/" + name);
    std::string text;
    Utf8MarcRecordClass r;
    Prepare(r);
    int records = 0;
    while (file.ReadNextRecord(text)) {
      if (!testing::ValidUtf8(text)) continue;  // damaged octets cannot come back as they were
      r.SetCharacterSetIn("U");
      r.SetCharacterSetOut("U");
      r.SetMarcRecordIn(text);
      if (r.FldCount() == 0) continue;
      // 066 is left out of the comparison, since the MARC-8 pass may add one that the UTF-8 pass
      // removes.
      const std::string utf8 = AllFieldsBut066(r);
      r.SetCharacterSetOut("M");
      // Leader/09 is blank while the record is held in MARC-8.
      EXPECT_EQ(r.Leader()[9], ' ');
      r.SetCharacterSetOut("U");
      EXPECT_EQ(AllFieldsBut066(r), utf8) << name << " record " << records;
      ++records;
    }
    EXPECT_GT(records, 0) << name;
  }
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

TEST(RecordCharacterSets, DirectionalPatternOnlyForExactlyUlc) {
  Utf8MarcRecordClass r;
  // ULC is held and reported as U, with UseLcBidiPattern turned on.
  r.SetCharacterSetOut("ULC");
  EXPECT_EQ(r.CharacterSetOut(), "U");
  EXPECT_TRUE(r.UseLcBidiPattern());
  // Only the exact upper-case code turns the pattern on; ulc and ULC with a trailing blank give
  // plain U, and a later M turns it off.
  r.SetCharacterSetOut("ulc");
  EXPECT_FALSE(r.UseLcBidiPattern());
  r.SetCharacterSetOut("ULC");
  r.SetCharacterSetOut("ULC ");
  EXPECT_EQ(r.CharacterSetOut(), "U");
  EXPECT_FALSE(r.UseLcBidiPattern());
  r.SetCharacterSetOut("ULC");
  r.SetCharacterSetOut("M");
  EXPECT_FALSE(r.UseLcBidiPattern());
  // After "ULC" and then "M" a load ends in MARC-8.
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aCaf\xC3\xA9"}}, 'a'));
  EXPECT_EQ(r.CharacterSetOut(), "M");
  // The later M request decides the set, so the UTF-8 title is translated to MARC-8 on load.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCaf\xE2" "e");
}

TEST(RecordCharacterSets, UlcLoadMarksHebrew880) {
  const std::string rec = Build({{"001", "ocm0000001"},
                                 {"245", "10\x1f" "6880-01\x1f" "aTitle"},
                                 {"880", "10\x1f" "6245-01/(2/r\x1f" "a\x1B(2`a\x1B(B"}},
                                ' ');
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetCharacterSetOut("ULC");
  r.SetMarcRecordIn(rec);
  EXPECT_EQ(r.CharacterSetOut(), "U");
  // The orientation code r in $6 makes the load put the octets that MarcRightToLeftMarker gives in
  // UTF-8 at the end of $6 and at the start of $a.
  EXPECT_EQ(FieldText(r, "880"),
            "\x1f" "6245-01/(2/r\xE2\x80\x8F\x1f" "a\xE2\x80\x8F\xD7\x90\xD7\x91");
}

// A change of the output set writes the record first, so a held leader whose
// entry map does not end "00" is settled then; a load that keeps the set
// leaves it as read.
TEST(RecordCharacterSets, SetChangeSettlesLeaderEntryMap) {
  struct Case {
    char coding;            // leader/09 of the input
    const char* setBefore;  // output set in force when loading
    const char* setAfter;   // output set given afterwards ("" for none)
    const char* endAfterLoad;
    const char* endAfterChange;
  };
  const Case cases[] = {
      {' ', "M", "", "10", "10"},    // loaded in its own set: untouched
      {' ', "U", "", "00", "00"},    // translated on load: written first
      {' ', "M", "U", "10", "00"},   // translated later
      {'a', "U", "M", "10", "00"},
      {'a', "U", "U", "10", "00"},   // the same set: written all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.coding) + c.setBefore + c.setAfter);
    std::string text = Build({{"001", "ocm1"}, {"245", "10\x1f" "aPlain title."}}, c.coding);
    // Octets 22 and 23, the last two of the entry map, are set to 10 so that a rewrite shows as
    // 00.
    text[22] = '1';
    text[23] = '0';
    Utf8MarcRecordClass r;
    Prepare(r);
    r.SetCharacterSetOut(c.setBefore);
    r.SetMarcRecordIn(text);
    ASSERT_GT(r.FldCount(), 0);
    EXPECT_EQ(r.Leader().substr(22), c.endAfterLoad);
    if (*c.setAfter != '\0') r.SetCharacterSetOut(c.setAfter);
    EXPECT_EQ(r.Leader().substr(22), c.endAfterChange);
  }
  // A new leader/09 changes the set, and so writes the record first.
  Utf8MarcRecordClass c;
  Prepare(c);
  c.SetCharacterSetOut("M");
  std::string text = Build({{"001", "ocm1"}, {"245", "10\x1f" "aPlain title."}}, ' ');
  text[22] = '1';
  c.SetMarcRecordIn(text);
  ASSERT_EQ(c.Leader().substr(22), "10");
  // Setting leader/09 to a switches the output set to U, which writes the record and settles
  // octets 22 and 23.
  c.ChangeLeaderValue(9, "a");
  EXPECT_EQ(c.CharacterSetOut(), "U");
  EXPECT_EQ(c.Leader()[9], 'a');
  EXPECT_EQ(c.Leader().substr(22), "00");
  // A new record is held too.
  Utf8MarcRecordClass n;
  // NewRecord makes a held record, so a later change of set writes it too.
  n.NewRecord("a", "m");
  n.SetLeader(n.Leader().substr(0, 22) + "10");
  n.SetCharacterSetOut("M");
  EXPECT_EQ(n.Leader().substr(22), "00");
}

// Only a held record (loaded, or made new) is translated when the output set
// changes; fields added to an object that holds no record keep their octets.
TEST(RecordCharacterSets, OnlyHeldRecordsAreTranslated) {
  const std::string utf8Title = "\x1f" "aCafe\xCC\x81.";
  const std::string marc8Title = "\x1f" "aCaf\xE2" "e.";
  // Fresh holds nothing, New and Loaded hold a record, and FailedLoad reads sixty 9s whose stated
  // length exceeds the text.
  enum class Start { Fresh, New, Loaded, FailedLoad };
  const std::pair<Start, bool> cases[] = {
      {Start::Fresh, false}, {Start::New, true}, {Start::Loaded, true}, {Start::FailedLoad, false}};
  for (const auto& [start, translated] : cases) {
    SCOPED_TRACE(static_cast<int>(start));
    Utf8MarcRecordClass r;
    Prepare(r);
    if (start == Start::New) r.NewRecord("a", "m");
    if (start == Start::Loaded) r.SetMarcRecordIn(Build({{"001", "ocm1"}, {"500", "  \x1f" "aLoaded first."}}, 'a'));
    if (start == Start::FailedLoad) r.SetMarcRecordIn(std::string(60, '9'));
    r.FldAdd("245", "10", utf8Title);
    r.SetCharacterSetOut("M");
    ASSERT_TRUE(r.FldFindFirst("245"));
    // Fields added while no record is held keep their UTF-8 octets after the change.
    EXPECT_EQ(r.FldText(), translated ? marc8Title : utf8Title);
  }
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

TEST(RecordCharacterSets, InvalidCodesLeaveTheSetsAsTheyWere) {
  Utf8MarcRecordClass r;
  EXPECT_THROW(r.SetCharacterSetIn(" U"), RaisedError);
  r.SetCharacterSetIn("M");
  EXPECT_THROW(r.SetCharacterSetIn("m"), RaisedError);
  EXPECT_EQ(r.CharacterSetIn(), "M");
  r.SetCharacterSetOut("ULC");
  {
    // A refused output code raises error 380 from MarcClass, naming the code.
    const RaisedError e = ExpectRaised(380, [&] { r.SetCharacterSetOut("Q"); });
    EXPECT_EQ(e.Source(), "MarcClass");
    EXPECT_EQ(e.Description(), "Invalid value for CharacterSetOut property: Q");
  }
  // The failed call leaves the set, the directional pattern and the named characters as ULC left
  // them.
  EXPECT_EQ(r.CharacterSetOut(), "U");
  EXPECT_TRUE(r.UseLcBidiPattern());
  EXPECT_EQ(r.MarcUmlaut(), "\xCC\x88");
  r.SetCharacterSetOut(" u ");
  EXPECT_EQ(r.CharacterSetOut(), "U");
}

TEST(RecordCharacterSets, AsciiRecordAskedForAsUtf8LoadsAsMarc8) {
  Utf8MarcRecordClass r;
  Prepare(r);
  // A record with a blank leader/09 is read as M while the output stays U and leader/09 becomes a.
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aPlain title."}}, ' '));
  EXPECT_EQ(r.CharacterSetIn(), "M");
  EXPECT_EQ(r.CharacterSetOut(), "U");
  EXPECT_EQ(r.Leader()[9], 'a');
  // the next request of the object is still "U"
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aCaf\xC3\xA9"}}, 'a'));
  // The input set is judged again on each load, so a record declaring UTF-8 is next read as U.
  EXPECT_EQ(r.CharacterSetIn(), "U");
}

TEST(RecordCharacterSets, NewRecordInVariantV) {
  // Started empty in "V": kept as it is for "M", translated for "O".
  Utf8MarcRecordClass toM;
  toM.SetCharacterSetOut("V");
  toM.NewRecord("a", "m");
  toM.FldAddGeneric("245", "10", "\x1f" "a\x93 \xA0");
  toM.SetCharacterSetOut("M");
  // FldAddGeneric stores the octets as given; from V to M they stay the same, while from V to O
  // they are remapped and the record counts as translated.
  EXPECT_EQ(FieldText(toM, "245"), "\x1f" "a\x93 \xA0");

  Utf8MarcRecordClass toO;
  toO.SetCharacterSetOut("V");
  toO.NewRecord("a", "m");
  toO.FldAddGeneric("245", "10", "\x1f" "a\x93 \xA0");
  toO.SetCharacterSetOut("O");
  EXPECT_EQ(FieldText(toO, "245"), "\x1f" "a\xC3 \xBE");
  EXPECT_TRUE(toO.MarcRecordTranslated());
}

TEST(RecordCharacterSets, Marc8RecordSetToWindowsLatin1) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetCharacterSetIn("M");
  r.SetCharacterSetOut("M");
  r.SetMarcRecordIn(Build({{"066", "  \x1f" "c(N"}, {"245", "10\x1f" "aCaf\xE2" "e \xC3"}}, ' '));
  r.SetCharacterSetOut("L");
  // From M to L, the mark and its letter become a single octet, the other high octet is remapped,
  // the 066 is dropped and leader/09 stays blank.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCaf\xE9 \xA9");
  EXPECT_EQ(FieldText(r, "066"), "<none>");
  EXPECT_EQ(r.Leader()[9], ' ');
  EXPECT_TRUE(r.MarcRecordTranslated());
  r.SetCharacterSetOut("M");
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCaf\xE2" "e \xC3");
}

TEST(RecordCharacterSets, ControlFieldsInEachDirection) {
  // MARC-8 to UTF-8 translates 001 and 003 but not 005-008.
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "x\xE2" "e"},
                           {"003", "\xA1"},
                           {"008", "850101s1985    fr \xE2" "e          000 0 fre d"},
                           {"245", "10\x1f" "aTitle"}},
                          ' '));
  EXPECT_EQ(FieldText(r, "001"), "xe\xCC\x81");
  EXPECT_EQ(FieldText(r, "003"), "\xC5\x81");
  EXPECT_NE(FieldText(r, "008").find("\xE2" "e"), std::string::npos);
  // UTF-8 to MARC-8 leaves every field 000-009 as it is.
  r.SetCharacterSetOut("M");
  EXPECT_EQ(FieldText(r, "001"), "xe\xCC\x81");
  EXPECT_EQ(FieldText(r, "003"), "\xC5\x81");
}

TEST(RecordCharacterSets, TranslationReadsTheSetTranslatedFrom) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetCharacterSetIn("M");
  r.SetCharacterSetOut("M");
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "a\xC3 1990 \xC0"}}, ' '));
  r.SetCharacterSetOut("V");
  // Going to V remaps both high octets.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "a\x93 1990 \x90");
  // 93 and 90 are read as "V" octets on the way to UTF-8.
  r.SetCharacterSetOut("U");
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "a\xC2\xA9 1990 \xC2\xB0");
  // CharacterSetIn still reports the set of the original load.
  EXPECT_EQ(r.CharacterSetIn(), "M");
}

TEST(RecordCharacterSets, MarkedFieldsAreStoredAndCountAsTranslated) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aA\xBB" "B"}}, ' '));
  // An octet with no mapping is stored as [MARC+ followed by its two hex digits], and the record
  // still counts as translated.
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aA[MARC+BB]B");
  EXPECT_TRUE(r.MarcRecordTranslated());
}

TEST(RecordCharacterSets, AlreadyDecomposedInputIsNotMarked) {
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "aCafe\xCC\x81  au lait"}}, 'a'));
  // Input that is already decomposed is left as it is, double blank included, and is not reported
  // as decomposed.
  EXPECT_FALSE(r.CharactersDecomposed());
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "aCafe\xCC\x81  au lait");
}

TEST(RecordCharacterSets, DoubleWidthSettingSparesControlFieldsAndMarc8) {
  const std::string halves = "t\xEF\xB8\xA0s\xEF\xB8\xA1";
  Utf8MarcRecordClass r;
  Prepare(r);
  r.SetMarcRecordIn(Build({{"001", halves}, {"245", "10\x1f" "a" + halves}, {"500", "  \x1f" "a" + halves}}, 'a'));
  EXPECT_EQ(r.MarcDoubleWidthTilde(), "\xCD\xA0");
  r.SetUseDoubleWidthDiacritics(true);
  // Control field 001 keeps its halves.
  EXPECT_EQ(FieldText(r, "001"), halves);
  EXPECT_EQ(FieldText(r, "245"), "\x1f" "at\xCD\xA1s");
  EXPECT_EQ(FieldText(r, "500"), "\x1f" "at\xCD\xA1s");

  Utf8MarcRecordClass m;
  Prepare(m);
  m.SetCharacterSetIn("M");
  m.SetCharacterSetOut("M");
  m.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "a\xEBt\xECs"}}, ' '));
  m.SetUseDoubleWidthDiacritics(true);
  // While the record is held in MARC-8 the setting changes nothing, and it takes effect on the
  // next translation into UTF-8.
  EXPECT_EQ(FieldText(m, "245"), "\x1f" "a\xEBt\xECs");
  // the setting applies to the next translation into UTF-8
  m.SetCharacterSetOut("U");
  EXPECT_EQ(FieldText(m, "245"), "\x1f" "at\xCD\xA1s");
}

// Under L the named characters are MARC-8 octets or escape sequences, and empty where MARC-8 has
// no such character.
TEST(RecordCharacterSets, NamedCharactersOfWindowsLatin1AreMarc8) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("L");
  EXPECT_EQ(r.MarcDegree(), "\xC0");
  EXPECT_EQ(r.MarcAlpha(), "\x1Bga\x1Bs");
  EXPECT_EQ(r.MarcSubscript2(), "\x1B" "b2\x1Bs");
  EXPECT_EQ(r.MarcUmlaut(), "\xE8");
  EXPECT_EQ(r.MarcLeftToRightEmbedding(), "");
  EXPECT_EQ(r.MarcSpacingUnderscore(), "_");
}

TEST(RecordCharacterSets, SubfieldCodeSurvivesAMarkWithoutBase) {
  Utf8MarcRecordClass r;
  Prepare(r);
  // The mark in $a has no base letter before it.
  r.SetMarcRecordIn(Build({{"001", "ocm0000001"}, {"245", "10\x1f" "a\xCC\x81" "b\x1f" "cx"}}, 'a'));
  r.SetCharacterSetOut("M");
  ASSERT_TRUE(r.FldFindFirst("245"));
  ASSERT_TRUE(r.SfdMoveFirst(true));
  EXPECT_EQ(r.SfdCode(), "a");
  // In MARC-8 the mark goes before the next letter b, and the subfield code a stays intact.
  EXPECT_EQ(r.SfdText(), "\xE2" "b");
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead octet decides the sequence length: below 0x80 is one octet, 0xC2 to 0xDF two, 0xE0
    // to 0xEF three, and 0xF0 to 0xF4 four; any other lead octet gives 0 and fails.
    std::size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    // Each following octet must be 0x80 to 0xBF: for C3 A9, n is 2 and A9 masked with C0 is 80, so
    // the pair passes.
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Every record of every shared file, loaded and then held in every set in
// turn: nothing crashes, and whenever it is held in UTF-8 it is UTF-8.
TEST(RecordCharacterSets, EverySharedRecordThroughEverySet) {
  for (auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_SHARED_DATA) + "/records")) {
    Utf8MarcFileClass file;
    file.OpenFile(entry.path().string());
    Utf8MarcRecordClass r;
    Prepare(r);
    std::string text;
    int n = 0;
    // At most 60 records per file are loaded, counting each record as it is read.
    while (file.ReadNextRecord(text) && n++ < 60) {
      r.SetCharacterSetIn("U");
      r.SetCharacterSetOut("U");
      r.SetMarcRecordIn(text);
      if (r.FldCount() == 0) continue;
      // Only a record that is valid UTF-8 when first held in UTF-8 is checked later.
      const bool utf8 = IsUtf8(r.MarcRecordOut());
      // The order reaches each set from several others, including ULC, which is reported as U.
      for (const char* set : {"M", "O", "V", "L", "U", "V", "O", "M", "ULC", "L", "U"}) {
        r.SetCharacterSetOut(set);
        if (r.CharacterSetOut() == "U" && utf8) {
          EXPECT_TRUE(IsUtf8(r.MarcRecordOut())) << entry.path() << " " << set;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tamsel
