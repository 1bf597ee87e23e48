// Latin MARC-8 text to UTF-8 in one pass.
#include "charsets/latin_marc8_text.h"

#include "chardata/marc8_escape.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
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

void Place(std::string& out, std::string& pending) {
  if (!pending.empty()) {
    out += pending;
    pending.clear();
  }
}

// A subfield code is the same octet in every set: it stays as it is.
bool IsSubfieldCode(char c) { return c > 0x20 && c < 0x7F; }

// The delimiter at p[i - 1] and the code after it; marks read before the
// delimiter stay in their subfield rather than become its code.
std::size_t CopyDelimiter(std::string_view p, std::size_t i, std::string& out, std::string& pending) {
  Place(out, pending);
  out.push_back(kDelim);
  if (i < p.size() && IsSubfieldCode(p[i])) out.push_back(p[i++]);
  return i;
}

// A piece read in Basic Latin, or in Greek symbols, subscripts or
// superscripts (`script`: 'g', 'b' or 'p'), below 80 and in extended Latin
// from 80 up, octet by octet.
void LatinPiece(std::string_view p, char script, LatinVariant v, std::string& out, std::string& pending,
                bool& any) {
  for (std::size_t i = 0; i < p.size();) {
    const auto c = static_cast<unsigned char>(p[i++]);
    if (c == kEsc) {
      // An escape that starts no known sequence is dropped alone, like any
      // octet without a character; the sets in force go on.
      any = true;
    } else if (c == kDelim) {
      i = CopyDelimiter(p, i, out, pending);
    } else if (c < 0x80 && script != 0) {
      if (const char32_t cp = ScriptEscapeChar(script, c)) utf8::AppendCodePoint(out, cp);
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
}

char ScriptOf(const std::string& g0) { return g0 == "g" || g0 == "p" || g0 == "b" ? g0[0] : 0; }

}  // namespace

void TranslateMarc2Utf8LatinText(FieldTextTranslator& translator, std::string& text, bool& changed) {
  const LatinVariant v = VariantOf(translator.characterSetIn);
  const std::string_view t = text;
  std::string out;
  out.reserve(t.size() + t.size() / 4 + 8);
  std::string pending;
  // An escape never stays in UTF-8 text.
  bool any = FindMarc8Escape(t) != std::string_view::npos;
  // The sets in force as the field translation reads them.
  for (Marc8FieldPieces pieces(t);; pieces.Next()) {
    const std::string_view p = pieces.Piece();
    const char script = ScriptOf(pieces.G0());
    if ((Marc8BasicLatinBelow80(pieces.G0()) || script != 0) && Marc8ExtendedLatinFrom80(pieces.G1())) {
      LatinPiece(p, script, v, out, pending, any);
    } else if (!p.empty()) {
      // Another set in G0 or G1: the piece through the field translation.
      Place(out, pending);
      std::string piece(p);
      bool ignoredChanged = false, ignoredError = false;
      translator.TranslateMarc2Utf8Text(pieces.G0(), pieces.G1(), "", piece, ignoredChanged, ignoredError);
      out += piece;
      any = true;
    }
    if (pieces.Last()) break;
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
  // The sets in force as the field translation reads them; only Latin and
  // the three sets of the one-character escapes are converted.
  for (Marc8FieldPieces pieces(sIn);; pieces.Next()) {
    const std::string_view p = pieces.Piece();
    const bool basicLatin = Marc8BasicLatinBelow80(pieces.G0());
    const char script = ScriptOf(pieces.G0());
    const bool extendedLatin = Marc8ExtendedLatinFrom80(pieces.G1());
    for (std::size_t i = 0; i < p.size();) {
      const auto c = static_cast<unsigned char>(p[i++]);
      if (c == kEsc) continue;  // an escape that starts no sequence is dropped alone
      if (c == kDelim) {
        i = CopyDelimiter(p, i, out, pending);
        continue;
      }
      if (c < 0x80) {
        if (basicLatin) {
          out.push_back(static_cast<char>(c));
          Place(out, pending);
        } else if (script != 0) {
          if (const char32_t cp = ScriptEscapeChar(script, c)) utf8::AppendCodePoint(out, cp);
          Place(out, pending);
        }
        continue;  // text in any other set is not converted
      }
      if (!extendedLatin) continue;  // nor is an upper half in another set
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
    if (pieces.Last()) break;
  }
  Place(out, pending);
  return out;
}

}  // namespace tamsel
