#pragma once
// The East Asian (EACC) set of MARC-8: three octets a character, mapped to
// Unicode through one table held as 44 constant text segments of 360
// entries each (the last shorter). An entry is a blank, the EACC code as six
// hexadecimal digits, a colon and the UTF-8 octets in hexadecimal. Both
// directions read it: by EACC code and, lowest code first, by character.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

inline constexpr int kEaccSegmentCount = 44;
inline constexpr int kEaccSegmentEntries = 360;

// Text of segment 1..44.
std::string_view EaccTableSegment(int segment);

// Number of entries in the whole table.
int EaccTableEntryCount();

// The segment (1..44) in which a three-octet character is held: the number
// of the first boundary key greater than the character, else 44.
int EaccSegmentFor(std::string_view character);

// The EACC code of the first entry of segment key + 1, for key 1..43.
std::string EaccBoundaryKey(int key);

// Looks the character up in the segment. Found: result holds the UTF-8
// octets and error is false. Not found: result empty, error true.
void EaccToUtf8Lookup(std::string_view character, std::string& result, int segment, bool& error);

// Code point of a three-octet EACC character, 0 when the table lacks it:
// the same answer as the segment lookup, by binary search.
char32_t EaccToCodePoint(std::string_view character);

// EACC octets of a UTF-8 character, the lowest code when several map to it;
// false when the table has no entry for it.
bool Utf8ToEaccLookup(std::string_view utf8Character, std::string& eacc);

namespace eacc_detail {
struct ForwardEntry {
  std::uint32_t eacc;
  std::uint32_t codePoint;
};
struct ReverseEntry {
  std::uint32_t codePoint;
  std::uint32_t eacc;
};
extern const int kEntryCount;
extern const std::string_view kSegments[kEaccSegmentCount];
extern const ForwardEntry kForward[];
extern const ReverseEntry kReverse[];
extern const int kReverseCount;
}  // namespace eacc_detail

}  // namespace tamsel
