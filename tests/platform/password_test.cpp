// The stored form of database passwords.
#include "platform/password.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

int Numbers(const std::string& line) {
  int count = line.empty() ? 0 : 1;
  for (char c : line) count += c == ' ';
  return count;
}

TEST(Password, EveryPasswordOfOneToNineteenCharactersComesBack) {
  const std::string source = "aB3$ x~9Qz!kL0pMnR7";
  for (std::size_t n = 1; n <= source.size(); ++n) {
    std::string password = source.substr(0, n);
    if (password.back() == ' ') password.back() = '_';
    const std::string stored = Password::ScramblePassword(password);
    EXPECT_EQ(stored.find(password), std::string::npos) << stored;
    EXPECT_EQ(Password::UnscramblePassword(stored), password) << stored;
    EXPECT_EQ(Numbers(stored), n < 10 ? 11 : static_cast<int>(n) + 1);
  }
}

TEST(Password, EndBlanksAreLostAndEmptyStaysEmpty) {
  EXPECT_EQ(Password::ScramblePassword(""), "");
  EXPECT_EQ(Password::UnscramblePassword(Password::ScramblePassword("  pw  ")), "pw");
  EXPECT_EQ(Password::UnscramblePassword(Password::ScramblePassword("   ")), "");
}

TEST(Password, ValuesWithoutTheScrambledShapeAreTakenAsClear) {
  for (const std::string value : {"secret", " secret ", "12 ab", "ab 12", "1234"}) {
    EXPECT_EQ(Password::UnscramblePassword(value), value);
  }
  EXPECT_EQ(Password::UnscramblePassword("1 2 3 4"), "");
}

TEST(Password, TwoScramblingsMayDifferButReadBackAlike) {
  const std::string a = Password::ScramblePassword("pw");
  const std::string b = Password::ScramblePassword("pw");
  EXPECT_EQ(Password::UnscramblePassword(a), "pw");
  EXPECT_EQ(Password::UnscramblePassword(b), "pw");
}

}  // namespace
}  // namespace tamsel
