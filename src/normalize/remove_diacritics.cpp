#include "chardata/unicode_tables.h"
#include "normalize/nonfiling.h"

namespace tamsel {

std::string RemoveDiacritics(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (len > n - i) len = n - i;
    std::uint32_t key = 0;
    for (std::size_t k = 0; k < len; ++k) key = (key << 8) | static_cast<unsigned char>(text[i + k]);
    const std::string_view category = unicode_tables::FindCategory(key);
    if (category != "Mn" && category != "Lm") out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace tamsel
