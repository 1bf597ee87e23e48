// Catalogue form of text in the 8-bit character sets: each byte is first
// mapped by the table of its set into an intermediate character (the MARC-8
// special letters and a few symbols stand for themselves there), which a
// second table folds to the final form. Both stages are composed here into
// one table per set, built at compile time.
#include <array>
#include <cstdint>

#include "normalize/form_builder.h"

namespace tamsel::norm_detail {
namespace {

struct Piece {
  std::uint8_t len = 0;
  char c[2] = {0, 0};

  constexpr void Add(unsigned char b) {
    if (len < 2) c[len++] = static_cast<char>(b);
  }
  constexpr std::string_view View() const { return {c, len}; }
};

constexpr Piece One(unsigned char b) {
  Piece p;
  p.Add(b);
  return p;
}

constexpr Piece Two(char a, char b) {
  Piece p;
  p.Add(static_cast<unsigned char>(a));
  p.Add(static_cast<unsigned char>(b));
  return p;
}

constexpr bool IsPunctuation(unsigned b) {
  constexpr std::string_view kSet = "!\"#$%&'()*+,-./:;<=>?@[\\]{|}";
  return kSet.find(static_cast<char>(b)) != std::string_view::npos;
}

constexpr bool IsDigitOrCapital(unsigned b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z');
}

// First stage, single-byte variant "V".
constexpr Piece NormalizeVByte(unsigned b) {
  if (IsPunctuation(b)) return One(b);
  if (b == 0x20) return One(' ');
  if (b <= 0x1F) return One(b);
  if (IsDigitOrCapital(b)) return One(b);
  if (b >= 'a' && b <= 'z') return One(b - 0x20);
  if (b == 0x5E || b == 0x5F || b == 0x60 || b == 0x7E || b == 0x7F) return {};
  if (b == 0x87) return One('{');
  if (b == 0x90) return One(0xC0);
  if (b >= 0x92 && b <= 0x96) return One(b + 0x30);
  if (b >= 0x80 && b <= 0x9F) return {};
  if (b == 0xA0) return One(0xC1);
  if (b >= 0xA1 && b <= 0xA6) return One(b);
  if (b >= 0xB1 && b <= 0xB6) return One(b - 0x10);
  switch (b) {
    case 0xA9: case 0xAA: case 0xAB: case 0xAE: case 0xAF:
    case 0xB0: case 0xB9: case 0xBA: case 0xBE: case 0xBF:
      return One(b);
    case 0xAC: case 0xBC:
      return One(0xAC);
    case 0xAD: case 0xBD:
      return One(0xAD);
    case 0xB8:
      return One('I');
    default:
      break;
  }
  if (b >= 0xC0 && b <= 0xC9) return One(b - 0x90);
  if (b >= 0xD0 && b <= 0xD9) return One(b - 0xA0);
  if (b >= 0xCA && b <= 0xCD) return One(b);
  if (b >= 0xDA && b <= 0xDD) return One(b - 0x10);
  return {};
}

// First stage, MARC-8 ("M") and the variant "O".
constexpr Piece NormalizeMarc8Byte(unsigned b) {
  if (IsPunctuation(b)) return One(b);
  if (b == 0x20) return One(' ');
  if (b <= 0x1F) return {};
  if (IsDigitOrCapital(b)) return One(b);
  if (b >= 'a' && b <= 'z') return One(b - 0x20);
  if (b == 0x5E || b == 0x5F || b == 0x60 || (b >= 0x7E && b <= 0xA0)) return {};
  switch (b) {
    case 0xA1: case 0xB1: return One(0xA1);
    case 0xA2: case 0xB2: return One(0xA2);
    case 0xA3: case 0xB3: return One(0xA3);
    case 0xA4: case 0xB4: return Two('T', 'H');
    case 0xA5: case 0xB5: return Two('A', 'E');
    case 0xA6: case 0xB6: return Two('O', 'E');
    case 0xA9: case 0xAA: case 0xAE: case 0xB0: case 0xB9: case 0xBA:
    case 0xC0: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6:
      return One(b);
    case 0xAC: case 0xBC: return One(0xAC);
    case 0xAD: case 0xBD: return One(0xAD);
    case 0xB8: return One('I');
    default: return {};
  }
}

// Second stage, every 8-bit set.
constexpr Piece FoldNormalizedByte(unsigned c) {
  if (IsDigitOrCapital(c) || c == ' ') return One(c);
  switch (c) {
    case 0xA1: case 0xC1: return One('L');
    case 0xA2: case 0xAC: return One('O');
    case 0xA3: return One('D');
    case 0xA4: return Two('T', 'H');
    case 0xA5: return Two('A', 'E');
    case 0xA6: return Two('O', 'E');
    case 0xAD: return One('U');
    case 0xB9: case '{': return One(' ');
    case 0xBA: return One('D');
    case 0xAF: return One('A');
    case 0xBE: return One('B');
    case 0xBF: return One('G');
    case 0xA9: return One(0xA9);
    case 0xCA: case 0xCB: case 0xCC: case 0xCD: return One(' ');
    case '#': case '&': case '+': return One(c);
    case '\'': case '[': case ']': case '^': case '_': case '`': case '|': case '~':
    case 0xC0: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6:
    case 0xA7: case 0xA8: case 0xAE: case 0xB0: case 0xB7: case 0xBB:
      return {};
    default:
      return c >= 0xE0 ? Piece{} : One(' ');
  }
}

constexpr Piece Compose(Piece first) {
  Piece out;
  for (std::uint8_t i = 0; i < first.len; ++i) {
    const Piece f = FoldNormalizedByte(static_cast<unsigned char>(first.c[i]));
    for (std::uint8_t j = 0; j < f.len; ++j) out.Add(static_cast<unsigned char>(f.c[j]));
  }
  return out;
}

template <Piece (*FirstStage)(unsigned)>
constexpr std::array<Piece, 256> BuildTable() {
  std::array<Piece, 256> t{};
  for (unsigned b = 0; b < 256; ++b) t[b] = Compose(FirstStage(b));
  return t;
}

constexpr auto kTableV = BuildTable<NormalizeVByte>();
constexpr auto kTableM = BuildTable<NormalizeMarc8Byte>();
constexpr Piece kScriptL = Compose(One(0xC1));

static_assert(kTableM[0xB5].View() == "AE");
static_assert(kTableV[0xA4].View() == "TH");
static_assert(kTableM[0xC0].len == 0 && kTableV[0x90].len == 0);
static_assert(kScriptL.View() == "L");

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kDelimiter = 0x1F;

// Octets stepped over at an escape: the escape and the octet after it, but
// never a subfield delimiter or a field or record terminator, which no
// escape sequence holds.
std::size_t StepOverEscape(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return 1;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  return next == 0x1D || next == 0x1E || next == kDelimiter ? 1 : 2;
}

}  // namespace

void AppendEightBitForm(std::string_view text, char characterSet, std::string& out) {
  const bool variantV = characterSet == 'V';
  const auto& table = variantV ? kTableV : kTableM;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == kEscape) {
      if (i + 1 < n && text[i + 1] == 'g') {
        // Greek symbols: alpha, beta and gamma, up to the next escape
        // (stepped over with the byte after it) or subfield delimiter.
        i += 2;
        while (i < n) {
          const auto g = static_cast<unsigned char>(text[i]);
          if (g == kEscape) {
            i += StepOverEscape(text, i);
            break;
          }
          if (g == kDelimiter) break;
          if (g == 'a') AppendCollapsed(out, "A");
          else if (g == 'b') AppendCollapsed(out, "B");
          else if (g == 'c') AppendCollapsed(out, "G");
          else if (g == ' ') AppendCollapsed(out, " ");  // a blank in every set
          ++i;
        }
      } else {
        i += StepOverEscape(text, i);
      }
      continue;
    }
    if (b == kDelimiter) {
      AppendCollapsed(out, " ");
      i += 2;
      continue;
    }
    if ((variantV && b == 0xA0) || (!variantV && (b == 0xBE || b == 0xC1))) {
      AppendCollapsed(out, kScriptL.View());
    } else {
      AppendCollapsed(out, table[b].View());
    }
    ++i;
  }
}

}  // namespace tamsel::norm_detail
