// Windows-1252 text to and from UTF-8.
#include <gtest/gtest.h>

#include "charsets/windows1252.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

TEST(Windows1252, ToUtf8) {
  EXPECT_EQ(ToHex(Windows1252ToUtf8(Hex("43 61 66 E9"))), "43 61 66 65 CC 81");
  EXPECT_EQ(ToHex(Windows1252ToUtf8(Hex("80 93 94 96"))), "E2 82 AC E2 80 9C E2 80 9D E2 80 93");
  EXPECT_EQ(ToHex(Windows1252ToUtf8(Hex("DF D7 81"))), "C3 9F C3 97 C2 81");
}

TEST(Windows1252, FromUtf8) {
  EXPECT_EQ(ToHex(Utf8ToWindows1252(Hex("43 61 66 65 CC 81"))), "43 61 66 E9");
  EXPECT_EQ(ToHex(Utf8ToWindows1252(Hex("C3 A9 E2 82 AC"))), "E9 80");
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x98\x83"), "&#x2603;");
  EXPECT_EQ(Utf8ToWindows1252("x\xCC\x81"), "x&#x0301;");
  // Everything Windows-1252 holds comes back.
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    std::string one(1, static_cast<char>(c));
    EXPECT_EQ(ToHex(Utf8ToWindows1252(Windows1252ToUtf8(one))), ToHex(one));
  }
}

}  // namespace
}  // namespace tamsel
