// Translation among MARC-8 and its single-byte variants.
#include <gtest/gtest.h>

#include "charsets/byte_translation.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

std::string Apply(int direction, const std::string& hex, bool* changedOut = nullptr, const char* out = "M") {
  ByteTranslation t;
  t.characterSetOut = CharacterSetOfLetter(out).value();
  t.SetUpTranslation(direction);
  std::string text = Hex(hex);
  bool changed = false;
  t.TranslateTextWithTable(text, changed);
  if (changedOut) *changedOut = changed;
  return ToHex(text);
}

TEST(ByteTranslation, VariantVToMarc8AndBack) {
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "48 1B 62 32 1B 73 4F"), "48 D2 4F");
  EXPECT_EQ(Apply(ByteTranslation::kV2M, "48 D2 4F"), "48 1B 62 32 1B 73 4F");
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "C0 20 1B 70 32 1B 73"), "90 20 C2");
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "61 1F 62 C0 1B 73"), "61 1F 62 90");
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "C5 C6"), "95 96");
  EXPECT_EQ(Apply(ByteTranslation::kV2M, "AF BF"), "1B 67 61 1B 73 1B 67 63 1B 73");
  EXPECT_EQ(Apply(ByteTranslation::kV2O, "A0"), "BE");
  EXPECT_EQ(Apply(ByteTranslation::kV2M, "A0"), "C1");
  EXPECT_EQ(Apply(ByteTranslation::kO2V, "BE C0"), "A0 90");
  // no "V" form for delta: dropped, and reported as a change
  bool changed = false;
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "1B 67 64 1B 73", &changed), "");
  EXPECT_TRUE(changed);
  // an escape alone is no change, and the text stays as it was
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "61 1B 73 62", &changed), "61 1B 73 62");
  EXPECT_FALSE(changed);
}

TEST(ByteTranslation, Marc8AndOExchangeScriptL) {
  bool changed = false;
  EXPECT_EQ(Apply(ByteTranslation::kM2O, "31 C1", &changed), "31 BE");
  EXPECT_TRUE(changed);
  EXPECT_EQ(Apply(ByteTranslation::kO2M, "31 BE", &changed), "31 C1");
  EXPECT_TRUE(changed);
  EXPECT_EQ(Apply(ByteTranslation::kO2M, "BE", nullptr, "U"), "E2 84 93");
  // Octets of another script are not Latin and stay as they are.
  EXPECT_EQ(Apply(ByteTranslation::kM2O, "C1 1B 28 4E C1 1B 28 42 C1"), "BE 1B 28 4E C1 1B 28 42 BE");
  EXPECT_EQ(Apply(ByteTranslation::kM2V, "C1 1B 28 4E C1 1B 28 42 C1"), "A0 1B 28 4E C1 1B 28 42 A0");
}

TEST(ByteTranslation, Fields880KeepScriptRuns) {
  ByteTranslation t;
  int d = ByteTranslation::kM2V;
  t.SetUpTranslation(d);
  std::string text = Hex("1F 61 C0 1B 28 32 C0 1B 28 42 C0");
  bool changed = false;
  t.Translate880FieldWithTable(text, changed);
  EXPECT_EQ(ToHex(text), "1F 61 90 1B 28 32 C0 1B 28 42 90");
  EXPECT_TRUE(changed);
  // an escape that starts no known sequence belongs to the run it stands in
  text = Hex("1F 61 C0 1B 1F 62 C0 1B 28 32 C0 1B 74 C0");
  t.Translate880FieldWithTable(text, changed);
  EXPECT_EQ(ToHex(text), "1F 61 90 1B 1F 62 90 1B 28 32 C0 1B 74 C0");
}

TEST(ByteTranslation, SetUpKeepsOrReplacesTheTable) {
  ByteTranslation t;
  int d = ByteTranslation::kV2M;
  t.SetUpTranslation(d);
  EXPECT_EQ(t.TranslationDirection(), "V2M");
  EXPECT_TRUE(t.EntryFlag(0x90));
  int bad = 9;
  t.SetUpTranslation(bad);
  EXPECT_EQ(t.TranslationDirection(), "V2M");
  t.SetUpLatin1ToMarc8();
  EXPECT_EQ(t.TranslationDirection(), "L2M");
  EXPECT_FALSE(t.EntryFlag(0x90));
}

TEST(ScriptDesignatorList, Codes) {
  EXPECT_EQ(ScriptDesignatorList("6 9 (3 1 s", "/"), "/(N/$1/(3");
  EXPECT_EQ(ScriptDesignatorList("", "/"), "");
  EXPECT_EQ(ScriptDesignatorList("56", "/"), "/(2");
  EXPECT_EQ(ScriptDesignatorList(" 1  5  9 ", "\x1F" "c"), "\x1F" "c(2\x1F" "c$1");
  EXPECT_EQ(ScriptDesignatorList(": ;", "/"), "");
}

TEST(ReplaceEveryOccurrence, ReplacesAndReports) {
  std::string text = "abcabc";
  bool changed = false;
  ReplaceEveryOccurrence(text, "b", "XY", changed);
  EXPECT_EQ(text, "aXYcaXYc");
  EXPECT_TRUE(changed);
  changed = false;
  ReplaceEveryOccurrence(text, "b", "bb", changed);  // would never end
  EXPECT_FALSE(changed);
}

TEST(ByteTranslation, VariantEdges) {
  struct Case {
    int direction;
    const char* in;
    const char* out;
  } cases[] = {
      // a degree sign after a delimiter that ends a superscript piece
      {ByteTranslation::kM2V, "1B 70 32 1F 62 C0 1B 73", "C2 1F 62 90"},
      {ByteTranslation::kO2V, "C5 C6", "95 96"},
      {ByteTranslation::kO2V, "C1", "C1"},
      {ByteTranslation::kV2M, "41 DD 42", "41 1B 62 29 1B 73 42"},
      {ByteTranslation::kV2O, "A0 C0 BE", "BE 1B 70 30 1B 73 1B 67 62 1B 73"},
      {ByteTranslation::kM2V, "1B 62 2B 2D 28 29 1B 73", "DA DB DC DD"},
      {ByteTranslation::kM2V, "1B 67 61 62 63 1B 73", "AF BE BF"},
      // a blank is a blank in every set
      {ByteTranslation::kM2V, "48 1B 62 32 20 34 1B 73 2C", "48 D2 20 D4 2C"},
      {ByteTranslation::kM2V, "1B 67 61 20 62 1B 73", "AF 20 BE"},
      // an escape that starts no known sequence stays as it is and names no
      // set: the Latin octets after it are translated
      {ByteTranslation::kM2O, "61 1B 1F 62 C1", "61 1B 1F 62 BE"},
      {ByteTranslation::kM2O, "61 1B 74 C1 1B", "61 1B 74 BE 1B"},
      {ByteTranslation::kM2O, "1B 28 4E C1 1B 7A C1 1B 28 42 C1", "1B 28 4E C1 1B 7A C1 1B 28 42 BE"},
      // octets of a set named into G1 are no Latin ones, also in the
      // subfield that an escape right before its delimiter names the set for
      {ByteTranslation::kV2M, "1B 29 4E D0 D2 C9", "1B 29 4E D0 D2 C9"},
      {ByteTranslation::kV2O, "1B 24 29 31 A1 AF A0", "1B 24 29 31 A1 AF A0"},
      {ByteTranslation::kV2M, "D0 1B 29 4E D0 1B 29 45 D0", "1B 62 30 1B 73 1B 29 4E D0 1B 29 45 1B 62 30 1B 73"},
      {ByteTranslation::kV2M, "1B 29 53 1F 62 BE 1F 63 BE", "1B 29 53 1F 62 BE 1F 63 1B 67 62 1B 73"},
      {ByteTranslation::kM2O, "1B 29 4E C1 1B 29 45 C1", "1B 29 4E C1 1B 29 45 BE"},
      {ByteTranslation::kM2O, "1B 29 4E 1F 62 C1 1F 63 C1", "1B 29 4E 1F 62 C1 1F 63 BE"},
      {ByteTranslation::kM2V, "1B 29 4E C0 1B 28 42 C0 1F 62 C0", "1B 29 4E C0 1B 28 42 C0 1F 62 90"},
      // a replacement that names other sets names the piece's sets again
      {ByteTranslation::kV2M, "1B 28 32 60 AF 60 1F 62 AF 60",
       "1B 28 32 60 1B 67 61 1B 73 1B 28 32 60 1F 62 1B 67 61 1B 73 60"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(c.direction, c.in), c.out) << c.direction << " " << c.in;
}

}  // namespace
}  // namespace tamsel
