#pragma once
// One MARC-8 character to Unicode, under the set that an escape sequence or
// a short set code names.
#include <string>
#include <string_view>

namespace tamsel {

// The MARC-8 graphic sets, as the designations name them.
enum class Marc8Set : unsigned char {
  kNone,  // not a set: every character fails
  kLatin,
  kGreekSymbols,
  kSubscripts,
  kSuperscripts,
  kHebrew,
  kBasicCyrillic,
  kExtendedCyrillic,
  kBasicArabic,
  kExtendedArabic,
  kGreek,
  kEastAsian,
};

// How a designation places its octets: as they are, 80 lower (a G1
// designation of a set held in the lower half) or 80 higher (a G0
// designation of a set held in the upper half).
enum class Marc8Shift : unsigned char { kNone, kLower, kRaise };

struct Marc8Designation {
  Marc8Set set = Marc8Set::kNone;
  Marc8Shift shift = Marc8Shift::kNone;
};

// Reads a short set code ("1".."9", ":", ";") or an escape designation
// ("s", "(B", "g", "(N", ")Q", "$1", ...). Compared exactly.
Marc8Designation ParseMarc8Designation(std::string_view designation);

// The working set that one known escape sequence names (see
// chardata/marc8_escape.h) and the code under which it is read: "s", "g",
// "b", "p", "(N", ")Q", "(!E", ")!E", "$1", "$)1" and the like. The G0
// intermediates "(" and "," and the G1 ones ")" and "-" name the same sets;
// basic Latin in either half and extended Latin in G1 are "s". East Asian
// named into G0 ("$1") sets both codes; named into G1 ("$)1") only G1,
// whose three-octet characters ParseMarc8Designation reads 80 lower.
struct Marc8SetChange {
  bool g0 = false;
  bool g1 = false;
  std::string code;
};

// designation: the octets of a known sequence after its escape.
Marc8SetChange ReadMarc8SetChange(std::string_view designation);

// The set codes in force (g0, g1, as above) after one known escape sequence
// (its designation without the escape), as the field translation reads
// them: G0 and G1 each named on its own, a change of G0 also bringing the G1
// set that belongs with it, a multi-octet designation naming both. Naming
// into G0 the set it already holds leaves G1 as it is.
void ApplyMarc8Designation(std::string_view designation, std::string& g0, std::string& g1);

// Code point of one octet (already shifted) in a one-octet set; 0 when the
// set does not hold it. variantV selects the single-byte variant "V" codes
// of the Latin set.
char32_t Marc8OctetToCodePoint(Marc8Set set, unsigned char octet, bool variantV);

// TranslateMarc2Utf8OneCharacter: one MARC-8 character (one octet, three for
// the East Asian set) to UTF-8. The blank (20) stands outside the sets: it
// is a blank in every one, never lowered or raised. On failure the result is empty, error true
// and changed false; on success changed tells whether the result differs from
// the character after lowering or raising.
void TranslateMarc2Utf8OneCharacter(std::string_view sCharacterSetIn, std::string_view sTableDesignation,
                                    std::string_view sMarc8Character, std::string& sUtf8Character,
                                    bool& bChanged, bool& bCharacterError);

// The same with a parsed designation, for callers that translate many
// characters under one set. Appends to out; returns false on failure (then
// nothing is appended) and sets changed as above.
bool AppendMarc8Character(Marc8Designation designation, bool variantV, std::string_view character,
                          std::string& out, bool& changed);

}  // namespace tamsel
