#include "marc/utli_misc_non_utf8.h"

#include <array>

#include "chardata/octets.h"
#include "platform/string_basics.h"

namespace tamsel::UtliMiscNonUtf8 {
namespace {

// The value of the hexadecimal digits a short piece begins with, read as the
// platform's number reading does (blanks, tabs and line feeds skipped).
unsigned HexPieceValue(std::string_view piece) {
  unsigned value = 0;
  for (const char c : piece) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SplitNextToken(std::string& text, std::string& token, std::string_view separator) {
  const std::size_t found = separator.empty() ? std::string::npos : text.find(separator);
  if (found == std::string::npos) {
    // Also for an empty separator: taking the whole text keeps every
    // "until the text is empty" loop finite.
    token = std::move(text);
    text.clear();
    return;
  }
  token.assign(text, 0, found);
  text.erase(0, found + separator.size());
}

std::string TextToHexPairs(std::string_view text) { return HexOctets(text); }

std::string HexPairsToText(std::string_view text) {
  // Every record segment the catalogue gives comes through here: two digits
  // are read through a table, anything else as a piece.
  static constexpr std::array<signed char, 256> kDigitValue = [] {
    std::array<signed char, 256> values{};
    for (int octet = 0; octet < 256; ++octet) values[static_cast<std::size_t>(octet)] = static_cast<signed char>(HexDigitValue(static_cast<char>(octet)));
    return values;
  }();
  std::string result((text.size() + 1) / 2, '\0');
  for (std::size_t i = 0, o = 0; i < text.size(); i += 2, ++o) {
    const int high = kDigitValue[static_cast<unsigned char>(text[i])];
    const int low = i + 1 < text.size() ? kDigitValue[static_cast<unsigned char>(text[i + 1])] : -1;
    result[o] = static_cast<char>((high | low) >= 0 ? static_cast<unsigned>(high * 16 + low) : HexPieceValue(text.substr(i, 2)) & 0xFF);
  }
  return result;
}

void StringToByteArray(std::string_view text, int size, std::uint8_t* octets) {
  for (std::size_t i = 0; i < text.size(); ++i) octets[i] = static_cast<std::uint8_t>(text[i]);
  for (long i = static_cast<long>(text.size()); i < size; ++i) octets[i] = 0;
}

long LesserNonZero(long a, long b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return a < b ? a : b;
}

bool IsRomanNumeral(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  bool anyLetter = false;
  for (const char c : trimmed) {
    switch (UCaseChar(c)) {
      case 'I': case 'V': case 'X': case 'L': case 'C': case 'D': case 'M':
        anyLetter = true;
        break;
      case '.':
        break;
      default:
        return false;
    }
  }
  return anyLetter;
}

std::string NormalizeOclcNumber(std::string_view text, bool pad, bool prefix, bool qualifier) {
  std::string_view work = text;
  if (const std::size_t paren = text.find(')'); paren != std::string_view::npos) {
    const std::string before = UCase(text.substr(0, paren));
    if (!before.empty() && before.find("OCLC") == std::string::npos &&
        before.find("OCOLC") == std::string::npos) {
      return std::string(text);
    }
    work = text.substr(paren + 1);
  }

  std::string digits;
  for (const char c : work) {
    if (IsDigit(c) && !(digits.empty() && c == '0')) digits.push_back(c);
  }
  if (digits.empty()) return std::string(text);

  // Up to eight digits is at most 99,999,999; nine digits up to 999,999,999.
  std::string result;
  if (digits.size() <= 8) {
    if (prefix) result = "ocm";
    if (pad) result.append(8 - digits.size(), '0');
  } else if (prefix) {
    result = digits.size() == 9 ? "ocn" : "on";
  }
  result += digits;
  if (qualifier) result.insert(0, "(OCoLC)");
  return result;
}

void SelectAllText(TextBoxControl& textBox) {
  try {
    const int length = textBox.TextLength();
    if (length > 0) {
      textBox.SetSelStart(0);
      textBox.SetSelLength(length);
    }
  } catch (...) {
    // A control that refuses the selection is left as it is.
  }
}

void CenterForm(WindowFrame& window) {
  try {
    window.Move((window.ScreenWidth() - window.Width()) / 2,
                (window.ScreenHeight() - window.Height()) / 2);
  } catch (...) {
    // A window that cannot be moved stays where it is.
  }
}

}  // namespace tamsel::UtliMiscNonUtf8
