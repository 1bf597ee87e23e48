#include "run/settings/tag_lists.h"

#include <utility>

#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace

std::string CleanTagList(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    c = UCaseChar(c);
    if (c == ',' || c == ';') c = ' ';
    if (!(IsDigit(c) || c == '-' || c == ' ' || c == 'X')) continue;
    if (c == ' ' && !clean.empty() && clean.back() == ' ') continue;
    clean += c;
  }
  return clean;
}

std::string ExpandTagList(std::string_view text) {
  std::string out;
  std::string_view rest = TrimView(text);
  while (!rest.empty()) {
    YieldToEvents();
    const std::size_t blank = rest.find(' ');
    const std::string_view token = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank + 1));
    int lowest = 0;
    int highest = 0;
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
    if (lowest <= 0 || highest <= 0) continue;
    for (int tag = lowest; tag <= highest; ++tag) AppendTag(out, tag);
  }
  return out;
}

}  // namespace tamsel
