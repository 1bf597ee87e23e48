/*
 * Exercises case conversion and character classification of Utf8MarcRecordClass, both under its
 * default UTF-8 output and, through EightBit, with output set "M", where the same calls work on
 * single octets and escape sequences. Each expectation pairs an input with the result for one set,
 * so the tables show where the two sets differ, such as hyphenated first words and high octets.
 */
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

Utf8MarcRecordClass EightBit() {
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("M");
  return r;
}

TEST(CaseConversion, WholeTexts) {
  Utf8MarcRecordClass r;
  // The code letter after $ keeps its case; only the text after it changes.
  EXPECT_EQ(r.SafeLCase(D("$AHELLO WORLD")), D("$Ahello world"));
  EXPECT_EQ(r.SafeUCase(D("$aÉcole $bx")), D("$aÉCOLE $bX"));
  EXPECT_EQ(r.SafeLCase("ÉCOLE Σ"), "école σ");
  EXPECT_EQ(r.SafeLCase(""), "");
  Utf8MarcRecordClass e = EightBit();
  // In the 8-bit set, lowering maps the two high octets to others, while raising leaves those
  // octets as they are and changes only the ASCII letters.
  EXPECT_EQ(e.SafeLCase("\xA1\xAD" "AB"), "\xB1\xBD" "ab");
  EXPECT_EQ(e.SafeUCase("\xB1\xBD" "ab"), "\xB1\xBD" "AB");
}

TEST(CaseConversion, FirstWord) {
  struct Case { std::string in; bool hyphens; std::string utf8; std::string eightBit; };
  // Leading punctuation is skipped to the first letter, a word starting with a digit or $ is left
  // alone, and the hyphens flag capitalises after each hyphen only in UTF-8.
  const Case cases[] = {
      {"...and then", false, "...And then", "...And then"},
      {"3 little pigs", false, "3 little pigs", "3 little pigs"},
      {"$5 notes", false, "$5 notes", "$5 notes"},
      {"the Cat", false, "The Cat", "The Cat"},
      {"Cat", false, "Cat", "Cat"},
      {"jean-paul", true, "Jean-Paul", "Jean-paul"},
      {"jean-paul", false, "Jean-paul", "Jean-paul"},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    Utf8MarcRecordClass u;
    EXPECT_EQ(u.UCaseFirstWord(c.in, c.hyphens), c.utf8) << c.in;
    Utf8MarcRecordClass e = EightBit();
    EXPECT_EQ(e.UCaseFirstWord(c.in, c.hyphens), c.eightBit) << c.in;
  }
  Utf8MarcRecordClass u;
  // The $6 subfield is passed over, so the first word of $a is raised.
  EXPECT_EQ(Shown(u.UCaseFirstWord(D("$6245-01$ahello"), false)), "$6245-01$aHello");
  // Capitals after hyphens stop with the first word, so the $b text keeps its case.
  EXPECT_EQ(Shown(u.UCaseFirstWord(D("$ahello-world$bx-y"), true)), "$aHello-World$bx-y");
  EXPECT_EQ(u.UCaseFirstWord("élan", false), "Élan");
  Utf8MarcRecordClass e = EightBit();
  EXPECT_EQ(e.UCaseFirstWord("\xB2" "ster", false), "\xA2" "ster");
  // Only the first letter is lowered, and an already lower word comes back unchanged.
  EXPECT_EQ(u.LCaseFirstWord("The Cat"), "the Cat");
  EXPECT_EQ(u.LCaseFirstWord("the Cat"), "the Cat");
  EXPECT_EQ(e.LCaseFirstWord("\xA2" "STER"), "\xB2" "STER");
}

TEST(CaseConversion, TitleAndSentence) {
  Utf8MarcRecordClass r;
  // Words named in the asterisk-delimited list are lowered and the others capitalised, and a
  // listed first word is lowered too; an empty list leaves the text as given.
  EXPECT_EQ(r.SafeTitleCase("THE LORD OF THE RINGS", "*OF*THE*"), "the Lord of the Rings");
  EXPECT_EQ(r.SafeTitleCase("THE LORD OF THE RINGS", ""), "THE LORD OF THE RINGS");
  // The apostrophe ends a word, so the listed l stays lower and Homme is capitalised.
  EXPECT_EQ(r.SafeTitleCase("l'homme", "*L*"), "l'Homme");
  // Each subfield is cased on its own, so OF at the start of $b is lowered.
  EXPECT_EQ(Shown(r.SafeTitleCase(D("$aTHE END$bOF IT"), "*OF*")), "$aThe End$bof It");
  // A run of blanks after a full stop becomes one blank and the next letter is raised, while
  // leading and trailing blanks stay.
  EXPECT_EQ(r.SafeSentenceCase("THE END.  A NEW START"), "The end. A new start");
  EXPECT_EQ(r.SafeSentenceCase(" ONE. TWO "), " One. Two ");
}

TEST(CharacterTests, Digits) {
  Utf8MarcRecordClass u;
  Utf8MarcRecordClass e = EightBit();
  int value = 0;
  EXPECT_TRUE(u.CharIsNumeric("7", value));
  EXPECT_EQ(value, 7);
  value = 0;
  EXPECT_TRUE(e.CharIsNumeric("7", value));
  EXPECT_EQ(value, 7);  // the digit's value in 8-bit records too
  // Starting from a nonzero value, the 8-bit call is expected to report a digit and leave the
  // value as it was.
  value = -99;
  EXPECT_TRUE(e.CharIsNumeric("7", value));
  EXPECT_EQ(value, -99);
  value = 0;
  EXPECT_TRUE(u.CharIsNumeric("\xD9\xA3", value));  // Arabic-Indic three
  EXPECT_EQ(value, 3);
  value = 0;
  // Some high octets of the 8-bit set count as digits with a value, and others do not.
  EXPECT_TRUE(e.CharIsNumeric("\xD3", value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(e.CharIsNumeric("\xDB", value));
  value = 0;
  // An escape sequence followed by a digit counts as that digit.
  EXPECT_TRUE(e.CharIsNumeric("\x1B" "b2", value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(e.CharIsNumeric("x", value));
  EXPECT_FALSE(e.CharIsNumeric("", value));
  // The second argument lists characters allowed besides digits, and an empty string counts as
  // numeric.
  EXPECT_TRUE(u.StringIsNumeric("1998", ""));
  EXPECT_FALSE(u.StringIsNumeric("1998-2001", ""));
  EXPECT_TRUE(u.StringIsNumeric("1998-2001", "-"));
  EXPECT_FALSE(u.StringIsNumeric("12a", "-"));
  EXPECT_TRUE(e.StringIsNumeric("19\xD0", ""));
  EXPECT_TRUE(e.StringIsNumeric("", ""));
}

TEST(CharacterTests, LettersAndCategories) {
  Utf8MarcRecordClass u;
  Utf8MarcRecordClass e = EightBit();
  // An empty character is not alphabetic, and below it is classed Cc in both sets.
  EXPECT_FALSE(e.CharIsAlpha(""));
  for (Utf8MarcRecordClass* r : {&u, &e}) {
    EXPECT_TRUE(r->CharIsUpper("A"));
    EXPECT_FALSE(r->CharIsLower("A"));
    EXPECT_TRUE(r->CharIsAlpha("z"));
    EXPECT_FALSE(r->CharIsAlpha("1"));
    EXPECT_EQ(r->CharCategory(""), "Cc");
  }
  EXPECT_TRUE(e.CharIsUpper("\xA2"));
  EXPECT_TRUE(e.CharIsLower("\xB2"));
  EXPECT_TRUE(u.CharIsLower("é"));
  EXPECT_EQ(u.CharCategory("é"), "Ll");
  struct Cat { std::string ch; std::string category; };
  // The 8-bit set gives its octets Unicode general categories of their own, so high octets can be
  // combining marks (Mn), digits (Nd) or lower-case letters.
  const Cat cats[] = {{"A", "Lu"}, {";", "Po"}, {"\xE1", "Mn"}, {"\xC3", "Po"}, {" ", "Zs"}, {"-", "Pd"},
                      {"(", "Ps"}, {"]", "Pe"}, {"\x1F", "Cc"}, {"\xD5", "Nd"}, {"\xC8", "Nd"}, {"\xB5", "Ll"}};
  for (const Cat& c : cats) EXPECT_EQ(e.CharCategory(c.ch), c.category) << c.ch;
  Utf8MarcRecordClass v;
  v.SetCharacterSetIn("V");
  v.SetCharacterSetOut("V");
  // The octet that set M classes as Po is a digit once both sets are V, so the category follows
  // the sets in force.
  EXPECT_EQ(v.CharCategory("\xC3"), "Nd");
}

TEST(CharacterTests, LastNondiacriticCharacter) {
  Utf8MarcRecordClass u;
  // Trailing combining marks are skipped back to their base, and a text of marks alone gives an
  // empty result.
  EXPECT_EQ(u.LastNondiacriticCharacter("e\xCC\x81"), "e");
  EXPECT_EQ(u.LastNondiacriticCharacter("\xCC\x81\xCC\x81"), "");
  EXPECT_EQ(u.LastNondiacriticCharacter("abé"), "é");
  EXPECT_EQ(u.LastNondiacriticCharacter(""), "");
  Utf8MarcRecordClass e = EightBit();
  // In the 8-bit set the last octet is returned as it is.
  EXPECT_EQ(e.LastNondiacriticCharacter("abc"), "c");
}

}  // namespace
}  // namespace tamsel
