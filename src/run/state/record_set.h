#pragma once
// A set of catalogue records, each held as a key of eight octets (its record
// number's value) in a flat index: a run counts here every record it
// changes, by the hundred thousand.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/flat_index.h"
#include "run/state/text_keys.h"

namespace tamsel {

class RecordSet {
 public:
  // Adds `record`; true when it was not held.
  bool Add(std::string_view record);
  // Takes `record` off; true when it was held.
  bool Remove(std::string_view record);
  bool Holds(std::string_view record) const;
  std::int32_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The records held, in the order first added.
  std::vector<std::string> Records() const;

 private:
  // Where the entry of `key` lies, held or taken off.
  std::optional<std::uint32_t> Entry(std::uint64_t key) const;

  TextKeys keys_;
  // Each record once, as its key; one taken off is marked with the free bit
  // and comes back in its place.
  std::deque<std::uint64_t> entries_;
  FlatIndex index_;
  std::int32_t count_ = 0;
};

}  // namespace tamsel
