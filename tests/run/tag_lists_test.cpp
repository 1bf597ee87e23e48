// Tag lists typed by the cataloguer: clean-up and expansion.
#include "run/settings/tag_lists.h"

#include <gtest/gtest.h>

#include <string>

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
}

}  // namespace
}  // namespace tamsel
