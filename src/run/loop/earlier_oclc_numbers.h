#pragma once
// The OCLC numbers that the input records read so far hold or cancel: the
// primary number of each, and the numbers of its 019 fields, each with the
// first input record that holds or cancels it.
//
// A later input record that would give a catalogue record its own number,
// one that such an earlier input record holds or cancels, leaves the record
// as it is: the next run would meet the record under that number first
// through the earlier input record, which would take it on again, dropping
// the number it held before (a chain of OCLC records read newest first).
// So one run brings the catalogue to where a second run changes nothing.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/flat_index.h"

namespace tamsel {

struct EarlierHolder {
  long InputPosition = 0;
  std::string OclcNumber;  // its primary number, as digits
  bool Cancels = false;    // it cancels the number (else it holds it)
};

class EarlierOclcNumbers {
 public:
  // The numbers of the input record at `inputPosition`, read after those
  // added before.
  void Add(long inputPosition, std::string_view primaryOclcNumber, std::string_view collected019Fields);
  // The first input record added that holds or cancels `number` (any form
  // of an OCLC number); nullopt when none does.
  std::optional<EarlierHolder> FirstHolder(std::string_view number) const;

 private:
  struct Holder {
    long inputPosition;
    std::uint64_t primary;  // 0 when it has none in this form
  };
  // A number as a key: its value when it has at most 18 digits, else its
  // digits among the long ones.
  struct Key {
    std::uint64_t value = 0;
    std::string digits;  // a longer number's
  };
  static std::optional<Key> KeyOf(std::string_view number);
  void Note(const Key& key, std::uint32_t holder, bool cancels);
  std::optional<std::pair<std::uint32_t, bool>> Find(const Key& key) const;

  std::deque<Holder> holders_;
  // Each number once, in twelve octets: its value, with the top bit set
  // when its first holder cancels it, and that holder's place in holders_.
  static constexpr std::uint64_t kCancels = std::uint64_t{1} << 63;
  std::deque<std::uint64_t> noted_;
  std::deque<std::uint32_t> notedHolder_;
  FlatIndex index_;
  struct LongNoted {
    std::string digits;
    std::uint32_t holder;
    bool cancels;
  };
  std::vector<LongNoted> long_;  // numbers of more than 18 digits: few, if any
};

}  // namespace tamsel
