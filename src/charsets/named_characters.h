/*
 * Lists each named character once, as a row of an X-macro: its stem, Unicode code point, MARC-8
 * octets and, for some rows, a different octet for variant V. The same list is expanded three
 * times: into the NamedCharacter enumeration here, into the lookup table in the matching source
 * file, and into Utf8<Stem>() and Marc8<Stem>() getters below. Because all three follow row order,
 * adding, removing or reordering a row changes enumerator values and table indices together. The
 * structural characters and the UTF-8-only characters after the list are written out by hand and
 * have no table rows.
 */
#pragma once
// MARC's named special characters, combining marks and structural
// characters, each in its UTF-8 form and its MARC-8 form (and, where they
// differ, the single-byte variant forms). Code that inserts or recognises
// such a character takes it from here instead of writing octets itself.
#include <string>
#include <string_view>

#include "charsets/character_set.h"

#include "charsets/utf8_octets.h"

namespace tamsel {

// X(stem, code point, MARC-8 form, "V" form or "" when equal)
#define TAMSEL_NAMED_CHARACTERS(X)                                 \
  X(Umlaut, 0x0308, "\xE8", "")                                    \
  X(Circumflex, 0x0302, "\xE3", "")                                \
  X(Hacek, 0x030C, "\xE9", "")                                     \
  X(OEUpper, 0x0152, "\xA6", "")                                   \
  X(AEUpper, 0x00C6, "\xA5", "")                                   \
  X(Grave, 0x0300, "\xE1", "")                                     \
  X(MiagkiiZnak, 0x02B9, "\xA7", "")                               \
  X(Tilde, 0x0303, "\xE4", "")                                     \
  X(OELower, 0x0153, "\xB6", "")                                   \
  X(AELower, 0x00E6, "\xB5", "")                                   \
  X(ExclamationInverted, 0x00A1, "\xC6", "\x96")                   \
  X(QuestionInverted, 0x00BF, "\xC5", "\x95")                      \
  X(Macron, 0x0304, "\xE5", "")                                    \
  X(Breve, 0x0306, "\xE6", "")                                     \
  X(DotAbove, 0x0307, "\xE7", "")                                  \
  X(LigatureLeft, 0xFE20, "\xEB", "")                              \
  X(LigatureRight, 0xFE21, "\xEC", "")                             \
  X(CommaHighOffCenter, 0x0315, "\xED", "")                        \
  X(AcuteDouble, 0x030B, "\xEE", "")                               \
  X(Candrabindu, 0x0310, "\xEF", "")                               \
  X(HookRight, 0x0328, "\xF1", "")                                 \
  X(BritishPound, 0x00A3, "\xB9", "")                              \
  X(DSlashUpper, 0x0110, "\xA3", "")                               \
  X(ThornUpper, 0x00DE, "\xA4", "")                                \
  X(Copyright, 0x00A9, "\xC3", "\x93")                             \
  X(Registered, 0x00AE, "\xAA", "")                                \
  X(OSlashUpper, 0x00D8, "\xA2", "")                               \
  X(OSlashLower, 0x00F8, "\xB2", "")                               \
  X(Eth, 0x00F0, "\xBA", "")                                       \
  X(ThornLower, 0x00FE, "\xB4", "")                                \
  X(Degree, 0x00B0, "\xC0", "\x90")                                \
  X(PlusMinus, 0x00B1, "\xAB", "")                                 \
  X(Acute, 0x0301, "\xE2", "")                                     \
  X(Angstrom, 0x030A, "\xEA", "")                                  \
  X(Cedilla, 0x0327, "\xF0", "")                                   \
  X(LSlashUpper, 0x0141, "\xA1", "")                               \
  X(LSlashLower, 0x0142, "\xB1", "")                               \
  X(Flat, 0x266D, "\xA9", "")                                      \
  X(DotMiddle, 0x00B7, "\xA8", "")                                 \
  X(OHookUpper, 0x01A0, "\xAC", "")                                \
  X(OHookLower, 0x01A1, "\xBC", "")                                \
  X(UHookLower, 0x01B0, "\xBD", "")                                \
  X(UHookUpper, 0x01AF, "\xAD", "")                                \
  X(Alif, 0x02BC, "\xAE", "")                                      \
  X(Ayn, 0x02BB, "\xB0", "")                                       \
  X(IDotless, 0x0131, "\xB8", "")                                  \
  X(LScript, 0x2113, "\xC1", "\xA0")                               \
  X(Pressing, 0x2117, "\xC2", "\x92")                              \
  X(Sharp, 0x266F, "\xC4", "\x94")                                 \
  X(QuestionPseudo, 0x0309, "\xE0", "")                            \
  X(DotBelow, 0x0323, "\xF2", "")                                  \
  X(DotBelowDouble, 0x0324, "\xF3", "")                            \
  X(CircleBelow, 0x0325, "\xF4", "")                               \
  X(UnderscoreDouble, 0x0333, "\xF5", "")                          \
  X(Underscore, 0x0332, "\xF6", "")                                \
  X(HookLeft, 0x0326, "\xF7", "")                                  \
  X(CedillaRight, 0x031C, "\xF8", "")                              \
  X(Upadhmaniya, 0x032E, "\xF9", "")                               \
  X(TildeDoubleLeft, 0xFE22, "\xFA", "")                           \
  X(TildeDoubleRight, 0xFE23, "\xFB", "")                          \
  X(CommaHighCentered, 0x0313, "\xFE", "")                         \
  X(JoinerZeroWidth, 0x200D, "\x8D", "")                           \
  X(NonJoinerZeroWidth, 0x200C, "\x8E", "")                        \
  X(DSlashLower, 0x0111, "\xB3", "")                               \
  X(Alpha, 0x03B1, "\x1Bga\x1Bs", "\xAF")                          \
  X(Beta, 0x03B2, "\x1Bgb\x1Bs", "\xBE")                           \
  X(Gamma, 0x03B3, "\x1Bgc\x1Bs", "\xBF")                          \
  X(Superscript0, 0x2070, "\x1Bp0\x1Bs", "\xC0")                   \
  X(Superscript1, 0x00B9, "\x1Bp1\x1Bs", "\xC1")                   \
  X(Superscript2, 0x00B2, "\x1Bp2\x1Bs", "\xC2")                   \
  X(Superscript3, 0x00B3, "\x1Bp3\x1Bs", "\xC3")                   \
  X(Superscript4, 0x2074, "\x1Bp4\x1Bs", "\xC4")                   \
  X(Superscript5, 0x2075, "\x1Bp5\x1Bs", "\xC5")                   \
  X(Superscript6, 0x2076, "\x1Bp6\x1Bs", "\xC6")                   \
  X(Superscript7, 0x2077, "\x1Bp7\x1Bs", "\xC7")                   \
  X(Superscript8, 0x2078, "\x1Bp8\x1Bs", "\xC8")                   \
  X(Superscript9, 0x2079, "\x1Bp9\x1Bs", "\xC9")                   \
  X(SuperscriptPlus, 0x207A, "\x1Bp+\x1Bs", "\xCA")                \
  X(SuperscriptMinus, 0x207B, "\x1Bp-\x1Bs", "\xCB")               \
  X(SuperscriptParensLeft, 0x207D, "\x1Bp(\x1Bs", "\xCC")          \
  X(SuperscriptParensRight, 0x207E, "\x1Bp)\x1Bs", "\xCD")         \
  X(Subscript0, 0x2080, "\x1B" "b0\x1Bs", "\xD0")                  \
  X(Subscript1, 0x2081, "\x1B" "b1\x1Bs", "\xD1")                  \
  X(Subscript2, 0x2082, "\x1B" "b2\x1Bs", "\xD2")                  \
  X(Subscript3, 0x2083, "\x1B" "b3\x1Bs", "\xD3")                  \
  X(Subscript4, 0x2084, "\x1B" "b4\x1Bs", "\xD4")                  \
  X(Subscript5, 0x2085, "\x1B" "b5\x1Bs", "\xD5")                  \
  X(Subscript6, 0x2086, "\x1B" "b6\x1Bs", "\xD6")                  \
  X(Subscript7, 0x2087, "\x1B" "b7\x1Bs", "\xD7")                  \
  X(Subscript8, 0x2088, "\x1B" "b8\x1Bs", "\xD8")                  \
  X(Subscript9, 0x2089, "\x1B" "b9\x1Bs", "\xD9")                  \
  X(SubscriptPlus, 0x208A, "\x1B" "b+\x1Bs", "\xDA")               \
  X(SubscriptMinus, 0x208B, "\x1B" "b-\x1Bs", "\xDB")              \
  X(SubscriptParensLeft, 0x208D, "\x1B" "b(\x1Bs", "\xDC")         \
  X(SubscriptParensRight, 0x208E, "\x1B" "b)\x1Bs", "\xDD")        \
  X(TvyerdiZnak, 0x02BA, "\xB7", "")

// The named characters as an enumeration, for callers that pick one by value.
enum class NamedCharacter : int {
// Each row yields k<stem>, numbered from 0 in row order, so kUmlaut is 0, kCircumflex is 1 and
// kTvyerdiZnak is the last index; that number is also the row's index in the table.
#define TAMSEL_NAMED_ENUM(stem, cp, marc8, v) k##stem,
  TAMSEL_NAMED_CHARACTERS(TAMSEL_NAMED_ENUM)
#undef TAMSEL_NAMED_ENUM
};

// One row of the table; the views point at string literals and so stay valid for the whole
// program.
struct NamedCharacterInfo {
  // The stem stringized by the macro, without the k prefix, for example "Umlaut".
  std::string_view stem;
  // Turned into the UTF-8 form by utf8::FromCodePoint on each call.
  char32_t codePoint;
  // Can be several octets: some rows hold an escape, a character and a second escape rather than
  // one upper-half octet, so length matters more than the first octet.
  std::string_view marc8;
  std::string_view variantV;  // empty when equal to marc8
};

// Every named character in declaration order.
const NamedCharacterInfo* NamedCharacterTable(int& count);
// The argument must be one of the enumerators: it is used directly as an index into the table with
// no range check.
const NamedCharacterInfo& NamedCharacterEntry(NamedCharacter c);

// UTF-8 octets of a named character.
std::string NamedCharacterUtf8(NamedCharacter c);

// MARC-8 form for a character-set code: exactly "V" gives the variant form,
// exactly "O" gives BE for LScript; anything else the MARC-8 column.
std::string NamedCharacterMarc8(NamedCharacter c, std::string_view sCharacterSet = "");
// Order of choice: a non-empty variantV for variant V, then a fixed octet for LScript under
// variant O, otherwise the MARC-8 column.
std::string NamedCharacterMarc8(NamedCharacter c, CharacterSet set);

// The form a record holds for its output set: UTF-8 for "U", else MARC-8
// (for "V" and "O" their variant octets).
std::string NamedCharacterForOutput(NamedCharacter c, std::string_view sCharacterSetOut);
// UTF-8 output goes through the code point; every other set, the variants included, goes through
// NamedCharacterMarc8.
std::string NamedCharacterForOutput(NamedCharacter c, CharacterSet setOut);

// Utf8<Stem>() and Marc8<Stem>(set) for every stem. Marc8 getters of the
// characters without variant forms ignore the argument.
#define TAMSEL_NAMED_GETTERS(stem, cp, marc8, v)                                                   \
  inline std::string Utf8##stem() { return utf8::FromCodePoint(cp); }                              \
  inline std::string Marc8##stem(std::string_view sCharacterSet = "") {                             \
    return NamedCharacterMarc8(NamedCharacter::k##stem, sCharacterSet);                            \
  }
// Expands into two inline functions per row, for example Utf8Umlaut() and Marc8Umlaut("V"); the
// Marc8 getter passes its code on unchanged, so the variant rules of NamedCharacterMarc8 apply to
// it.
TAMSEL_NAMED_CHARACTERS(TAMSEL_NAMED_GETTERS)
#undef TAMSEL_NAMED_GETTERS

// Structural characters: the same octet in MARC-8 and UTF-8 records.
inline constexpr char kMarcDelimiter = '\x1F';
// These constants are the same octets that the string getters below return.
inline constexpr char kMarcEndOfField = '\x1E';
// Ends a whole record, where the previous constant ends one field.
inline constexpr char kMarcEndOfRecord = '\x1D';
// The fill character is the printable vertical bar, the same in both encodings.
inline constexpr char kMarcFill = '|';
// The same octet that opens MARC-8 escape sequences in the MARC-8 forms of the list above.
inline constexpr char kMarcEscape = '\x1B';
// Each Marc/Utf8 pair returns identical one-octet strings, because structural characters are not
// translated between the encodings.
inline std::string MarcDelimiter() { return "\x1F"; }
inline std::string Utf8Delimiter() { return "\x1F"; }
inline std::string MarcEndOfField() { return "\x1E"; }
inline std::string Utf8EndOfField() { return "\x1E"; }
inline std::string MarcEndOfRecord() { return "\x1D"; }
inline std::string Utf8EndOfRecord() { return "\x1D"; }
inline std::string MarcFill() { return "|"; }
inline std::string Utf8Fill() { return "|"; }
inline std::string MarcEscape() { return "\x1B"; }
inline std::string Utf8Escape() { return "\x1B"; }
// Here the pair differs: MARC-8 marks the non-sorting part with single upper-half octets.
inline std::string MarcNonSortBegin() { return "\x88"; }
inline std::string MarcNonSortEnd() { return "\x89"; }
// The UTF-8 forms of the non-sort marks are two octets each, so code that measures or cuts text
// must not treat them as one octet.
inline std::string Utf8NonSortBegin() { return "\xC2\x98"; }
inline std::string Utf8NonSortEnd() { return "\xC2\x9C"; }

// Characters that exist only in UTF-8 (and the spacing underscore).
inline std::string Utf8LeftToRightMarker() { return "\xE2\x80\x8E"; }
// The same three octets as the right-to-left mark that TranslateMarc2Utf8OneFieldLcPattern
// inserts; it keeps its own constant, so a change here does not reach it.
inline std::string Utf8RightToLeftMarker() { return "\xE2\x80\x8F"; }
// Also written as a literal of its own in TranslateMarc2Utf8OneFieldLcPattern, where it follows
// the subfield c code.
inline std::string Utf8LeftToRightEmbedding() { return "\xE2\x80\xAA"; }
inline std::string Utf8RightToLeftEmbedding() { return "\xE2\x80\xAB"; }
// Also written as a literal of its own in TranslateMarc2Utf8OneFieldLcPattern, which places it at
// the end of the field or before a final full stop.
inline std::string Utf8PopDirectionalFormatting() { return "\xE2\x80\xAC"; }
// Like its neighbours, three octets that have no MARC-8 form and no table row.
inline std::string Utf8LeftToRightOverride() { return "\xE2\x80\xAD"; }
inline std::string Utf8RightToLeftOverride() { return "\xE2\x80\xAE"; }
// Its table counterpart NonJoinerZeroWidth also has a MARC-8 octet; this getter has only the UTF-8
// side.
inline std::string Utf8ZeroWidthNonJoiner() { return "\xE2\x80\x8C"; }
// Its table counterpart JoinerZeroWidth also has a MARC-8 octet; this getter has only the UTF-8
// side.
inline std::string Utf8ZeroWidthJoiner() { return "\xE2\x80\x8D"; }
// The spacing underscore is plain Basic Latin, so both getters return the same single octet,
// unlike the combining Underscore row of the table.
inline std::string Utf8SpacingUnderscore() { return "_"; }
inline std::string Marc8SpacingUnderscore() { return "_"; }
// Two-octet combining marks with no row in the table and so no Marc8 getter.
inline std::string Utf8CircumflexBelow() { return "\xCC\xAD"; }
inline std::string Utf8TildeBelow() { return "\xCC\xB0"; }
// Two octets in UTF-8, with no MARC-8 form given here.
inline std::string Utf8SLong() { return "\xC5\xBF"; }
// Combining double-width marks; the ligature and double tilde rows of the table use separate left
// and right halves instead.
inline std::string Utf8DoubleWidthLigature() { return "\xCD\xA1"; }
inline std::string Utf8DoubleWidthTilde() { return "\xCD\xA0"; }

}  // namespace tamsel
