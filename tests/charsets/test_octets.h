/*
 * Converts between octet strings and uppercase hex written as spaced pairs, so tests can write and
 * compare octets readably; Hex reads what ToHex writes.
 */
#pragma once
// Test helper: octet strings written as hexadecimal ("E2 65").
#include <string>
#include <string_view>

namespace tamsel::testing {

inline std::string Hex(std::string_view digits) {
  std::string out;
  // pending holds a high digit until its partner arrives; non-hex characters are skipped and a
  // lone last digit is dropped, so "E2 6" gives one octet.
  int pending = -1;
  for (char c : digits) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else continue;
    if (pending < 0) {
      pending = v;
    } else {
      out.push_back(static_cast<char>(pending * 16 + v));
      pending = -1;
    }
  }
  return out;
}

inline std::string ToHex(std::string_view octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (char ch : octets) {
    auto c = static_cast<unsigned char>(ch);
    if (!s.empty()) s.push_back(' ');
    s.push_back(kDigits[c >> 4]);
    s.push_back(kDigits[c & 0xF]);
  }
  return s;
}

}  // namespace tamsel::testing
