// Which MARC-8 sets are in force after a text is read: escapes hold until
// the next one, a change of G0 alone brings G1 back with it, and escapes
// that name nothing change nothing.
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
    {"\x1B)QSmit\x1B(B", true},         // G0 alone brings G1 back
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
