// One MARC-8 character to UTF-8 under every designation.
#include <gtest/gtest.h>

#include "charsets/marc8_to_unicode.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

struct Case {
  const char* set;          // CharacterSetIn
  const char* designation;  // set code or escape designation
  const char* marc8;        // hexadecimal
  const char* utf8;         // hexadecimal; "FAIL" when the character fails
  // Expected value of the changed flag. It is compared only for cases that succeed; a failing case
  // must always report false.
  bool changed;
};

// Each case is translated on its own, and the same octets give different results under different
// designations and input sets: octet BE under designation "1" gives one character for sets "M" and
// "O" and another for "V", and octet 93 fails under "M" but translates under "V".
TEST(Marc8ToUnicode, OneCharacter) {
  const Case cases[] = {
      {"M", "s", "41", "41", false},
      {"M", "s", "E1", "CC 80", true},
      {"M", "(!E", "61", "CC 80", true},
      // the blank stands outside the 94-character sets: a blank in every
      // set, never raised or lowered into another octet
      {"M", "(!E", "20", "20", false},
      {"V", "(!E", "20", "20", false},
      {"V", "(!E", "A0", "E2 84 93", true},
      {"M", "s", "88", "C2 98", true},
      {"M", "s", "89", "C2 9C", true},
      {"M", "s", "8D", "E2 80 8D", true},
      {"M", "s", "8E", "E2 80 8C", true},
      {"M", "s", "8A", "FAIL", false},
      {"M", "1", "BE", "E2 84 93", true},
      {"O", "1", "BE", "E2 84 93", true},
      {"V", "1", "BE", "CE B2", true},
      {"M", "1", "C0", "C2 B0", true},
      {"V", "1", "C0", "E2 81 B0", true},
      {"M", "1", "93", "FAIL", false},
      {"V", "1", "93", "C2 A9", true},
      {"M", "1", "C9", "E2 81 B9", true},
      {"V", "1", "C9", "E2 81 B9", true},
      {"M", "1", "BB", "FAIL", false},
      {"M", "1", "C7", "C3 9F", true},
      {"M", "1", "C8", "E2 82 AC", true},
      {"M", "p", "39", "E2 81 B9", true},
      {"M", "b", "39", "E2 82 89", true},
      {"M", "(2", "39", "39", false},
      {"M", "g", "61", "CE B1", true},
      {"M", "g", "20", "20", false},
      {"M", "b", "20", "20", false},
      {"M", "p", "20", "20", false},
      {"M", "2", "20", "20", false},
      {"M", ":", "20", "20", false},
      {"M", "(Q", "20", "20", false},
      {"M", ";", "20", "20", false},
      {"M", "(4", "20", "20", false},
      {"M", "(S", "20", "20", false},
      {"M", ")N", "A0", "20", false},
      {"M", "g", "A0", "FAIL", false},
      {"M", ")2", "A1", "21", false},
      {"M", ")2", "E0", "D7 90", true},
      {"M", "(2", "60", "D7 90", true},
      {"M", "(2", "4D", "D7 81", true},
      {"M", "6", "41", "D0 B0", true},
      {"M", "(N", "41", "D0 B0", true},
      {"M", ")N", "C1", "D0 B0", true},
      {"M", ":", "C1", "D1 92", true},
      {"M", ":", "41", "FAIL", false},
      {"M", "(Q", "41", "D1 92", true},
      {"M", ":", "A0", "20", true},
      {"M", ";", "F3", "DB 8B", true},
      {"M", ";", "8E", "E2 80 8C", true},
      {"M", "(4", "73", "DB 8B", true},
      {"M", "(3", "30", "D9 A0", true},
      {"M", "(S", "5E", "CF A0", true},
      {"M", "(S", "7E", "CF A1", true},
      {"M", ")S", "C1", "CE 91", true},
      {"M", "(S", "28", "FAIL", false},
      {"M", "$1", "20", "20", false},
      {"M", "$1", "21 30 21", "E4 B8 80", true},
      {"M", "9", "6F 21 21", "FAIL", false},
      {"M", "X", "41", "FAIL", false},
      {"M", "", "41", "FAIL", false},
      // East Asian as G1: each octet 80 lower, like the other G1 sets
      {"M", "$)1", "A1 B0 A1", "E4 B8 80", true},
      {"M", "$)1", "21 30 21", "E4 B8 80", true},
      {"M", "$)1", "A1 B0", "FAIL", false},
      {"M", "$)1", "A0", "20", false},
      {"M", "$)1", "20", "20", false},
      {"M", "$1", "A0", "FAIL", false},
      {"M", "s", "00", "FAIL", false},
      {"M", "s", "1F", "1F", false},
  };
  // The three outputs start as "junk", as the opposite of the expected changed value, and with
  // error set. Every expectation below therefore holds only if the translation writes each output
  // itself rather than leaving it as it was.
  for (const Case& c : cases) {
    std::string out = "junk";
    bool changed = !c.changed, error = true;
    TranslateMarc2Utf8OneCharacter(c.set, c.designation, Hex(c.marc8), out, changed, error);
    // SCOPED_TRACE labels every failure in this iteration with the set, designation and input
    // octets, since the cases carry no names of their own.
    SCOPED_TRACE(std::string(c.set) + " " + c.designation + " " + c.marc8);
    // A failing case must clear the output to empty, set error and leave changed false. The junk
    // start values make each of these a real check.
    if (std::string(c.utf8) == "FAIL") {
      EXPECT_TRUE(error);
      EXPECT_EQ(out, "");
      EXPECT_FALSE(changed);
    } else {
      EXPECT_FALSE(error);
      // ToHex writes the output in the same blank-separated hexadecimal form the table uses, so
      // the comparison is a plain string comparison.
      EXPECT_EQ(ToHex(out), c.utf8);
      EXPECT_EQ(changed, c.changed);
    }
  }
}

// Every octet of every set gives a character or fails cleanly, and the
// blank is a blank in each of them, under every input set.
TEST(Marc8ToUnicode, EveryOctetOfEverySetIsSafe) {
  // The designations cover the single-octet escape finals, the G0 and G1 forms with their
  // intermediate characters and the set codes used above. For each one, every octet from 0 to 255
  // is tried alone.
  const char* designations[] = {"s", "(B", ")!E", "(!E", "g", "b", "p", "(2", ")2", "(N", ")N", ")Q", "(Q",
                                "(3", ")3", ")4", "(4", "(S", ")S", "1", "2", "3", "4", "5", "6", ":",
                                "7", ";", "8", "9", "$1", "$)1"};
  for (const char* set : {"M", "O", "V"}) {
    for (const char* d : designations) {
      for (int o = 0; o < 256; ++o) {
        std::string out;
        bool changed = false, error = false;
        TranslateMarc2Utf8OneCharacter(set, d, std::string(1, static_cast<char>(o)), out, changed, error);
        // An error and an empty output must go together: a success never yields an empty string,
        // and a failure never leaves text behind.
        EXPECT_EQ(error, out.empty());
        // Octet 20 must come out as one blank under every input set and designation, the G1 and
        // East Asian ones included.
        if (o == 0x20) {
          EXPECT_EQ(out, " ") << set << " " << d;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tamsel
