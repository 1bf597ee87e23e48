// Table behind the named-character getters.
#include "charsets/named_characters.h"

namespace tamsel {

namespace {

// string_view from a literal keeps embedded octets and the exact length.
template <std::size_t N>
constexpr std::string_view Lit(const char (&s)[N]) {
  // N counts the terminating null, so N - 1 is the literal's octet count; building the view from
  // the array size keeps "" at length 0 and each multi-octet form whole.
  return std::string_view(s, N - 1);
}

// Rows keep list order, so index i holds the enumerator of value i; the stem becomes text through
// the macro's # operator.
constexpr NamedCharacterInfo kTable[] = {
#define TAMSEL_NAMED_ROW(stem, cp, marc8, v) {#stem, cp, Lit(marc8), Lit(v)},
    TAMSEL_NAMED_CHARACTERS(TAMSEL_NAMED_ROW)
#undef TAMSEL_NAMED_ROW
};

}  // namespace

const NamedCharacterInfo* NamedCharacterTable(int& count) {
  // The count is the array size, so valid indices run from 0 up to count less one.
  count = static_cast<int>(std::size(kTable));
  return kTable;
}

// The index is valid because the enumeration and kTable are expanded from the same list.
const NamedCharacterInfo& NamedCharacterEntry(NamedCharacter c) { return kTable[static_cast<int>(c)]; }

std::string NamedCharacterUtf8(NamedCharacter c) { return utf8::FromCodePoint(NamedCharacterEntry(c).codePoint); }

std::string NamedCharacterMarc8(NamedCharacter c, std::string_view sCharacterSet) {
  // A code for which CharacterSetOfLetter gives no set counts as plain MARC-8.
  return NamedCharacterMarc8(c, CharacterSetOfLetter(sCharacterSet).value_or(CharacterSet::kMarc8));
}

std::string NamedCharacterMarc8(NamedCharacter c, CharacterSet set) {
  const NamedCharacterInfo& e = NamedCharacterEntry(c);
  // A variant V request for a row with an empty variantV falls through to the MARC-8 column.
  if (set == CharacterSet::kMarc8VariantV && !e.variantV.empty()) return std::string(e.variantV);
  // Variant O differs only for LScript, which gets a fixed octet instead of a table column.
  if (set == CharacterSet::kMarc8VariantO && c == NamedCharacter::kLScript) return "\xBE";
  return std::string(e.marc8);
}

std::string NamedCharacterForOutput(NamedCharacter c, std::string_view sCharacterSetOut) {
  return NamedCharacterForOutput(c, CharacterSetOfLetter(sCharacterSetOut).value_or(CharacterSet::kMarc8));
}

std::string NamedCharacterForOutput(NamedCharacter c, CharacterSet setOut) {
  if (setOut == CharacterSet::kUtf8) return NamedCharacterUtf8(c);
  return NamedCharacterMarc8(c, setOut);
}

}  // namespace tamsel
