/*
 * Keeps a set of record texts as the eight-octet keys that `keys_` gives them. Each key gets one
 * slot in `entries_`, found through `index_` by the key's hash. Taking a record off only sets the
 * free bit on its slot, so the slot and its index entry stay put. Adding the record again clears
 * the bit in that same place, which keeps `Records` in first-added order.
 */
#include "run/state/record_set.h"

namespace tamsel {

std::optional<std::uint32_t> RecordSet::Entry(std::uint64_t key) const {
  std::optional<std::uint32_t> found;
  index_.ForEach(TextKeys::Hash(key), [&](std::uint32_t n) {
    // The free bit is masked off so that a slot whose record was taken off is still found; the
    // callers tell held from taken off.
    if ((entries_[n] & ~TextKeys::kFreeBit) != key) return false;
    found = n;
    return true;
  });
  return found;
}

bool RecordSet::Add(std::string_view record) {
  const std::uint64_t key = keys_.Key(record);
  if (const std::optional<std::uint32_t> n = Entry(key)) {
    if ((entries_[*n] & TextKeys::kFreeBit) == 0) return false;
    // A record added again reuses its slot and clears the free bit, so `count_` rises again but
    // `entries_` does not grow.
    entries_[*n] = key;
  } else {
    entries_.push_back(key);
    // The lambda gives the hash of any slot by its position, with the free bit masked off so a
    // taken-off slot hashes as when it was added.
    index_.Add(TextKeys::Hash(key), static_cast<std::uint32_t>(entries_.size() - 1),
               [this](std::uint32_t k) { return TextKeys::Hash(entries_[k] & ~TextKeys::kFreeBit); });
  }
  ++count_;
  return true;
}

bool RecordSet::Remove(std::string_view record) {
  const std::optional<std::uint64_t> key = keys_.Find(record);
  // A record that `keys_` has no key for was never added.
  if (!key) return false;
  const std::optional<std::uint32_t> n = Entry(*key);
  if (!n || (entries_[*n] & TextKeys::kFreeBit) != 0) return false;
  entries_[*n] |= TextKeys::kFreeBit;
  --count_;
  return true;
}

bool RecordSet::Holds(std::string_view record) const {
  const std::optional<std::uint64_t> key = keys_.Find(record);
  if (!key) return false;
  const std::optional<std::uint32_t> n = Entry(*key);
  return n && (entries_[*n] & TextKeys::kFreeBit) == 0;
}

std::vector<std::string> RecordSet::Records() const {
  std::vector<std::string> records;
  records.reserve(static_cast<std::size_t>(count_));
  for (const std::uint64_t entry : entries_) {
    // Slots marked with the free bit are skipped; `keys_.Text` turns a key back into its record
    // text.
    if ((entry & TextKeys::kFreeBit) == 0) records.push_back(keys_.Text(entry));
  }
  return records;
}

}  // namespace tamsel
