#pragma once
// A reader of MARC-8 built only from the Library of Congress code tables
// (../shared/data/marc8/codetables.xml), independent of the program's own
// translation: G0 and G1 are designated by their escape sequences as ISO
// 2022 reads them and keep their sets until the next designation (a G0
// escape leaves G1 alone); the defaults, Basic Latin in G0 and extended
// Latin in G1, hold again at each subfield delimiter; a code is looked up by
// its seven low bits in the set of its half; combining marks follow their
// base in the result. An octet that the sets in force do not hold gives
// U+FFFD, so that a test sees it.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::testing {

struct LcMarc8Code {
  char32_t ucs = 0;
  bool combining = false;
};

// Codes of every set, by the set's final character ('B', 'E', 'g', 'b',
// 'p', '2', 'N', 'Q', '3', '4', 'S', '1'), each keyed by its MARC-8 code
// (the seven low bits of a one-octet code, the three octets of an East
// Asian one).
using LcMarc8Tables = std::map<char, std::map<std::uint32_t, LcMarc8Code>>;

struct LcMarc8Entry {
  char set;
  std::string marc;  // octets as the table writes them
  LcMarc8Code code;
};

namespace lc_detail {

inline std::string Between(std::string_view s, std::size_t from, std::size_t to, std::string_view open,
                           std::string_view close) {
  const std::string_view part = s.substr(from, to - from);
  const std::size_t a = part.find(open);
  if (a == std::string_view::npos) return {};
  const std::size_t b = part.find(close, a);
  if (b == std::string_view::npos) return {};
  return std::string(part.substr(a + open.size(), b - a - open.size()));
}

inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace lc_detail

// Every code of the tables, in table order; the layout is plain enough to
// read without an XML parser.
inline std::vector<LcMarc8Entry> ReadLcMarc8Entries() {
  std::ifstream in(std::string(TAMSEL_SHARED_DATA) + "/marc8/codetables.xml", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  std::vector<LcMarc8Entry> entries;
  for (std::size_t at = xml.find("<characterSet"); at != std::string::npos;) {
    const std::size_t next = xml.find("<characterSet", at + 1);
    const std::size_t end = next == std::string::npos ? xml.size() : next;
    const std::size_t iso = xml.find("ISOcode=\"", at);
    const char set = static_cast<char>(std::stoi(xml.substr(iso + 9, 2), nullptr, 16));
    for (std::size_t c = xml.find("<code>", at); c != std::string::npos && c < end; c = xml.find("<code>", c + 1)) {
      const std::size_t cEnd = xml.find("</code>", c);
      LcMarc8Entry e{set, lc_detail::Between(xml, c, cEnd, "<marc>", "</marc>"), {}};
      std::string ucs = lc_detail::Between(xml, c, cEnd, "<ucs>", "</ucs>");
      // The second halves of the ligature and the double tilde have only
      // their alternative code point.
      if (ucs.empty()) ucs = lc_detail::Between(xml, c, cEnd, "<alt>", "</alt>");
      if (ucs.empty() || e.marc.empty()) continue;
      e.code.ucs = static_cast<char32_t>(std::stoul(ucs, nullptr, 16));
      e.code.combining = lc_detail::Between(xml, c, cEnd, "<isCombining>", "</isCombining>") == "true";
      entries.push_back(std::move(e));
    }
    at = next;
  }
  return entries;
}

inline const LcMarc8Tables& LcMarc8CodeTables() {
  static const LcMarc8Tables tables = [] {
    LcMarc8Tables t;
    for (const LcMarc8Entry& e : ReadLcMarc8Entries()) {
      const std::uint32_t value = static_cast<std::uint32_t>(std::stoul(e.marc, nullptr, 16));
      t[e.set].emplace(e.marc.size() == 2 ? (value & 0x7F) : value, e.code);
    }
    return t;
  }();
  return tables;
}

// The escape sequence at text[at] (ESC included): sets g0 or g1 and returns
// its length, or 1 for an escape that names nothing.
inline std::size_t ReadLcEscape(std::string_view text, std::size_t at, char& g0, char& g1, bool& multi0) {
  auto octet = [&](std::size_t k) { return at + k < text.size() ? text[at + k] : '\0'; };
  const char k1 = octet(1);
  if (k1 == 's') {
    g0 = 'B';
    multi0 = false;
    return 2;
  }
  if (k1 == 'g' || k1 == 'b' || k1 == 'p') {
    g0 = k1;
    multi0 = false;
    return 2;
  }
  if (k1 == '$') {
    std::size_t n = 2;
    bool toG1 = false;
    if (octet(2) == ',' || octet(2) == '(') ++n;
    else if (octet(2) == ')' || octet(2) == '-') ++n, toG1 = true;
    if (toG1) return n + 1;  // not used by MARC-8 records
    g0 = octet(n);
    multi0 = true;
    return n + 1;
  }
  if (k1 == '(' || k1 == ',' || k1 == ')' || k1 == '-') {
    std::size_t n = 2;
    if (octet(2) == '!') ++n;  // ESC ( ! E and ESC ) ! E: extended Latin
    char& g = (k1 == '(' || k1 == ',') ? g0 : g1;
    g = octet(n);
    if (&g == &g0) multi0 = false;
    return n + 1;
  }
  return 1;
}

// One field's MARC-8 text read into UTF-8.
inline std::string ReadMarc8WithLcTables(std::string_view text) {
  const LcMarc8Tables& tables = LcMarc8CodeTables();
  std::string out, marks;
  char g0 = 'B', g1 = 'E';
  bool multi0 = false;
  auto look = [&](char set, std::uint32_t key) -> const LcMarc8Code* {
    const auto s = tables.find(set);
    if (s == tables.end()) return nullptr;
    const auto c = s->second.find(key);
    return c == s->second.end() ? nullptr : &c->second;
  };
  auto put = [&](const LcMarc8Code* code) {
    if (code == nullptr) {
      lc_detail::AppendUtf8(out, 0xFFFD);
    } else if (code->combining) {
      lc_detail::AppendUtf8(marks, code->ucs);
      return;
    } else {
      lc_detail::AppendUtf8(out, code->ucs);
    }
    out += marks;
    marks.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B) {
      i += ReadLcEscape(text, i, g0, g1, multi0);
      continue;
    }
    if (c == 0x1F) {
      out += marks;
      marks.clear();
      out.push_back('\x1F');
      if (i + 1 < text.size()) out.push_back(text[i + 1]);
      i += 2;
      g0 = 'B';
      g1 = 'E';
      multi0 = false;
      continue;
    }
    if (c == 0x20) {
      put(look('B', 0x20));
      ++i;
      continue;
    }
    if (multi0 && c < 0x80) {
      if (i + 3 > text.size()) {
        put(nullptr);
        break;
      }
      const std::uint32_t key = (c << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                                static_cast<unsigned char>(text[i + 2]);
      put(look(g0, key));
      i += 3;
      continue;
    }
    if (c >= 0x88 && c <= 0x8E) {
      put(look('E', c & 0x7F));  // the MARC-8 controls of extended Latin
    } else if (c < 0x80) {
      put(look(g0, c));
    } else {
      put(look(g1, c & 0x7F));
    }
    ++i;
  }
  out += marks;
  return out;
}

}  // namespace tamsel::testing
