#pragma once
// The one way the run says how many of a thing there are: "1 record",
// "3 records", and the "(s)" of a summary label made plural the same way.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

// "" for a count of exactly 1, "s" for any other.
std::string_view PluralEnding(std::int64_t count);

// The count's digits, a blank and the noun, plural unless the count is 1:
// "1 record", "0 records", "3 access fields".
std::string Counted(std::int64_t count, std::string_view noun);

// The label with every "(s)" made PluralEnding(count): "record(s) changed"
// is "record changed" for 1 and "records changed" otherwise; "(es)" goes
// the same way, for nouns such as "stretch(es)".
std::string WithPluralEnding(std::string_view label, std::int64_t count);

}  // namespace tamsel
