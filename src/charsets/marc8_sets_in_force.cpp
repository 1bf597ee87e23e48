/*
 * Keeps the G0 and G1 codes between calls and folds in each escape sequence of the text, in order,
 * so successive Read calls carry the sets forward.
 */
#include "charsets/marc8_sets_in_force.h"

#include "chardata/marc8_escape.h"
#include "charsets/marc8_to_unicode.h"

namespace tamsel {

void Marc8SetsInForce::Read(std::string_view text) {
  for (std::size_t e = FindMarc8Escape(text); e != std::string_view::npos; e = FindMarc8Escape(text, e + 1)) {
    const std::size_t length = Marc8DesignationLength(text, e);
    ApplyMarc8Designation(text.substr(e + 1, length), g0_, g1_);
    e += length;
  }
}

}  // namespace tamsel
