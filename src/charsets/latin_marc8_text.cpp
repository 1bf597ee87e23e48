// Latin MARC-8 text to UTF-8 in one pass.
#include "charsets/latin_marc8_text.h"

#include <algorithm>

#include "chardata/marc8_escape.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_to_unicode.h"
#include "charsets/utf8_octets.h"

namespace tamsel {

namespace {

constexpr char kEsc = kMarc8Escape;
constexpr char kDelim = '\x1F';

enum class LatinVariant { kM, kO, kV, kOther };

LatinVariant VariantOf(CharacterSet set) {
  switch (set) {
    case CharacterSet::kMarc8: return LatinVariant::kM;
    case CharacterSet::kMarc8VariantO: return LatinVariant::kO;
    case CharacterSet::kMarc8VariantV: return LatinVariant::kV;
    default: return LatinVariant::kOther;
  }
}

// Base character of an octet 80-DF; 0 when it is dropped.
char32_t LatinTextBase(unsigned char c, LatinVariant v) {
  switch (c) {
    case 0x88: return 0x0098;
    case 0x89: return 0x009C;
    case 0x8D: return 0x200D;
    case 0x8E: return 0x200C;
    default: break;
  }
  if ((c >= 0xA1 && c <= 0xAE) || (c >= 0xB0 && c <= 0xBA) || c == 0xBC || c == 0xBD)
    return Marc8OctetToCodePoint(Marc8Set::kLatin, c, false);
  if (v == LatinVariant::kV) {
    switch (c) {
      case 0x90: return 0x00B0;
      case 0x92: return 0x2117;
      case 0x93: return 0x00A9;
      case 0x94: return 0x266F;
      case 0x95: return 0x00BF;
      case 0x96: return 0x00A1;
      case 0xA0: return 0x2113;
      case 0xAF: return 0x03B1;
      case 0xBE: return 0x03B2;
      case 0xBF: return 0x03B3;
      default: break;
    }
    if (c >= 0xC0 && c <= 0xCD) return Marc8OctetToCodePoint(Marc8Set::kLatin, c, true);
    if (c >= 0xD0 && c <= 0xDD) return Marc8OctetToCodePoint(Marc8Set::kLatin, c, true);
    return 0;
  }
  if (c == 0xBE && v == LatinVariant::kO) return 0x2113;
  if (v == LatinVariant::kOther) return 0;
  // "M" and "O": the Latin specials, sharp s and euro sign included.
  if (c >= 0xC0 && c <= 0xC8) return Marc8OctetToCodePoint(Marc8Set::kLatin, c, false);
  return 0;
}

// Character of an octet inside an escape to Greek symbols, superscripts or
// subscripts; 0 when the set does not hold it.
char32_t ScriptEscapeChar(char designator, unsigned char c) {
  Marc8Set set = designator == 'g' ? Marc8Set::kGreekSymbols
                 : designator == 'p' ? Marc8Set::kSuperscripts
                                     : Marc8Set::kSubscripts;
  return Marc8OctetToCodePoint(set, c, false);
}

void AppendMark(std::string& pending, unsigned char c) {
  char32_t cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, false);
  if (cp) utf8::AppendCodePoint(pending, cp);
}

// End of a run in the sets in force from i: the next escape that starts a
// sequence or the next subfield delimiter, or the end of the text.
std::size_t RunEnd(std::string_view t, std::size_t i) {
  const std::size_t delim = std::min(t.find(kDelim, i), t.size());
  return std::min(FindMarc8Escape(t.substr(0, delim), i), delim);
}

void Place(std::string& out, std::string& pending) {
  if (!pending.empty()) {
    out += pending;
    pending.clear();
  }
}

}  // namespace

void TranslateMarc2Utf8LatinText(FieldTextTranslator& translator, std::string& text, bool& changed) {
  const LatinVariant v = VariantOf(translator.characterSetIn);
  const std::string_view t = text;
  std::string out;
  out.reserve(t.size() + t.size() / 4 + 8);
  std::string pending;
  std::string g0 = "s", g1 = "s";
  bool any = false;
  std::size_t i = 0;
  while (i < t.size()) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == kEsc) {
      any = true;  // an escape never stays in UTF-8 text
      // An escape that starts no known sequence is dropped alone, like any
      // octet without a character; the sets in force go on.
      const std::size_t len = Marc8DesignationLength(t, i);
      if (len > 0) ApplyMarc8Designation(t.substr(i + 1, len), g0, g1);
      i += 1 + len;
      continue;
    }
    if (c == kDelim) {
      // A subfield delimiter ends a run in another set, as it does in the
      // field translation, and marks read before it stay in their subfield.
      Place(out, pending);
      out.push_back(kDelim);
      g0 = g1 = "s";
      ++i;
      continue;
    }
    const bool script0 = g0 == "g" || g0 == "p" || g0 == "b";
    if ((g0 != "s" && !script0) || (g1 != "s" && g1 != ")!E")) {
      // Another set in G0 or G1: the run up to the next escape or delimiter
      // in those sets, through the field translation.
      const std::size_t runEnd = RunEnd(t, i);
      Place(out, pending);
      std::string piece(t.substr(i, runEnd - i));
      bool ignoredChanged = false, ignoredError = false;
      translator.TranslateMarc2Utf8Text(g0, g1, "", piece, ignoredChanged, ignoredError);
      out += piece;
      any = true;
      i = runEnd;
      continue;
    }
    // Basic Latin, Greek symbols, subscripts or superscripts below 80 and
    // extended Latin above: read octet by octet.
    ++i;
    if (c < 0x80 && script0) {
      if (const char32_t cp = ScriptEscapeChar(g0[0], c)) utf8::AppendCodePoint(out, cp);
      any = true;
      Place(out, pending);
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      if (!pending.empty()) any = true;
      Place(out, pending);
    } else if (c <= 0xDF) {
      // An octet without a character is dropped; either way the text
      // changes, so no raw upper-half octet stays in the UTF-8 output.
      char32_t cp = LatinTextBase(c, v);
      if (cp) utf8::AppendCodePoint(out, cp);
      any = true;
      Place(out, pending);
    } else {
      if (c != 0xFC && c != 0xFD && c != 0xFF) AppendMark(pending, c);
      any = true;
    }
  }
  Place(out, pending);
  if (any) changed = true;
  if (changed) text = std::move(out);
}

std::string Marc82Utf8(std::string_view sIn, std::string_view sInputCharacterSet) {
  const bool variantV = sInputCharacterSet == "V";
  std::string out;
  out.reserve(sIn.size() + sIn.size() / 4);
  std::string pending;
  // The sets in force, read as every MARC-8 road reads them; only Latin and
  // the three sets of the one-character escapes are converted.
  std::string g0 = "s", g1 = "s";
  std::size_t i = 0;
  while (i < sIn.size()) {
    const auto c = static_cast<unsigned char>(sIn[i]);
    if (c == kEsc) {
      // An escape that starts no sequence is dropped alone.
      const std::size_t len = Marc8DesignationLength(sIn, i);
      if (len > 0) ApplyMarc8Designation(sIn.substr(i + 1, len), g0, g1);
      i += 1 + len;
      continue;
    }
    ++i;
    if (c == kDelim) {
      // A delimiter ends a run in another set; marks before it stay in
      // their subfield rather than become its code.
      Place(out, pending);
      out.push_back(kDelim);
      g0 = g1 = "s";
      continue;
    }
    if (c < 0x80) {
      if (g0 == "s") {
        out.push_back(static_cast<char>(c));
        Place(out, pending);
      } else if (g0 == "p" || g0 == "b" || g0 == "g") {
        if (const char32_t cp = ScriptEscapeChar(g0[0], c)) utf8::AppendCodePoint(out, cp);
        Place(out, pending);
      }
      continue;  // text in any other set is not converted
    }
    if (g1 != "s" && g1 != ")!E") continue;  // nor is an upper half in another set
    if (c <= 0x9F) {
      if (c == 0x88 || c == 0x89 || c == 0x8D || c == 0x8E)
        utf8::AppendCodePoint(out, Marc8OctetToCodePoint(Marc8Set::kLatin, c, false));
      Place(out, pending);
    } else if (c <= 0xDF) {
      char32_t cp = 0;
      if ((c >= 0xA1 && c <= 0xAE) || (c >= 0xB0 && c <= 0xBA) || c == 0xBC || c == 0xBD || c == 0xBE)
        cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, false);
      else if (c >= 0xC0 && c <= 0xC6)
        cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, variantV);
      else if (c == 0xC7 || c == 0xC8)
        // sharp s and euro sign in MARC-8; superscript seven and eight in "V"
        cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, variantV);
      else if ((c >= 0xC9 && c <= 0xCD) || (c >= 0xD0 && c <= 0xDD))
        cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, true);
      if (cp) utf8::AppendCodePoint(out, cp);
      Place(out, pending);
    } else if (c != 0xFC && c != 0xFD && c != 0xFF) {
      AppendMark(pending, c);
    }
  }
  Place(out, pending);
  return out;
}

}  // namespace tamsel
