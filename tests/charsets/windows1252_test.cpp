// Windows-1252 text in both directions, and the generated code pages
// against the C library's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

#include "charsets/windows1252.h"
#include "charsets/windows_code_pages.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

// One input in hex with its expected output as UTF-8 and as MARC-8 for output set "M".
struct InputCase {
  const char* in;
  const char* utf8;
  const char* marc8;  // output set "M"
};

TEST(MsoftAscii2Marc, Examples) {
  const InputCase cases[] = {
      {"63 61 66 E9", "63 61 66 65 CC 81", "63 61 66 E2 65"},
      {"8C 75 76 72 65", "C5 92 75 76 72 65", "A6 75 76 72 65"},
      // quotation marks: lone grave, soft sign, double quote, hard sign
      {"91 92 93 94", "CC 80 CA B9 22 CA BA", "E1 A7 22 B7"},
      {"61 A0 62 AD 63", "61 62 2D 63", "61 62 2D 63"},
      {"B2", "C2 B2", "1B 70 32 1B 73"},
      {"B0", "C2 B0", "C0"},
      {"80", "65 75 72 6F", "65 75 72 6F"},
      {"9F 8A", "59 CC 88 53 CC 8C", "E8 59 E9 53"},
      {"DF D7", "73 73 78", "73 73 78"},
      {"B8", "CC A6", "F7"},
      {"1F 61 41 1B 28 42", "1F 61 41 1B 28 42", "1F 61 41 1B 28 42"},
      {"", "", ""},
  };
  for (const InputCase& c : cases) {
    // Each case runs twice: with true the output is decomposed UTF-8 (E9 gives 65 CC 81), with
    // false and kMarc8 it is MARC-8 with the mark before its base (E2 65).
    EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex(c.in), true)), c.utf8) << c.in;
    EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex(c.in), false, CharacterSet::kMarc8)), c.marc8) << c.in;
  }
}

TEST(MsoftAscii2Marc, VariantSetTakesItsOwnOctetsForEightSigns) {
  EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex("B2 B0 A9 A1 BF B9 B3 BA"), false, CharacterSet::kMarc8VariantV)),
            "C2 90 93 96 95 C1 C3 C0");
  // Output sets O and Windows-1252 write superscript two as M does, with ESC p and ESC s around
  // it, unlike the single octet V uses.
  EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex("B2"), false, CharacterSet::kMarc8VariantO)), "1B 70 32 1B 73");
  EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex("B2"), false, CharacterSet::kWindows1252)), "1B 70 32 1B 73");
  EXPECT_EQ(ToHex(MsoftAscii2Marc(Hex("A3 C6"), false, CharacterSet::kMarc8VariantV)), "B9 A5");
}

TEST(MsoftAscii2Marc, DropsExactlyTheListedOctets) {
  const std::set<int> dropped = {0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x8D, 0x8F, 0x90, 0x95,
                                 0x9D, 0xA0, 0xA4, 0xA6, 0xA7, 0xAC, 0xAF, 0xB6, 0xF7};
  // Each upper-half octet is fed alone: those listed must give empty output in both modes, and
  // every other one must give at least one octet.
  for (int c = 0x80; c < 0x100; ++c) {
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(MsoftAscii2Marc(one, true).empty(), dropped.count(c) == 1) << std::hex << c;
    EXPECT_EQ(MsoftAscii2Marc(one, false).empty(), dropped.count(c) == 1) << std::hex << c;
  }
}

TEST(Windows1252, FromUtf8) {
  EXPECT_EQ(ToHex(Utf8ToWindows1252(Hex("43 61 66 65 CC 81"))), "43 61 66 E9");
  EXPECT_EQ(ToHex(Utf8ToWindows1252(Hex("C3 A9 E2 82 AC"))), "E9 80");
  // the sharp s shows as its own octet
  EXPECT_EQ(ToHex(Utf8ToWindows1252(Hex("53 74 72 61 C3 9F 65"))), "53 74 72 61 DF 65");
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x98\x83"), "&#x2603;");
  EXPECT_EQ(Utf8ToWindows1252("x\xCC\x81"), "x&#x0301;");
}

// The code point iconv gives for one octet of a code page; 0 when refused.
char32_t IconvCodePoint(const char* page, unsigned char octet) {
  iconv_t cd = iconv_open("UTF-32BE", page);
  // A page iconv cannot open gives 0xFFFFFFFF, not 0, so a wrong page name fails every comparison
  // instead of agreeing with the zeros in the tables.
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
  char in[1] = {static_cast<char>(octet)};
  unsigned char out[4] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = 4;
  const std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  // A refused octet, or a conversion that did not fill all four output octets, gives 0, which is
  // what the tables hold for unassigned octets such as CP1252 0x81.
  if (done == static_cast<std::size_t>(-1) || outLeft != 0) return 0;
  // UTF-32BE puts the high octet first: 00 00 20 AC gives U+20AC.
  return (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3];
}

TEST(WindowsCodePages, AgreeWithIconv) {
  // All 256 octets of both pages are compared with iconv, so the tables must agree octet for
  // octet, unassigned zeros included.
  for (int c = 0; c < 256; ++c) {
    const auto octet = static_cast<unsigned char>(c);
    EXPECT_EQ(Windows1252CodePointOf(octet), IconvCodePoint("CP1252", octet)) << "CP1252 " << c;
    EXPECT_EQ(Windows1256CodePointOf(octet), IconvCodePoint("CP1256", octet)) << "CP1256 " << c;
  }
  // Spot checks that hold without iconv: CP1252 0x80 is the euro sign and 0x81 is unassigned;
  // CP1256 0xC7 is alef and 0xFF is yeh barree.
  EXPECT_EQ(Windows1252CodePointOf(0x80), U'\u20AC');
  EXPECT_EQ(Windows1252CodePointOf(0x81), 0u);
  EXPECT_EQ(Windows1256CodePointOf(0xC7), U'\u0627');
  EXPECT_EQ(Windows1256CodePointOf(0xFF), U'\u06D2');
}

}  // namespace
}  // namespace tamsel
