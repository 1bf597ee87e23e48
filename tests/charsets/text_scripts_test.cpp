// The scripts of a catalogue text: one script however many blocks it
// spans, Latin and what scripts share naming none, Chinese, Japanese and
// Korean as one, and bad octets read past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charsets/text_scripts.h"

namespace tamsel {
namespace {

std::vector<std::string> Names(const std::vector<UnicodeScript>& scripts) {
  std::vector<std::string> names;
  for (const UnicodeScript script : scripts) names.emplace_back(UnicodeScriptName(script));
  return names;
}

using Names_ = std::vector<std::string>;

TEST(TextScripts, OneScriptHoweverManyBlocks) {
  const struct {
    const char* text;
    Names_ scripts;
  } cases[] = {
      {"", {}},
      {"Vor / Iurii Buida. 1999 [electronic resource]", {}},
      {"Vi\xE1\xBB\x87t Nam \xC4\x97lektronny\xC4\xAD", {}},  // Việt, ė, ĭ: Latin
      // Հայաստանի պատմություն: letters on both sides of U+0580.
      {"\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA1\xD5\xBD\xD5\xBF\xD5\xA1\xD5\xB6\xD5\xAB "
       "\xD5\xBA\xD5\xA1\xD5\xBF\xD5\xB4\xD5\xB8\xD6\x82\xD5\xA9\xD5\xB5\xD5\xB8\xD6\x82\xD5\xB6",
       {"Armenian"}},
      // ሰላም ታሪክ: U+1230, U+120B, U+121D, U+1273, U+122A, U+12AD.
      {"\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D \xE1\x89\xB3\xE1\x88\xAA\xE1\x8A\xAD", {"Ethiopic"}},
      // བོད and U+0F90 (a subjoined letter in the second block).
      {"\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91\xE0\xBE\x90", {"Tibetan"}},
      {"\xD0\x92\xD0\xBE\xD1\x80 / \xCE\x9A\xCE\x9B", {"Greek", "Cyrillic"}},
      // 東京の歴史 and 한국: Han, Hiragana and Hangul are one.
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE6\xAD\xB4\xE5\x8F\xB2 \xED\x95\x9C\xEA\xB5\xAD", {"Han"}},
      // A stray continuation octet and a cut sequence between Cyrillic letters.
      {"\xD0\x92\x80\xD0\xBE\xE2\x82", {"Cyrillic"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(ScriptsOfText(c.text)), c.scripts) << c.text;
}

TEST(TextScripts, MainScript) {
  EXPECT_EQ(MainScriptOfText("abc 123"), UnicodeScript::kCommon);
  EXPECT_EQ(MainScriptOfText("\xD0\x92\xD0\xBE\xD1\x80 \xCE\x9A"), UnicodeScript::kCyrillic);
  EXPECT_EQ(MainScriptOfText("\xCE\x9A\xCE\x9B \xD0\x92"), UnicodeScript::kGreek);
  std::vector<int> counts;
  CountScripts("\xD7\x92", counts);
  CountScripts("\xD7\xA0\xD7\x91 \xD8\xA7", counts);
  EXPECT_EQ(MainScriptOfCounts(counts), UnicodeScript::kHebrew);
}

}  // namespace
}  // namespace tamsel
