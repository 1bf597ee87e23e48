#pragma once
// An index over entries the caller keeps in its own store, numbered from 0:
// open addressing over the entries' numbers, at most three quarters full,
// so that an entry costs the index 5 to 11 octets. The caller hashes (every
// bit of the hash stirred into the low ones, which the index reads) and
// compares; one key may stand for several entries (an index of rows, say).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamsel {

class FlatIndex {
 public:
  // Calls `each(entry)` for the entries that may have been added under
  // `hash` (others among them too: `each` compares), in the order added,
  // until it returns true; returns whether one did.
  template <typename Each>
  bool ForEach(std::size_t hash, Each each) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return false;
      if (each(slot - 1)) return true;
    }
  }

  // Adds entry number `entry` under `hash`; `hashOf(entry)` gives the hash
  // of an entry added before, for the index to grow.
  template <typename HashOf>
  void Add(std::size_t hash, std::uint32_t entry, HashOf hashOf) {
    if ((count_ + 1) * 4 > slots_.size() * 3) {
      std::vector<std::uint32_t> before(slots_.empty() ? 64 : slots_.size() * 2);
      before.swap(slots_);
      for (const std::uint32_t slot : before) {
        if (slot != 0) Place(hashOf(slot - 1), slot);
      }
    }
    Place(hash, entry + 1);
    ++count_;
  }

  std::size_t Size() const { return count_; }

 private:
  void Place(std::size_t hash, std::uint32_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }

  std::vector<std::uint32_t> slots_;  // entry number + 1; 0 is an empty slot
  std::size_t count_ = 0;
};

}  // namespace tamsel
