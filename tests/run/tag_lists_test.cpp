// Tag lists typed by the cataloguer: clean-up and expansion.
#include "run/settings/tag_lists.h"

#include <gtest/gtest.h>

#include <iostream>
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
      // As typed: a character the clean-up would drop is named with its
      // token, never read as another tag.
      {"6OO", {"6OO"}},           // letters O: would be the 006
      {"65O", {"65O"}},           // would be the 065
      {"6\xEF\xBC\x95" "0", {"6\xEF\xBC\x95" "0"}},  // a full-width 5: would be the 060
      {"\xEF\xBC\x92\xEF\xBC\x94\xEF\xBC\x95", {"\xEF\xBC\x92\xEF\xBC\x94\xEF\xBC\x95"}},  // full-width 245
      {"650 6OO,651;6o0", {"6OO", "6o0"}},
      {"2xx 65x 6xx-", {"6xx-"}},  // small x is X; a range without its end is not
      {"100-1O2", {"100-1O2"}},
      {"856a", {"856a"}},
      {"650\xC2\xA0" "651", {"650\xC2\xA0" "651"}},  // a no-break space joins them
      {"6XX,7XX;\t856\r\n100", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UnreadTagTokens(c.list), c.unread) << c.list;
}

// The rule of the typed list, over generated tokens of digits, X, x, "-",
// the letter O and a full-width digit: a token is named exactly when it is
// not made of ASCII digits, X and "-" alone or does not give the tags it
// says; every token not named is read whole, and the clean-up keeps it as
// typed (upper-cased), so the tags it gives are the tags it says.
TEST(UnreadTagTokens, ATokenIsCarriedOutOnlyAsTyped) {
  const std::vector<std::string> pieces = {"0", "1", "2", "5", "6", "9", "X", "x", "-", "O", "\xEF\xBC\x95"};
  // Every token of one to three pieces, and of seven ASCII ones (ranges).
  std::vector<std::string> tokens;
  std::vector<std::string> shorter = {""};
  for (int length = 1; length <= 3; ++length) {
    std::vector<std::string> longer;
    for (const std::string& token : shorter) {
      for (const std::string& piece : pieces) longer.push_back(token + piece);
    }
    tokens.insert(tokens.end(), longer.begin(), longer.end());
    shorter = std::move(longer);
  }
  for (const std::string range : {"100-102", "102-100", "000-009", "001-OO9", "1x0-199", "650-6599"}) {
    tokens.push_back(range);
  }
  int named = 0, carried = 0;
  for (const std::string& token : tokens) {
    if (token.empty()) continue;
    const bool ascii = token.find_first_not_of("0123456789Xx-") == std::string::npos;
    const std::vector<std::string> unread = UnreadTagTokens(token);
    if (!ascii) {
      EXPECT_EQ(unread, std::vector<std::string>{token}) << token;
      ++named;
      continue;
    }
    if (!unread.empty()) {
      EXPECT_EQ(unread, std::vector<std::string>{token}) << token;
      ++named;
      continue;
    }
    ++carried;
    std::string upper = token;
    for (char& c : upper) c = c == 'x' ? 'X' : c;
    EXPECT_EQ(CleanTagList(token), upper) << token;
    EXPECT_FALSE(ExpandTagList(upper).empty()) << token;
    // Within a list the token is read the same.
    EXPECT_EQ(UnreadTagTokens("650 " + token + " 700"), std::vector<std::string>{}) << token;
  }
  std::cout << "[ property ] " << named << " tokens named, " << carried << " carried out as typed\n";
}

}  // namespace
}  // namespace tamsel
