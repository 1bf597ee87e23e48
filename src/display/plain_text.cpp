// Plain text.
#include "display/plain_text.h"

#include <array>
#include <vector>

#include "chardata/utf8_sequence.h"
#include "charsets/combining_marks.h"
#include "charsets/utf8_octets.h"
#include "charsets/utf8_to_marc8.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

// The plain text of octets 0x80 to 0xFF, under the "V" rules or the MARC-8 rules.
std::array<std::string_view, 128> PlainOctets(bool variantV) {
  std::array<std::string_view, 128> t{};
  auto set = [&](unsigned char c, std::string_view s) { t[c - 0x80] = s; };
  set(0x90, "deg. ");
  set(0x91, "l");
  set(0x92, "(p)");
  set(0x93, "(c)");
  set(0x94, "#");
  set(0x95, "?");
  set(0x96, "!");
  set(0xA0, "l");
  set(0xA1, "L");
  set(0xA2, "O");
  set(0xA3, "D");
  set(0xA4, "Th");
  set(0xA5, "Ae");
  set(0xA6, "Oe");
  set(0xA7, "'");
  set(0xA8, ".");
  set(0xA9, "flat");
  set(0xAA, "(r)");
  set(0xAB, "+/-");
  set(0xAC, "O");
  set(0xAD, "U");
  set(0xAE, " alif ");
  set(0xAF, " alpha ");
  set(0xB0, " ayn ");
  set(0xB1, "l");
  set(0xB2, "o");
  set(0xB3, "d");
  set(0xB4, "th");
  set(0xB5, "ae");
  set(0xB6, "oe");
  set(0xB7, "\"");
  set(0xB8, "i");
  set(0xBA, "th");
  set(0xBC, "o");
  set(0xBD, "u");
  set(0xBE, variantV ? " beta " : "l");
  set(0xBF, " gamma ");
  static constexpr std::string_view kScript = "0123456789+-()";
  for (unsigned char k = 0; k < 14; ++k) set(static_cast<unsigned char>(0xD0 + k), kScript.substr(k, 1));
  if (variantV) {
    for (unsigned char k = 0; k < 14; ++k) set(static_cast<unsigned char>(0xC0 + k), kScript.substr(k, 1));
  } else {
    set(0xC0, " deg. ");
    set(0xC1, "l");
    set(0xC2, "(p)");
    set(0xC3, "(c)");
    set(0xC4, "#");
    set(0xC5, "?");
    set(0xC6, "!");
  }
  return t;
}

// A character kept in the "V" rebuilding: its octets and set, and the marks
// that follow it in the text.
struct Kept {
  std::string octets;
  char set;
  CombiningMarkList marks;
};

// UTF-8 text in the "V" form of MARC-8: characters outside the Latin,
// Greek-symbol, subscript and superscript sets are dropped, marks go before
// their base, and an escape stands where the set changes.
std::string RebuildInVariantForm(std::string_view text) {
  std::vector<Kept> kept;
  std::string marc8;
  for (std::size_t i = 0; i < text.size();) {
    // A sequence cut short is dropped alone: the octet after it stays.
    const std::size_t n = Utf8CharOctetsPresent(text, i);
    const std::string_view ch = text.substr(i, n);
    i += n;
    if (n != utf8::LeadLength(static_cast<unsigned char>(ch[0]))) continue;
    char set = 0;
    marc8.clear();
    if (!Utf8CharacterToMarc8(CharacterSet::kMarc8VariantV, ch, marc8, set) || set < '1' || set > '4' || marc8.empty()) continue;
    if (marc8.size() == 1 && IsMarc8CombiningOctet(static_cast<unsigned char>(marc8[0]))) {
      // Marks with no base before them are dropped.
      if (!kept.empty()) kept.back().marks.Collect(marc8, MarkClassList::kMarc8);
      continue;
    }
    kept.push_back({marc8, set, {}});
  }
  static constexpr char kDesignator[] = {'s', 'g', 'b', 'p'};
  std::string out;
  char current = 0;
  for (Kept& k : kept) {
    if (!k.marks.Empty()) {
      if (current != 0 && current != '1') out += std::string("\x1B") + 's';
      k.marks.FlushTo(out, false);
      current = '1';
    }
    if (current != 0 && current != k.set) {
      out.push_back('\x1B');
      out.push_back(kDesignator[k.set - '1']);
    }
    out += k.octets;
    current = k.set;
  }
  return out;
}

}  // namespace

std::string Marc2PlainText(const Utf8MarcRecordClass& record, std::string_view sIn) {
  if (sIn.empty()) return {};
  const bool variantV = record.Utf8Output() || record.OutputSet() == CharacterSet::kMarc8VariantV;
  const std::string text = record.Utf8Output() ? RebuildInVariantForm(sIn) : std::string(sIn);
  static const std::array<std::string_view, 128> vRules = PlainOctets(true), marc8Rules = PlainOctets(false);
  const auto& rules = variantV ? vRules : marc8Rules;
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    const auto o = static_cast<unsigned char>(c);
    if (o < 0x80) {
      if (c != ' ' || plain.empty() || plain.back() != ' ') plain.push_back(c);
      continue;
    }
    for (char r : rules[o - 0x80])
      if (r != ' ' || plain.empty() || plain.back() != ' ') plain.push_back(r);
  }
  auto trim = [](std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
      s.clear();
      return;
    }
    s.erase(0, b);
    s.erase(s.find_last_not_of(' ') + 1);
  };
  trim(plain);
  if (plain.compare(0, 2, "$a") == 0) {
    plain.erase(0, 2);
    trim(plain);
  }
  return plain;
}

}  // namespace tamsel
