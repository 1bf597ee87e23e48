#pragma once
// Which MARC-8 sets are in force while a field's text is read: an escape
// sequence holds from where it stands until the next one, across subfield
// delimiters, and every field starts in the default sets (Basic Latin in G0,
// extended Latin in G1). The escapes change the sets as the field
// translation reads them (ApplyMarc8Designation): G0 and G1 each named on
// its own, a new set in G0 also bringing the G1 set that belongs with it.
#include <string>
#include <string_view>

namespace tamsel {

class Marc8SetsInForce {
 public:
  // True while both working sets are the default ones.
  bool Default() const { return BasicLatinBelow80() && ExtendedLatinFrom80(); }
  // True while G0 is Basic Latin: an octet below 80 is the ASCII character
  // it looks like.
  bool BasicLatinBelow80() const { return g0_ == "s"; }
  // True while G1 is the default extended Latin (ANSEL): an octet from 80 up
  // is read in it.
  bool ExtendedLatinFrom80() const { return g1_ == "s"; }

  // Reads the escape sequences of `text` in order; escapes that name no set
  // change nothing.
  void Read(std::string_view text);

 private:
  std::string g0_ = "s";
  std::string g1_ = "s";
};

}  // namespace tamsel
