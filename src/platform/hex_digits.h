#pragma once
// The one home of hexadecimal digits, reading and writing, for every layer.
//
// Policy on bad input: a character that is no hexadecimal digit has no value
// (HexDigitValue gives -1) and ReadHexNumber refuses the whole text; a caller
// that reads such a character otherwise (stops there, or counts it as some
// digit) says so where it does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
constexpr int HexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The octet two digits give (high first), -1 when either is no digit.
constexpr int HexPairValue(char high, char low) noexcept {
  const int h = HexDigitValue(high), l = HexDigitValue(low);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// The value of one to eight hexadecimal digits; false (value unchanged) for
// an empty or longer text or one with any other character.
constexpr bool ReadHexNumber(std::string_view digits, std::uint32_t& value) noexcept {
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : digits) {
    const int d = HexDigitValue(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  value = v;
  return true;
}

// The digit for 0 to 15.
constexpr char HexDigit(unsigned value, bool lowerCase = false) noexcept {
  return (lowerCase ? "0123456789abcdef" : "0123456789ABCDEF")[value & 0x0F];
}

// Two hexadecimal digits for every octet.
inline void AppendHexOctets(std::string& out, std::string_view octets, bool lowerCase = false) {
  for (char c : octets) {
    const auto octet = static_cast<unsigned char>(c);
    out.push_back(HexDigit(octet >> 4, lowerCase));
    out.push_back(HexDigit(octet, lowerCase));
  }
}

inline std::string HexOctets(std::string_view octets, bool lowerCase = false) {
  std::string out;
  out.reserve(octets.size() * 2);
  AppendHexOctets(out, octets, lowerCase);
  return out;
}

// The text in double quotes as a list can show it: octets outside printable
// ASCII as "\x" and two digits (a tag of a damaged directory, say).
inline void AppendQuotedShowingOctets(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c >= ' ' && c < '\x7F') {
      out.push_back(c);
    } else {
      out.append("\\x");
      AppendHexOctets(out, std::string_view(&c, 1));
    }
  }
  out.push_back('"');
}

// The number in hexadecimal without leading zeros, padded with zeros to
// minDigits.
inline void AppendHexNumber(std::string& out, std::uint32_t value, std::size_t minDigits, bool lowerCase = false) {
  char digits[8];
  std::size_t n = 0;
  for (std::uint32_t v = value; v != 0; v >>= 4) digits[n++] = HexDigit(v, lowerCase);
  for (std::size_t i = n; i < minDigits; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace tamsel
