// Hexadecimal and UTF-16 displays.
#include "display/hex_display.h"

#include "chardata/utf8_sequence.h"
#include "chardata/utf8_char.h"
#include "platform/hex_digits.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

void AppendHexOctet(std::string& out, unsigned char c) {
  const char escape[5] = {'\\', '&', 'H', HexDigit(c >> 4), HexDigit(c)};
  out.append(escape, 5);
}

// Walks UTF-8 text character by character (a character's octet count taken
// from its lead octet, fewer at the end); one-octet characters go to `one`,
// longer ones to `many`.
template <class One, class Many>
void WalkUtf8(std::string_view text, One&& one, Many&& many) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t k = static_cast<std::size_t>(Utf8CharClass::Utf8LeadOctets(c));
    if (k == 1) {
      one(c);
      ++i;
      continue;
    }
    const std::size_t len = k < n - i ? k : n - i;
    many(text.substr(i, len));
    i += len;
  }
}

}  // namespace

void AppendHexDisplay(std::string& out, std::string_view text, bool utf8) {
  if (utf8) {
    WalkUtf8(
        text, [&](unsigned char c) { out.push_back(c == 0x1F ? '|' : static_cast<char>(c)); },
        [&](std::string_view ch) {
          for (char o : ch) AppendHexOctet(out, static_cast<unsigned char>(o));
        });
    return;
  }
  for (char o : text) {
    const auto c = static_cast<unsigned char>(o);
    if (c == 0x1F)
      out.push_back('|');
    else if (c <= 30 || c >= 128)
      AppendHexOctet(out, c);
    else
      out.push_back(o);
  }
}

std::string Marc2HexDisplay(const Utf8MarcRecordClass& record, std::string_view sField) {
  std::string out;
  out.reserve(sField.size() + sField.size() / 2);
  AppendHexDisplay(out, sField, record.Utf8Output());
  return out;
}

std::string Marc2Utf16Display(const Utf8MarcRecordClass& record, std::string_view sIncomingSfdText) {
  if (!record.Utf8Output()) return Marc2HexDisplay(record, sIncomingSfdText);
  const std::string_view text = sIncomingSfdText;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  Utf8CharClass ch;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t want = static_cast<std::size_t>(Utf8CharClass::Utf8LeadOctets(c));
    if (want == 1) {
      out.push_back(c == 0x1F ? '|' : static_cast<char>(c));
      ++i;
      continue;
    }
    // A sequence cut short shows its octets in hexadecimal and leaves the
    // octet that cut it short to be shown on its own.
    const std::size_t len = Utf8CharOctetsPresent(text, i);
    if (len == want) {
      ch.SetUtf8Char(text.substr(i, len));
      out += "[U+";
      out += ch.UcsHex();
      out += "]";
    } else {
      for (std::size_t k = 0; k < len; ++k) AppendHexOctet(out, static_cast<unsigned char>(text[i + k]));
    }
    i += len;
  }
  return out;
}

std::string HexDisplay2Marc(const Utf8MarcRecordClass&, std::string_view sField) {
  std::string t(sField);
  // The search starts again at the start each time, so a decoded backslash
  // followed by "&H" and two digits is decoded again; it can only begin
  // just before the octet put in.
  std::size_t from = 0;
  for (;;) {
    const std::size_t i = t.find("\\&H", from);
    if (i == std::string::npos) break;
    // An escape cut short by the end of the text stays as it is.
    if (i + 5 > t.size()) break;
    const std::string octet = Utf8CharClass::Hex2Char(t.substr(i + 3, 2));
    t.replace(i, 5, octet);
    from = i >= 2 ? i - 2 : 0;
  }
  for (char& c : t)
    if (c == '|') c = '\x1F';
  return t;
}

}  // namespace tamsel
