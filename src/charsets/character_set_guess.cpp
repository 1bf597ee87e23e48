// Character-set guess from the octets that occur in a record.
#include "charsets/character_set_guess.h"

#include <array>
#include <cstdint>

#include "chardata/octets.h"
#include "charsets/marc8_field_pieces.h"

namespace tamsel {

namespace {

bool IsIllegal(int v) {
  return (v >= 0 && v <= 26) || v == 28 || (v >= 127 && v <= 143) || v == 145 || (v >= 151 && v <= 159) ||
         v == 206 || v == 207 || v == 222 || v == 223 || v == 252 || v == 253 || v == 255;
}

// Octets that only the single-byte variants use. Sharp s (C7) and the euro
// sign (C8) are MARC-8 characters, so they decide nothing.
bool IsVariantOctet(int v) {
  return v == 0x90 || (v >= 0x92 && v <= 0x96) || v == 0xA0 || v == 0xAF || v == 0xBB || v == 0xBF ||
         (v >= 0xC9 && v <= 0xCD) || (v >= 0xD0 && v <= 0xDD);
}

// False only when all eight octets lie in 29..126: an octet from 128 up, a
// DEL, or one below 29 (the word test for a byte less than n) makes it true.
bool MayHoldDecidingOctet(const char* at) {
  const std::uint64_t word = LoadOctetWord(at);
  return OctetWordHasDelOrHigh(word) || OctetWordHasBelow(word, 29);
}

// Marks the octets from 80 up of a record with escapes again, field by
// field: in `latin` where G1 reads them as extended Latin, in `otherSet`
// where another set does, as the field translation reads the sets.
void MarkUpperHalfBySet(std::string_view record, std::array<bool, 256>& latin, std::array<bool, 256>& otherSet) {
  for (std::size_t v = 0x80; v < 0x100; ++v) latin[v] = false;
  constexpr char kFieldEnd = '\x1E';
  for (std::size_t start = 24; start < record.size();) {
    std::size_t end = record.find(kFieldEnd, start);
    if (end == std::string_view::npos) end = record.size();
    const std::string_view field = record.substr(start, end - start);
    start = end + 1;
    if (field.find('\x1B') == std::string_view::npos) {
      for (const char c : field) latin[static_cast<unsigned char>(c)] = true;
      continue;
    }
    for (Marc8FieldPieces pieces(field);; pieces.Next()) {
      auto& marks = Marc8ExtendedLatinFrom80(pieces.G1()) ? latin : otherSet;
      for (const char c : pieces.Piece()) {
        const auto o = static_cast<unsigned char>(c);
        (o < 0x80 ? latin : marks)[o] = true;
      }
      if (pieces.Last()) break;
    }
  }
}

}  // namespace

std::string CharacterizeCharacterSet(std::string_view sMarcRecord) {
  return CharacterizeCharacterSet(sMarcRecord, sMarcRecord.size() >= 10 && sMarcRecord[9] == 'a');
}

std::string CharacterizeCharacterSet(std::string_view sMarcRecord, bool declaresUtf8) {
  if (declaresUtf8) return "U";
  // Only control octets, escape and the octets from DEL up decide anything
  // below, so runs of printable Basic Latin (29 to 126) are passed over
  // eight octets at a time.
  std::array<bool, 256> present{};
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(sMarcRecord[i]); };
  std::size_t i = 24;
  for (; i + 8 <= sMarcRecord.size(); i += 8) {
    if (!MayHoldDecidingOctet(sMarcRecord.data() + i)) continue;
    for (std::size_t k = 0; k < 8; ++k) present[octet(i + k)] = true;
  }
  for (; i < sMarcRecord.size(); ++i) present[octet(i)] = true;
  // Octets from 80 up that a set named by escape reads are no Latin ones:
  // they say nothing of the variant, and only those below A0, control
  // octets in every set, can be illegal.
  std::array<bool, 256> otherSet{};
  if (present[0x1B]) MarkUpperHalfBySet(sMarcRecord, present, otherSet);
  // No octet from 29 to 126 is illegal or a variant's.
  std::string illegal;
  bool variant = false;
  const auto note = [&](int v) {
    const auto k = static_cast<std::size_t>(v);
    if (!present[k]) {
      if (otherSet[k] && v < 0xA0 && IsIllegal(v)) {
        illegal += std::to_string(v);
        illegal += ' ';
      }
      return;
    }
    if (IsIllegal(v)) {
      illegal += std::to_string(v);
      illegal += ' ';
    }
    variant = variant || IsVariantOctet(v);
  };
  for (int v = 0; v < 29; ++v) note(v);
  for (int v = 127; v < 256; ++v) note(v);
  const bool escape = present[27];
  bool specials = false;
  for (int v = 0xC0; v <= 0xC6; ++v) specials = specials || present[v];
  const bool scriptL = present[0xBE];
  char letter;
  if (specials) {
    letter = escape ? 'O' : (variant ? 'V' : 'Y');
  } else if (scriptL) {
    letter = variant ? 'V' : (escape ? 'O' : 'X');
  } else if (variant) {
    letter = escape ? 'X' : 'V';
  } else {
    letter = 'M';
  }
  std::string result(1, letter);
  if (!illegal.empty()) {
    illegal.pop_back();
    result += " Illegal character(s): ";
    result += illegal;
  }
  return result;
}

}  // namespace tamsel
