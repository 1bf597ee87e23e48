// Diacritic labels both ways.
#include "encodings/diacritic_labels.h"

#include <array>
#include <unordered_map>

#include "chardata/utf8_append.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
#include "charsets/utf8_octets.h"
#include "charsets/utf8_to_marc8.h"
#include "encodings/diacritic_label_names.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

using labels::GeneralLabel;

void AppendLabel(std::string& out, std::string_view script, std::string_view name) {
  out += labels::kOpen;
  out += script;
  out += name;
  out += labels::kClose;
}

// General label index by code point (UTF-8 side), first entry winning.
const std::unordered_map<char32_t, int>& GeneralByCodePoint() {
  static const std::unordered_map<char32_t, int> map = [] {
    std::unordered_map<char32_t, int> m;
    const GeneralLabel* g = labels::GeneralLabels();
    for (int i = static_cast<int>(labels::kGeneralLabelCount) - 1; i >= 0; --i) m[g[i].codePoint] = i;
    return m;
  }();
  return map;
}

// The octet a general label stands for in a MARC-8 record of this set.
std::string Marc8FormOf(const GeneralLabel& g, CharacterSet set) {
  if (g.kind == GeneralLabel::kAscii) return std::string(1, g.ascii);
  if (g.kind == GeneralLabel::kDirectional) return {};
  return NamedCharacterMarc8(g.named, set);
}

// General label index by MARC-8 octet for one output set (-1: none).
std::array<int, 256> Marc8Index(CharacterSet set) {
  std::array<int, 256> index;
  index.fill(-1);
  const GeneralLabel* g = labels::GeneralLabels();
  for (int i = static_cast<int>(labels::kMarc8LabelCount) - 1; i >= 0; --i) {
    const std::string form = Marc8FormOf(g[i], set);
    if (form.size() == 1) index[static_cast<unsigned char>(form[0])] = i;
  }
  return index;
}

const std::array<int, 256>& Marc8IndexFor(CharacterSet set) {
  static const std::array<int, 256> m = Marc8Index(CharacterSet::kMarc8), o = Marc8Index(CharacterSet::kMarc8VariantO),
                                    v = Marc8Index(CharacterSet::kMarc8VariantV);
  return set == CharacterSet::kMarc8VariantV ? v : set == CharacterSet::kMarc8VariantO ? o : m;
}

// The code point of a well-formed UTF-8 character (its octets exactly),
// or -1.
long WellFormedCodePoint(std::string_view ch) {
  if (ch.empty()) return -1;
  const auto lead = static_cast<unsigned char>(ch[0]);
  if (lead < 0x80) return ch.size() == 1 ? lead : -1;
  if (ch.size() != utf8::LeadLength(lead)) return -1;
  for (std::size_t k = 1; k < ch.size(); ++k)
    if ((static_cast<unsigned char>(ch[k]) & 0xC0) != 0x80) return -1;
  const char32_t cp = utf8::DecodeChar(ch);
  return utf8::FromCodePoint(cp) == ch ? static_cast<long>(cp) : -1;
}

// The octets of the character starting at i: the lead octet and the
// continuation octets it announces; a lead octet without them stands alone.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const std::size_t want = utf8::LeadLength(static_cast<unsigned char>(text[i]));
  std::size_t n = 1;
  while (n < want && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n == want ? n : 1;
}

void LabelUtf8(std::string_view text, std::string& out) {
  const auto& general = GeneralByCodePoint();
  const GeneralLabel* g = labels::GeneralLabels();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharacterLength(text, i);
    const std::string_view ch = text.substr(i, n);
    i += n;
    const long cp = WellFormedCodePoint(ch);
    if (cp >= 0) {
      if (const auto hit = general.find(static_cast<char32_t>(cp)); hit != general.end()) {
        AppendLabel(out, "", g[hit->second].name);
        continue;
      }
      if (const std::string_view name = labels::HebrewName(static_cast<char32_t>(cp)); !name.empty()) {
        AppendLabel(out, "Hebrew ", name);
        continue;
      }
      if (const std::string_view name = labels::ArabicName(static_cast<char32_t>(cp)); !name.empty()) {
        AppendLabel(out, "Arabic ", name);
        continue;
      }
    }
    out += ch;
  }
}

// MARC-8 text: Latin octets are labelled; escape sequences and the octets
// of pieces in other scripts are copied. The sets hold where the field
// translation reads them.
void LabelMarc8(std::string_view text, CharacterSet set, std::string& out) {
  const auto& index = Marc8IndexFor(set);
  const GeneralLabel* g = labels::GeneralLabels();
  std::size_t copied = 0;
  for (Marc8FieldPieces pieces(text);; pieces.Next()) {
    out += text.substr(copied, pieces.Offset() - copied);  // the escape sequence before the piece
    const bool latinG0 = Marc8BasicLatinBelow80(pieces.G0());
    const bool latinG1 = Marc8ExtendedLatinFrom80(pieces.G1());
    for (const char octet : pieces.Piece()) {
      const auto c = static_cast<unsigned char>(octet);
      const int at = (c < 0x80 ? latinG0 : latinG1) ? index[c] : -1;
      if (at >= 0)
        AppendLabel(out, "", g[at].name);
      else
        out.push_back(octet);
    }
    copied = pieces.Offset() + pieces.Piece().size();
    if (pieces.Last()) break;
  }
  out += text.substr(copied);  // an escape sequence that ends the text
}

std::string OneScriptCharacter(const Utf8CharClass& object, std::string_view script,
                               std::string_view (*nameOf)(char32_t)) {
  const std::string& ucs = object.UcsChar();
  if (ucs.size() == 2) {
    const char32_t cp = (static_cast<unsigned char>(ucs[0]) << 8) | static_cast<unsigned char>(ucs[1]);
    if (const std::string_view name = nameOf(cp); !name.empty()) {
      std::string out;
      AppendLabel(out, script, name);
      return out;
    }
  }
  return object.Utf8Char();
}

// ------------------------------------------------------------ reading

struct ReadEntry {
  const GeneralLabel* general = nullptr;  // else a Hebrew or Arabic code point
  char32_t codePoint = 0;
};

// Every label text ("<-" name "->") and what it stands for.
const std::unordered_map<std::string, ReadEntry>& ReadTable() {
  static const std::unordered_map<std::string, ReadEntry> table = [] {
    std::unordered_map<std::string, ReadEntry> t;
    auto key = [](std::string_view script, std::string_view name) {
      std::string k;
      AppendLabel(k, script, name);
      return k;
    };
    const GeneralLabel* g = labels::GeneralLabels();
    for (std::size_t i = 0; i < labels::kGeneralLabelCount; ++i) t.emplace(key("", g[i].name), ReadEntry{&g[i], 0});
    for (char32_t cp = 0x0590; cp <= 0x05FF; ++cp)
      if (const auto name = labels::HebrewName(cp); !name.empty()) t.emplace(key("Hebrew ", name), ReadEntry{nullptr, cp});
    for (char32_t cp = 0x0600; cp <= 0x06FF; ++cp)
      if (const auto name = labels::ArabicName(cp); !name.empty()) t.emplace(key("Arabic ", name), ReadEntry{nullptr, cp});
    return t;
  }();
  return table;
}

// The MARC-8 form of a Hebrew or Arabic character: the escape to its set,
// its octet and the escape back to basic Latin in G0, or to extended Latin
// in G1 for an extended Arabic letter; "" when MARC-8 lacks it.
std::string Marc8ScriptCharacter(CharacterSet set, char32_t cp) {
  std::string marc8;
  char code = 0;
  if (!Utf8CharacterToMarc8(set, utf8::FromCodePoint(cp), marc8, code) || marc8.empty()) return {};
  const std::string designator = TranslateUtf82MarcShortCodeToLong(std::string(1, code));
  if (designator.size() < 2) return {};
  return "\x1B" + designator + marc8 + (designator[0] == ')' ? "\x1B)E" : "\x1B(B");
}

}  // namespace

std::string TranslateDiacriticsIntoLabels(const Utf8MarcRecordClass& record, std::string_view sText) {
  std::string out;
  out.reserve(sText.size() + 16);
  if (record.Utf8Output())
    LabelUtf8(sText, out);
  else
    LabelMarc8(sText, record.OutputSet(), out);
  return out;
}

std::string TranslateDiacriticsIntoLabels_OneHebrewCharacter(const Utf8CharClass& LocalCharacterObject) {
  return OneScriptCharacter(LocalCharacterObject, "Hebrew ", &labels::HebrewName);
}

std::string TranslateDiacriticsIntoLabels_OneArabicCharacter(const Utf8CharClass& LocalCharacterObject) {
  return OneScriptCharacter(LocalCharacterObject, "Arabic ", &labels::ArabicName);
}

std::string TranslateLabelsIntoDiacritics(const Utf8MarcRecordClass& record, std::string_view sText) {
  std::string t(sText);
  if (t.size() < 4) return t;
  const auto& table = ReadTable();
  const bool utf8 = record.Utf8Output();
  const CharacterSet set = record.OutputSet();
  // Positions are visited from the end; a replacement at i changes the text
  // only from i on, so positions still to be visited keep their place.
  for (std::size_t i = sText.size() - 1; i-- > 0;) {
    if (i + 1 >= t.size() || t[i] != '<' || t[i + 1] != '-') continue;
    const std::size_t j = t.find(labels::kClose, i + 1);
    if (j == std::string::npos || j < i + 2) continue;
    const std::size_t length = j + 2 - i;
    const auto hit = table.find(t.substr(i, length));
    if (hit == table.end()) continue;
    const ReadEntry& e = hit->second;
    std::string replacement;
    if (e.general == nullptr) {
      if (utf8) {
        AppendUtf8(replacement, e.codePoint);
      } else {
        replacement = Marc8ScriptCharacter(set, e.codePoint);
        if (replacement.empty()) continue;
      }
    } else if (e.general->kind == GeneralLabel::kAscii) {
      replacement.assign(1, e.general->ascii);
    } else if (utf8) {
      AppendUtf8(replacement, e.general->codePoint);
    } else {
      replacement = Marc8FormOf(*e.general, set);
    }
    t.replace(i, length, replacement);
  }
  return t;
}

}  // namespace tamsel
