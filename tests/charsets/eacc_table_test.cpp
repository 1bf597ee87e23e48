// The EACC table: its text form, order, segments, boundary keys and the
// lookups in both directions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "charsets/eacc_table.h"
#include "charsets/utf8_octets.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Hex;
using testing::ToHex;

// One table entry as parsed from a segment's text form, kept as text so that codes compare in
// ascending order by plain string comparison.
struct Entry {
  std::string code;  // six hexadecimal digits
  std::string utf8;  // hexadecimal digits of the UTF-8 octets
};

// Reads every segment in order. Each entry is a blank, the code, a colon and the UTF-8 digits,
// running up to the next blank or the segment's end.
std::vector<Entry> AllEntries() {
  std::vector<Entry> entries;
  for (int s = 1; s <= kEaccSegmentCount; ++s) {
    std::string_view seg = EaccTableSegment(s);
    std::size_t at = 0;
    while (at < seg.size()) {
      EXPECT_EQ(seg[at], ' ');
      std::size_t colon = seg.find(':', at);
      std::size_t next = seg.find(' ', at + 1);
      if (next == std::string_view::npos) next = seg.size();
      entries.push_back({std::string(seg.substr(at + 1, colon - at - 1)), std::string(seg.substr(colon + 1, next - colon - 1))});
      at = next;
    }
  }
  return entries;
}

// Also true for an empty string; only digits and capital A to F pass, so lower-case hexadecimal
// fails.
bool UpperHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Upper-case hexadecimal codes of equal length sort as their octets do, so string order is code
// order, and a strictly increasing order also rules out any code appearing twice.
TEST(EaccTable, HoldsEveryCodeOnceInAscendingOrder) {
  auto entries = AllEntries();
  ASSERT_EQ(entries.size(), 15739u);
  EXPECT_EQ(EaccTableEntryCount(), 15739);
  for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].code, entries[i].code) << i;
  EXPECT_EQ(entries.front().code, "212320");
  EXPECT_EQ(entries.back().code, "707771");
  EXPECT_EQ(entries.back().utf8, "E9BBA2");  // U+9EE2
}

TEST(EaccTable, EntriesHaveTheTextForm) {
  int supplementary = 0;
  for (const Entry& e : AllEntries()) {
    ASSERT_EQ(e.code.size(), 6u);
    EXPECT_TRUE(UpperHex(e.code) && UpperHex(e.utf8)) << e.code;
    // Each of the three code octets lies in the printable range 0x20 to 0x7E.
    for (std::size_t i = 0; i < 6; i += 2) {
      int octet = std::stoi(e.code.substr(i, 2), nullptr, 16);
      EXPECT_TRUE(octet >= 0x20 && octet <= 0x7E) << e.code;
    }
    // Eight digits are a four-octet UTF-8 character; these are counted and not decoded.
    if (e.utf8.size() == 8) {
      ++supplementary;
      continue;
    }
    // Three octets: a character between U+0800 and U+FFFF.
    ASSERT_EQ(e.utf8.size(), 6u) << e.code;
    char32_t cp = utf8::DecodeChar(Hex(e.utf8));
    EXPECT_TRUE(cp >= 0x800 && cp <= 0xFFFF) << e.code;
  }
  // Three ideographs of the source lie beyond the Basic Multilingual Plane;
  // they keep their true four-octet form.
  EXPECT_EQ(supplementary, 3);
}

// An entry takes 14 characters when its target is three octets long: a blank, six code digits, a
// colon and six digits. A four-octet target adds two more. So 360 plain entries give 5040
// characters, and segment 44 holds 259 entries in 259 × 14 = 3626.
TEST(EaccTable, SegmentsHold360EntriesAndTheLastTheRest) {
  for (int s = 1; s <= kEaccSegmentCount; ++s) {
    std::string_view seg = EaccTableSegment(s);
    std::size_t n = 0;
    for (char c : seg) n += c == ' ';
    EXPECT_EQ(n, s < 44 ? 360u : 259u) << s;
    // The length beyond 14 per entry, two digits for each four-octet target.
    std::size_t supplementary = seg.size() - n * 14;
    EXPECT_EQ(supplementary % 2, 0u);
    EXPECT_EQ(seg.size(), n * 14 + supplementary) << s;
    if (s < 44 && supplementary == 0) {
      EXPECT_EQ(seg.size(), 5040u);
    }
  }
  EXPECT_EQ(EaccTableSegment(44).size(), 3626u);
  // Segment numbers outside 1 to 44 give empty text.
  EXPECT_TRUE(EaccTableSegment(0).empty());
  EXPECT_TRUE(EaccTableSegment(45).empty());
}

// Key k is the first code of segment k + 1, so looking up a key lands in the next segment; 43 keys
// divide 44 segments.
TEST(EaccTable, BoundaryKeys) {
  const char* keys[] = {"21 33 51", "21 37 54", "21 3B 51", "21 3F 57", "21 43 4F", "21 47 50", "21 4B 4A",
                        "21 4F 42", "21 53 37", "21 57 30", "21 5B 27", "21 5F 24", "21 62 75", "21 70 32",
                        "21 7C 25", "22 2D 77", "22 3B 77", "22 47 52", "22 53 47", "22 5F 7B", "22 6D 47",
                        "22 7B 2E", "23 2A 74", "23 39 2B", "23 43 6F", "23 50 31", "23 5E 7A", "27 42 3B",
                        "27 51 4A", "27 5A 40", "27 61 45", "29 24 7D", "29 5C 28", "2D 54 76", "33 51 2E",
                        "4B 3E 2A", "4D 41 76", "6F 24 65", "6F 4C 4C", "6F 50 45", "6F 54 3F", "6F 58 35",
                        "6F 5C 3B"};
  for (int k = 1; k <= 43; ++k) {
    EXPECT_EQ(ToHex(EaccBoundaryKey(k)), keys[k - 1]) << k;
    EXPECT_EQ(EaccSegmentFor(Hex(keys[k - 1])), k + 1) << k;
  }
}

// Codes below key 1 go to segment 1, a key itself starts the next segment, and the last code of
// the table falls in segment 44.
TEST(EaccTable, SegmentChoice) {
  EXPECT_EQ(EaccSegmentFor(Hex("21 23 20")), 1);
  EXPECT_EQ(EaccSegmentFor(Hex("21 33 50")), 1);
  EXPECT_EQ(EaccSegmentFor(Hex("21 33 51")), 2);
  EXPECT_EQ(EaccSegmentFor(Hex("70 77 71")), 44);
  EXPECT_EQ(EaccSegmentFor(Hex("21")), 1);  // a prefix of key 1 is smaller
}

// An empty expected value means the code is not found. A "?" means a hit whose target is not
// compared. Codes 21 23 20 and 21 23 21 share one target.
TEST(EaccTable, Lookups) {
  struct Case {
    const char* eacc;
    const char* utf8;  // empty: not found
  } cases[] = {
      {"21 30 21", "E4 B8 80"}, {"69 24 21", "E3 81 81"}, {"21 23 20", "E3 80 80"}, {"21 23 21", "E3 80 80"},
      {"21 33 50", "?"},        {"21 33 51", "?"},        {"70 77 71", "E9 BB A2"}, {"6F 21 21", ""},
      {"21 2A 21", "EE A3 90"},  // private use U+E8D0
      {"21 75 59", "F0 A1 8B 84"},  // U+212C4, beyond the Basic Multilingual Plane
      {"22 2A 34", "F0 A2 94 9B"},  // U+2251B
      {"22 33 39", "F0 A2 B1 8D"},  // U+22C4D
  };
  for (const Case& c : cases) {
    std::string code = Hex(c.eacc);
    // Starting from "x" shows that a miss clears the result.
    std::string result = "x";
    bool error = false;
    EaccToUtf8Lookup(code, result, EaccSegmentFor(code), error);
    if (std::string(c.utf8).empty()) {
      EXPECT_TRUE(error) << c.eacc;
      EXPECT_EQ(result, "") << c.eacc;
    } else {
      EXPECT_FALSE(error) << c.eacc;
      if (std::string(c.utf8) != "?") {
        EXPECT_EQ(ToHex(result), c.utf8) << c.eacc;
      }
    }
  }
  // Found only in its own segment.
  std::string result;
  bool error = false;
  // A code looked up outside its own segment is reported as an error.
  EaccToUtf8Lookup(Hex("21 33 51"), result, 1, error);
  EXPECT_TRUE(error);
  // Codes shorter or longer than three octets are errors.
  for (const char* bad : {"21", "21 30", "21 30 21 21"}) {
    EaccToUtf8Lookup(Hex(bad), result, 1, error);
    EXPECT_TRUE(error) << bad;
  }
}

// Counts the codes whose target lies in the private-use area, all within U+E8B0 to U+E8F2, and the
// targets reached from more than one code.
TEST(EaccTable, PrivateUseTargetsAndSharedTargets) {
  std::map<std::string, int> targets;
  int privateUse = 0;
  for (const Entry& e : AllEntries()) {
    ++targets[e.utf8];
    char32_t cp = utf8::DecodeChar(Hex(e.utf8));
    if (cp >= 0xE000 && cp <= 0xF8FF) {
      ++privateUse;
      EXPECT_TRUE(cp >= 0xE8B0 && cp <= 0xE8F2) << e.code;
    }
  }
  EXPECT_EQ(privateUse, 61);
  int shared = 0;
  for (auto& [utf8, n] : targets) shared += n > 1;
  EXPECT_EQ(shared, 216);
}

TEST(EaccTable, ReverseLookupTakesTheLowestCode) {
  std::map<std::string, std::string> firstCode;
  // std::map::emplace keeps the first code seen for each target, and the entries come in ascending
  // order, so this holds each target's lowest code, which the reverse lookup must return.
  for (const Entry& e : AllEntries()) firstCode.emplace(e.utf8, e.code);
  for (auto& [utf8, code] : firstCode) {
    std::string eacc;
    ASSERT_TRUE(Utf8ToEaccLookup(Hex(utf8), eacc)) << utf8;
    EXPECT_EQ(utf8::HexOctets(eacc), code) << utf8;
  }
  std::string eacc;
  EXPECT_TRUE(Utf8ToEaccLookup(Hex("E3 80 80"), eacc));
  EXPECT_EQ(ToHex(eacc), "21 23 20");
  // One-octet, two-octet and truncated three-octet inputs find nothing.
  EXPECT_FALSE(Utf8ToEaccLookup("A", eacc));
  EXPECT_FALSE(Utf8ToEaccLookup(Hex("C3 A9"), eacc));
  EXPECT_FALSE(Utf8ToEaccLookup(Hex("E4 B8"), eacc));
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

// For every entry, EaccToCodePoint must give the same character as the segment lookup. It must
// give 0 for a code missing from the table and for one that is not three octets long.
TEST(EaccTable, FastLookupAgreesWithTheSegments) {
  for (const Entry& e : AllEntries()) {
    std::string code = testing::Hex(e.code), result;
    bool error = true;
    EaccToUtf8Lookup(code, result, EaccSegmentFor(code), error);
    ASSERT_FALSE(error) << e.code;
    EXPECT_EQ(utf8::FromCodePoint(EaccToCodePoint(code)), result) << e.code;
  }
  EXPECT_EQ(EaccToCodePoint(testing::Hex("6F 21 21")), 0u);
  EXPECT_EQ(EaccToCodePoint("ab"), 0u);
}

}  // namespace
}  // namespace tamsel
