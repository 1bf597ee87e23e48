#include "marc/stretch_memo.h"

#include <iterator>

namespace tamsel {

void StretchMemo::Add(std::size_t from, std::size_t end) {
  // Every stretch that meets [from, end) is taken into it.
  auto first = none_.upper_bound(from);
  if (first != none_.begin() && std::prev(first)->second >= from) --first;
  auto last = first;
  while (last != none_.end() && last->first <= end) {
    if (last->first < from) from = last->first;
    if (last->second > end) end = last->second;
    ++last;
  }
  none_.erase(first, last);
  none_.emplace(from, end);
}

void StretchMemo::Forget(std::size_t before) {
  auto last = none_.lower_bound(before);
  // A stretch that runs past `before` is kept whole.
  if (last != none_.begin() && std::prev(last)->second > before) --last;
  none_.erase(none_.begin(), last);
}

}  // namespace tamsel
