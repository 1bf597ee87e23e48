/*
 * Checks that each of the five set letters maps to its CharacterSet and back, in both the text and
 * char forms, with only M, O and V in the MARC-8 family. It also checks that any other text names
 * no set, including an empty string, lower case, X, Y, longer strings and a leading blank.
 */
#include "charsets/character_set.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(CharacterSet, EveryLetterNamesItsSetAndComesBack) {
  struct Case {
    const char* letter;
    CharacterSet set;
    bool marc8Family;
  };
  const Case cases[] = {{"U", CharacterSet::kUtf8, false},
                        {"M", CharacterSet::kMarc8, true},
                        {"O", CharacterSet::kMarc8VariantO, true},
                        {"V", CharacterSet::kMarc8VariantV, true},
                        {"L", CharacterSet::kWindows1252, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(CharacterSetOfLetter(c.letter), c.set) << c.letter;
    EXPECT_EQ(LetterTextOf(c.set), c.letter);
    EXPECT_EQ(LetterOf(c.set), c.letter[0]);
    EXPECT_EQ(IsMarc8Family(c.set), c.marc8Family) << c.letter;
  }
}

TEST(CharacterSet, OtherTextsNameNoSet) {
  for (const char* text : {"", "u", "m", "X", "Y", "UL", "ULC", " U"}) {
    EXPECT_FALSE(CharacterSetOfLetter(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace tamsel
