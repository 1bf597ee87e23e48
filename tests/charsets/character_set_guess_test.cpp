// Guess of a record's character set from its octets.
#include <gtest/gtest.h>

#include "charsets/character_set_guess.h"

namespace tamsel {
namespace {

std::string Record(const std::string& data, char leader09 = ' ') {
  std::string leader(24, '0');
  leader[9] = leader09;
  return leader + data;
}

TEST(CharacterSetGuess, Letters) {
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xE9\xE9", 'a')), "U");
  EXPECT_EQ(CharacterizeCharacterSet(Record("plain ASCII")), "M");
  EXPECT_EQ(CharacterizeCharacterSet(""), "M");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x1B(Nx\xC0")), "O");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xC0\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xC0")), "Y");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE\x1B")), "O");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE")), "X");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x93\x1B")), "X");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xE2" "e")), "M");
}

TEST(CharacterSetGuess, SharpSAndEuroAreMarc8) {
  EXPECT_EQ(CharacterizeCharacterSet(Record("Stra\xC7" "e")), "M");
  EXPECT_EQ(CharacterizeCharacterSet(Record("10 \xC8")), "M");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xC7\x1B(B")), "M");
}

TEST(CharacterSetGuess, IllegalOctetsAreListed) {
  EXPECT_EQ(CharacterizeCharacterSet(Record(std::string("x\x1Cy\x05", 4))), "M Illegal character(s): 5 28");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x88\x89\x8D\x8E")), "M Illegal character(s): 136 137 141 142");
  // the leader is not looked at
  std::string rec = Record("ok");
  rec[0] = '\x05';
  EXPECT_EQ(CharacterizeCharacterSet(rec), "M");
}

}  // namespace
}  // namespace tamsel
