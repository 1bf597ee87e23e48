// The Script property table: its counts as Scripts.txt of Unicode 15.0
// gives them, and the boundaries where a script is told by its block no
// more (Armenian past U+057F, Ethiopic over three blocks of 128).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "chardata/unicode_scripts.h"

namespace tamsel {
namespace {

// Walks the whole table once. Each range needs first ≤ last and must begin after the previous
// range's last, so the table is sorted with no overlap or shared code point. Each name's sum adds
// last − first + 1, so a one-point range counts 1.
TEST(UnicodeScriptTable, CountsAsScriptsTxtGivesThem) {
  std::map<std::string, std::uint32_t> counts;
  std::uint32_t previousLast = 0;
  bool first = true;
  for (const auto& range : unicode_tables::ScriptTable()) {
    ASSERT_LE(range.first, range.last);
    if (!first) {
      ASSERT_LT(previousLast, range.first) << "ranges sorted and apart";
    }
    first = false;
    previousLast = range.last;
    counts[std::string(UnicodeScriptName(static_cast<UnicodeScript>(range.script)))] += range.last - range.first + 1;
  }
  // The 163 named values plus Unknown make up the kUnicodeScriptCount of 164 checked below.
  EXPECT_EQ(counts.size(), 163u);  // every value but Unknown, which no range holds
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"Armenian", 96}, {"Ethiopic", 523}, {"Tibetan", 207}, {"Myanmar", 223}, {"Mongolian", 168},
      {"Han", 98408},   {"Latin", 1481},   {"Greek", 518},   {"Cyrillic", 506}, {"Hebrew", 134},
      {"Arabic", 1368}, {"Common", 8301},  {"Inherited", 657}};
  // std::map::operator[] gives 0 for a name no range reached, so a missing script fails on its
  // count rather than throwing.
  for (const auto& [name, count] : expected) EXPECT_EQ(counts[name], count) << name;
  EXPECT_EQ(kUnicodeScriptCount, 164);
}

// Cases sit on both sides of block edges. A gap point such as 0x0530, surrogate 0xD800 and values
// at or past 0x10FFFF must be Unknown, while 0x1802 in the Mongolian block and 0x0640 in the
// Arabic block must be Common.
TEST(UnicodeScriptTable, ScriptsOfCodePoints) {
  const std::pair<std::uint32_t, UnicodeScript> cases[] = {
      {0x0041, UnicodeScript::kLatin},      {0x0030, UnicodeScript::kCommon},    {0x0301, UnicodeScript::kInherited},
      {0x0531, UnicodeScript::kArmenian},   {0x057F, UnicodeScript::kArmenian},  {0x0580, UnicodeScript::kArmenian},
      {0x0586, UnicodeScript::kArmenian},   {0x0587, UnicodeScript::kArmenian},  {0x058F, UnicodeScript::kArmenian},
      {0x0589, UnicodeScript::kArmenian},   {0xFB13, UnicodeScript::kArmenian},  {0x0530, UnicodeScript::kUnknown},
      {0x1200, UnicodeScript::kEthiopic},   {0x1280, UnicodeScript::kEthiopic},  {0x1300, UnicodeScript::kEthiopic},
      {0x1399, UnicodeScript::kEthiopic},   {0x2D80, UnicodeScript::kEthiopic},  {0x0F00, UnicodeScript::kTibetan},
      {0x0F80, UnicodeScript::kTibetan},    {0x1000, UnicodeScript::kMyanmar},   {0x1080, UnicodeScript::kMyanmar},
      {0x1820, UnicodeScript::kMongolian},  {0x1880, UnicodeScript::kMongolian}, {0x1802, UnicodeScript::kCommon},
      {0x0410, UnicodeScript::kCyrillic},   {0x1C80, UnicodeScript::kCyrillic},  {0x0391, UnicodeScript::kGreek},
      {0x1F00, UnicodeScript::kGreek},      {0x05D0, UnicodeScript::kHebrew},    {0x0627, UnicodeScript::kArabic},
      {0x0640, UnicodeScript::kCommon},     {0x4E2D, UnicodeScript::kHan},       {0x3042, UnicodeScript::kHiragana},
      {0x30A2, UnicodeScript::kKatakana},   {0xD55C, UnicodeScript::kHangul},    {0x3001, UnicodeScript::kCommon},
      {0x20000, UnicodeScript::kHan},       {0x10FFFF, UnicodeScript::kUnknown}, {0x110000, UnicodeScript::kUnknown},
      {0xD800, UnicodeScript::kUnknown},
  };
  for (const auto& [cp, script] : cases) {
    // Comparing names rather than enum values makes a failure print readable script names, with
    // the code point shown in hex.
    EXPECT_EQ(UnicodeScriptName(ScriptOfCodePoint(cp)), UnicodeScriptName(script)) << std::hex << cp;
  }
  // Multi-word names keep their underscore.
  EXPECT_EQ(UnicodeScriptName(UnicodeScript::kOldItalic), "Old_Italic");
}

}  // namespace
}  // namespace tamsel
