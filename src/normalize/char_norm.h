#pragma once
// Comparison form of one character: letters folded to unaccented capitals,
// marks and modifier letters dropped, most punctuation and symbols turned
// into a blank. The rule is chosen by the character's general category code
// (as the character data gives it, "ZZ" for a compatibility character, ""
// for a code point it does not list) and then by the key, the character's
// UTF-8 octets read as one big-endian number.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

class Utf8CharClass;

// The form of the character whose key, category and own octets are given.
// The result views static text or `octets` itself (for a character that
// stays as it is); it may be empty. keepAtSign: the form being built is the
// NACO form (the scheme argument is exactly "P"). keepDelimiter: the
// character object is set to the NACO scheme, which keeps the subfield
// delimiter 0x1F.
std::string_view CharNormOfKey(std::uint32_t key, std::string_view category,
                               std::string_view octets, bool keepAtSign,
                               bool keepDelimiter) noexcept;

// The form of the character object's current character. sScheme names the
// form being built: exactly "P" for the NACO form, anything else the
// catalogue form; the object's own NormalizationScheme decides whether a
// subfield delimiter stays.
std::string Utf8CharNorm(const Utf8CharClass& charObject, std::string_view sScheme);

// UTF-8 key of a code point of the Basic Multilingual Plane.
constexpr std::uint32_t KeyOfCodePoint(std::uint32_t cp) noexcept {
  if (cp < 0x80) return cp;
  if (cp < 0x800) return ((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F));
  return ((0xE0 | (cp >> 12)) << 16) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) |
         (0x80 | (cp & 0x3F));
}

}  // namespace tamsel
