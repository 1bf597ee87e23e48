// Record numbers and OCLC numbers as keys of eight octets, and the set of
// records a run counts as changed that is made of them: a key gives back its
// text, two texts share a key only when they are one text, and the set holds
// what a set of the texts themselves holds, over texts made along the keys'
// own dimensions (prefix, count of digits, leading zeros, other texts).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "run/state/record_set.h"
#include "run/state/text_keys.h"

namespace tamsel::testing {
namespace {

// A text along the keys' dimensions.
std::string MadeText(std::mt19937& random) {
  static const char* const kPrefixes[] = {"", "", "ocm", "ocn", "on", "(OCoLC)", "o", "oc", "ocmocm", " "};
  std::string text = kPrefixes[random() % std::size(kPrefixes)];
  const std::size_t digits = random() % 21;  // 0 to 20: past the 16 a key packs
  const bool leadingZeros = random() % 4 == 0;
  for (std::size_t k = 0; k < digits; ++k) {
    text += static_cast<char>('0' + (leadingZeros && k < 3 ? 0 : random() % 10));
  }
  if (random() % 8 == 0) text += random() % 2 == 0 ? "x" : " ";
  return text;
}

TEST(TextKeysTest, EachTextHasAKeyOfItsOwnThatGivesItBack) {
  const struct {
    const char* text;
    bool packed;  // its key needs nothing kept
  } cases[] = {
      {"0", true},          {"7", true},         {"007", true},       {"1234567890123456", true},
      {"ocm00000111", true}, {"ocn123456789", true}, {"on1234567890", true}, {"12345678901234567", false},
      {"", false},          {"ocm", false},      {"bench7", false},   {"12a", false},
      {"(OCoLC)123", false}, {"OCM123", false},  {" 12", false},      {"-1", false},
  };
  TextKeys keys;
  std::map<std::uint64_t, std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(keys.Find(c.text).has_value(), c.packed) << c.text;
    const std::uint64_t key = keys.Key(c.text);
    EXPECT_EQ(keys.Text(key), c.text);
    EXPECT_EQ(keys.Find(c.text), key) << c.text;
    EXPECT_EQ(key & TextKeys::kFreeBit, 0U) << c.text;
    EXPECT_TRUE(seen.emplace(key, c.text).second) << c.text << " and " << seen[key];
  }
}

TEST(TextKeysTest, MadeTextsKeepTheirKeysApart) {
  std::mt19937 random(110);
  TextKeys keys;
  std::map<std::string, std::uint64_t> byText;
  std::map<std::uint64_t, std::string> byKey;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = MadeText(random);
    const std::uint64_t key = keys.Key(text);
    ASSERT_EQ(keys.Text(key), text);
    ASSERT_EQ(key & TextKeys::kFreeBit, 0U) << text;
    const auto [atText, newText] = byText.emplace(text, key);
    ASSERT_EQ(atText->second, key) << text;
    const auto [atKey, newKey] = byKey.emplace(key, text);
    ASSERT_EQ(atKey->second, text) << "one key for two texts";
  }
  for (const auto& [text, key] : byText) ASSERT_EQ(keys.Find(text), key) << text;
}

TEST(RecordSetTest, HoldsWhatASetOfTheTextsHolds) {
  std::mt19937 random(1101);
  RecordSet set;
  std::set<std::string> model;
  std::vector<std::string> met;
  for (int i = 0; i < 60000; ++i) {
    // Mostly records met before, as a run meets them again.
    const std::string record = !met.empty() && random() % 3 != 0 ? met[random() % met.size()] : MadeText(random);
    met.push_back(record);
    switch (random() % 4) {
      case 0:
        ASSERT_EQ(set.Remove(record), model.erase(record) == 1) << record;
        break;
      case 1:
        ASSERT_EQ(set.Holds(record), model.count(record) == 1) << record;
        break;
      default:
        ASSERT_EQ(set.Add(record), model.insert(record).second) << record;
    }
    ASSERT_EQ(set.Count(), static_cast<std::int32_t>(model.size()));
    ASSERT_EQ(set.Empty(), model.empty());
  }
  for (const std::string& record : met) ASSERT_EQ(set.Holds(record), model.count(record) == 1) << record;
  const std::vector<std::string> records = set.Records();
  EXPECT_EQ(std::set<std::string>(records.begin(), records.end()), model);
  EXPECT_EQ(records.size(), model.size());
}

}  // namespace
}  // namespace tamsel::testing
