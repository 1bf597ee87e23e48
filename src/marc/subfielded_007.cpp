/*
 * Rebuilds a positional 007 from one written as subfields. A leading delimiter and its code are
 * dropped, the category's length sets a run of fill characters, and each subfield whose code has a
 * position for that category overwrites octets there. PositionOf searches its rules in table order
 * and stops at the first entry whose code is null.
 */
#include "marc/subfielded_007.h"

#include <array>

#include "marc/iso2709_structure.h"

namespace tamsel {

namespace {

constexpr char kFill = '|';

// Length of the positional 007 of each category of material.
int LengthOfCategory(char category) {
  switch (category) {
    case 'a': return 8;
    case 'c': return 14;
    case 'd': return 6;
    case 'f': return 10;
    case 'g': return 9;
    case 'h': return 13;
    case 'k': return 6;
    case 'm': return 23;
    case 'o': return 2;
    case 'q': return 2;
    case 'r': return 11;
    case 's': return 14;
    case 't': return 2;
    case 'v': return 9;
    case 'z': return 2;
    default: return 0;
  }
}

struct PositionRule {
  char code;
  int position;
  const char* categories;
};

// 0-based position of a subfield's value in the positional 007, by code and
// category; the first rule that names both applies.
constexpr std::array<PositionRule, 29> kPositionRules{{
    {'b', 1, "acdfghkmoqrstuv"},
    {'d', 3, "acdfghkmrsv"},
    {'e', 4, "acdghkmrsv"},
    {'e', 5, "f"},
    {'f', 5, "acdghkmrsv"},
    {'f', 6, "f"},
    {'g', 6, "acgmrsv"},
    {'g', 9, "fh"},
    {'h', 7, "agmrsv"},
    {'h', 9, "c"},
    {'h', 10, "h"},
    {'i', 8, "gmrsv"},
    {'i', 10, "c"},
    {'i', 11, "h"},
    {'j', 9, "mrs"},
    {'j', 11, "c"},
    {'j', 12, "h"},
    {'k', 10, "ms"},
    {'k', 12, "c"},
    {'l', 11, "ms"},
    {'l', 13, "c"},
    {'m', 12, "ms"},
    {'n', 13, "ms"},
    {'o', 14, "m"},
    {'p', 15, "m"},
    {'q', 16, "m"},
    {'4', 17, "m"},
    {'\0', 0, ""},
    {'\0', 0, ""},
}};

int PositionOf(char code, char category) {
  for (const PositionRule& rule : kPositionRules) {
    // An entry with a null code ends the search, so rules placed after it are never reached.
    if (rule.code == '\0') break;
    if (rule.code != code) continue;
    for (const char* c = rule.categories; *c != '\0'; ++c) {
      if (*c == category) return rule.position;
    }
  }
  return -1;
}

}  // namespace

bool Is007Subfielded(std::string_view text) {
  return text.find(iso2709::kDelimiter) != std::string_view::npos;
}

std::string Positional007FromSubfields(std::string_view text) {
  using iso2709::kDelimiter;
  // Drops a leading delimiter with the code octet behind it, so "$ac$bd" (with $ as the delimiter)
  // leaves "c$bd".
  if (!text.empty() && text.front() == kDelimiter) text.remove_prefix(text.size() >= 2 ? 2 : 1);
  const char category = text.empty() ? '\0' : text.front();
  const int length = LengthOfCategory(category);
  // Empty text or an unlisted category gets length 0 and takes this path.
  if (length == 0) {
    std::string out(text);
    for (char& c : out) {
      if (c == kDelimiter) c = kFill;
    }
    return out;
  }
  std::string out(static_cast<std::size_t>(length), kFill);
  out[0] = category;
  // Worked case: "c$bd" gives 'c' followed by thirteen fill characters, then code 'b' maps to
  // position 1, so the result is "cd" followed by twelve fill characters.
  for (std::size_t at = text.find(kDelimiter); at != std::string_view::npos;) {
    const std::size_t next = text.find(kDelimiter, at + 1);
    // A delimiter that is the last octet has no code and is passed over.
    if (at + 1 < text.size()) {
      const char code = text[at + 1];
      const std::size_t valueStart = at + 2;
      const std::size_t valueEnd = next == std::string_view::npos ? text.size() : next;
      const int position = PositionOf(code, category);
      // Two adjacent delimiters make valueStart exceed valueEnd, so that subfield is ignored.
      if (position >= 0 && valueStart <= valueEnd) {
        // Overwrites as many octets as the value holds, growing the text
        // when it runs past the end.
        const std::string_view value = text.substr(valueStart, valueEnd - valueStart);
        const auto pos = static_cast<std::size_t>(position);
        // A position at or past the end puts the value at the current end, not at its position.
        if (pos >= out.size()) {
          out.append(value);
        } else {
          // A value shorter than the room left replaces only its own length of octets.
          out.replace(pos, std::min(value.size(), out.size() - pos), value);
        }
      }
    }
    at = next;
  }
  return out;
}

}  // namespace tamsel
