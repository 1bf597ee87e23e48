// MARC-8 field text to UTF-8: escape sequences, the pieces between them,
// combining marks moved after their base, nonfiling counts, references.
#include <algorithm>
#include <cstdint>

#include "chardata/marc8_escape.h"
#include "chardata/octets.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
#include "charsets/marc8_repertoire.h"
#include "charsets/marc8_to_unicode.h"
#include "charsets/utf8_octets.h"

namespace tamsel {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kDelim = '\x1F';

// Basic Latin and delimiters only, and no reference that could be decoded.
bool IsPlainAscii(std::string_view text) { return IsPlainMarc8Text(text); }

std::string_view Tail(std::string_view s, std::size_t pos) { return pos >= s.size() ? std::string_view() : s.substr(pos); }

// Position (0 or 1) of the indicator that counts nonfiling characters, or -1.
int NonfilingIndicatorPosition(std::string_view format, std::string_view tag) {
  if (format == "A") return (tag == "130" || tag == "430" || tag == "530") ? 1 : -1;
  if (format == "H") return -1;
  if (tag == "130" || tag == "430" || tag == "630" || tag == "730") return 0;
  if (tag == "222" || tag == "240" || tag == "242" || tag == "243" || tag == "245" || tag == "440" || tag == "830")
    return 1;
  return -1;
}

// Completes the two-character code read at the escape at e and drops the
// escape sequence from the front of rest.
std::string AdjustCode(std::string_view code, std::size_t e, std::string_view& rest) {
  if (code == "$,") {
    std::string full = "$";
    if (e + 3 < rest.size()) full.push_back(rest[e + 3]);
    rest = Tail(rest, e + 4);
    return full;
  }
  if (code == "$-" || code == "$)") {
    std::string full = "$)";
    if (e + 3 < rest.size()) full.push_back(rest[e + 3]);
    rest = Tail(rest, e + 4);
    return full;
  }
  rest = Tail(rest, e + 3);
  // ESC ) E names extended Latin into G1 again after an extended Cyrillic or
  // Arabic set.
  if (code == "(B" || code == ")B" || code == ")E") return "s";
  return std::string(code);
}

// Set codes under which a combining mark waits for its base character.
bool IsMarkMovingCode(std::string_view code) {
  return code == "1" || code == "2" || code == "3" || code == "4" || code == "s" || code == "g" || code == "b" ||
         code == "p" || code == ")!E" || code == "(!E";
}

// Sets whose own combining marks (Greek, Hebrew, Arabic) stand before their
// base in MARC-8 like the Latin ones.
bool HasScriptMarks(Marc8Set set) {
  return set == Marc8Set::kGreek || set == Marc8Set::kHebrew || set == Marc8Set::kBasicArabic ||
         set == Marc8Set::kExtendedArabic;
}

// Whether an octet read under a designation is a combining mark of a
// Greek, Hebrew or Arabic set.
bool IsScriptMarkOctet(Marc8Designation d, unsigned char octet) {
  if (d.shift == Marc8Shift::kLower) octet = static_cast<unsigned char>(octet - 0x80);
  if (d.shift == Marc8Shift::kRaise) octet = static_cast<unsigned char>(octet + 0x80);
  switch (d.set) {
    case Marc8Set::kHebrew: return IsMarc8ScriptMark('5', octet);
    case Marc8Set::kBasicArabic: return IsMarc8ScriptMark('7', octet);
    case Marc8Set::kExtendedArabic: return IsMarc8ScriptMark(';', octet);
    case Marc8Set::kGreek: return IsMarc8ScriptMark('8', octet);
    default: return false;
  }
}

// Length of a numeric character reference at the front of text that the
// decoding after the walk may read ("&#" up to its ";"), or 0.
std::size_t ReferenceLength(std::string_view text) {
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  const std::size_t semi = text.find(';', 2);
  return semi != std::string_view::npos && semi <= 11 ? semi + 1 : 0;
}

bool ParseHex(std::string_view digits, char32_t& value) {
  std::uint32_t v = 0;
  if (!ReadHexNumber(digits, v)) return false;
  value = v;
  return true;
}

// A code point that a reference may stand for inside field data: no control
// character (the delimiter and terminators among them), no surrogate, and
// nothing beyond Unicode.
bool AcceptableReferenceTarget(char32_t cp) {
  return cp >= 0x20 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Digits of a hexadecimal reference: up to six for a code point, or eight
// for a pair of UTF-16 surrogates.
bool HexReferenceValue(std::string_view digits, char32_t& cp) {
  char32_t v = 0;
  if (!ParseHex(digits, v)) return false;
  if (digits.size() == 8) {
    char32_t hi = v >> 16, lo = v & 0xFFFF;
    if (hi < 0xD800 || hi > 0xDBFF || lo < 0xDC00 || lo > 0xDFFF) return false;
    v = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
  } else if (digits.size() > 6) {
    return false;
  }
  if (!AcceptableReferenceTarget(v)) return false;
  cp = v;
  return true;
}

void AppendMarker(std::string& out, std::string_view octets) {
  out += "[MARC+";
  out += utf8::HexOctets(octets);
  out += ']';
}

}  // namespace

void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& code, std::size_t escPos, std::string& text) {
  std::string_view rest = text;
  std::string full = AdjustCode(code, escPos, rest);
  text = std::string(rest);
  code = std::move(full);
}

void FieldTextTranslator::TranslateMarc2Utf8Text(std::string_view sMarc8CharacterSetCode0,
                                                 std::string_view sMarc8CharacterSetCode1, std::string_view sTag,
                                                 std::string& sText, bool& bChanged, bool& bError) {
  marks_.Clear();
  textMarkedAt_ = std::string_view::npos;
  if (sText.empty()) {
    bChanged = false;
    return;
  }
  const Marc8Designation d0 = ParseMarc8Designation(sMarc8CharacterSetCode0);
  const Marc8Designation d1 = ParseMarc8Designation(sMarc8CharacterSetCode1);
  const bool multi = sMarc8CharacterSetCode0 == "$1" || sMarc8CharacterSetCode0 == "$,1";
  // East Asian as G1 alone: three octets from 80 up make a character, and
  // the octets below 80 stay one-octet characters of G0.
  const bool multi1 = !multi && d1.set == Marc8Set::kEastAsian;
  // East Asian in G0 and named into G1 as well: three octets from 80 up are
  // a character of G1.
  const bool eastAsianG1 = multi && d1.set == Marc8Set::kEastAsian && d1.shift == Marc8Shift::kLower;
  const bool is880 = sTag == "880";
  const bool moves0 = multi || is880 || IsMarkMovingCode(sMarc8CharacterSetCode0) || HasScriptMarks(d0.set);
  const bool moves1 = multi || is880 || IsMarkMovingCode(sMarc8CharacterSetCode1) || HasScriptMarks(d1.set);
  const bool variantV = characterSetIn == CharacterSet::kMarc8VariantV;
  const std::size_t step = multi ? 3 : 1;
  const std::string_view t = sText;

  std::string out;
  out.reserve(t.size() + t.size() / 2 + 8);
  std::string ch8;
  std::size_t pos = 0;
  // Pending marks wait until this position: past a reference that is only
  // decoded after the walk, whose character is their base.
  std::size_t holdMarksUntil = 0;
  while (pos < t.size()) {
    const auto c = static_cast<unsigned char>(t[pos]);
    if (c == '&' && t.compare(pos + 1, 2, "#x") == 0) {
      const std::size_t semi = t.find(';', pos + 3);
      char32_t cp = 0;
      if (semi != std::string_view::npos && HexReferenceValue(t.substr(pos + 3, semi - pos - 3), cp)) {
        // The referenced character is the base of the marks read before it.
        utf8::AppendCodePoint(out, cp);
        marks_.FlushTo(out, false);
        bChanged = true;
        pos = semi + 1;
        continue;
      }
    }
    if (c == '&' && !marks_.Empty()) holdMarksUntil = pos + ReferenceLength(t.substr(pos));
    if (c == kEsc) {
      // An escape that starts no sequence is an octet of its own, in any
      // set: marked alone, so the octets after it keep their meaning.
      bError = true;
      if (textMarkedAt_ == std::string_view::npos) textMarkedAt_ = pos;
      AppendMarker(out, t.substr(pos, 1));
      ++pos;
      continue;
    }
    if (c == kDelim) {
      // A subfield delimiter and its code are the same octets in every set;
      // they must never turn into a marker or into a character of the set.
      marks_.FlushTo(out, false);
      out.push_back(kDelim);
      ++pos;
      if (pos < t.size()) {
        const auto code = static_cast<unsigned char>(t[pos]);
        if (code > 0x20 && code < 0x7F) {
          out.push_back(t[pos]);
          ++pos;
        }
      }
      continue;
    }
    // A blank stands alone between East Asian characters (in G1 80 higher);
    // no character of the set starts with it.
    const bool blank = c == 0x20 || (c == 0xA0 && d1.set == Marc8Set::kEastAsian && (multi1 || eastAsianG1));
    if (multi && !blank && t.size() - pos < 3) break;  // the tail is marked below
    const bool low = c < 0x80 || (multi && !blank &&
                                  !(eastAsianG1 && static_cast<unsigned char>(t[pos + 1]) >= 0x80 &&
                                    static_cast<unsigned char>(t[pos + 2]) >= 0x80));
    std::size_t length = blank ? 1 : step;
    if (multi1 && !low && !blank) {
      // A G1 character is three upper-half octets; one that falls short is
      // marked octet by octet, so the text after it keeps its meaning.
      length = 1;
      if (t.size() - pos >= 3 && static_cast<unsigned char>(t[pos + 1]) >= 0x80 &&
          static_cast<unsigned char>(t[pos + 2]) >= 0x80)
        length = 3;
    }
    const std::string_view character = t.substr(pos, length);
    pos += length;
    ch8.clear();
    bool changed = false;
    if (!AppendMarc8Character(low ? d0 : d1, variantV, character, ch8, changed)) {
      bError = true;
      if (textMarkedAt_ == std::string_view::npos) textMarkedAt_ = pos - length;
      AppendMarker(out, character);
      continue;
    }
    if (changed) bChanged = true;
    if (ch8.size() == 1 && ch8[0] == kDelim) {
      marks_.FlushTo(out, false);
      out += ch8;
    } else if ((low ? moves0 : moves1) && ch8.size() > 1 && Utf8MarkClass(ch8) >= 0) {
      marks_.Collect(ch8, MarkClassList::kUtf8);
      bChanged = true;
    } else {
      out += ch8;
      if (pos >= holdMarksUntil) marks_.FlushTo(out, false);
    }
  }
  marks_.FlushTo(out, false);
  if (multi && pos < t.size()) {
    if (textMarkedAt_ == std::string_view::npos) textMarkedAt_ = pos;
    AppendMarker(out, t.substr(pos));
  }
  sText = std::move(out);
}

namespace {

// False only when none of the eight octets is below the delimiter (1F), from
// DEL up, or an ampersand: such a word is plain text whatever its neighbours.
bool MayBreakPlainText(const char* at) {
  const std::uint64_t word = LoadOctetWord(at);
  return OctetWordHasDelOrHigh(word) || OctetWordHasBelow(word, 0x1F) || OctetWordHas(word, '&');
}

}  // namespace

bool IsPlainMarc8Text(std::string_view text) {
  std::size_t start = 0;
  while (start + 8 <= text.size() && !MayBreakPlainText(text.data() + start)) start += 8;
  for (std::size_t i = start; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x1F || c > 0x7E) return false;
    if (c == '&' && i + 1 < text.size() && text[i + 1] == '#') return false;
  }
  return true;
}

bool FieldTextTranslator::KeepsPlainMarc8Field(std::string_view sMarcRecordFormat, std::string_view sTag,
                                               std::string_view sIndicators) const {
  if (lcPattern) return false;
  const int indPos = NonfilingIndicatorPosition(sMarcRecordFormat, sTag);
  if (indPos < 0 || static_cast<std::size_t>(indPos) >= sIndicators.size()) return true;
  const char ic = sIndicators[static_cast<std::size_t>(indPos)];
  return !(ic >= '1' && ic <= '9');
}

void FieldTextTranslator::TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                                     std::string& sIndicators, std::string& sField, bool& bChanged,
                                                     bool& bError) {
  fieldMarkedAt_ = std::string_view::npos;
  // A nonfiling count that included combining marks in front of the first
  // filing letter: the marks belong to that letter, so the count shrinks.
  bool cut = false;
  std::size_t cutAt = 0;
  const int indPos = NonfilingIndicatorPosition(sMarcRecordFormat, sTag);
  if (indPos >= 0 && static_cast<std::size_t>(indPos) < sIndicators.size()) {
    const char ic = sIndicators[static_cast<std::size_t>(indPos)];
    const int n = (ic >= '1' && ic <= '9') ? ic - '0' : 0;
    if (n > 0) {
      const std::size_t headLen = std::min<std::size_t>(2, sField.size());
      const std::size_t nonfilingLen = std::min<std::size_t>(static_cast<std::size_t>(n), sField.size() - headLen);
      std::size_t keep = nonfilingLen;
      while (keep > 0 && static_cast<unsigned char>(sField[headLen + keep - 1]) >= 0xE0) --keep;
      if (keep < nonfilingLen && keep < static_cast<std::size_t>(n)) {
        sIndicators[static_cast<std::size_t>(indPos)] = static_cast<char>('0' + keep);
        bChanged = true;
      }
      cut = true;
      cutAt = headLen + keep;
    }
  }

  // Plain Basic Latin stays as it is: no copy to compare.
  if (!lcPattern && IsPlainAscii(sField)) {
    if (cut && std::string_view(sField).substr(cutAt) != std::string_view(sField)) bChanged = true;
    return;
  }
  std::string output;
  if (IsPlainAscii(sField)) {
    // Nothing to translate: Basic Latin without escapes or references.
    output = sField;
  } else {
    TranslatePieces(sTag, sField, output, bError);
    if (output.find("&#") != std::string::npos) TranslateMarc2Utf8HexNotation(output);
  }
  if (lcPattern) output = TranslateMarc2Utf8OneFieldLcPattern(sTag, output);

  const std::string_view before = cut ? std::string_view(sField).substr(cutAt) : std::string_view(sField);
  if (output != before) {
    bChanged = true;
    sField = std::move(output);
  } else if (cut) {
    sField = std::move(output);
  }
}

void FieldTextTranslator::TranslatePieces(std::string_view sTag, std::string_view sField, std::string& output,
                                          bool& bError) {
  output.reserve(sField.size() + sField.size() / 2 + 8);
  std::string held, endMarks, pieceText;
  for (Marc8FieldPieces pieces(sField);; pieces.Next()) {
    const std::string& g0 = pieces.G0();
    const std::string& g1 = pieces.G1();
    endMarks.clear();
    std::string_view p = pieces.Piece();
    // Marks at the end of a piece wait for the first character of the next:
    // the Latin ones when G1 is extended Latin, and those of a Greek, Hebrew
    // or Arabic set in force.
    const Marc8Designation d0 = ParseMarc8Designation(g0);
    const Marc8Designation d1 = ParseMarc8Designation(g1);
    const bool latinMarks = g1 == "s";
    while (!p.empty()) {
      const auto last = static_cast<unsigned char>(p.back());
      const Marc8Designation d = last < 0x80 ? d0 : d1;
      Marc8Designation markSet{};
      if (latinMarks && IsMarc8CombiningOctet(last))
        markSet = {Marc8Set::kLatin, Marc8Shift::kNone};
      else if (IsScriptMarkOctet(d, last) && !(p.size() >= 2 && p[p.size() - 2] == kDelim))  // not a code
        markSet = d;
      else
        break;
      std::string mark;
      bool changed = false;
      AppendMarc8Character(markSet, true, p.substr(p.size() - 1), mark, changed);
      marks_.Collect(mark, MarkClassList::kUtf8);
      p.remove_suffix(1);
    }
    marks_.FlushTo(endMarks, true);
    pieceText.assign(p);
    bool ignored = false;
    TranslateMarc2Utf8Text(g0, g1, sTag, pieceText, ignored, bError);
    if (textMarkedAt_ != std::string_view::npos && fieldMarkedAt_ == std::string_view::npos)
      fieldMarkedAt_ = pieces.Offset() + textMarkedAt_;
    if (!held.empty()) {
      if (pieceText.empty() && !pieces.Last()) {
        endMarks.insert(0, held);  // nothing to attach to yet: keep them waiting
      } else if (!pieceText.empty() && pieceText[0] == kDelim) {
        pieceText.insert(0, held);
      } else if (const std::size_t ref = ReferenceLength(pieceText); ref > 0) {
        pieceText.insert(ref, held);  // the reference's character is their base
      } else {
        pieceText.insert(pieceText.empty() ? 0 : utf8::CharAt(pieceText, 0).size(), held);
      }
      held.clear();
    }
    if (MayNeedDoubleHalfAdjustment(pieceText, useDoubleWidthDiacritics))
      output += AdjustDoubleHalfDiacritics(pieceText, useDoubleWidthDiacritics);
    else
      output += pieceText;
    if (pieces.Last()) {
      output += endMarks;
      break;
    }
    held.swap(endMarks);
  }
}

std::size_t FirstMarc8OctetNotRead(std::string_view fieldText, CharacterSet set) {
  // Plain Basic Latin is every set's, and the translation passes it by.
  if (IsPlainMarc8Text(fieldText)) return std::string_view::npos;
  FieldTextTranslator translator;
  translator.characterSetIn = set;
  // Neither the format, the tag nor the indicators decide whether an octet
  // is read: they only move marks and correct a nonfiling count.
  std::string indicators = "  ";
  std::string text(fieldText);
  bool changed = false, error = false;
  translator.TranslateMarc2Utf8OneField("B", "", indicators, text, changed, error);
  return translator.FirstMarkedOctet();
}

void TranslateMarc2Utf8HexNotation(std::string& sOut) {
  if (sOut.find("&#") == std::string::npos) return;
  if (sOut.size() < 4) return;
  for (std::size_t e = sOut.size() - 3; e-- > 0;) {
    // e runs from the length less 3 (1-based) down to 1: 0-based size-4 .. 0
    if (sOut[e] != '&' || sOut[e + 1] != '#') continue;
    const char k = sOut[e + 2];
    char32_t cp = 0;
    std::size_t refLen = 0;
    if (k == 'x' || k == 'X') {
      const std::size_t d = e + 3;
      const std::size_t semi = sOut.find(';', d);
      std::size_t digitsLen = 0;
      if (semi != std::string::npos) {
        if (semi - d + 1 > 5) continue;
        digitsLen = semi - d;
        refLen = semi + 1 - e;
      } else {
        // Without a semicolon the digits end at the first character that is
        // no hexadecimal digit; the end of the text does not end them.
        std::size_t i = 0;
        while (i < 8 && d + i < sOut.size() && HexDigitValue(sOut[d + i]) >= 0) ++i;
        if (d + i >= sOut.size() || i + 1 > 5) continue;
        digitsLen = i;
        refLen = 3 + i;
      }
      char32_t v = 0;
      if (!ParseHex(std::string_view(sOut).substr(d, digitsLen), v) || !AcceptableReferenceTarget(v)) continue;
      cp = v;
    } else if (k >= '0' && k <= '9') {
      const std::size_t d = e + 2;
      const std::size_t semi = sOut.find(';', d);
      if (semi == std::string::npos || semi - d + 1 > 5) continue;
      std::uint32_t v = 0;
      bool digitsOnly = true;
      for (std::size_t i = d; i < semi; ++i) {
        if (sOut[i] < '0' || sOut[i] > '9') {
          digitsOnly = false;
          break;
        }
        v = v * 10 + static_cast<std::uint32_t>(sOut[i] - '0');
      }
      if (!digitsOnly || !AcceptableReferenceTarget(v)) continue;
      cp = v;
      refLen = semi + 1 - e;
    } else {
      continue;
    }
    sOut.replace(e, refLen, utf8::FromCodePoint(cp));
  }
}

std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag, std::string_view sOut) {
  if (sTag != "880") return std::string(sOut);
  bool rtl = false;
  for (std::size_t i = 0; i < sOut.size();) {
    std::string_view ch = utf8::CharAt(sOut, i);
    char32_t cp = utf8::DecodeChar(ch);
    if ((cp >= 0x05D0 && cp <= 0x05F4) || (cp >= 0x0600 && cp <= 0x06FF)) {
      rtl = true;
      break;
    }
    i += ch.size();
  }
  if (!rtl) return std::string(sOut);
  static constexpr std::string_view kRlm = "\xE2\x80\x8F";
  static constexpr std::string_view kLre = "\xE2\x80\xAA";
  static constexpr std::string_view kPdf = "\xE2\x80\xAC";
  std::string s(sOut);
  auto at = [&s](std::size_t p, std::string_view what) { return p <= s.size() && s.compare(p, what.size(), what) == 0; };
  if (s.size() < 2) return s;
  for (std::size_t j = s.size() - 1; j-- > 0;) {
    if (s[j] != kDelim) continue;
    const std::size_t next = s.find(kDelim, j + 1);
    if (next != std::string::npos && !(next >= 3 && at(next - 3, kRlm))) s.insert(next, kRlm);
    const char code = s[j + 1];
    if (code != '6') {
      if (!at(j + 2, kRlm)) s.insert(j + 2, kRlm);
    } else if (s.compare(j + 1, 4, "6260") == 0) {
      const std::size_t c = s.find("\x1F" "c");
      if (c == std::string::npos) continue;
      if (!at(c + 5, kLre)) s.insert(std::min(c + 5, s.size()), kLre);
      std::size_t cEnd = s.find(kDelim, c + 2);
      if (cEnd == std::string::npos) cEnd = s.size();
      // last two characters of the $c text
      std::size_t start = cEnd;
      for (int n = 0; n < 2 && start > c + 2; ++n) {
        std::size_t q = start - 1;
        while (q > c + 2 && (static_cast<unsigned char>(s[q]) & 0xC0) == 0x80) --q;
        start = q;
      }
      const std::string_view lastTwo = std::string_view(s).substr(start, cEnd - start);
      const bool hasPdf = lastTwo.find(kPdf) != std::string_view::npos;
      if (hasPdf) {
        if (lastTwo.size() == 1 + kPdf.size() && lastTwo[0] == '.' && lastTwo.substr(1) == kPdf) {
          s.erase(s.size() - std::min(lastTwo.size(), s.size()));
          s += kPdf;
          s += '.';
        }
      } else if (!s.empty() && s.back() == '.') {
        s.pop_back();
        s += kPdf;
        s += '.';
      } else {
        s += kPdf;
      }
    }
  }
  return s;
}

std::string Hex2CharString(std::string_view text) {
  if (text.empty()) return {};
  std::string digits;
  if (text.size() % 2) digits.push_back('0');
  digits.append(text);
  std::string out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    // A character that is no hexadecimal digit counts as 0.
    int hi = HexDigitValue(digits[i]), lo = HexDigitValue(digits[i + 1]);
    out.push_back(static_cast<char>(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo)));
  }
  return out;
}

bool Utf8TextContainsOnlyMarc8Characters(std::string_view sIn) {
  for (std::size_t i = 0; i < sIn.size();) {
    std::string_view ch = utf8::CharAt(sIn, i);
    char cat = Marc8CategoryOfCodePoint(ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80
                                            ? static_cast<unsigned char>(ch[0])
                                            : utf8::DecodeChar(ch));
    if (cat != '1' && cat != '3') return false;
    i += ch.size();
  }
  return true;
}

std::string TranslateUtf82MarcShortCodeToLong(std::string_view code) {
  if (code.size() == 1) {
    switch (code[0]) {
      case '1': return "(B";
      case '2': return "g";
      case '3': return "b";
      case '4': return "p";
      case '5': return "(2";
      case '6': return "(N";
      case '7': return "(3";
      case '8': return "(S";
      case '9': return "$1";
      case ':': return ")Q";
      case ';': return ")4";
      default: break;
    }
  }
  return std::string(code);
}

}  // namespace tamsel
