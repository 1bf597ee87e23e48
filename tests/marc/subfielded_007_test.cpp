#include "marc/subfielded_007.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(Positional007FromSubfields, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // electronic resource, remote: c r, then fill up to 14 with $d at 3
      {"\x1f" "ac\x1f" "br\x1f" "dc", "cr|c||||||||||"},
      {"c\x1f" "br", "cr||||||||||||"},
      // unknown category: delimiters become fill characters
      {"x\x1f" "bq\x1f" "dz", "x|bq|dz"},
      // tactile material has its own positions for $e
      {"f\x1f" "eab", "f||||ab|||"},
      // motion picture $4 at 17; a value past the end grows the text
      {"m\x1f" "4x", "m||||||||||||||||x|||||"},
      {"o\x1f" "j123", "o|"},
      {"t\x1f" "babcd", "tabcd"},
      {"\x1f", ""},
      {"", ""},
      {"\x1f" "a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Positional007FromSubfields(c.in), c.out) << c.in;
}

TEST(Is007Subfielded, LooksForDelimiter) {
  EXPECT_TRUE(Is007Subfielded("c\x1f" "br"));
  EXPECT_FALSE(Is007Subfielded("cr una---uuuuu"));
}

}  // namespace
}  // namespace tamsel
