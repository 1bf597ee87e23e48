#include "xml/char_references.h"

#include <algorithm>
#include <optional>

#include "chardata/utf8_append.h"
#include "platform/hex_digits.h"
#include "marc/utf8_marc_record.h"
#include "xml/html_entity_table.h"

namespace tamsel {

namespace {

// No key, and no numeric reference worth reading, is longer; a longer name
// stays as written, and the search for a reference's end stops here.
constexpr std::size_t kLongestName = 32;

bool XmlAllows(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The character of a numeric reference outside the table; nullopt when the
// reference stays. No digits give an empty character (the reference goes).
std::optional<std::string> NumericReplacement(std::string_view name) {
  bool hex = false;
  std::string_view digits;
  if (name.empty()) return std::nullopt;
  if (name[0] == '#') {
    if (name.size() == 1 || name[1] == 'x' || name[1] == 'X') {
      hex = true;
      digits = name.size() > 2 ? name.substr(2) : std::string_view();
    } else {
      digits = name.substr(1);
    }
  } else if (name[0] == 'x' || name[0] == 'X') {
    hex = true;
    digits = name.substr(1);
  } else {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  bool tooLarge = false;
  for (char c : digits) {
    const int d = hex ? HexDigitValue(c) : c >= '0' && c <= '9' ? c - '0' : -1;
    if (d < 0) return std::nullopt;
    if (!tooLarge) {
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      tooLarge = value > 0x10FFFF;
    }
  }
  if (digits.empty()) return std::string();
  if (tooLarge || !XmlAllows(value)) return std::nullopt;
  std::string out;
  AppendUtf8(out, value);
  return out;
}

// Works from the text's end to its start, as the rules require (a
// replacement is never examined again), keeping what has been visited in
// reverse so that every step costs only the octets it touches.
std::string Uncondition(const Utf8MarcRecordClass& record, std::string_view text, bool unknownToo,
                        bool noBreakSpaceRules) {
  if (!record.Utf8Output()) return std::string(text);
  std::string prefix(text);  // not yet visited; only its end is consumed
  std::size_t unvisited = prefix.size();
  std::string visited;  // reversed
  visited.reserve(text.size());
  while (unvisited > 0) {
    const char c = prefix[--unvisited];
    if (noBreakSpaceRules && static_cast<unsigned char>(c) == 0xC2) {
      if (visited.empty()) {
        // A lead octet at the very end: the text before it, trimmed.
        std::size_t begin = 0;
        std::size_t end = unvisited;
        while (begin < end && prefix[begin] == ' ') ++begin;
        while (end > begin && prefix[end - 1] == ' ') --end;
        prefix = prefix.substr(begin, end - begin);
        unvisited = prefix.size();
      } else if (static_cast<unsigned char>(visited.back()) == 0xA0) {
        visited.back() = ' ';
      } else {
        visited.push_back(c);
      }
      continue;
    }
    if (c == '\r' || c == '\n') continue;
    if (c != '&') {
      visited.push_back(c);
      continue;
    }
    // The reference ends at the nearest ";" (part of it), blank or line
    // feed (not part of it), or at the end of the text.
    std::size_t nameLength = 0;
    std::size_t removeAfterAmpersand = 0;
    bool found = false;
    const std::size_t limit = std::min(visited.size(), kLongestName + 1);
    for (std::size_t k = 0; k < limit; ++k) {
      const char t = visited[visited.size() - 1 - k];
      if (t == ';' || t == ' ' || t == '\n') {
        nameLength = k;
        removeAfterAmpersand = t == ';' ? k + 1 : k;
        found = true;
        break;
      }
    }
    if (!found && visited.size() <= kLongestName) {
      nameLength = removeAfterAmpersand = visited.size();
      found = true;
    }
    if (!found) {
      visited.push_back(c);
      continue;
    }
    std::string name(visited.rbegin(), visited.rbegin() + static_cast<std::ptrdiff_t>(nameLength));
    std::optional<std::string> replacement;
    if (const std::string_view* row = FindHtmlEntity(name)) {
      replacement = std::string(*row);
    } else if (unknownToo) {
      replacement = NumericReplacement(name);
    }
    if (!replacement) {
      visited.push_back(c);
      continue;
    }
    visited.resize(visited.size() - removeAfterAmpersand);
    visited.append(replacement->rbegin(), replacement->rend());
  }
  // What is left unvisited after a trim is nothing; the result is the
  // visited text turned round.
  return std::string(visited.rbegin(), visited.rend());
}

}  // namespace

const std::string_view* FindHtmlEntity(std::string_view key) {
  const auto it = std::lower_bound(kHtmlEntityRows.begin(), kHtmlEntityRows.end(), key,
                                   [](const HtmlEntityRow& row, std::string_view k) { return row.key < k; });
  return it != kHtmlEntityRows.end() && it->key == key ? &it->replacement : nullptr;
}

std::string XmlUnconditionText(const Utf8MarcRecordClass& record, std::string_view sText,
                               bool bTranslateUnknownAmpsersandNotations) {
  return Uncondition(record, sText, bTranslateUnknownAmpsersandNotations, true);
}

std::string XmlUnconditionTextForRTF(const Utf8MarcRecordClass& record, std::string_view sText,
                                     bool bTranslateUnknownAmpsersandNotations) {
  return Uncondition(record, sText, bTranslateUnknownAmpsersandNotations, false);
}

std::int32_t LesserNonZero(std::int32_t lNumeral1, std::int32_t lNumeral2) {
  if (lNumeral1 == 0) return lNumeral2;
  if (lNumeral2 == 0) return lNumeral1;
  return lNumeral1 < lNumeral2 ? lNumeral1 : lNumeral2;
}

}  // namespace tamsel
