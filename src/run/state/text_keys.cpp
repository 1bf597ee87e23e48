/*
 * Turns catalogue and OCLC numbers into 64-bit keys and back. Packed computes a key from the text
 * alone: the digits' value in the low 54 bits, their count in bits 54-58 and the prefix's index in
 * bits 59-60. Any other text is stored in others_ and keyed by its index with kOther set, and
 * otherKeys_ maps views of the stored texts back to their keys. Find tries packing before the map,
 * so Key stores only texts that Packed rejects, and Text undoes either form.
 */
#include "run/state/text_keys.h"

#include <array>

namespace tamsel {
namespace {

// The prefixes a key packs; the first is none.
constexpr std::array<std::string_view, 4> kPrefixes = {"", "ocm", "ocn", "on"};
constexpr int kMostDigits = 16;  // 10^16 < 2^54
constexpr int kCountShift = 54;  // 5 bits of the digits' count
constexpr int kPrefixShift = 59;  // 2 bits of the prefix

}  // namespace

std::optional<std::uint64_t> TextKeys::Packed(std::string_view text) {
  std::uint64_t prefix = 0;
  // No prefix begins another, so at most one matches and the loop's order does not matter.
  for (std::uint64_t p = 1; p < kPrefixes.size(); ++p) {
    if (text.starts_with(kPrefixes[p])) prefix = p;
  }
  const std::string_view digits = text.substr(kPrefixes[prefix].size());
  // "ocm" alone, "" and 17 or more digits have no packed key; Key stores such texts whole.
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // "ocm007" gives value 7, count 3 and prefix 1. The prefix reaches bit 60 at most, so bits 62
  // and 63 stay free for kFreeBit and kOther.
  return value | (std::uint64_t{digits.size()} << kCountShift) | (prefix << kPrefixShift);
}

std::uint64_t TextKeys::Key(std::string_view text) {
  if (const std::optional<std::uint64_t> found = Find(text)) return *found;
  others_.emplace_back(text);
  const std::uint64_t key = kOther | (others_.size() - 1);
  // The view points into the deque's element, and emplace_back on a deque leaves earlier elements
  // where they are.
  otherKeys_.emplace(others_.back(), key);
  return key;
}

std::optional<std::uint64_t> TextKeys::Find(std::string_view text) const {
  if (const std::optional<std::uint64_t> packed = Packed(text)) return packed;
  const auto at = otherKeys_.find(text);
  if (at == otherKeys_.end()) return std::nullopt;
  return at->second;
}

std::string TextKeys::Text(std::uint64_t key) const {
  if ((key & kOther) != 0) return others_.at(key & ~kOther);
  const std::size_t count = (key >> kCountShift) & 0x1F;
  std::string digits = std::to_string(key & ((std::uint64_t{1} << kCountShift) - 1));
  // The count restores leading zeros: value 7 with count 3 prints "7" and is padded to "007".
  if (digits.size() < count) digits.insert(0, count - digits.size(), '0');
  return std::string(kPrefixes[(key >> kPrefixShift) & 3]) + digits;
}

// The xor-shift and multiply steps stir the high count and prefix bits into the low bits, so keys
// that differ only there still hash apart.
std::size_t TextKeys::Hash(std::uint64_t key) {
  key ^= key >> 30;
  key *= 0xBF58476D1CE4E5B9ULL;
  key ^= key >> 27;
  key *= 0x94D049BB133111EBULL;
  return static_cast<std::size_t>(key ^ (key >> 31));
}

}  // namespace tamsel
