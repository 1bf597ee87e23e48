/*
 * Every ending here follows one rule: only a count of exactly 1 is singular.
 */
#include "run/state/counted_text.h"

#include "platform/string_basics.h"

namespace tamsel {

std::string_view PluralEnding(std::int64_t count) { return count == 1 ? "" : "s"; }

std::string Counted(std::int64_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text += ' ';
  text += noun;
  text += PluralEnding(count);
  return text;
}

std::string WithPluralEnding(std::string_view label, std::int64_t count) {
  // The two markers cannot overlap, so the replacement order does not matter; "stretch(es)" with 0
  // gives "stretches".
  return Replace(Replace(label, "(s)", PluralEnding(count)), "(es)", count == 1 ? "" : "es");
}

}  // namespace tamsel
