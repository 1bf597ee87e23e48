// MARC-8 code tables of the one-octet sets and the per-character translation.
#include "charsets/marc8_to_unicode.h"

#include <array>
#include <cstdint>
#include <utility>

#include "charsets/eacc_table.h"
#include "charsets/utf8_octets.h"

namespace tamsel {

namespace {

using Table = std::array<std::uint16_t, 256>;

// Fills a 256-entry table at compile time. Every octet left unset stays 0, which
// Marc8OctetToCodePoint returns for a character the set does not hold. Set and Run return the
// builder so calls chain, and a later write to an octet wins over an earlier one.
struct Builder {
  Table t{};
  constexpr Builder& Set(unsigned octet, std::uint16_t cp) {
    t[octet] = cp;
    return *this;
  }
  // Consecutive octets from..to to consecutive code points from cp.
  constexpr Builder& Run(unsigned from, unsigned to, std::uint16_t cp) {
    // Example: Run(0xE1, 0xE5, 0x0300) writes E1→0300, E2→0301 … E5→0304. With to below from,
    // nothing is written.
    for (unsigned o = from; o <= to; ++o) t[o] = static_cast<std::uint16_t>(cp + (o - from));
    return *this;
  }
  // An identity run: each octet maps to the code point of the same value, as for the ASCII range
  // 20–7E.
  constexpr Builder& Same(unsigned from, unsigned to) { return Run(from, to, static_cast<std::uint16_t>(from)); }
};

// One builder serves both single-byte variants. The common mapping is written first, then variantV
// overwrites some octets, which works because the later Set wins.
constexpr Table BuildLatin(bool variantV) {
  Builder b;
  // 1B, 1D, 1E and 1F map to themselves, so escape, terminators and subfield delimiters pass
  // through the Latin set unchanged.
  b.Set(0x1B, 0x1B).Set(0x1D, 0x1D).Set(0x1E, 0x1E).Set(0x1F, 0x1F).Same(0x20, 0x7E);
  // 88 and 89 go to C1 control code points, and 8D and 8E to the zero-width joiner and non-joiner.
  b.Set(0x88, 0x0098).Set(0x89, 0x009C).Set(0x8D, 0x200D).Set(0x8E, 0x200C);
  b.Set(0xA1, 0x0141).Set(0xA2, 0x00D8).Set(0xA3, 0x0110).Set(0xA4, 0x00DE).Set(0xA5, 0x00C6);
  b.Set(0xA6, 0x0152).Set(0xA7, 0x02B9).Set(0xA8, 0x00B7).Set(0xA9, 0x266D).Set(0xAA, 0x00AE);
  b.Set(0xAB, 0x00B1).Set(0xAC, 0x01A0).Set(0xAD, 0x01AF).Set(0xAE, 0x02BC);
  b.Set(0xB0, 0x02BB).Set(0xB1, 0x0142).Set(0xB2, 0x00F8).Set(0xB3, 0x0111).Set(0xB4, 0x00FE);
  b.Set(0xB5, 0x00E6).Set(0xB6, 0x0153).Set(0xB7, 0x02BA).Set(0xB8, 0x0131).Set(0xB9, 0x00A3);
  b.Set(0xBA, 0x00F0).Set(0xBC, 0x01A1).Set(0xBD, 0x01B0);
  b.Set(0xC0, 0x00B0).Set(0xC1, 0x2113).Set(0xC2, 0x2117).Set(0xC3, 0x00A9).Set(0xC4, 0x266F);
  b.Set(0xC5, 0x00BF).Set(0xC6, 0x00A1).Set(0xC7, 0x00DF).Set(0xC8, 0x20AC);
  // E0–FE map to combining code points (the U+0300 block and the half marks FE20–FE23), not to
  // spacing characters.
  b.Set(0xE0, 0x0309).Run(0xE1, 0xE5, 0x0300).Run(0xE6, 0xE8, 0x0306).Set(0xE9, 0x030C);
  b.Set(0xEA, 0x030A).Set(0xEB, 0xFE20).Set(0xEC, 0xFE21).Set(0xED, 0x0315).Set(0xEE, 0x030B);
  b.Set(0xEF, 0x0310).Set(0xF0, 0x0327).Set(0xF1, 0x0328).Run(0xF2, 0xF4, 0x0323).Set(0xF5, 0x0333);
  b.Set(0xF6, 0x0332).Set(0xF7, 0x0326).Set(0xF8, 0x031C).Set(0xF9, 0x032E).Set(0xFA, 0xFE22);
  b.Set(0xFB, 0xFE23).Set(0xFE, 0x0313);
  // Codes of the single-byte variants, read under every input set.
  b.Set(0xAF, 0x03B1).Set(0xBE, 0x2113).Set(0xBF, 0x03B3).Set(0xC9, 0x2079).Set(0xCA, 0x207A);
  b.Set(0xCB, 0x207B).Set(0xCC, 0x207D).Set(0xCD, 0x207E).Run(0xD0, 0xD9, 0x2080).Set(0xDA, 0x208A);
  b.Set(0xDB, 0x208B).Set(0xDC, 0x208D).Set(0xDD, 0x208E);
  // In V, C0–C8 become superscripts, BE becomes a Greek letter, and the symbols that C0 and C2–C6
  // hold in the other variant move to 90 and 92–96, with C1's moving to A0. Example: C5 gives 00BF
  // without variantV and 2075 with it.
  if (variantV) {
    b.Set(0xBE, 0x03B2).Set(0xC0, 0x2070).Set(0xC1, 0x00B9).Set(0xC2, 0x00B2).Set(0xC3, 0x00B3);
    b.Run(0xC4, 0xC8, 0x2074).Set(0x90, 0x00B0).Set(0x92, 0x2117).Set(0x93, 0x00A9).Set(0x94, 0x266F);
    b.Set(0x95, 0x00BF).Set(0x96, 0x00A1).Set(0xA0, 0x2113);
  }
  return b.t;
}

// Only 61–63 are defined, giving 03B1–03B3. WithBlank adds 20 when the table is stored.
constexpr Table BuildGreekSymbols() { return Builder{}.Run(0x61, 0x63, 0x03B1).t; }

// Digits 30–39 go to 2080–2089; parentheses, plus and minus are the only other entries.
constexpr Table BuildSubscripts() {
  return Builder{}.Set(0x28, 0x208D).Set(0x29, 0x208E).Set(0x2B, 0x208A).Set(0x2D, 0x208B).Run(0x30, 0x39, 0x2080).t;
}

constexpr Table BuildSuperscripts() {
  return Builder{}
      .Set(0x28, 0x207D)
      .Set(0x29, 0x207E)
      .Set(0x2B, 0x207A)
      .Set(0x2D, 0x207B)
      .Set(0x30, 0x2070)
      .Set(0x31, 0x00B9)
      .Set(0x32, 0x00B2)
      .Set(0x33, 0x00B3)
      .Run(0x34, 0x39, 0x2074)
      .t;
}

constexpr Table BuildHebrew() {
  Builder b;
  // The identity run comes first so that three of its octets (22, 27, 2D) can then be overwritten
  // with Hebrew punctuation.
  b.Same(0x20, 0x3F).Set(0x22, 0x05F4).Set(0x27, 0x05F3).Set(0x2D, 0x05BE);
  b.Set(0x40, 0x05B7).Set(0x41, 0x05B8).Set(0x42, 0x05B6).Set(0x43, 0x05B5).Set(0x44, 0x05B4);
  b.Set(0x45, 0x05B9).Set(0x46, 0x05BB).Set(0x47, 0x05B0).Set(0x48, 0x05B2).Set(0x49, 0x05B3);
  b.Set(0x4A, 0x05B1).Set(0x4B, 0x05BC).Set(0x4C, 0x05BF).Set(0x4D, 0x05C1).Set(0x4E, 0xFB1E);
  // Letters 60–7A run from 05D0, so 60→05D0 and 7A→05EA; 7B–7D go to 05F0–05F2.
  b.Set(0x5B, 0x005B).Set(0x5D, 0x005D).Run(0x60, 0x7A, 0x05D0).Run(0x7B, 0x7D, 0x05F0);
  return b.t;
}

// Lowercase sits in 40–5F and uppercase in 60–7E in the same order, so each capital is its small
// letter's octet plus 20. For example, 41→0430 and 61→0410.
constexpr Table BuildBasicCyrillic() {
  Builder b;
  b.Same(0x20, 0x3F);
  b.Set(0x40, 0x044E).Set(0x41, 0x0430).Set(0x42, 0x0431).Set(0x43, 0x0446).Set(0x44, 0x0434);
  b.Set(0x45, 0x0435).Set(0x46, 0x0444).Set(0x47, 0x0433).Set(0x48, 0x0445).Run(0x49, 0x50, 0x0438);
  b.Set(0x51, 0x044F).Run(0x52, 0x55, 0x0440).Set(0x56, 0x0436).Set(0x57, 0x0432).Set(0x58, 0x044C);
  b.Set(0x59, 0x044B).Set(0x5A, 0x0437).Set(0x5B, 0x0448).Set(0x5C, 0x044D).Set(0x5D, 0x0449);
  b.Set(0x5E, 0x0447).Set(0x5F, 0x044A);
  b.Set(0x60, 0x042E).Set(0x61, 0x0410).Set(0x62, 0x0411).Set(0x63, 0x0426).Set(0x64, 0x0414);
  b.Set(0x65, 0x0415).Set(0x66, 0x0424).Set(0x67, 0x0413).Set(0x68, 0x0425).Run(0x69, 0x70, 0x0418);
  b.Set(0x71, 0x042F).Run(0x72, 0x75, 0x0420).Set(0x76, 0x0416).Set(0x77, 0x0412).Set(0x78, 0x042C);
  b.Set(0x79, 0x042B).Set(0x7A, 0x0417).Set(0x7B, 0x0428).Set(0x7C, 0x042D).Set(0x7D, 0x0429);
  b.Set(0x7E, 0x0427);
  return b.t;
}

constexpr Table BuildExtendedCyrillic() {
  Builder b;
  // Only upper-half octets are filled, with A0 as the blank. A G0 designation "(Q" therefore
  // reaches this table only by raising its octets (kRaise).
  b.Set(0xA0, 0x0020).Set(0xC0, 0x0491).Run(0xC1, 0xC3, 0x0452).Set(0xC4, 0x0451).Run(0xC5, 0xCC, 0x0455);
  b.Set(0xCD, 0x045E).Set(0xCE, 0x045F).Set(0xD0, 0x0463).Set(0xD1, 0x0473).Set(0xD2, 0x0475);
  b.Set(0xD3, 0x046B).Set(0xDB, 0x005B).Set(0xDD, 0x005D).Set(0xDF, 0x005F).Set(0xE0, 0x0490);
  b.Run(0xE1, 0xE3, 0x0402).Set(0xE4, 0x0401).Run(0xE5, 0xEC, 0x0405).Set(0xED, 0x040E).Set(0xEE, 0x040F);
  b.Set(0xEF, 0x042A).Set(0xF0, 0x0462).Set(0xF1, 0x0472).Set(0xF2, 0x0474).Set(0xF3, 0x046A);
  return b.t;
}

constexpr Table BuildBasicArabic() {
  Builder b;
  // 8E, the zero-width non-joiner, is held by both Arabic tables, whichever half the set is read
  // in.
  b.Set(0x20, 0x0020).Set(0x8E, 0x200C);
  // Punctuation with an Arabic form maps to it and the rest stays ASCII; digits 30–39 map to
  // 0660–0669.
  b.Same(0x21, 0x24).Set(0x25, 0x066A).Same(0x26, 0x29).Set(0x2A, 0x066D).Same(0x2B, 0x2B);
  b.Set(0x2C, 0x060C).Same(0x2D, 0x2F).Run(0x30, 0x39, 0x0660).Same(0x3A, 0x3A).Set(0x3B, 0x061B);
  b.Same(0x3C, 0x3E).Set(0x3F, 0x061F).Run(0x41, 0x5A, 0x0621).Set(0x5B, 0x005B).Set(0x5D, 0x005D);
  b.Run(0x60, 0x72, 0x0640).Set(0x73, 0x0671).Set(0x74, 0x0670).Set(0x78, 0x066C).Set(0x79, 0x201D);
  b.Set(0x7A, 0x201C);
  return b.t;
}

constexpr Table BuildExtendedArabic() {
  Builder b;
  // Like Extended Cyrillic, this is an upper-half table, reached from G0 only through "(4" with
  // kRaise.
  b.Set(0xA0, 0x0020).Set(0x8E, 0x200C);
  b.Set(0xA1, 0x06FD).Set(0xA2, 0x0672).Set(0xA3, 0x0673).Run(0xA4, 0xB1, 0x0679).Set(0xB2, 0x06BF);
  b.Run(0xB3, 0xC8, 0x0687).Set(0xC9, 0x06FA).Set(0xCA, 0x069D).Set(0xCB, 0x069E).Set(0xCC, 0x06FB);
  b.Set(0xCD, 0x069F).Set(0xCE, 0x06A0).Set(0xCF, 0x06FC).Run(0xD0, 0xE7, 0x06A1).Run(0xE8, 0xEB, 0x06BA);
  b.Set(0xEC, 0x06B9).Set(0xED, 0x06BE).Set(0xEE, 0x06C0).Run(0xEF, 0xF1, 0x06C4).Set(0xF2, 0x06CA);
  b.Set(0xF3, 0x06CB).Set(0xF4, 0x06CD).Set(0xF5, 0x06CE).Set(0xF6, 0x06D0).Set(0xF7, 0x06D2);
  b.Set(0xF8, 0x06D3).Set(0xFD, 0x0306).Set(0xFE, 0x030C);
  return b.t;
}

constexpr Table BuildGreek() {
  Builder b;
  // A lower-half table: 21–27 are combining accents, and the letters run from 41 (capitals) and 61
  // (small).
  b.Set(0x20, 0x0020).Set(0x21, 0x0300).Set(0x22, 0x0301).Set(0x23, 0x0308).Set(0x24, 0x0342);
  b.Set(0x25, 0x0313).Set(0x26, 0x0314).Set(0x27, 0x0345).Set(0x30, 0x00AB).Set(0x31, 0x00BB);
  b.Set(0x32, 0x201C).Set(0x33, 0x201D).Set(0x34, 0x0374).Set(0x35, 0x0375).Set(0x3B, 0x0387);
  b.Set(0x3F, 0x037E).Set(0x41, 0x0391).Set(0x42, 0x0392).Run(0x44, 0x46, 0x0393).Set(0x47, 0x03DA);
  b.Set(0x48, 0x03DC).Run(0x49, 0x53, 0x0396).Set(0x54, 0x03DE).Set(0x55, 0x03A1).Set(0x56, 0x03A3);
  b.Run(0x58, 0x5D, 0x03A4).Set(0x5E, 0x03E0).Set(0x61, 0x03B1).Set(0x62, 0x03B2).Set(0x63, 0x03D0);
  b.Run(0x64, 0x66, 0x03B3).Set(0x67, 0x03DB).Set(0x68, 0x03DD).Run(0x69, 0x73, 0x03B6).Set(0x74, 0x03DF);
  b.Set(0x75, 0x03C1).Set(0x76, 0x03C3).Set(0x77, 0x03C2).Run(0x78, 0x7D, 0x03C4).Set(0x7E, 0x03E1);
  return b.t;
}

// The blank stands outside the 94-character sets: it is a blank whichever
// set is in force, so every table holds it.
constexpr Table WithBlank(Table t) {
  t[0x20] = 0x20;
  return t;
}

constexpr Table kLatinM = BuildLatin(false);
constexpr Table kLatinV = BuildLatin(true);
// These four builders leave 20 at 0, so WithBlank fills it. The other tables set 20 themselves,
// through Same or an explicit Set.
constexpr Table kGreekSymbols = WithBlank(BuildGreekSymbols());
constexpr Table kSubscripts = WithBlank(BuildSubscripts());
constexpr Table kSuperscripts = WithBlank(BuildSuperscripts());
constexpr Table kHebrew = BuildHebrew();
constexpr Table kBasicCyrillic = BuildBasicCyrillic();
constexpr Table kExtendedCyrillic = WithBlank(BuildExtendedCyrillic());
constexpr Table kBasicArabic = BuildBasicArabic();
constexpr Table kExtendedArabic = WithBlank(BuildExtendedArabic());
constexpr Table kGreek = BuildGreek();

}  // namespace

// Compared exactly, so an empty string, an unknown string or one over three octets yields the
// default {kNone, kNone}, for which every character fails.
Marc8Designation ParseMarc8Designation(std::string_view d) {
  using S = Marc8Set;
  using H = Marc8Shift;
  switch (d.size()) {
    case 1:
      switch (d[0]) {
        // Short codes: every set has a digit, and the first four also have a letter. "s" is the
        // code ReadMarc8SetChange gives both Latin halves.
        case '1': case 's': return {S::kLatin, H::kNone};
        case '2': case 'g': return {S::kGreekSymbols, H::kNone};
        case '3': case 'b': return {S::kSubscripts, H::kNone};
        case '4': case 'p': return {S::kSuperscripts, H::kNone};
        case '5': return {S::kHebrew, H::kNone};
        case '6': return {S::kBasicCyrillic, H::kNone};
        case ':': return {S::kExtendedCyrillic, H::kNone};
        case '7': return {S::kBasicArabic, H::kNone};
        case ';': return {S::kExtendedArabic, H::kNone};
        case '8': return {S::kGreek, H::kNone};
        case '9': return {S::kEastAsian, H::kNone};
        default: return {};
      }
    case 2:
      if (d == "(B") return {S::kLatin, H::kNone};
      if (d == "(2") return {S::kHebrew, H::kNone};
      // A ')' designation of a lower-half table lowers the octets. Under ")N", C1 becomes 41 and
      // reads as 0430.
      if (d == ")2") return {S::kHebrew, H::kLower};
      if (d == "(N") return {S::kBasicCyrillic, H::kNone};
      if (d == ")N") return {S::kBasicCyrillic, H::kLower};
      if (d == ")Q") return {S::kExtendedCyrillic, H::kNone};
      // A '(' designation of an upper-half table raises the octets. Under "(Q", 41 becomes C1 and
      // reads as 0452.
      if (d == "(Q") return {S::kExtendedCyrillic, H::kRaise};
      if (d == "(3") return {S::kBasicArabic, H::kNone};
      if (d == ")3") return {S::kBasicArabic, H::kLower};
      if (d == ")4") return {S::kExtendedArabic, H::kNone};
      if (d == "(4") return {S::kExtendedArabic, H::kRaise};
      if (d == "(S") return {S::kGreek, H::kNone};
      if (d == ")S") return {S::kGreek, H::kLower};
      if (d == "$1") return {S::kEastAsian, H::kNone};
      return {};
    case 3:
      if (d == ")!E") return {S::kLatin, H::kNone};
      if (d == "(!E") return {S::kLatin, H::kRaise};
      if (d == "$,1") return {S::kEastAsian, H::kNone};
      // East Asian as G1: its three octets each from A1 on
      if (d == "$)1" || d == "$-1") return {S::kEastAsian, H::kLower};
      return {};
    default:
      return {};
  }
}

// Normalizes a designation into the code the field readers compare: "(B", ")B" and ")E" become
// "s", "-" becomes ")" and "," becomes "(". An empty designation sets neither flag and leaves the
// code empty.
Marc8SetChange ReadMarc8SetChange(std::string_view d) {
  Marc8SetChange change;
  if (d.empty()) return change;
  const char c = d[0];
  if (c == '$') {
    // ESC $ 1 and ESC $ , 1 name G0 (and leave G1 with it, as the field
    // translation has always read them); ESC $ ) 1 and ESC $ - 1 name G1
    // alone, so the text below 80 stays in the set G0 holds.
    if (d.size() > 2 && (d[1] == ')' || d[1] == '-')) {
      change.g1 = true;
      change.code = "$)1";
    } else {
      change.g0 = change.g1 = true;
      change.code = "$1";
    }
    return change;
  }
  // A one-octet designation, such as the short codes "b", "g" or "p", names G0 and is kept as it
  // stands.
  if (d.size() == 1) {
    change.g0 = true;
    change.code = d;
    return change;
  }
  const bool g1 = c == ')' || c == '-';
  (g1 ? change.g1 : change.g0) = true;
  const std::string_view f = d.substr(1);
  // Examples: ")E" gives G1 "s"; ")!E" has f "!E" and gives ")!E"; ",N" gives G0 "(N".
  if (f == "B" || (g1 && f == "E")) {
    change.code = "s";
  } else {
    change.code = g1 ? ")" : "(";
    change.code += f;
  }
  return change;
}

void ApplyMarc8Designation(std::string_view designation, std::string& g0, std::string& g1) {
  Marc8SetChange change = ReadMarc8SetChange(designation);
  // Only East Asian into G0 sets both flags, so both codes become "$1".
  if (change.g0 && change.g1) {
    g0 = change.code;
    g1 = std::move(change.code);
  } else if (change.g1) {
    g1 = std::move(change.code);
  } else if (change.code != g0) {
    g0 = std::move(change.code);
    // A new G0 brings its G1 companion: "(N" brings ")Q", "(3" brings ")4", and "(2" and "(S"
    // bring ")!E". Any other G0 code, such as "b", resets G1 to "s".
    g1 = g0 == "(N" ? ")Q" : g0 == "(3" ? ")4" : g0 == "(2" || g0 == "(S" ? ")!E" : "s";
  }
}

// kNone and kEastAsian have no one-octet table and give 0; Latin picks its table by variant.
char32_t Marc8OctetToCodePoint(Marc8Set set, unsigned char octet, bool variantV) {
  const Table* t = nullptr;
  switch (set) {
    case Marc8Set::kLatin: t = variantV ? &kLatinV : &kLatinM; break;
    case Marc8Set::kGreekSymbols: t = &kGreekSymbols; break;
    case Marc8Set::kSubscripts: t = &kSubscripts; break;
    case Marc8Set::kSuperscripts: t = &kSuperscripts; break;
    case Marc8Set::kHebrew: t = &kHebrew; break;
    case Marc8Set::kBasicCyrillic: t = &kBasicCyrillic; break;
    case Marc8Set::kExtendedCyrillic: t = &kExtendedCyrillic; break;
    case Marc8Set::kBasicArabic: t = &kBasicArabic; break;
    case Marc8Set::kExtendedArabic: t = &kExtendedArabic; break;
    case Marc8Set::kGreek: t = &kGreek; break;
    default: return 0;
  }
  // octet is an unsigned char, so the index stays within the 256 entries, and an unset entry
  // yields 0.
  return (*t)[octet];
}

bool AppendMarc8Character(Marc8Designation designation, bool variantV, std::string_view character,
                          std::string& out, bool& changed) {
  // Reset first, so every failure and every blank leave changed false.
  changed = false;
  if (designation.set == Marc8Set::kNone || character.empty()) return false;
  if (designation.set == Marc8Set::kEastAsian) {
    // The blank is one octet between the three-octet characters; named
    // into G1 the set reads it 80 higher, like the other G1 sets.
    if (character == " " || (designation.shift == Marc8Shift::kLower && character == "\xA0")) {
      out.push_back(' ');
      return true;
    }
    char32_t cp = 0;
    // Only a three-octet character under kLower is masked down. Example: octets A1 B0 C2 become 21
    // 30 42 before the lookup.
    if (designation.shift == Marc8Shift::kLower && character.size() == 3) {
      char lowered[3];
      for (int k = 0; k < 3; ++k) lowered[k] = static_cast<char>(static_cast<unsigned char>(character[k]) & 0x7F);
      cp = EaccToCodePoint(std::string_view(lowered, 3));
    } else {
      cp = EaccToCodePoint(character);
    }
    // A 0 from the lookup fails with nothing appended.
    if (cp == 0) return false;
    utf8::AppendCodePoint(out, cp);
    changed = true;  // three EACC octets never equal their UTF-8 form
    return true;
  }
  // Every other set reads one octet per character, so any other length fails.
  if (character.size() != 1) return false;
  auto octet = static_cast<unsigned char>(character[0]);
  // The blank is checked before shifting, so 20 is neither lowered under ")N" nor raised to A0
  // under "(Q".
  if (octet == 0x20) {
    // A blank in every set, never lowered or raised into another octet.
    out.push_back(' ');
    return true;
  }
  if (designation.shift == Marc8Shift::kLower && octet >= 0x80) octet = static_cast<unsigned char>(octet - 0x80);
  if (designation.shift == Marc8Shift::kRaise && octet < 0x80) octet = static_cast<unsigned char>(octet + 0x80);
  char32_t cp = Marc8OctetToCodePoint(designation.set, octet, variantV);
  if (cp == 0) return false;
  // changed is false only when an ASCII code point equals the shifted octet. Example: 41 in Latin
  // stays 41 (unchanged), while 41 under "(N" gives 0430 (changed).
  changed = !(cp < 0x80 && cp == octet);
  utf8::AppendCodePoint(out, cp);
  return true;
}

// Wraps AppendMarc8Character for string arguments. Only the exact input set "V" selects the V
// table, and an unknown designation parses to kNone, so it reports an error.
void TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn, std::string_view sTableDesignation,
                                    std::string_view sMarc8Character, std::string& sUtf8Character,
                                    bool& bChanged, bool& bCharacterError) {
  sUtf8Character.clear();
  bool ok = AppendMarc8Character(ParseMarc8Designation(sTableDesignation), sCharacterSetIn == "V",
                                 sMarc8Character, sUtf8Character, bChanged);
  // Every false return of AppendMarc8Character comes before it appends, so on failure the output
  // stays empty.
  bCharacterError = !ok;
  if (!ok) {
    sUtf8Character.clear();
    bChanged = false;
  }
}

}  // namespace tamsel
