/*
 * Counts, for each control number, the records that hold it in two maps: one keyed by the 001
 * alone, the other by the 001 and 003 joined through KeyOf. Lookups build their key in the one
 * mutable buffer key_ and return copies of the counts. The unreadable holders and the numbers
 * already looked up are kept apart, and Clear empties all four.
 */
#include "catalogue/control_number_holders.h"

#include <algorithm>

namespace tamsel {
namespace {

// The latest is the highest id seen, whatever order the ids come in: ids 7 then 3 give count 2 and
// latest 7.
void Count(ControlNumberHolders::Holders& holders, long id) {
  ++holders.count;
  holders.latest = std::max(holders.latest, id);
}

}  // namespace

const std::string& ControlNumberHolders::KeyOf(std::string_view f001, std::string_view f003) const {
  // The 0x1f octet between the parts keeps "12" with "3" apart from "1" with "23".
  key_.assign(f001).push_back('\x1f');
  key_.append(f003);
  return key_;
}

void ControlNumberHolders::Add(std::string_view f001, std::string_view f003, long id) {
  // The 003 may be empty; only a missing 001 leaves the record uncounted.
  if (f001.empty()) return;
  Count(by001_[std::string(f001)], id);
  Count(by001And003_[KeyOf(f001, f003)], id);
}

ControlNumberHolders::Holders ControlNumberHolders::Of001(std::string_view f001) const {
  if (f001.empty()) return {};
  // The kept buffer is reused, so find gets a std::string without a new one being built for each
  // query.
  key_.assign(f001);
  const auto found = by001_.find(key_);
  return found == by001_.end() ? Holders{} : found->second;
}

ControlNumberHolders::Holders ControlNumberHolders::Of001And003(std::string_view f001, std::string_view f003) const {
  if (f001.empty()) return {};
  const auto found = by001And003_.find(KeyOf(f001, f003));
  return found == by001And003_.end() ? Holders{} : found->second;
}

ControlNumberHolders::Unreadable ControlNumberHolders::UnreadableHolder(std::string_view f001) const {
  key_.assign(f001);
  const auto found = unreadable_.find(key_);
  return found == unreadable_.end() ? Unreadable{} : found->second;
}

void ControlNumberHolders::Clear() {
  by001_.clear();
  unreadable_.clear();
  by001And003_.clear();
  lookedUp_.clear();
}

}  // namespace tamsel
