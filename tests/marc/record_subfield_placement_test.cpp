// Placement of subfields while a record loads: small fields keep the order
// the step-by-step placement has always given them, and fields of thousands
// of subfields load in reasonable time with the same order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "record_test_access.h"

namespace tamsel {
namespace {

// One ISO 2709 record: an 001 and one data field with the given text.
std::string RecordWith(char recordType, const std::string& tag, const std::string& text) {
  std::string directory;
  std::string data;
  auto add = [&](const std::string& t, const std::string& x) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%s%04zu%05zu", t.c_str(), x.size() + 1, data.size());
    directory += entry;
    data += x + "\x1e";
  };
  add("001", "1");
  add(tag, text);
  const size_t base = 24 + directory.size() + 1;
  const size_t length = base + data.size() + 1;
  char leader[32];
  std::snprintf(leader, sizeof leader, "%05zun%cm a22%05zu   4500", length, recordType, base);
  return std::string(leader) + directory + "\x1e" + data + "\x1d";
}

// Indicators and one subfield per code, each holding its arrival number.
std::string FieldText(const std::string& codes) {
  std::string text = "  ";
  for (size_t i = 0; i < codes.size(); ++i) {
    text += Utf8MarcRecordClass::kDelimiter;
    text += codes[i];
    text += std::to_string(i);
  }
  return text;
}

// Arrival numbers in two characters, so that thousands of subfields fit the
// 9,999 octets a directory entry can give a field.
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string ShortNumber(size_t n) { return {kDigits[n / kDigits.size()], kDigits[n % kDigits.size()]}; }

size_t FromShortNumber(const std::string& text) {
  if (text.size() != 2) return static_cast<size_t>(-1);
  return kDigits.find(text[0]) * kDigits.size() + kDigits.find(text[1]);
}

std::string LargeFieldText(const std::string& codes) {
  std::string text = "  ";
  for (size_t i = 0; i < codes.size(); ++i) {
    text += Utf8MarcRecordClass::kDelimiter;
    text += codes[i];
    text += ShortNumber(i);
  }
  return text;
}

// Code and text of each subfield of the field, in subfield order.
std::string LoadedOrder(Utf8MarcRecordClass& r, const std::string& tag) {
  std::string order;
  if (!r.FldFindFirst(tag)) return "(no field)";
  r.SfdMoveTop();
  while (r.SfdMoveNext(true)) order += r.SfdCode() + r.SfdText() + " ";
  if (!order.empty()) order.pop_back();
  return order;
}

struct LoadCase {
  char recordType;  // leader/06
  const char* tag;
  const char* codes;     // in arrival order
  const char* expected;  // code and arrival number, in subfield order
};

// Orders recorded from the step-by-step placement, in which every step
// walked the chain for the title flag; rules with repeated codes, lead-first
// and ordered groups, titles and codes no rule lists.
const LoadCase kRecordedOrders[] = {
    {'z', "100", "kx6ckv4z", "62 k0 c3 k4 46 x1 v5 z7"},
    {'z', "100", "gdkbu4d6kzaf", "67 a10 d1 k2 b3 d6 k8 u4 45 g0 f11 z9"},
    {'z', "100", "decd4cgdcudu", "d0 e1 c2 d3 c5 d7 c8 d10 u9 u11 44 g6"},
    {'z', "100", "fak6", "63 a1 k2 f0"},
    {'z', "100", "e6kekkc", "61 e0 k2 e3 k4 k5 c6"},
    {'z', "110", "b4fagu", "a3 b0 g4 u5 41 f2"},
    {'z', "110", "4naxufbexn", "a2 n1 b6 n9 e7 u4 40 f5 x3 x8"},
    {'z', "110", "fxtvfxdng", "t2 f0 f4 d6 n7 g8 x1 v3 x5"},
    {'z', "110", "4nbhdheg", "n1 b2 d4 g7 e6 40 h3 h5"},
    {'z', "110", "vubnfhbg", "b2 n3 b6 g7 u1 f4 h5 v0"},
    {'a', "100", "ubgug4kg", "b1 g2 g4 g7 u0 u3 45 k6"},
    {'a', "100", "bpxxqlpxk", "b0 q4 p1 l5 p6 k8 x2 x3 x7"},
    {'a', "100", "pgbedakg", "a5 g1 b2 d4 g7 e3 p0 k6"},
    {'a', "100", "4b4xdggg", "b1 d4 g5 g6 g7 40 42 x3"},
    {'a', "100", "alpng4", "a0 g4 45 l1 p2 n3"},
    {'a', "110", "mdnad", "a3 d1 n2 d4 m0"},
    {'a', "110", "hmblfhbkkda", "a10 b2 b6 k7 k8 d9 h0 m1 l3 f4 h5"},
    {'a', "110", "xtgd", "t1 g2 d3 x0"},
    {'a', "110", "nkmttthmbx", "n0 k1 b8 t3 t4 t5 m2 h6 m7 x9"},
    {'a', "110", "xdadnxfl", "a2 d1 d3 n4 f6 l7 x0 x5"},
    {'a', "245", "afnckahfbc", "a0 a5 f1 n2 c3 k4 h6 f7 b8 c9"},
    {'a', "245", "bhsph", "b0 h1 s2 p3 h4"},
    {'a', "245", "anscfc", "a0 n1 s2 c3 f4 c5"},
    {'a', "245", "kasbn", "a1 k0 s2 b3 n4"},
    {'a', "245", "hxb", "h0 b2 x1"},
    {'a', "246", "f5h5pbgibfi", "i7 i10 f0 h2 p4 b5 g6 b8 f9 51 53"},
    {'a', "246", "xfanxhpnp", "a2 f1 n3 h5 p6 n7 p8 x0 x4"},
    {'a', "246", "55nhn", "n2 h3 n4 50 51"},
    {'a', "246", "pg5ghhpxi", "i8 p0 g1 g3 h4 h5 p6 52 x7"},
    {'a', "246", "xhfigh", "i3 h1 f2 g4 h5 x0"},
    {'a', "600", "fuvqaemx", "a4 q3 e5 u1 f0 m6 v2 x7"},
    {'a', "600", "tlua", "a3 u2 t0 l1"},
    {'a', "600", "0bkf2t", "b1 t5 k2 f3 24 00"},
    {'a', "600", "zatvb", "a1 b4 t2 z0 v3"},
    {'a', "600", "ekgcx", "g2 c3 e0 k1 x4"},
    {'a', "880", "abb6t", "a0 b1 b2 63 t4"},
    {'a', "880", "6cccbc6tb", "60 c1 c2 c3 b4 c5 66 t7 b8"},
    {'a', "880", "cac", "c0 a1 c2"},
    {'a', "880", "bbcct6btt6", "b0 b1 c2 c3 t4 65 b6 t7 t8 69"},
    {'a', "880", "ttccaa6b6ttt", "t0 t1 c2 c3 a4 a5 66 b7 68 t9 t10 t11"},
    {'z', "410", "vda", "a2 d1 v0"},
    {'z', "410", "cvdnvv66", "66 67 c0 d2 n3 v1 v4 v5"},
    {'z', "410", "ak6gg", "62 a0 k1 g3 g4"},
    {'z', "410", "6tgtdvgt", "60 t1 g2 t3 d4 g6 t7 v5"},
    {'z', "410", "cdw", "w2 c0 d1"},
    {'a', "891", "36zz9abz", "94 61 30 a5 b6 z2 z3 z7"},
    {'a', "891", "b6z96b8bb99", "93 99 910 61 64 86 b0 b5 b7 b8 z2"},
    {'a', "891", "66aa663", "60 61 64 65 36 a2 a3"},
    {'a', "891", "39zb", "91 30 b3 z2"},
    {'a', "891", "zb6a9azb", "94 62 a3 a5 b1 b7 z0 z6"},
};

TEST(SubfieldPlacement, LoadKeepsTheRecordedOrders) {
  Utf8MarcRecordClass r;
  for (const LoadCase& c : kRecordedOrders) {
    r.SetMarcRecordIn(RecordWith(c.recordType, c.tag, FieldText(c.codes)));
    EXPECT_EQ(LoadedOrder(r, c.tag), c.expected) << c.recordType << " " << c.tag << " " << c.codes;
  }
}

// Codes repeated in a rule (d, g, k, n) after codes of the catch-all group,
// or around titles: every arrival is moved left past all earlier ones.
struct LargeCase {
  char recordType;
  const char* tag;
  const char* pattern;  // repeated to make the field
};

TEST(SubfieldPlacement, FieldsOfThousandsOfSubfieldsLoadInOrder) {
  const LargeCase cases[] = {
      {'a', "100", "xg"}, {'a', "110", "xd"}, {'z', "110", "xkd"}, {'a', "600", "zg"},
      {'a', "245", "ba"}, {'a', "100", "tdd"}, {'z', "110", "tdgkn"},
  };
  constexpr size_t kSubfields = 2400;
  Utf8MarcRecordClass r;
  for (const LargeCase& c : cases) {
    std::string codes;
    const std::string pattern = c.pattern;
    for (size_t i = 0; i < kSubfields; ++i) codes += pattern[i % pattern.size()];
    r.SetMarcRecordIn(RecordWith(c.recordType, c.tag, LargeFieldText(codes)));
    ASSERT_TRUE(r.FldFindFirst(c.tag)) << c.tag << " " << c.pattern << " " << r.IsMarcErrorText();
    std::vector<std::pair<std::string, std::string>> loaded;
    r.SfdMoveTop();
    while (r.SfdMoveNext(true)) loaded.emplace_back(r.SfdCode(), r.SfdText());
    ASSERT_EQ(loaded.size(), kSubfields) << c.tag << " " << c.pattern;
    // Every subfield once; subfields of one code keep their arrival order.
    std::vector<bool> seen(kSubfields, false);
    for (const auto& [code, text] : loaded) {
      const size_t arrival = FromShortNumber(text);
      ASSERT_LT(arrival, kSubfields);
      EXPECT_FALSE(seen[arrival]);
      seen[arrival] = true;
      EXPECT_EQ(code, std::string(1, codes[arrival]));
    }
    for (char code : pattern) {
      long last = -1;
      for (const auto& [c2, text] : loaded) {
        if (c2[0] != code) continue;
        const auto arrival = static_cast<long>(FromShortNumber(text));
        EXPECT_GT(arrival, last) << c.tag << " " << c.pattern << " " << code;
        last = arrival;
      }
    }
    // Written out and read back, the field is already in order.
    const std::string out = r.MarcRecordOut();
    Utf8MarcRecordClass again;
    again.SetMarcRecordIn(out);
    EXPECT_FALSE(again.SfdOrderChanged()) << c.tag << " " << c.pattern;
    EXPECT_EQ(again.MarcRecordOut(), out);
  }
}

TEST(SubfieldPlacement, LargeFieldsGroupTheirCodesByTheRule) {
  // 110 of a bibliographic record: "d" belongs to the group after "a" and
  // "x" to the catch-all group at the end.
  constexpr size_t kSubfields = 2400;
  std::string codes;
  for (size_t i = 0; i < kSubfields; ++i) codes += i % 2 == 0 ? 'x' : 'd';
  Utf8MarcRecordClass r;
  r.SetMarcRecordIn(RecordWith('a', "110", LargeFieldText(codes)));
  ASSERT_TRUE(r.FldFindFirst("110"));
  std::string order;
  r.SfdMoveTop();
  while (r.SfdMoveNext(true)) order += r.SfdCode();
  EXPECT_EQ(order, std::string(kSubfields / 2, 'd') + std::string(kSubfields / 2, 'x'));
  EXPECT_TRUE(r.MarcRecordModified());
}

}  // namespace
}  // namespace tamsel
