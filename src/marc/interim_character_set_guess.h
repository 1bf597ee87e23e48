#pragma once
// Interim stand-in for the character-set layer's classification of a record
// text, until that layer lands: "U" when leader/09 is "a", else "M".
#include <string_view>

namespace tamsel {

inline char InterimCharacterSetGuess(std::string_view record) {
  return record.size() > 9 && record[9] == 'a' ? 'U' : 'M';
}

}  // namespace tamsel
