#pragma once
// Which octets after a MARC-8 escape form a sequence that names a set. Every
// reader of MARC-8 text asks here, so that all of them cut the text alike.
//
// Known sequences (the escape 1B left out): "s", "g", "b", "p"; an
// intermediate "(", ",", ")" or "-" followed by "!E" or by one of the finals
// B E 2 3 4 N Q S; "$", optionally followed by ",", ")" or "-", then "1".
// Anything else (the octet after the escape a subfield delimiter, a field or
// record terminator, an unknown character, or the end of the text) makes the
// escape an octet of its own: it names nothing and takes no octet with it.
#include <cstddef>
#include <string_view>

namespace tamsel {

constexpr char kMarc8Escape = '\x1B';

namespace marc8_escape_detail {

constexpr bool IsSingleOctetFinal(char c) noexcept {
  return c == 'B' || c == 'E' || c == '2' || c == '3' || c == '4' || c == 'N' || c == 'Q' || c == 'S';
}

constexpr bool IsIntermediate(char c) noexcept { return c == '(' || c == ',' || c == ')' || c == '-'; }

}  // namespace marc8_escape_detail

// Octets after the escape at text[at] that belong to its sequence (1 to 3),
// or 0 when no known sequence starts there.
constexpr std::size_t Marc8DesignationLength(std::string_view text, std::size_t at) noexcept {
  using namespace marc8_escape_detail;
  const auto octet = [&](std::size_t k) { return at + k < text.size() ? text[at + k] : '\0'; };
  const char c = octet(1);
  if (c == 's' || c == 'g' || c == 'b' || c == 'p') return 1;
  if (IsIntermediate(c)) {
    if (octet(2) == '!') return octet(3) == 'E' ? 3 : 0;
    return IsSingleOctetFinal(octet(2)) ? 2 : 0;
  }
  if (c == '$') {
    if (octet(2) == '1') return 2;
    const char i = octet(2);
    return (i == ',' || i == ')' || i == '-') && octet(3) == '1' ? 3 : 0;
  }
  return 0;
}

// Position of the first escape at or after from that starts a known
// sequence; npos when none does.
constexpr std::size_t FindMarc8Escape(std::string_view text, std::size_t from = 0) noexcept {
  for (std::size_t e = text.find(kMarc8Escape, from); e != std::string_view::npos;
       e = text.find(kMarc8Escape, e + 1))
    if (Marc8DesignationLength(text, e) > 0) return e;
  return std::string_view::npos;
}

}  // namespace tamsel
