#pragma once
// Which MARC-8 sets are in force while a field's text is read: an escape
// sequence holds from where it stands until the next one, across subfield
// delimiters, and every field starts in the default sets (Basic Latin in G0,
// extended Latin in G1). A change of G0 alone takes G1 back to its default
// or to the companion of the new set, as the field translation reads it.
#include <string_view>

namespace tamsel {

class Marc8SetsInForce {
 public:
  // True while both working sets are the default ones: an ASCII octet is the
  // Basic Latin character it looks like.
  bool Default() const { return g0Default_ && g1Default_; }

  // Reads the escape sequences of `text` in order; escapes that name no set
  // change nothing.
  void Read(std::string_view text);

 private:
  bool g0Default_ = true;
  bool g1Default_ = true;
};

}  // namespace tamsel
