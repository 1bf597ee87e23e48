#include "run/transfer/scripts_880.h"

#include <algorithm>
#include <iterator>

#include "run/transfer/field_lines.h"

namespace tamsel {
namespace {

constexpr std::uint32_t kNoScript = 0;
constexpr std::uint32_t kGreek = 1;
constexpr std::uint32_t kCyrillic = 2;
constexpr std::uint32_t kHebrew = 3;
constexpr std::uint32_t kArabic = 4;
constexpr std::uint32_t kCjk = 5;
constexpr std::uint32_t kOtherBlocks = 0x100;  // + the code point's block of 128

bool In(std::uint32_t cp, std::uint32_t low, std::uint32_t high) { return cp >= low && cp <= high; }

std::uint32_t ScriptOf(std::uint32_t cp) {
  // Latin, combining marks, punctuation, symbols and the like.
  if (cp < 0x0370 || In(cp, 0x1AB0, 0x1AFF) || In(cp, 0x1D00, 0x1EFF) || In(cp, 0x2000, 0x2BFF) ||
      In(cp, 0x2C60, 0x2C7F) || In(cp, 0xA720, 0xA7FF) || In(cp, 0xAB30, 0xAB6F) || In(cp, 0xD800, 0xF8FF) ||
      In(cp, 0xFB00, 0xFB06) || In(cp, 0xFE00, 0xFE0F) || In(cp, 0xFE20, 0xFE2F) || cp == 0xFEFF ||
      In(cp, 0xFFF0, 0xFFFF)) {
    return kNoScript;
  }
  if (In(cp, 0x0370, 0x03FF) || In(cp, 0x1F00, 0x1FFF)) return kGreek;
  if (In(cp, 0x0400, 0x052F) || In(cp, 0x1C80, 0x1C8F) || In(cp, 0x2DE0, 0x2DFF) || In(cp, 0xA640, 0xA69F)) {
    return kCyrillic;
  }
  if (In(cp, 0x0590, 0x05FF) || In(cp, 0xFB1D, 0xFB4F)) return kHebrew;
  if (In(cp, 0x0600, 0x06FF) || In(cp, 0x0750, 0x077F) || In(cp, 0x08A0, 0x08FF) || In(cp, 0xFB50, 0xFDFF) ||
      In(cp, 0xFE70, 0xFEFE)) {
    return kArabic;
  }
  if (In(cp, 0x1100, 0x11FF) || In(cp, 0x2E80, 0x2FFF) || In(cp, 0x3000, 0x4DBF) || In(cp, 0x4E00, 0x9FFF) ||
      In(cp, 0xA960, 0xA97F) || In(cp, 0xAC00, 0xD7FF) || In(cp, 0xF900, 0xFAFF) || In(cp, 0xFE30, 0xFE4F) ||
      In(cp, 0xFF00, 0xFFEF) || In(cp, 0x20000, 0x3FFFF)) {
    return kCjk;
  }
  return kOtherBlocks + (cp >> 7);
}

// The code point of the sequence at `at` and its length; length 1 and no
// code point for an octet that starts no well-formed sequence.
std::uint32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  std::size_t count = 0;
  std::uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    cp = lead & 0x07u;
  } else {
    return kNoScript;
  }
  if (at + count > text.size()) return kNoScript;
  for (std::size_t k = 1; k < count; ++k) {
    const auto c = static_cast<unsigned char>(text[at + k]);
    if ((c & 0xC0) != 0x80) return kNoScript;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  length = count;
  return cp;
}

void AddScripts(std::string_view text, std::vector<std::uint32_t>& scripts) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 1;
    const std::uint32_t cp = Decode(text, at, length);
    at += length;
    if (length == 1) continue;
    const std::uint32_t script = ScriptOf(cp);
    if (script == kNoScript) continue;
    const auto place = std::lower_bound(scripts.begin(), scripts.end(), script);
    if (place == scripts.end() || *place != script) scripts.insert(place, script);
  }
}

}  // namespace

std::vector<std::uint32_t> ScriptsOfText(std::string_view text) {
  std::vector<std::uint32_t> scripts;
  AddScripts(text, scripts);
  return scripts;
}

std::vector<std::uint32_t> ScriptsOf880(const RecordField& field) {
  std::vector<std::uint32_t> scripts;
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() != "6") AddScripts(subfield.Text(), scripts);
  }
  if (scripts.empty()) scripts.push_back(kNoScript);
  return scripts;
}

bool ScriptsWithin(const std::vector<std::uint32_t>& scripts, const std::vector<std::uint32_t>& held) {
  return std::includes(held.begin(), held.end(), scripts.begin(), scripts.end());
}

std::vector<std::uint32_t> ScriptsJoined(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> joined;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(joined));
  return joined;
}

}  // namespace tamsel
