// Random text through every translation: nothing crashes, hangs or reads
// out of bounds (the test build runs under the sanitizers), what must come
// out as UTF-8 does, and translations that should undo each other do.
#include <gtest/gtest.h>

#include <random>

#include "charsets/byte_translation.h"
#include "charsets/character_set_guess.h"
#include "charsets/decomposition.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/eacc_table.h"
#include "charsets/field_translator.h"
#include "charsets/latin_marc8_text.h"
#include "charsets/utf8_octets.h"
#include "charsets/windows1252.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::ToHex;
using testing::ValidUtf8;

// Returns an integer drawn uniformly from 0 to n-1 inclusive. n must be at least 1, or the
// distribution's lower bound would exceed its upper bound.
int Pick(std::mt19937& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// The array is taken by reference so that N, its length, is deduced at compile time and the caller
// passes no count.
template <std::size_t N>
const char* PickOf(std::mt19937& rng, const char* const (&items)[N]) {
  return items[Pick(rng, static_cast<int>(N))];
}

// The three octets of an East Asian code that the table holds.
std::string RandomEaccCode(std::mt19937& rng) {
  // Segments are numbered from 1 to kEaccSegmentCount. The search finds the first blank at or
  // after a random offset, and Hex turns the six hexadecimal characters after it into three
  // octets. When no blank follows the offset, the code is taken from position 1.
  std::string_view segment = EaccTableSegment(1 + Pick(rng, kEaccSegmentCount));
  std::size_t at = segment.find(' ', static_cast<std::size_t>(Pick(rng, static_cast<int>(segment.size()))));
  if (at == std::string_view::npos) at = 0;
  return testing::Hex(segment.substr(at + 1, 6));
}

// MARC-8 text: escape sequences to every set (whole, cut off and unknown),
// East Asian codes, numeric references, delimiters, combining marks, the
// upper half and any octet at all.
std::string RandomMarc8(std::mt19937& rng) {
  // "\x1B" "b" is split into two literals because "\x1Bb" would be read as a single hexadecimal
  // escape, since b is a hex digit.
  static const char* const kEscapes[] = {
      "\x1B(N", "\x1B)Q", "\x1B(Q", "\x1B(2", "\x1B)2", "\x1B(3", "\x1B)3", "\x1B)4", "\x1B(4", "\x1B(S",
      "\x1B)S", "\x1B$1", "\x1B$,1", "\x1B$)1", "\x1B(B", "\x1B)B", "\x1B)!E", "\x1B(!E", "\x1Bs", "\x1Bg",
      "\x1Bp", "\x1B" "b", "\x1B", "\x1B(", "\x1B$", "\x1Bz"};
  // Besides well-formed hexadecimal and decimal references, the list has an uppercase X and
  // malformed ones: unterminated, ended by a blank, empty, and the surrogate value D800. &#1488;
  // is decimal for hexadecimal 5D0.
  static const char* const kReferences[] = {"&#x4e00;", "&#X41;", "&#1488;", "&#x1f;", "&#x1d11e;", "&#x",
                                            "&#x41 ",   "&#xd800;", "&#;",    "&#x0301;", "&#19968;"};
  std::string s;
  // From 0 to 23 pieces; a draw of 0 gives an empty string.
  for (int n = Pick(rng, 24); n > 0; --n) {
    // There are nine choices. Cases 0 to 6 are drawn once each, and the default covers 7 and 8, so
    // printable ASCII (0x20 to 0x7E) comes up about twice as often as any other piece.
    switch (Pick(rng, 9)) {
      case 0: s += PickOf(rng, kEscapes); break;
      case 1: s += RandomEaccCode(rng); break;
      case 2: s += PickOf(rng, kReferences); break;
      // A subfield delimiter followed by a lowercase code letter.
      case 3: s += '\x1F'; s += static_cast<char>('a' + Pick(rng, 26)); break;
      // Octets E0 to FF.
      case 4: s += static_cast<char>(0xE0 + Pick(rng, 32)); break;
      // Octets 80 to DF.
      case 5: s += static_cast<char>(0x80 + Pick(rng, 0x60)); break;
      case 6: s += static_cast<char>(Pick(rng, 256)); break;
      default: s += static_cast<char>(0x20 + Pick(rng, 0x5F)); break;
    }
  }
  return s;
}

// UTF-8 text of characters that MARC-8 holds, written as the translations
// produce it: subfields with a code and text, combining marks after a Latin
// base in their canonical order, and characters without a MARC-8 form.
std::string RandomRepertoireUtf8(std::mt19937& rng) {
  static const char32_t kLetters[] = {0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D,
                                      0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0x02BB, 0x0131, 0x00A3, 0x00F0,
                                      0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC,
                                      0x0098, 0x009C, 0x200D, 0x200C, 0x00B2, 0x2079, 0x2080, 0x208E, 0x03B1,
                                      0x03B3, 0x0391, 0x03E1, 0x00AB, 0x0430, 0x044F, 0x0401, 0x0451, 0x046A,
                                      0x0490, 0x05D0, 0x05EA, 0x05D1, 0x05F4, 0x05BE, 0x0621, 0x0660, 0x060C,
                                      0x06A9, 0x06D3, 0x201C, 0x201D, 0x2603, 0x1D11E, 0x00E9, 0xE930};
  // Combining marks with their class.
  static const std::pair<char32_t, int> kMarks[] = {
      {0x0309, 230}, {0x0300, 230}, {0x0301, 230}, {0x0302, 230}, {0x0303, 230}, {0x0304, 230}, {0x0306, 230},
      {0x0307, 230}, {0x0308, 230}, {0x030C, 230}, {0x030A, 230}, {0xFE20, 230}, {0xFE21, 230}, {0x0315, 232},
      {0x030B, 230}, {0x0310, 230}, {0x0327, 202}, {0x0328, 202}, {0x0323, 220}, {0x0324, 220}, {0x0325, 220},
      {0x0333, 220}, {0x0332, 220}, {0x0326, 220}, {0x031C, 220}, {0x032E, 220}, {0xFE22, 230}, {0xFE23, 230},
      {0x0313, 230}};
  // sizeof counts the terminating null, which is why one is subtracted when a character is picked.
  static const char kAscii[] = "abcdefghijklmnopqrstuvwxyzABCZ0123456789 .,;:-()'\"?%*/[]";
  std::string s;
  // One to three subfields, each with a code from "abcdxyz" and one to twelve pieces.
  for (int sub = 1 + Pick(rng, 3); sub > 0; --sub) {
    s += '\x1F';
    s += "abcdxyz"[Pick(rng, 7)];
    for (int n = 1 + Pick(rng, 12); n > 0; --n) {
      switch (Pick(rng, 4)) {
        case 0: {
          s += kAscii[Pick(rng, static_cast<int>(sizeof(kAscii)) - 1)];
          break;
        }
        case 1: {
          // A letter and its marks, ordered by class as the translations write them.
          s += static_cast<char>('a' + Pick(rng, 26));
          std::vector<std::pair<char32_t, int>> marks;
          // One or two marks, and the same mark may be drawn twice.
          for (int m = 1 + Pick(rng, 2); m > 0; --m) marks.push_back(kMarks[Pick(rng, std::size(kMarks))]);
          // A stable sort by combining class reorders only marks of different classes and keeps
          // equal-class marks in the order drawn, as Unicode canonical ordering does.
          std::stable_sort(marks.begin(), marks.end(), [](auto& a, auto& b) { return a.second < b.second; });
          for (auto& [cp, cls] : marks) utf8::AppendCodePoint(s, cp);
          break;
        }
        case 2: {
          char32_t cp = 0;
          EaccToCodePoint(RandomEaccCode(rng));
          cp = EaccToCodePoint(RandomEaccCode(rng));
          utf8::AppendCodePoint(s, cp);
          break;
        }
        default:
          utf8::AppendCodePoint(s, kLetters[Pick(rng, std::size(kLetters))]);
          break;
      }
    }
  }
  return s;
}

TEST(RandomInput, Marc8TextComesOutAsUtf8) {
  // Fixed seeds make every run draw the same texts, so a failure reproduces, and each assertion
  // prints the input as hex.
  std::mt19937 rng(20261212);
  FieldTextTranslator t;
  int eastAsian = 0, references = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string text = RandomMarc8(rng);
    // The remainders by 3, 5 and 2 cycle the three options independently, so they meet in many
    // combinations over 4000 iterations.
    t.lcPattern = (i % 3) == 0;
    t.useDoubleWidthDiacritics = (i % 5) == 0;
    t.characterSetIn = (i % 2) ? CharacterSet::kMarc8 : CharacterSet::kMarc8VariantV;
    for (const char* tag : {"245", "880", "001"}) {
      // Each tag gets a fresh copy of the text, since the field is translated in place.
      std::string field = text, ind = "15";
      bool changed = false, error = false;
      t.TranslateMarc2Utf8OneField("B", tag, ind, field, changed, error);
      ASSERT_TRUE(ValidUtf8(field)) << ToHex(text);
      ASSERT_EQ(field.find('\x1B'), std::string::npos) << ToHex(text);
      // These count fields holding the UTF-8 of U+4E00 or an E5 lead octet. U+05D0 is what &#1488;
      // yields, and the checks at the end show the generator reached both.
      eastAsian += field.find("\xE4\xB8\x80") != std::string::npos || field.find("\xE5") != std::string::npos;
      references += field.find("\xD7\x90") != std::string::npos;
    }
    std::string latin = text;
    bool changed = false;
    TranslateMarc2Utf8LatinText(t, latin, changed);
    // The Latin-text translation is checked only when it reports a change, so text it leaves alone
    // may keep its escapes and raw octets.
    if (changed) {
      ASSERT_TRUE(ValidUtf8(latin)) << ToHex(text);
      ASSERT_EQ(latin.find('\x1B'), std::string::npos) << ToHex(text);
    }
    // Odd iterations use "M" here and kMarc8 above, while even ones use "V" and the V variant.
    const std::string whole = Marc82Utf8(text, (i % 2) ? "M" : "V");
    ASSERT_TRUE(ValidUtf8(whole)) << ToHex(text);
    ASSERT_EQ(whole.find('\x1B'), std::string::npos) << ToHex(text);
    (void)CharacterizeCharacterSet(text);
  }
  // The generator reaches the East Asian table and the references.
  EXPECT_GT(eastAsian, 0);
  EXPECT_GT(references, 0);
}

TEST(RandomInput, RepertoireTextGoesToMarc8AndBack) {
  // MARC-8 output only, so every drawn text goes out through the same set and back.
  std::mt19937 rng(1212);
  FieldTextTranslator t;
  t.characterSetOut = CharacterSet::kMarc8;
  for (int i = 0; i < 4000; ++i) {
    const std::string utf8 = RandomRepertoireUtf8(rng);
    for (const char* tag : {"245", "880"}) {
      std::string marc8 = utf8, codes, ind = "00";
      bool changed = false, error = false;
      t.TranslateUtf82MarcOneField(codes, tag, marc8, changed, error);
      std::string back = marc8;
      t.TranslateMarc2Utf8OneField("B", tag, ind, back, changed, error);
      // The text must return octet for octet for both tags, so letter choice and canonical mark
      // order must survive the trip out and back.
      ASSERT_EQ(ToHex(back), ToHex(utf8)) << tag << " via " << ToHex(marc8);
    }
  }
}

TEST(RandomInput, ByteTablesUndoEachOther) {
  std::mt19937 rng(7);
  ByteTranslation forth, back;
  for (int i = 0; i < 4000; ++i) {
    std::string text = RandomMarc8(rng);
    // "M" and "O" differ only in script l.
    std::string m = text;
    // Every BE octet is replaced by 'x' before the copy is made, so the M to O to M trip is
    // checked on text without it.
    for (char& c : m)
      if (c == '\xBE') c = 'x';
    std::string o = m;
    int d = ByteTranslation::kM2O, e = ByteTranslation::kO2M;
    forth.SetUpTranslation(d);
    back.SetUpTranslation(e);
    // changed is shared by all the calls below and never checked; only the resulting text is
    // compared.
    bool changed = false;
    forth.TranslateTextWithTable(o, changed);
    back.TranslateTextWithTable(o, changed);
    ASSERT_EQ(ToHex(o), ToHex(m));
    // "V" text without escapes goes to MARC-8 and comes back.
    std::string v = text;
    for (char& c : v)
      if (c == '\x1B') c = 'x';
    std::string w = v;
    d = ByteTranslation::kV2M;
    e = ByteTranslation::kM2V;
    forth.SetUpTranslation(d);
    back.SetUpTranslation(e);
    forth.TranslateTextWithTable(w, changed);
    back.TranslateTextWithTable(w, changed);
    ASSERT_EQ(ToHex(w), ToHex(v));
    // All six directions 0 to 5 are run on the text as a plain field and as an 880 field. The
    // outputs are discarded, so this part requires only that each direction runs on arbitrary
    // octets.
    for (int dir = 0; dir < 6; ++dir) {
      int k = dir;
      forth.SetUpTranslation(k);
      std::string a = text, b = text;
      forth.TranslateTextWithTable(a, changed);
      forth.Translate880FieldWithTable(b, changed);
    }
  }
}

TEST(RandomInput, Utf8TextStaysUtf8) {
  std::mt19937 rng(99);
  FieldTextTranslator t;
  for (int i = 0; i < 4000; ++i) {
    std::string text = RandomRepertoireUtf8(rng);
    // stray octets of other encodings and double-width marks
    text.insert(static_cast<std::size_t>(Pick(rng, static_cast<int>(text.size()) + 1)),
                PickOf(rng, {"\xE9 ", "\xCD\xA1", "\xCD\xA0", "\xC3", "\xEF\xB8\xA0", "\x81", "\xE9\xE9"}));
    bool changed = false;
    // The decomposition is taken from the text with its stray octets, before any other call.
    const std::string decomposed = DecomposeUnicodeCharactersInString(text, changed);
    (void)AdjustDoubleHalfDiacritics(text, true);
    (void)AdjustDoubleHalfDiacritics(text, false);
    (void)TranslateMarc2Utf8OneFieldLcPattern("880", text);
    std::string hex = text;
    TranslateMarc2Utf8HexNotation(hex);
    (void)MsoftAscii2Marc(Utf8ToWindows1252(text), true);
    // The output set cycles through V, O and plain MARC-8 across iterations.
    t.characterSetOut = (i % 3) == 0   ? CharacterSet::kMarc8VariantV
                        : (i % 3) == 1 ? CharacterSet::kMarc8VariantO
                                       : CharacterSet::kMarc8;
    for (const char* tag : {"245", "880"}) {
      std::string marc8 = text, codes, ind = "00";
      bool error = false;
      t.TranslateUtf82MarcOneField(codes, tag, marc8, changed, error);
      // The field goes to MARC-8 and back in the same string, and the result must be valid UTF-8
      // even when the input was not.
      t.TranslateMarc2Utf8OneField("B", tag, ind, marc8, changed, error);
      ASSERT_TRUE(ValidUtf8(marc8)) << ToHex(text);
    }
    // Decomposition and adjustment are required to give valid UTF-8 only when the input was valid,
    // since the insertion may have split a character or added lone octets.
    if (ValidUtf8(text)) {
      ASSERT_TRUE(ValidUtf8(decomposed)) << ToHex(text);
      ASSERT_TRUE(ValidUtf8(AdjustDoubleHalfDiacritics(decomposed, true))) << ToHex(text);
    }
  }
}

}  // namespace
}  // namespace tamsel
