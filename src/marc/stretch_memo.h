#pragma once
// Stretches of a file known to hold no place of some kind, so that searches
// for the next such place that begin at many places of one stretch pass over
// each of its octets once, not once per search.
#include <cstddef>
#include <iterator>
#include <map>

namespace tamsel {

class StretchMemo {
 public:
  // The first place in [from, to) where `is` holds, `to` when none does.
  // `is` must give the same answer for a place every time it is asked.
  template <typename Is>
  std::size_t Next(std::size_t from, std::size_t to, Is&& is);
  // Drops what is known of places before `before`.
  void Forget(std::size_t before);
  void Clear() { none_.clear(); }

 private:
  // Records that [from, end) holds no such place, joined with the stretches
  // it meets.
  void Add(std::size_t from, std::size_t end);

  std::map<std::size_t, std::size_t> none_;  // first place → end, apart
};

template <typename Is>
std::size_t StretchMemo::Next(std::size_t from, std::size_t to, Is&& is) {
  std::size_t at = from;
  auto next = none_.upper_bound(at);
  if (next != none_.begin() && std::prev(next)->second > at) at = std::prev(next)->second;
  while (at < to) {
    if (next != none_.end() && next->first <= at) {
      if (next->second > at) at = next->second;
      ++next;
      continue;
    }
    if (is(at)) break;
    ++at;
  }
  if (at > from) Add(from, at);
  return at < to ? at : to;
}

}  // namespace tamsel
