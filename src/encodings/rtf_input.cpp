// RTF text of one field back into field text.
#include "encodings/rtf_input.h"

#include <cmath>

#include "chardata/utf8_append.h"
#include "charsets/windows_code_pages.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/hex_digits.h"
#include "platform/numeric_value.h"
#include "platform/raised_error.h"

namespace tamsel {

namespace {

constexpr std::size_t kEscapeWindow = 20;

// The 61 bytes that take their Arabic character from code page 1256.
bool IsListedArabicByte(int b) {
  switch (b) {
    case 0x81: case 0x8A: case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x98: case 0x9A: case 0x9D:
    case 0x9F: case 0xA1: case 0xAA: case 0xBA: case 0xBF: case 0xE1: case 0xE3: case 0xE4:
    case 0xE5: case 0xE6: case 0xEC: case 0xED: case 0xF0: case 0xF1: case 0xF2: case 0xF3: case 0xF5:
    case 0xF6: case 0xF8: case 0xFA: case 0xFF:
      return true;
    default:
      return (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xDF);
  }
}

// The character a hexadecimal escape's two digits give under a font
// character set.
char32_t HexEscapeCharacter(char d1, char d2, long charSet) {
  const int h1 = HexDigitValue(d1), h2 = HexDigitValue(d2);
  if (charSet == kArabicCharSet) {
    if (h1 >= 0 && h2 >= 0 && IsListedArabicByte(h1 * 16 + h2))
      return Windows1256CodePointOf(static_cast<unsigned char>(h1 * 16 + h2));
    if (d1 >= 'a' && d1 <= 'f' && h2 >= 0) return 0x0600 + static_cast<char32_t>((h1 - 10) * 16 + h2);
  } else if (charSet == kHebrewCharSet) {
    if (d1 >= 'a' && d1 <= 'g' && h2 >= 0) return 0x0590 + static_cast<char32_t>((d1 - 'a') * 16 + h2);
  }
  const std::string octet = UtliMiscNonUtf8::HexPairsToText(std::string{d1, d2});
  return octet.empty() ? 0 : static_cast<unsigned char>(octet[0]);
}

// The number of a Unicode escape as RTF writes it (signed 16-bit, or the
// unsigned value of older writers), as a UTF-16 code unit.
long CodeUnitOf(std::string_view digits) {
  const double value = RoundHalfEven(Val(digits));
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) throw RaisedError(6, "MarcClass", "Overflow");
  const long n = static_cast<long>(value);
  if (n < -32768 || n > 65535) throw RaisedError(5, "MarcClass", "Invalid procedure call or argument");
  return n < 0 ? n + 65536 : n;
}

// One Unicode escape starting at i ("\u"): its length and code unit;
// false when no terminator stands within the window.
bool ReadUnicodeEscape(const std::string& t, std::size_t i, std::size_t& length, long& codeUnit) {
  const std::string_view window = std::string_view(t).substr(i, kEscapeWindow);
  const std::size_t question = window.find('?'), blank = window.find(' ');
  const std::size_t end = question < blank ? question : blank;
  if (end == std::string_view::npos) return false;
  codeUnit = CodeUnitOf(window.substr(2, end - 2));
  length = end + 1;
  return true;
}

void DecodeUnicodeEscapes(std::string& t) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t i = t.find("\\u", from);
    if (i == std::string::npos) return;
    std::size_t length = 0;
    long unit = 0;
    if (!ReadUnicodeEscape(t, i, length, unit)) {
      t[i] = '?';
      from = i;
      continue;
    }
    std::string replacement;
    if (unit == 8225) {
      replacement = "\x1F";
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate joins the low one of the escape right after it.
      std::size_t nextLength = 0;
      long low = 0;
      if (t.compare(i + length, 2, "\\u") == 0 && ReadUnicodeEscape(t, i + length, nextLength, low) &&
          low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(replacement, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<char32_t>(low) - 0xDC00));
        length += nextLength;
      } else {
        AppendUtf8(replacement, 0xFFFD);
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(replacement, 0xFFFD);
    } else {
      AppendUtf8(replacement, static_cast<char32_t>(unit));
    }
    t.replace(i, length, replacement);
    // A decoded backslash, or a decoded "u" after a backslash, may begin a
    // further escape: the search goes on from just before this one.
    from = i > 0 ? i - 1 : 0;
  }
}

void DecodeHexEscapes(std::string& t, long charSet) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t i = t.find("\\'", from);
    if (i == std::string::npos) return;
    if (i + 4 > t.size()) return;  // cut short by the end of the text
    std::string replacement;
    AppendUtf8(replacement, HexEscapeCharacter(t[i + 2], t[i + 3], charSet));
    t.replace(i, 4, replacement);
    from = i > 0 ? i - 1 : 0;
  }
}

std::string Trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::string TranslateRTF2Marc(const Utf8MarcRecordClass& record, std::string_view sIn, long lfCharSet) {
  std::string_view text = sIn;
  std::string t;
  // The head: everything before the first font size and its blank.
  if (const std::size_t fs = text.find("\\fs"); fs != std::string_view::npos) {
    text.remove_prefix(fs + 1);
    if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
      t = Trimmed(text.substr(blank + 1));
    } else {
      t = std::string(text);
    }
  } else {
    t = std::string(text);
  }
  // The tail: the first paragraph mark and all after it.
  if (const std::size_t par = t.find("\\par"); par != std::string::npos) t.resize(par);
  if (!record.Utf8Output()) return t;
  DecodeUnicodeEscapes(t);
  DecodeHexEscapes(t, lfCharSet);
  return t;
}

}  // namespace tamsel
