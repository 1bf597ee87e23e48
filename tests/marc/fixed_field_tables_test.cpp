#include "marc/fixed_field_tables.h"

#include <gtest/gtest.h>

namespace tamsel::fixed_fields {
namespace {

TEST(FormatLetterOfType, Table) {
  const std::pair<char, const char*> cases[] = {
      {'a', "B"}, {'t', "B"}, {'c', "M"}, {'d', "M"}, {'i', "M"}, {'j', "M"}, {'e', "P"}, {'f', "P"},
      {'g', "F"}, {'k', "F"}, {'o', "F"}, {'r', "F"}, {'m', "D"}, {'b', "U"}, {'p', "U"}, {'u', "H"},
      {'v', "H"}, {'x', "H"}, {'y', "H"}, {'z', "A"}, {'q', "Q"}, {'w', "W"}, {'A', "?"}, {' ', "?"},
  };
  for (const auto& [type, letter] : cases) EXPECT_EQ(FormatLetterOfType(type, false), letter) << type;
  EXPECT_EQ(FormatLetterOfType('a', true), "S");
}

TEST(IsSerialPair, NeedsBothCharacters) {
  EXPECT_TRUE(IsSerialPair("as"));
  EXPECT_TRUE(IsSerialPair("ab"));
  EXPECT_TRUE(IsSerialPair("ai"));
  EXPECT_FALSE(IsSerialPair("am"));
  EXPECT_FALSE(IsSerialPair("a"));
  EXPECT_FALSE(IsSerialPair(""));
  EXPECT_FALSE(IsSerialPair("ts"));
}

TEST(Default008Template, LengthsAndPositions) {
  const std::pair<const char*, std::size_t> lengths[] = {
      {"A", 40}, {"B", 40}, {"D", 40}, {"F", 40}, {"H", 32}, {"M", 40},
      {"P", 40}, {"Q", 15}, {"S", 40}, {"U", 32}, {"W", 14},
  };
  for (const auto& [letter, length] : lengths) {
    EXPECT_EQ(Default008Template(letter).size(), length) << letter;
    EXPECT_EQ(Default008Template(letter).substr(0, 6), "000000") << letter;
  }
  EXPECT_EQ(Default008Template("B").substr(6), "n                      000 0     d");
  EXPECT_EQ(Default008Template("A")[7], '|');
  EXPECT_EQ(Default008Template("A")[28], '|');
  EXPECT_EQ(Default008Template("U").substr(20, 2), "aa");
  EXPECT_EQ(Default008Template("b"), "");
  EXPECT_EQ(Default008Template("?"), "");
  EXPECT_EQ(Default008Template("BB"), "");
}

TEST(Length008Of, ByFormat) {
  EXPECT_EQ(Length008Of("H"), 32u);
  EXPECT_EQ(Length008Of("Q"), 15u);
  EXPECT_EQ(Length008Of("W"), 14u);
  EXPECT_EQ(Length008Of("B"), 40u);
  EXPECT_EQ(Length008Of("U"), 40u);
}

TEST(Blank007Template, ByCategory) {
  EXPECT_EQ(Blank007Template("c"), std::string(14, ' '));
  EXPECT_EQ(Blank007Template("m"), std::string(17, ' ') + "||||||");
  EXPECT_EQ(Blank007Template("r"), std::string(9, ' ') + "||");
  EXPECT_EQ(Blank007Template("a").size(), 8u);
  EXPECT_EQ(Blank007Template("C"), std::string(14, ' '));
  EXPECT_EQ(Blank007Template("cr"), std::string(14, ' '));
}

}  // namespace
}  // namespace tamsel::fixed_fields
