#include "marc/iso2709_structure.h"

#include <cmath>

namespace tamsel::iso2709 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

long NumberOf(std::string_view text) {
  // Reads the number a text begins with the way the rest of the system reads
  // numbers: blanks, tabs and line feeds are skipped wherever they stand, a
  // sign, a decimal point and an exponent are taken, halves round to even.
  // Leader and directory numbers are short, so the value is clamped well
  // inside the range of long.
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsSkipped(text[i])) ++i;
  };
  skip();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool any = false;
  for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
    value = value * 10 + (text[i++] - '0');
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    for (skip(); i < text.size() && IsDigit(text[i]); skip()) {
      value += (text[i++] - '0') * scale;
      scale /= 10;
      any = true;
    }
  }
  if (any && i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    while (j < text.size() && IsSkipped(text[j])) ++j;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    int exponent = 0;
    bool expAny = false;
    while (j < text.size() && (IsDigit(text[j]) || IsSkipped(text[j]))) {
      if (IsDigit(text[j])) {
        if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
        expAny = true;
      }
      ++j;
    }
    if (expAny) value *= std::pow(10.0, expNegative ? -exponent : exponent);
  }
  if (negative) value = -value;
  constexpr double kLimit = 1e12;
  if (!(value < kLimit)) return static_cast<long>(kLimit);
  if (!(value > -kLimit)) return -static_cast<long>(kLimit);
  return static_cast<long>(std::nearbyint(value));
}

std::string StructureError(std::string_view text) {
  const std::size_t length = text.size();
  if (length < 50) return "Too short to be a MARC record";
  for (std::size_t i = 0; i < 5; ++i) {
    if (!IsDigit(text[i])) return "First 5 characters not all numeric";
  }
  const long recordLength = NumberOf(text.substr(0, 5));
  const long base = NumberOf(text.substr(12, 5));
  if (static_cast<long>(length) < recordLength) {
    return "Record length in leader does not match actual record length";
  }
  if (base > recordLength) return "Base address of data longer than record length";
  if (base <= 0) return "Base address of data unacceptable";
  // base <= recordLength <= length, so the octet at 1-based position base exists.
  if (text[static_cast<std::size_t>(base) - 1] != kEndOfField) {
    return "Directory does not end with end-of-field character";
  }
  if (text[length - 1] != kEndOfRecord) return "Record does not end with end-of-record character";
  if (text[length - 2] != kEndOfField) return "Last field does not end with end-of-field character";
  return {};
}

bool RepairLeader(std::string& text) {
  const std::string_view leader = std::string_view(text).substr(0, kLeaderLength);
  const std::size_t found = leader.rfind("45");
  if (found == std::string_view::npos || found >= 20) return false;
  text.insert(found, 20 - found, ' ');
  return true;
}

void AppendPadded(std::string& out, long value, int width) {
  char digits[24];
  int n = 0;
  unsigned long v = value < 0 ? 0 : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 20);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace tamsel::iso2709
