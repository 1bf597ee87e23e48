#include "run/settings/tag_lists.h"

#include <algorithm>
#include <utility>

#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What separates the items of a list: blanks, commas, semicolons and the
// other ASCII white space.
constexpr std::string_view kSeparators = " ,;\t\v\f\r\n";

// The number the text begins with (its leading digits); 0 without any.
int LeadingNumber(std::string_view text) {
  int number = 0;
  for (char c : text) {
    if (!IsDigit(c) || number > 99999) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void AppendTag(std::string& out, int tag) {
  if (!out.empty()) out += ' ';
  out += static_cast<char>('0' + tag / 100);
  out += static_cast<char>('0' + tag / 10 % 10);
  out += static_cast<char>('0' + tag % 10);
}

// The lowest and highest tag a token stands for; 0 for either gives none.
void TokenRange(std::string_view token, int& lowest, int& highest) {
  if (EndsWith(token, "XX")) {
    lowest = LeadingNumber(token.substr(0, 1)) * 100;
    highest = lowest + 99;
  } else if (EndsWith(token, "X")) {
    lowest = LeadingNumber(token.substr(0, 2)) * 10;
    highest = lowest + 9;
  } else if (token.find('-') == 3) {
    lowest = LeadingNumber(token.substr(0, 3));
    highest = LeadingNumber(token.substr(4, 3));
    if (lowest > highest) std::swap(lowest, highest);
  } else {
    lowest = highest = LeadingNumber(token.substr(0, 3));
  }
}

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Whether TokenRange reads every character of the token: a tag of one to
// three digits, a group "DXX", "DDX" or "DX", or a range "DDD-DDD".
bool ReadWhole(std::string_view token) {
  if (EndsWith(token, "XX")) return token.size() == 3 && IsDigit(token[0]);
  if (EndsWith(token, "X")) return (token.size() == 2 || token.size() == 3) && AllDigits(token.substr(0, token.size() - 1));
  if (token.find('-') == 3) return token.size() == 7 && AllDigits(token.substr(0, 3)) && AllDigits(token.substr(4));
  return !token.empty() && token.size() <= 3 && AllDigits(token);
}

// Calls `each` with every token of the list.
template <typename Each>
void ForEachToken(std::string_view text, Each each) {
  std::string_view rest = TrimView(text);
  while (!rest.empty()) {
    YieldToEvents();
    const std::size_t blank = rest.find(' ');
    const std::string_view token = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank + 1));
    each(token);
  }
}

}  // namespace

std::string CleanTagList(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    c = UCaseChar(c);
    if (c == ',' || c == ';' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n') c = ' ';
    if (!(IsDigit(c) || c == '-' || c == ' ' || c == 'X')) continue;
    if (c == ' ' && !clean.empty() && clean.back() == ' ') continue;
    clean += c;
  }
  return clean;
}

std::string ExpandTagList(std::string_view text) {
  std::string out;
  ForEachToken(text, [&out](std::string_view token) {
    int lowest = 0;
    int highest = 0;
    TokenRange(token, lowest, highest);
    if (lowest <= 0 || highest <= 0) return;
    for (int tag = lowest; tag <= highest; ++tag) AppendTag(out, tag);
  });
  return out;
}

std::vector<std::string> UnreadTagTokens(std::string_view typedList) {
  std::vector<std::string> unread;
  std::size_t at = 0;
  while (at < typedList.size()) {
    const std::size_t end = std::min(typedList.find_first_of(kSeparators, at), typedList.size());
    const std::string_view token = typedList.substr(at, end - at);
    at = end + 1;
    if (token.empty()) continue;
    YieldToEvents();
    // As typed: a character the clean-up would drop makes another tag of it
    // ("6OO" would be the 006), or none at all.
    std::string upper;
    upper.reserve(token.size());
    bool typedWhole = true;
    for (const char c : token) {
      const char u = UCaseChar(c);
      typedWhole = typedWhole && (IsDigit(u) || u == 'X' || u == '-');
      upper += u;
    }
    int lowest = 0;
    int highest = 0;
    if (typedWhole) TokenRange(upper, lowest, highest);
    if (!typedWhole || !ReadWhole(upper) || lowest <= 0 || highest <= 0) unread.emplace_back(token);
  }
  return unread;
}

}  // namespace tamsel
