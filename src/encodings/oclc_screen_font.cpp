// The OCLC screen font. Both directions walk the text from its last octet
// to its first and keep the pending marks in two groups: the marks written
// above the letter and the others.
#include "encodings/oclc_screen_font.h"

#include "charsets/byte_translation.h"
#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"

namespace tamsel {

namespace {

bool IsAboveMark(unsigned char c) { return (c >= 0xE0 && c <= 0xEF) || c == 0xFA || c == 0xFB || c == 0xFE; }

// The screen-font text of the "V" octets written as text, or none.
bool SubstituteOf(unsigned char c, std::string_view& text) {
  switch (c) {
    case 0xAF: text = "[alpha]"; return true;
    case 0xBE: text = "[beta]"; return true;
    case 0xBF: text = "[gamma]"; return true;
    case 0x92: text = "(p)"; return true;
    case 0x93: text = "(c)"; return true;
    case 0x94: text = "#"; return true;
    case 0x95: text = "?"; return true;
    case 0x96: text = "!"; return true;
    case 0x90: text = "\x80"; return true;  // the degree sign
    case 0x80: text = ""; return true;
    default: return false;
  }
}

// Translates text with one single-byte direction; the tables are built once.
std::string WithDirection(int direction, std::string_view text) {
  static ByteTranslation tables[6];
  ByteTranslation& t = tables[direction];
  if (t.TranslationDirection().empty()) {
    int d = direction;
    t.SetUpTranslation(d);
  }
  std::string out(text);
  bool changed = false;
  t.TranslateTextWithTable(out, changed);
  return out;
}

}  // namespace

std::string Marc2OclcScreenFont(const Utf8MarcRecordClass& record, std::string_view sField) {
  const CharacterSet set = record.OutputSet();
  if (record.Utf8Output() || !IsMarc8Family(set)) return std::string(sField);
  std::string t = set == CharacterSet::kMarc8VariantV
                      ? std::string(sField)
                      : WithDirection(set == CharacterSet::kMarc8 ? ByteTranslation::kM2V : ByteTranslation::kO2V, sField);
  std::string above, other;
  bool pending = false;
  auto flushAfter = [&](std::size_t p) {
    // Right after the octet that now follows the one at p.
    t.insert(p + 2 <= t.size() ? p + 2 : t.size(), above + other);
    above.clear();
    other.clear();
    pending = false;
  };
  for (std::size_t p = t.size(); p-- > 0;) {
    YieldToEvents();
    const auto c = static_cast<unsigned char>(t[p]);
    if (c >= 0xE0) {
      (IsAboveMark(c) ? above : other).push_back(static_cast<char>(c));
      t.erase(p, 1);
      pending = true;
    } else if (c >= 0x80) {
      if (pending) flushAfter(p);
      std::string_view text;
      if (SubstituteOf(c, text)) {
        t.replace(p, 1, text);
      } else if (const std::size_t at = kOclcScreenFontVBytes.find(static_cast<char>(c)); at != std::string_view::npos) {
        t[p] = kOclcScreenFontBytes[at];
      }
    } else {
      if (c == 0x1F) t[p] = kOclcScreenFontDelimiter;
      if (pending) flushAfter(p);
    }
  }
  // Marks at the start of the text belong to its first character.
  if (pending) t.insert(t.empty() ? 0 : 1, above + other);
  return t;
}

std::string OclcScreenFont2Marc(const Utf8MarcRecordClass& record, std::string_view sField) {
  std::string t(sField);
  std::string above, other;
  bool pending = false;
  for (std::size_t p = t.size(); p-- > 0;) {
    const auto c = static_cast<unsigned char>(t[p]);
    if (c == 0x02) {
      t[p] = '\xAE';  // the alif
    } else if (c >= 0xE0) {
      (IsAboveMark(c) ? above : other).insert(0, 1, static_cast<char>(c));
      t.erase(p, 1);
      pending = true;
    } else if (c >= 0x80) {
      if (c == 0x80)
        t[p] = '\x90';  // the degree sign, which the screen font writes so
      else if (const std::size_t at = kOclcScreenFontBytes.find(static_cast<char>(c)); at != std::string_view::npos)
        t[p] = kOclcScreenFontVBytes[at];
      if (pending) {
        t.insert(p, above + other);
        above.clear();
        other.clear();
        pending = false;
      }
    } else if (pending) {
      t.insert(p, other + above);
      above.clear();
      other.clear();
      pending = false;
    }
  }
  // Marks before every character are kept at the start.
  if (pending) t.insert(0, above + other);
  const CharacterSet set = record.OutputSet();
  if (set == CharacterSet::kMarc8VariantO) return WithDirection(ByteTranslation::kV2O, t);
  if (set == CharacterSet::kMarc8) return WithDirection(ByteTranslation::kV2M, t);
  return t;
}

}  // namespace tamsel
