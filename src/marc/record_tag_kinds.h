#pragma once
// Tests on a tag's form that the record's field editing and field moves share.
#include <string_view>

namespace tamsel::record_tags {

inline bool IsThreeDigitTag(std::string_view tag) {
  if (tag.size() != 3) return false;
  for (char c : tag) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

inline bool IsControlTag(std::string_view tag) { return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0'; }

}  // namespace tamsel::record_tags
