#pragma once
// Replacements of precomposed characters and typographic punctuation in
// UTF-8 input (generated table), and the private-use table.
#include <cstdint>
#include <string_view>

namespace tamsel::decomposition_detail {

struct Replacement {
  std::uint32_t codePoint;
  std::string_view text;  // UTF-8 octets
};

extern const Replacement kReplacements[];
extern const int kReplacementCount;
extern const int kDecompositionCount;

}  // namespace tamsel::decomposition_detail
