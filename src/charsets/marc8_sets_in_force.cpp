#include "charsets/marc8_sets_in_force.h"

#include "chardata/marc8_escape.h"
#include "charsets/marc8_to_unicode.h"

namespace tamsel {

void Marc8SetsInForce::Read(std::string_view text) {
  for (std::size_t e = FindMarc8Escape(text); e != std::string_view::npos; e = FindMarc8Escape(text, e + 1)) {
    const std::size_t length = Marc8DesignationLength(text, e);
    const Marc8SetChange change = ReadMarc8SetChange(text.substr(e + 1, length));
    const bool toDefault = change.code == "s";
    if (change.g0) g0Default_ = toDefault;
    if (change.g1) {
      g1Default_ = toDefault;
    } else if (change.g0) {
      // Basic Latin brings extended Latin back; a script set brings its own.
      g1Default_ = toDefault;
    }
    e += length;
  }
}

}  // namespace tamsel
