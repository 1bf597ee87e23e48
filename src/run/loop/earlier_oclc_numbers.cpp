/*
 * Keeps, for each OCLC number met in the input, the first input record that holds it as its
 * primary or cancels it in an 019. Numbers of up to 18 digits are packed into a 64-bit value and
 * found through a FlatIndex hashed on that value; longer numbers sit in a small list searched in
 * order. Add files a record's new numbers under a single Holder entry. FirstHolder turns a lookup
 * back into that holder's position, its primary number and the cancel flag.
 */
#include "run/loop/earlier_oclc_numbers.h"

#include "run/loop/own_oclc_number.h"
#include "run/state/text_keys.h"

namespace tamsel {

std::optional<EarlierOclcNumbers::Key> EarlierOclcNumbers::KeyOf(std::string_view number) {
  // Only a number the transfer would write.
  const std::string digits = OclcNumberDigits(number);
  if (digits.empty()) return std::nullopt;
  Key key;
  // Eighteen digits stay below 10^18, under 2^63, so the top bit stays free for kCancels.
  if (digits.size() <= 18) {
    for (const char c : digits) key.value = key.value * 10 + static_cast<std::uint64_t>(c - '0');
  } else {
    key.digits = digits;
  }
  return key;
}

std::optional<std::pair<std::uint32_t, bool>> EarlierOclcNumbers::Find(const Key& key) const {
  std::optional<std::pair<std::uint32_t, bool>> found;
  if (!key.digits.empty()) {
    for (const LongNoted& noted : long_) {
      if (noted.digits == key.digits) return std::make_pair(noted.holder, noted.cancels);
    }
    return found;
  }
  index_.ForEach(TextKeys::Hash(key.value), [&](std::uint32_t n) {
    // Candidates sharing the hash are compared by stored value with the cancel bit masked off;
    // only an equal value is reported.
    if ((noted_[n] & ~kCancels) != key.value) return false;
    found = std::make_pair(notedHolder_[n], (noted_[n] & kCancels) != 0);
    return true;
  });
  return found;
}

void EarlierOclcNumbers::Note(const Key& key, std::uint32_t holder, bool cancels) {
  // A number already noted keeps its first holder and its flag.
  if (Find(key)) return;
  if (!key.digits.empty()) {
    long_.push_back({key.digits, holder, cancels});
    return;
  }
  noted_.push_back(key.value | (cancels ? kCancels : 0));
  notedHolder_.push_back(holder);
  index_.Add(TextKeys::Hash(key.value), static_cast<std::uint32_t>(noted_.size() - 1),
             [this](std::uint32_t n) { return TextKeys::Hash(noted_[n] & ~kCancels); });
}

void EarlierOclcNumbers::Add(long inputPosition, std::string_view primaryOclcNumber,
                             std::string_view collected019Fields) {
  const std::optional<Key> primary = KeyOf(primaryOclcNumber);
  // Each number once, with its first holder: a holder is kept only for
  // what it adds.
  std::vector<std::pair<Key, bool>> added;
  // Find skips numbers an earlier record holds. A repeat within this record is dropped by Note's
  // own check, so the primary, added first, wins over its own 019s.
  if (primary && !Find(*primary)) added.emplace_back(*primary, false);
  for (const std::string_view number : Collected019Subfields(collected019Fields)) {
    if (const std::optional<Key> key = KeyOf(number); key && !Find(*key)) added.emplace_back(*key, true);
  }
  if (added.empty()) return;
  // A record adding nothing gets no Holder. The primary is stored only in its short form; a long
  // or missing primary is stored as 0, which FirstHolder reports as an empty number.
  holders_.push_back({inputPosition, primary && primary->digits.empty() ? primary->value : 0});
  const auto holder = static_cast<std::uint32_t>(holders_.size() - 1);
  for (const auto& [key, cancels] : added) Note(key, holder, cancels);
}

std::optional<EarlierHolder> EarlierOclcNumbers::FirstHolder(std::string_view number) const {
  const std::optional<Key> key = KeyOf(number);
  if (!key) return std::nullopt;
  const std::optional<std::pair<std::uint32_t, bool>> found = Find(*key);
  if (!found) return std::nullopt;
  const Holder& holder = holders_[found->first];
  return EarlierHolder{holder.inputPosition, holder.primary == 0 ? std::string() : std::to_string(holder.primary),
                       found->second};
}

}  // namespace tamsel
