// Per-text walks that give each character its comparison form: UTF-8 text,
// and Windows Latin-1 text read as the Unicode characters of its octets.
#include <array>
#include <cstdint>

#include "chardata/octets.h"
#include "chardata/unicode_tables.h"
#include "charsets/windows_code_pages.h"
#include "normalize/char_norm.h"
#include "normalize/form_builder.h"

namespace tamsel::norm_detail {
namespace {

constexpr unsigned char kDelimiter = 0x1F;

std::string_view CategoryOf(std::uint32_t key) noexcept {
  return unicode_tables::FindCategory(key);
}

// Forms of the ASCII characters other than the at sign and the delimiter,
// whose forms depend on the scheme; worked out once from the general rules.
struct AsciiForms {
  std::array<char, 128> form{};
  std::array<std::uint8_t, 128> length{};
};

const AsciiForms& Ascii() {
  static const AsciiForms forms = [] {
    AsciiForms f;
    for (unsigned b = 0; b < 128; ++b) {
      const char own = static_cast<char>(b);
      const std::string_view piece =
          CharNormOfKey(b, CategoryOf(b), std::string_view(&own, 1), false, false);
      // Every ASCII character gives at most one character.
      f.length[b] = static_cast<std::uint8_t>(piece.size() > 1 ? 1 : piece.size());
      f.form[b] = piece.empty() ? '\0' : piece[0];
    }
    return f;
  }();
  return forms;
}

// Forms of the two-octet characters (U+0080 to U+07FF: Latin, IPA, the
// combining marks, Greek, Cyrillic, Armenian, Hebrew, Arabic), none of which
// depends on the scheme; worked out once, indexed by code point.
struct TwoOctetForms {
  static constexpr std::size_t kCount = 0x800 - 0x80;
  std::array<std::array<char, 4>, kCount> form{};
  std::array<std::uint8_t, kCount> length{};
};

const TwoOctetForms& TwoOctet() {
  static const TwoOctetForms forms = [] {
    TwoOctetForms f;
    for (std::uint32_t cp = 0x80; cp < 0x800; ++cp) {
      const std::uint32_t key = KeyOfCodePoint(cp);
      const char own[2] = {static_cast<char>(key >> 8), static_cast<char>(key & 0xFF)};
      const std::string_view piece =
          CharNormOfKey(key, CategoryOf(key), std::string_view(own, 2), false, false);
      const std::size_t n = piece.size() < 4 ? piece.size() : 4;
      for (std::size_t k = 0; k < n; ++k) f.form[cp - 0x80][k] = piece[k];
      f.length[cp - 0x80] = static_cast<std::uint8_t>(n);
    }
    return f;
  }();
  return forms;
}

// A Windows-1252 octet as a code point; the five unassigned ones are read as
// the C1 controls of the same value.
std::uint32_t Windows1252CodePoint(unsigned char b) {
  const char32_t cp = Windows1252CodePointOf(b);
  return cp != 0 ? cp : b;
}

}  // namespace

void AppendUtf8Form(std::string_view text, bool keepAtSign, bool keepDelimiter, bool keepComma,
                    bool keepHyphen, std::string& out) {
  const AsciiForms& ascii = Ascii();
  const TwoOctetForms& two = TwoOctet();
  const std::size_t n = text.size();
  // The forms are written in place. No character's form is longer than the
  // character's own octets, so the text's length is room enough; put() grows
  // the room all the same should a form ever be longer.
  std::size_t w = out.size();
  out.resize(w + n);
  std::size_t i = 0;
  auto put = [&](std::string_view piece) {
    if (piece.size() > out.size() - w) out.resize(w + piece.size() + (n - i));
    char* const base = out.data();
    for (const char c : piece) {
      if (c == ' ' && w > 0 && base[w - 1] == ' ') continue;
      base[w++] = c;
    }
  };
  while (i < n) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if ((lead == ',' && keepComma) || (lead == '-' && keepHyphen)) {
        out[w++] = static_cast<char>(lead);
      } else if (lead == '@' || lead == kDelimiter) {
        put(CharNormOfKey(lead, CategoryOf(lead), text.substr(i, 1), keepAtSign, keepDelimiter));
      } else if (ascii.length[lead] != 0) {
        const char c = ascii.form[lead];
        if (c != ' ' || w == 0 || out[w - 1] != ' ') out[w++] = c;
      }
      ++i;
      continue;
    }
    const std::size_t len = Utf8CharAt(text, i).size();
    if (len == 2 && lead >= 0xC2 && lead < 0xE0 &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      const std::uint32_t cp =
          ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      put(std::string_view(two.form[cp - 0x80].data(), two.length[cp - 0x80]));
      i += 2;
      continue;
    }
    const std::uint32_t key = Utf8OctetKey(text.substr(i, len));
    put(CharNormOfKey(key, CategoryOf(key), text.substr(i, len), keepAtSign, keepDelimiter));
    i += len;
  }
  out.resize(w);
}

void AppendLatin1Form(std::string_view text, std::string& out) {
  const AsciiForms& ascii = Ascii();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == kDelimiter) {
      AppendCollapsed(out, " ");
      i += 2;
      continue;
    }
    if (b < 0x80) {
      if (b == '@') {
        AppendCollapsed(out, " ");
      } else if (ascii.length[b] != 0) {
        AppendCollapsed(out, std::string_view(&ascii.form[b], 1));
      }
    } else {
      const std::uint32_t cp = Windows1252CodePoint(b);
      const std::uint32_t key = KeyOfCodePoint(cp);
      AppendCollapsed(out, CharNormOfKey(key, CategoryOf(key), text.substr(i, 1), false, false));
    }
    ++i;
  }
}

}  // namespace tamsel::norm_detail
