// Tag lists typed by the cataloguer: clean-up and expansion.
#include "run/settings/tag_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

std::string Tags(int first, int last) {
  std::string out;
  for (int tag = first; tag <= last; ++tag) {
    if (!out.empty()) out += ' ';
    const std::string digits = "00" + std::to_string(tag);
    out += digits.substr(digits.size() - 3);
  }
  return out;
}

TEST(CleanTagList, KeepsDigitsHyphensBlanksAndX) {
  struct Case {
    const char* typed;
    const char* clean;
  } cases[] = {
      {"6xx, 7XX; 856a", "6XX 7XX 856"},
      {"650,651", "650 651"},
      {"650;651", "650 651"},
      {"856 6xx", "856 6XX"},
      {"857-899", "857-899"},
      {"abc", ""},
      {"", ""},
      // White space between tags separates them as a blank does.
      {"650\t245", "650 245"},
      {"650\t\t245 \t700", "650 245 700"},
      {"6XX\v7XX\f856", "6XX 7XX 856"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTagList(c.typed), c.clean) << c.typed;
}

TEST(ExpandTagList, WritesOutGroupsRangesAndTags) {
  struct Case {
    std::string list;
    std::string expanded;
  } cases[] = {
      {"6XX 100-102 245", Tags(600, 699) + " 100 101 102 245"},
      {"102-100", "100 101 102"},
      {"24", "024"},
      {"65X", Tags(650, 659)},
      {"0XX", ""},
      {"00X", ""},
      {"000", ""},
      {"abc", ""},
      {"  245   245  ", "245 245"},
      {"856 6XX", "856 " + Tags(600, 699)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandTagList(c.list), c.expanded) << c.list;
}

TEST(ExpandTagList, CleanedCommaListKeepsBothTags) {
  EXPECT_EQ(ExpandTagList(CleanTagList("650,651")), "650 651");
  EXPECT_EQ(ExpandTagList(CleanTagList("650\t245")), "650 245");
}

// Every token of a list is carried out or named: a token that gives no tag,
// or that the expansion does not read whole, is named as it stands in the
// cleaned list; every other token gives exactly the tags it says.
TEST(UnreadTagTokens, NamesEveryTokenThatIsNotCarriedOutAsTyped) {
  struct Case {
    const char* list;
    std::vector<std::string> unread;
  } cases[] = {
      {"0XX", {"0XX"}},
      {"00X", {"00X"}},
      {"000-009", {"000-009"}},
      {"000-001", {"000-001"}},
      {"000", {"000"}},
      {"0", {"0"}},
      {"650 0XX 700 00X", {"0XX", "00X"}},
      {"650245", {"650245"}},  // two tags run together
      {"65-69", {"65-69"}},    // read as the tag 065
      {"650-6599", {"650-6599"}},
      {"60XX", {"60XX"}},
      {"XX", {"XX"}},
      {"X", {"X"}},
      {"XXX", {"XXX"}},
      {"-", {"-"}},
      {"6-", {"6-"}},
      {"65X5", {"65X5"}},
      // Read whole and giving tags.
      {"6XX 65X 6X 650 65 6 001 100-102 102-100 001-009", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UnreadTagTokens(c.list), c.unread) << c.list;
}

}  // namespace
}  // namespace tamsel
