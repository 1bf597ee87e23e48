// Record text as RTF.
#include "encodings/rtf_output.h"

#include <charconv>

#include "chardata/utf8_sequence.h"
#include "charsets/utf8_octets.h"
#include "marc/utf8_marc_record.h"
#include "platform/raised_error.h"

namespace tamsel {

namespace {

void AppendUnicodeEscape(std::string& out, long codeUnit) {
  // RTF reads the number as a signed 16-bit value.
  const long value = codeUnit > 32767 ? codeUnit - 65536 : codeUnit;
  char digits[12];
  const auto done = std::to_chars(digits, digits + sizeof digits, value);
  out += "\\u";
  out.append(digits, done.ptr);
  out.push_back('?');
}

// A code point of well-formed UTF-8 (never a surrogate, at most U+10FFFF).
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp > 0xFFFF) {
    const char32_t v = cp - 0x10000;
    AppendUnicodeEscape(out, 0xD800 + static_cast<long>(v >> 10));
    AppendUnicodeEscape(out, 0xDC00 + static_cast<long>(v & 0x3FF));
    return;
  }
  AppendUnicodeEscape(out, static_cast<long>(cp));
}

}  // namespace

int RtfHalfPoints(int iFontSizeInPoints) {
  const long doubled = 2L * iFontSizeInPoints;
  if (doubled > 32767 || doubled < -32768)
    throw RaisedError(6, "MarcClass",
                      "Overflow: a font size of " + std::to_string(iFontSizeInPoints) + " points is too large for RTF");
  return static_cast<int>(doubled);
}

std::string RtfFieldDocumentHead(int iFontSizeInPoints) {
  std::string head =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}"
      "\\viewkind4\\uc1\\pard\\f0\\fs";
  head += std::to_string(RtfHalfPoints(iFontSizeInPoints));
  head.push_back(' ');
  return head;
}

void AppendUtf8AsRtf(std::string& out, std::string_view text, bool escapeBraces) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Runs of plain octets go over in one piece.
    std::size_t run = i;
    while (run < n) {
      const auto c = static_cast<unsigned char>(text[run]);
      if (c >= 0x80 || c == 0x1F || c == '\\' || c == '{' || c == '}') break;
      ++run;
    }
    out.append(text, i, run - i);
    i = run;
    if (i >= n) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1F) {
      out += "\\u8225?";
      if (i + 1 < n) out.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    if (c == '\\') {
      out += "\\u92?";
      ++i;
      continue;
    }
    if (c == '{' || c == '}') {
      if (escapeBraces) out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A well-formed character of two or more octets; every octet of
    // anything else (stray or cut-short octets, overlongs, surrogates,
    // values above U+10FFFF) stands alone as the Latin-1 character of its
    // value, and the text goes on at the next octet.
    const std::size_t len = Utf8WellFormedLength(text, i);
    if (len > 1) {
      AppendCodePoint(out, utf8::DecodeChar(text.substr(i, len)));
      i += len;
    } else {
      AppendUnicodeEscape(out, c);
      ++i;
    }
  }
}

std::string TranslateMarc2RTF(Utf8MarcRecordClass& record, std::string_view sIn, bool bIncludeRtfWrapper,
                              int iFontSizeForRtfInPoints, bool bTranslateCurlyBraces, bool bTranslateBackslashes) {
  (void)bTranslateBackslashes;
  std::string out;
  if (bIncludeRtfWrapper) out = RtfFieldDocumentHead(iFontSizeForRtfInPoints);
  if (record.Utf8Output()) {
    out.reserve(out.size() + sIn.size() + sIn.size() / 2);
    AppendUtf8AsRtf(out, sIn, bTranslateCurlyBraces);
  } else {
    std::string text(sIn), indicators = record.FldInd();
    bool changed = false, error = false;
    record.TranslateMarc2Utf8OneField(record.MarcRecordFormat(), record.FldTag(), indicators, text, changed, error);
    AppendUtf8AsRtf(out, text, bTranslateCurlyBraces);
  }
  if (bIncludeRtfWrapper) out += kRtfFieldDocumentEnd;
  return out;
}

}  // namespace tamsel
