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
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x1B(Nx\x1B(B\xC0")), "O");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xC0\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xC0")), "Y");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE\x1B")), "O");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xBE")), "X");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x93\x1B")), "X");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\x93")), "V");
  EXPECT_EQ(CharacterizeCharacterSet(Record("\xE2" "e")), "M");
}

// Octets from 80 up that a set named by escape reads, as the field
// translation reads the sets, are no Latin octets of a variant: Cyrillic
// and East Asian named into G1, extended Cyrillic brought by ESC ( N, a set
// named right before a delimiter. A field starts in the default sets.
TEST(CharacterSetGuess, OctetsOfOtherSetsAreNoLatinOnes) {
  const struct {
    const char* data;
    const char* guess;
  } cases[] = {
      {"\x1B)N\xD0\xD2\xC9", "M"},
      {"\x1B-N\xC0\xC1", "M"},
      {"\x1B$)1\xA1\xAF\xA1\xA1\xBE\xA1", "M"},
      {"\x1B(Nx\xC0\xD0", "M"},
      {"\x1B)S\xB2\xB3\xC0", "M"},
      {"\x1F" "a\x1B)N\x1F" "b\xD0\x93", "M"},
      {"\x1B)N\xCE\xCF\xDE\xDF\xFC", "M"},
      // ... and a set's octets below A0 are control octets there too
      {"\x1B)N\x88\x97", "M Illegal character(s): 136 151"},
      // Latin again after ESC ) E, after a delimiter, in the next field
      {"\x1B)N\xD0\x1B)E\xD0", "X"},
      {"\x1F" "a\x1B)N\xD0\x1F" "b\xC0", "O"},
      {"\x1B)N\xD0\x1E\xBE", "O"},
      {"\x1B)N\xD0\x1E\xCE", "M Illegal character(s): 206"},
  };
  for (const auto& c : cases) EXPECT_EQ(CharacterizeCharacterSet(Record(c.data)), c.guess) << c.data;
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
