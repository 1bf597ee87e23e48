// The Windows-1252 display tables.
#include "encodings/windows1252_display_tables.h"

#include <array>
#include <string>
#include <unordered_map>

namespace tamsel::msoft_display {

namespace {

using Entry = std::optional<std::string_view>;

std::array<Entry, 128> BuildOctetTable(bool marc8Specials) {
  std::array<Entry, 128> t{};
  auto set = [&](unsigned char octet, std::string_view display) { t[octet - 0x80] = display; };
  set(0x90, "\xB0");
  set(0x91, "l");
  set(0x92, "(p)");
  set(0x93, "\xA9");
  set(0x94, "#");
  set(0x95, "\xBF");
  set(0x96, "\xA1");
  set(0xA0, "l");
  set(0xA1, "L");
  set(0xA2, "\xD8");
  set(0xA3, "\xD0");
  set(0xA4, "\xDE");
  set(0xA5, "\xC6");
  set(0xA6, "\x8C");
  set(0xA7, "\x92");
  set(0xA8, "\xB7");  // middle dot, which code page 1252 holds too
  set(0xA9, "flat");
  set(0xAA, "\xAE");
  set(0xAB, "\xB1");
  set(0xAC, "O");
  set(0xAD, "U");
  set(0xAE, "'");
  set(0xAF, " alpha");
  set(0xB0, "'");
  set(0xB1, "l");
  set(0xB2, "\xF8");
  set(0xB3, "d");
  set(0xB4, "\xFE");
  set(0xB5, "\xE6");
  set(0xB6, "\x9C");
  set(0xB7, "\x94");
  set(0xB8, "i");
  set(0xB9, "\xA3");
  set(0xBA, "\xF0");
  set(0xBC, "o");
  set(0xBD, "u");
  set(0xBE, "\xDF");
  set(0xBF, " gamma ");
  static constexpr std::string_view kScript = "0123456789+-()";
  for (unsigned char k = 0; k < 14; ++k) {
    set(static_cast<unsigned char>(0xC0 + k), kScript.substr(k, 1));
    set(static_cast<unsigned char>(0xD0 + k), kScript.substr(k, 1));
  }
  if (marc8Specials) {
    // Degree sign, script small l, sound recording mark, copyright sign,
    // sharp, inverted question and exclamation marks, sharp s and euro sign.
    set(0xC0, "\xB0");
    set(0xC1, "l");
    set(0xC2, "(p)");
    set(0xC3, "\xA9");
    set(0xC4, "#");
    set(0xC5, "\xBF");
    set(0xC6, "\xA1");
    set(0xC7, "\xDF");
    set(0xC8, "\x80");
  }
  set(0xF6, "_");
  return t;
}

struct NamedEntry {
  std::string_view windows1252;
  std::string_view other;
};

// Keyed by the character's UTF-8 octets.
const std::unordered_map<std::string_view, NamedEntry>& NamedTable() {
  static const std::unordered_map<std::string_view, NamedEntry> table = {
      {"\xC3\x86", {"\xC6", "\xC3\x86"}},            // AE
      {"\xC3\xA6", {"\xE6", "\xC3\xA6"}},            // ae
      {"\xCA\xBC", {"'", "'"}},                      // alif
      {"\xCA\xBB", {"'", "'"}},                      // ayn
      {"\xCE\xB1", {"alpha", "alpha"}},
      {"\xCE\xB2", {"\xDF", "beta"}},
      {"\xCE\xB3", {"gamma", "gamma"}},
      {"\xC2\xA3", {"\xA3", "\xC2\xA3"}},            // pound sign
      {"\xC2\xA9", {"\xA9", "\xC2\xA9"}},            // copyright sign
      {"\xC2\xAE", {"\xAE", "\xC2\xAE"}},            // registered sign
      {"\xE2\x84\x97", {"(p)", "(p)"}},              // sound recording copyright
      {"\xC2\xB0", {"\xB0", "\xC2\xB0"}},            // degree sign
      {"\xC2\xB1", {"\xB1", "\xC2\xB1"}},            // plus-minus sign
      {"\xC2\xA1", {"\xA1", "\xC2\xA1"}},            // inverted exclamation mark
      {"\xC2\xBF", {"\xBF", "\xC2\xBF"}},            // inverted question mark
      {"\xE2\x99\xAD", {"flat", "flat"}},
      {"\xE2\x99\xAF", {"#", "#"}},                  // sharp
      {"\xC4\x90", {"\xD0", "\xC3\x90"}},            // D with stroke
      // Small d with stroke is its own letter, not the eth.
      {"\xC4\x91", {"d", "d"}},
      {"\xC4\xB1", {"i", "i"}},                      // dotless i
      {"\xE2\x84\x93", {"l", "l"}},                  // script small l
      {"\xC5\x81", {"L", "L"}},                      // L with stroke
      {"\xC5\x82", {"l", "l"}},                      // l with stroke
      {"\xCA\xB9", {"\x92", "'"}},                   // soft sign
      {"\xCA\xBA", {"\x94", "\""}},                  // hard sign
      {"\xC5\x92", {"\x8C", "OE"}},
      {"\xC5\x93", {"\x9C", "oe"}},
      {"\xC6\xA0", {"O", "O"}},                      // O with horn
      {"\xC6\xA1", {"o", "o"}},
      {"\xC6\xAF", {"U", "U"}},                      // U with horn
      {"\xC6\xB0", {"u", "u"}},
      {"\xC3\x98", {"\xD8", "\xC3\x98"}},            // O with stroke
      {"\xC3\xB8", {"\xF8", "\xC3\xB8"}},
      {"\xC3\x9E", {"\xDE", "\xC3\x9E"}},            // thorn
      {"\xC3\xBE", {"\xFE", "\xC3\xBE"}},
      {"\xE2\x82\x80", {"0", "0"}},                  // subscripts
      {"\xE2\x82\x81", {"1", "1"}},
      {"\xE2\x82\x82", {"2", "2"}},
      {"\xE2\x82\x83", {"3", "3"}},
      {"\xE2\x82\x84", {"4", "4"}},
      {"\xE2\x82\x85", {"5", "5"}},
      {"\xE2\x82\x86", {"6", "6"}},
      {"\xE2\x82\x87", {"7", "7"}},
      {"\xE2\x82\x88", {"8", "8"}},
      {"\xE2\x82\x89", {"9", "9"}},
      {"\xE2\x82\x8A", {"+", "+"}},
      {"\xE2\x82\x8B", {"-", "-"}},
      {"\xE2\x82\x8D", {"(", "("}},
      {"\xE2\x82\x8E", {")", ")"}},
      // Superscript zero is a digit, not the masculine ordinal.
      {"\xE2\x81\xB0", {"0", "0"}},
      {"\xC2\xB9", {"\xB9", "\xC2\xB9"}},            // superscripts one to three
      {"\xC2\xB2", {"\xB2", "\xC2\xB2"}},
      {"\xC2\xB3", {"\xB3", "\xC2\xB3"}},
      {"\xE2\x81\xB4", {"4", "4"}},
      {"\xE2\x81\xB5", {"5", "5"}},
      {"\xE2\x81\xB6", {"6", "6"}},
      {"\xE2\x81\xB7", {"7", "7"}},
      {"\xE2\x81\xB8", {"8", "8"}},
      {"\xE2\x81\xB9", {"9", "9"}},
      {"\xE2\x81\xBA", {"+", "+"}},
      {"\xE2\x81\xBB", {"-", "-"}},
      {"\xE2\x81\xBD", {"(", "("}},
      {"\xE2\x81\xBE", {")", ")"}},
  };
  return table;
}

// The eight marks: MARC-8 octet and UTF-8 octets, in one order.
constexpr unsigned char kMarkOctets[8] = {0xE1, 0xE2, 0xE3, 0xE4, 0xE8, 0xE9, 0xEA, 0xF0};
constexpr std::string_view kMarkUtf8[8] = {"\xCC\x80", "\xCC\x81", "\xCC\x82", "\xCC\x83",
                                           "\xCC\x88", "\xCC\x8C", "\xCC\x8A", "\xCC\xA7"};

// For each mark, the letters it combines with and their 1252 octets.
struct Combination {
  std::string_view letters;
  std::string_view octets;
};
constexpr Combination kCombinations[8] = {
    {"AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {"AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {"AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {"ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {"AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
    {"SZsz", "\x8A\x8E\x9A\x9E"},
    {"Aa", "\xC5\xE5"},
    {"Cc", "\xC7\xE7"},
};

}  // namespace

std::optional<std::string_view> OctetDisplay(unsigned char octet, bool marc8Specials) {
  static const std::array<Entry, 128> variant = BuildOctetTable(false), marc8 = BuildOctetTable(true);
  if (octet < 0x80) return std::nullopt;
  return (marc8Specials ? marc8 : variant)[octet - 0x80];
}

std::optional<std::string_view> NamedDisplay(std::string_view utf8Character, bool windows1252Column) {
  const auto& table = NamedTable();
  const auto hit = table.find(utf8Character);
  if (hit == table.end()) return std::nullopt;
  return windows1252Column ? hit->second.windows1252 : hit->second.other;
}

int MarkOfOctet(unsigned char octet) {
  for (int k = 0; k < 8; ++k)
    if (kMarkOctets[k] == octet) return k;
  return -1;
}

int MarkOfCharacter(std::string_view utf8Character) {
  for (int k = 0; k < 8; ++k)
    if (kMarkUtf8[k] == utf8Character) return k;
  return -1;
}

unsigned char Combined(int mark, char letter) {
  if (mark < 0 || mark > 7) return 0;
  const std::size_t at = kCombinations[mark].letters.find(letter);
  return at == std::string_view::npos ? 0 : static_cast<unsigned char>(kCombinations[mark].octets[at]);
}

}  // namespace tamsel::msoft_display
