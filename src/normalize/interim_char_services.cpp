#include "normalize/interim_char_services.h"

namespace tamsel::interim_chars {

std::size_t CharOctets(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t n = 1;
  if (lead >= 0xF0) {
    n = 4;
  } else if (lead >= 0xE0) {
    n = 3;
  } else if (lead >= 0xC0) {
    n = 2;
  }
  return n < text.size() ? n : text.size();
}

std::string_view Category(std::string_view ch) {
  if (ch.size() != 1) return "";
  const char c = ch.front();
  if (c >= '0' && c <= '9') return "Nd";
  if (c >= 'A' && c <= 'Z') return "Lu";
  if (c >= 'a' && c <= 'z') return "Ll";
  return "";
}

std::string UpperChar(std::string_view ch) {
  std::string out(ch);
  if (out.size() == 1 && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

std::string NormCharV(std::string_view ch) {
  if (ch.size() != 1) return "";
  const char c = ch.front();
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return std::string(1, c);
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 32));
  switch (c) {
    case '#':
    case '&':
    case '+':
      return std::string(1, c);
    case '\'':
    case '[':
    case ']':
    case '|':
      return "";
    default:
      break;
  }
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u == 0x7F) return "";
  return " ";
}

std::string NormString(std::string_view text, bool trim, std::string_view /*characterSet*/) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharOctets(text.substr(i));
    const std::string f = NormCharV(text.substr(i, n));
    for (char c : f) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out.push_back(c);
    }
    i += n;
  }
  if (trim) {
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  }
  return out;
}

}  // namespace tamsel::interim_chars
