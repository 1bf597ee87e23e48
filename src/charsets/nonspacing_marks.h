#pragma once
// Whether a character is a nonspacing mark (general category "Mn").
// Interim stand-in until the character data layer's category lookup is
// available here; it covers the combining blocks that MARC text uses.
namespace tamsel {

inline bool IsNonspacingMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0486) || (cp >= 0x0591 && cp <= 0x05BD) ||
         cp == 0x05BF || cp == 0x05C1 || cp == 0x05C2 || cp == 0x05C4 || (cp >= 0x064B && cp <= 0x0655) ||
         cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06E4) || (cp >= 0x20D0 && cp <= 0x20E3) ||
         (cp >= 0xFE20 && cp <= 0xFE23) || cp == 0xFB1E;
}

}  // namespace tamsel
