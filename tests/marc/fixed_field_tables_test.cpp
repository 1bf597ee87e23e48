/*
 * Checks the fixed-field lookup tables: the format letter that a record-type character maps to,
 * whether a two-character type pair counts as serial, the 008 length for each format letter, and
 * the blank 007 template for each category.
 */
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
  // Characters outside the table, such as 'A' and a space, give "?".
  for (const auto& [type, letter] : cases) EXPECT_EQ(FormatLetterOfType(type, false), letter) << type;
  // With the second argument true, type 'a' gives "S" instead of "B".
  EXPECT_EQ(FormatLetterOfType('a', true), "S");
}

TEST(IsSerialPair, NeedsBothCharacters) {
  EXPECT_TRUE(IsSerialPair("as"));
  EXPECT_TRUE(IsSerialPair("ab"));
  EXPECT_TRUE(IsSerialPair("ai"));
  EXPECT_FALSE(IsSerialPair("am"));
  EXPECT_FALSE(IsSerialPair("a"));
  EXPECT_FALSE(IsSerialPair(""));
  // A serial second character alone is not enough: "ts" is refused, and so are "a" and the empty
  // string.
  EXPECT_FALSE(IsSerialPair("ts"));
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
  // An upper-case "C" and the longer "cr" give the same fourteen blanks as "c".
  EXPECT_EQ(Blank007Template("C"), std::string(14, ' '));
  EXPECT_EQ(Blank007Template("cr"), std::string(14, ' '));
}

}  // namespace
}  // namespace tamsel::fixed_fields
