// Which MARC-8 sets are in force after a text is read: escapes hold until
// the next one, a new set in G0 brings the G1 set that belongs with it, and
// escapes that name nothing change nothing.
#include "charsets/marc8_sets_in_force.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

struct SetsCase {
  const char* text;
  bool defaultAfter;
};

const SetsCase kCases[] = {
    {"Smith, John", true},
    {"\x1B(NSmit,", false},            // Basic Cyrillic into G0
    {"\x1B(NSmit\x1B(B.", true},        // and back
    {"\x1B(NSmit\x1Bs.", true},         // ESC s is Basic Latin too
    {"\x1B)QSmit", false},             // extended Cyrillic into G1
    {"\x1B)QSmit\x1B)E", true},         // extended Latin back into G1
    {"\x1B)QSmit\x1B(B", false},        // G0 was Basic Latin already: G1 stays
    {"\x1B(N\x1B)QSmit\x1B(B", true},   // a new set in G0 brings G1 back
    {"\x1B(3Smit\x1B(B", true},         // Arabic and its companion, then back
    {"\x1B$1!!!", false},              // East Asian
    {"\x1Bpx", false},                 // superscripts
    {"\x1Bpx\x1Bs", true},
    {"\x1B(!Eabc", false},             // extended Latin as G0
    {"\x1BZ plain", true},             // no set named
    {"a\x1B", true},                   // an escape at the end
};

TEST(Marc8SetsInForce, AfterReadingText) {
  for (const SetsCase& c : kCases) {
    Marc8SetsInForce sets;
    sets.Read(c.text);
    EXPECT_EQ(sets.Default(), c.defaultAfter) << testing::PrintToString(std::string(c.text));
  }
}

TEST(Marc8SetsInForce, TellsTheHalvesApart) {
  Marc8SetsInForce sets;
  sets.Read("\x1B)QSmit\x1B(B");
  EXPECT_TRUE(sets.BasicLatinBelow80());
  EXPECT_FALSE(sets.ExtendedLatinFrom80());
  sets.Read("\x1B(N");
  EXPECT_FALSE(sets.BasicLatinBelow80());
  sets.Read("\x1B)E");
  EXPECT_TRUE(sets.ExtendedLatinFrom80());
  EXPECT_FALSE(sets.Default());
}

TEST(Marc8SetsInForce, HoldsAcrossReads) {
  Marc8SetsInForce sets;
  EXPECT_TRUE(sets.Default());
  sets.Read("\x1B(N");
  sets.Read("b. 1920.");
  EXPECT_FALSE(sets.Default());
  sets.Read("avtor\x1B(B.");
  EXPECT_TRUE(sets.Default());
}

}  // namespace
}  // namespace tamsel
