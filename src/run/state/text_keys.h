#pragma once
// Catalogue record numbers and OCLC numbers as keys of eight octets, so that
// what a run keeps for each record it meets is a few fixed-size entries,
// whatever the texts. Up to 16 digits, after an OCLC prefix ("ocm", "ocn",
// "on") or none, are their value, how many digits there are and which prefix
// (a leading zero is kept); any other text is kept whole, few as such texts
// are, and its key is its place among them with the top bit set. Two texts
// have one key only when they are the same text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tamsel {

class TextKeys {
 public:
  // The key of `text`, which is kept from now on if it needs to be.
  std::uint64_t Key(std::string_view text);
  // The key of `text` when it has one: digits always, another text once
  // Key gave it one.
  std::optional<std::uint64_t> Find(std::string_view text) const;
  // The text of a key that Key gave.
  std::string Text(std::uint64_t key) const;

  // A key's hash for an index (every bit stirred into the low ones).
  static std::size_t Hash(std::uint64_t key);
  // A bit no key has: free for a mark of the key's holder.
  static constexpr std::uint64_t kFreeBit = std::uint64_t{1} << 62;

 private:
  static constexpr std::uint64_t kOther = std::uint64_t{1} << 63;
  // The key of digits after a prefix, when they are few enough.
  static std::optional<std::uint64_t> Packed(std::string_view text);

  std::deque<std::string> others_;  // a deque: the views below stay put
  std::unordered_map<std::string_view, std::uint64_t> otherKeys_;
};

}  // namespace tamsel
