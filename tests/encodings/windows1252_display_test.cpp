// Windows-1252 display text.
#include <gtest/gtest.h>

#include "chardata/octets.h"
#include "charsets/eacc_table.h"
#include "charsets/utf8_to_marc8.h"
#include "charsets/windows1252.h"
#include "charsets/windows_code_pages.h"
#include "encodings/windows1252_display.h"
#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "flavour2_of_utf8.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::Flavour2OfUtf8;
using testing::Hex;
using testing::ToHex;

struct DisplayCase {
  const char* set;
  int flavor;
  const char* in;   // hexadecimal octets
  const char* out;  // hexadecimal octets
};

TEST(Marc2MsoftAscii, Examples) {
  const DisplayCase cases[] = {
      {"M", 1, "", ""},
      {"U", 2, "", ""},
      {"U", 9, "41 42", "41 42"},
      // 8-bit text
      {"M", 1, "E2 65", "E9"},
      {"M", 2, "E2 78", "95 78"},
      {"M", 9, "E2 78", "95 78"},
      {"M", 1, "E2 78", "78"},
      {"M", 9, "61 E2", "61 95"},
      {"M", 1, "61 E2", "61"},
      {"M", 9, "E2 E8 65", "95 EB"},
      {"M", 1, "E2 E8 65", "EB"},
      {"V", 9, "C0", "30"},
      {"V", 1, "AF BF", "20 61 6C 70 68 61 20 67 61 6D 6D 61 20"},
      {"M", 1, "B3 A3 B9 31", "64 D0 A3 31"},
      {"M", 1, "F6 61", "5F 61"},
      {"M", 9, "A8", "B7"},
      {"M", 1, "B4 A4 A6 B6", "FE DE 8C 9C"},
      // flavour 2 shows MARC-8's Latin in its own column, as the UTF-8
      // record does: the soft and hard signs plain, the ligatures spelled
      {"M", 9, "A7 B7 A6", "92 94 8C"},
      {"M", 2, "A7 B7 A6 B6", "27 22 4F 45 6F 65"},
      {"M", 2, "B4 A4 C0 C8", "FE DE B0 80"},
      {"V", 2, "A7 A6", "92 8C"},
      // but a code of the single-byte variants keeps its own display
      {"M", 2, "AF", "20 61 6C 70 68 61"},
      {"V", 1, "C1 C2 C3", "31 32 33"},
      {"M", 1, "61 1F 64 62", "61 20 7C 64 20 62"},
      {"M", 1, "61 20 1F 64 20 62", "61 20 7C 64 20 62"},
      {"M", 1, "1F 61 62", "7C 61 20 62"},
      // MARC-8 proper has its own signs at C0 to C6
      {"M", 1, "C0 C1 C2 C3 C4 C5 C6", "B0 6C 28 70 29 A9 23 BF A1"},
      {"O", 1, "C0", "30"},
      // and sharp s and the euro sign at C7 and C8 ("V" has superscripts there)
      {"M", 1, "53 74 72 61 C7 65 20 35 20 C8", "53 74 72 61 DF 65 20 35 20 80"},
      {"M", 2, "C7 C8", "DF 80"},
      {"M", 9, "C7 C8", "DF 80"},
      {"V", 1, "C7 C8", "37 38"},
      // other sets named with escapes: each character as the UTF-8 record
      // shows it, never the escape
      {"M", 1, "61 1B 28 53 30 1B 28 42 62", "61 AB 62"},
      {"M", 9, "1B 28 53 31 1B 28 42", "BB"},
      {"M", 2, "1B 70 31 32 33 1B 73", "B9 B2 B3"},
      {"M", 9, "1B 70 34 1B 73", "34"},
      {"M", 1, "1B 28 33 7A 79 1B 28 42", "93 94"},
      {"M", 1, "1B 67 61 1B 73", "61 6C 70 68 61"},
      // in the flavour's column: beta is the sharp s in 1252, "beta" in flavour 2
      {"M", 1, "1B 67 62 1B 73", "DF"},
      {"M", 2, "1B 67 62 1B 73", "62 65 74 61"},
      {"M", 2, "1B 29 53 E2 1B 29 45", "62 65 74 61"},
      {"M", 9, "1B 29 53 E2 1B 29 45", "DF"},
      {"V", 2, "BE", "DF"},
      // sets named into G1
      {"M", 9, "1B 29 4E D0 D2 C9 1B 29 45 2E", "95 95 95 2E"},
      {"M", 1, "1B 29 53 B2 B3 1B 29 45", "93 94"},
      {"M", 2, "1B 24 29 31 A1 B0 A1 A1 AA AF", "95 95"},
      {"M", 1, "61 1B 28 4E 41 1B 28 42 62", "61 62"},
      {"M", 9, "61 1B 28 4E 41 1B 28 42 62", "61 95 62"},
      {"M", 2, "1B 24 31 21 30 21 1B 28 42 2E", "95 2E"},
      // East Asian in G0 and in G1 of one text: two characters
      {"M", 9, "1B 24 31 21 30 21 1B 24 29 31 A1 B0 A1 1B 28 42 2E", "95 95 2E"},
      // a mark before an escape belongs to the letter after it, and makes
      // no 1252 letter with a character of another set
      {"M", 1, "E2 1B 73 65", "E9"},
      {"M", 9, "E2 1B 28 4E 41 1B 28 42", "95 95"},
      // a delimiter ends a set, unless an escape names the set just before it
      {"M", 9, "1B 28 4E 41 1F 62 41", "95 20 7C 62 20 41"},
      {"M", 9, "1B 28 4E 1F 62 41", "7C 62 20 95"},
      // an escape that names no set is no character
      {"M", 9, "61 1B 1F 62 63", "61 95 20 7C 62 20 63"},
      {"M", 1, "61 1B 1F 62 63", "61 20 7C 62 20 63"},
      // UTF-8 text
      {"U", 1, "65 CC 81", "E9"},
      {"U", 2, "65 CC 81", "C3 A9"},
      // a letter and its mark are one 1252 letter in every flavour
      {"U", 9, "65 CC 81", "E9"},
      {"U", 1, "CC 81 61", "61"},
      // a subfield code takes no mark
      {"U", 9, "1F 61 CC 80", "7C 61 20 95"},
      {"U", 1, "1F 61 CC 80 61 CC 80", "7C 61 20 E0"},
      {"U", 2, "CC 81 61", "95 61"},
      {"U", 9, "CC 81 61", "95 61"},
      {"U", 1, "65 CC 81 CC 88", "E9"},
      {"U", 2, "65 CC 81 CC 88", "C3 A9 95"},
      {"U", 1, "73 CC 8C", "9A"},
      {"U", 2, "73 CC 8C", "C5 A1"},
      {"U", 9, "53 CC 8C 41 CC 80", "8A C0"},
      {"U", 2, "59 CC 88 79 CC 88", "C5 B8 C3 BF"},
      {"U", 9, "65 CC 81 CC 88", "E9 95"},
      {"U", 9, "78 CC 81", "78 95"},
      {"U", 1, "D0 96", ""},
      {"U", 2, "D0 96", "95"},
      {"U", 9, "CE B4", "95"},
      {"U", 0, "65 CC 81 D0 96", "C3 A9"},
      {"U", 3, "D0 96 61", "61"},
      // a precomposed letter is a character code page 1252 holds
      {"U", 1, "C3 A9", "E9"},
      {"U", 2, "C3 A9", "C3 A9"},
      {"U", 9, "C3 A9", "E9"},
      // sharp s and the euro sign as the MARC-8 record shows them
      {"U", 1, "53 74 72 61 C3 9F 65 20 35 20 E2 82 AC", "53 74 72 61 DF 65 20 35 20 80"},
      {"U", 2, "C3 9F E2 82 AC", "C3 9F E2 82 AC"},
      {"U", 9, "C3 9F E2 82 AC", "DF 80"},
      // a character 1252 lacks next to them is still unmatched
      {"U", 9, "C3 9F C2 81 E2 82 AC", "DF 95 80"},
      {"U", 1, "C3 9F C2 81 E2 82 AC", "DF 80"},
      // an overlong form of the euro sign is no character at all
      {"U", 9, "F0 82 82 AC", "95"},
      {"U", 2, "C3 86", "C3 86"},
      {"U", 1, "CE B2", "DF"},
      {"U", 2, "CE B2", "62 65 74 61"},
      {"U", 9, "CE B1 CE B3", "61 6C 70 68 61 67 61 6D 6D 61"},
      {"U", 1, "C2 B9 C2 B2 C2 B3", "B9 B2 B3"},
      {"U", 2, "C2 A3 31", "C2 A3 31"},
      {"U", 2, "C5 92 C5 93", "4F 45 6F 65"},
      // d with stroke is "d" and superscript zero "0", not eth and ordinal
      {"U", 1, "C4 91 E2 81 B0", "64 30"},
      {"U", 2, "C4 91 E2 81 B0", "64 30"},
      {"U", 1, "C4 90", "D0"},
      {"U", 1, "61 1F 64 62", "61 20 7C 64 20 62"},
      // a broken lead octet does not take the octet after it
      {"U", 2, "C3 41", "95 41"},
  };
  for (const DisplayCase& c : cases) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut(c.set);
    EXPECT_EQ(ToHex(Marc2MsoftAscii(r, Hex(c.in), c.flavor)), c.out) << c.set << " " << c.flavor << " " << c.in;
  }
}

// Every character of code page 1252 from 0x80 on, held in UTF-8, one text
// per flavour: flavours 1 and 9 show each as its own octet, flavour 2 keeps
// it as it stands but for the ligatures, which it spells.
TEST(Marc2MsoftAscii, EveryWindows1252CharacterHeldInUtf8) {
  std::string text, octets, kept;
  for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
    const char32_t cp = Windows1252CodePointOf(static_cast<unsigned char>(octet));
    if (cp == 0) continue;
    text += ' ';
    AppendUtf8(text, cp);
    octets += ' ';
    octets.push_back(static_cast<char>(octet));
    kept += ' ';
    if (cp == 0x0152 || cp == 0x0153)
      kept += cp == 0x0152 ? "OE" : "oe";
    else
      AppendUtf8(kept, cp);
  }
  ASSERT_EQ(octets.size(), 2u * (27 + 96));
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("U");
  EXPECT_EQ(ToHex(Marc2MsoftAscii(r, text, 1)), ToHex(octets));
  EXPECT_EQ(ToHex(Marc2MsoftAscii(r, text, 9)), ToHex(octets));
  EXPECT_EQ(ToHex(Marc2MsoftAscii(r, text, 2)), ToHex(kept));
}

// The same text shown alike by a record held in UTF-8 and one held in
// MARC-8, in every flavour; `allMatched`: every character has a display.
void ExpectShownAlike(const Utf8MarcRecordClass& utf8, std::string_view u, const Utf8MarcRecordClass& marc8,
                      std::string_view m, bool allMatched = true) {
  SCOPED_TRACE(ToHex(u) + " / " + ToHex(m));
  EXPECT_EQ(ToHex(Marc2MsoftAscii(utf8, u, 1)), ToHex(Marc2MsoftAscii(marc8, m, 1)));
  EXPECT_EQ(ToHex(Marc2MsoftAscii(utf8, u, 9)), ToHex(Marc2MsoftAscii(marc8, m, 9)));
  const std::string shown = Marc2MsoftAscii(marc8, m, 2);
  if (allMatched) {
    EXPECT_EQ(shown.find(kUnmatchedMarker), std::string::npos);
  }
  EXPECT_EQ(shown.find('\x1B'), std::string::npos);
  EXPECT_EQ(ToHex(Marc2MsoftAscii(utf8, u, 2)), ToHex(Flavour2OfUtf8(shown)));
}

// Every character of code page 1252 from 0x80 on, one field each, in a
// record read from ISO 2709 once into UTF-8 and once into MARC-8, both with
// the decomposition of UTF-8 input (which holds the letters decomposed and
// gives the typographic marks their plain substitutes) and without it:
// wherever MARC-8 holds the character, in its Latin sets or through an
// escape to another set, both show it alike in every flavour, flavour 2 of
// the UTF-8 record in UTF-8. Only the ligatures, which flavour 2 spells,
// differ. Characters MARC-8 lacks travel as references.
TEST(Marc2MsoftAscii, EveryWindows1252CharacterShowsAlikeHeldInUtf8OrMarc8) {
  iso2709::RecordWriter writer;
  writer.AddField("008", "", std::string(40, ' '));
  for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
    const char32_t cp = Windows1252CodePointOf(static_cast<unsigned char>(octet));
    if (cp == 0) continue;
    std::string text = "\x1F" "a";
    AppendUtf8(text, cp);
    ASSERT_TRUE(writer.AddField("500", "  ", text));
  }
  const std::string iso = writer.Finish("00000nam a2200000 a 4500");
  ASSERT_FALSE(iso.empty());
  for (const bool decompose : {true, false}) {
    SCOPED_TRACE(decompose ? "decomposed" : "as written");
    Utf8MarcRecordClass utf8, marc8;
    utf8.SetCharacterSetOut("U");
    marc8.SetCharacterSetOut("M");
    utf8.SetDisableUtf8Decomposition(!decompose);
    marc8.SetDisableUtf8Decomposition(!decompose);
    utf8.SetMarcRecordIn(iso);
    marc8.SetMarcRecordIn(iso);
    ASSERT_EQ(utf8.FldCount(), 1 + 27 + 96);
    ASSERT_EQ(marc8.FldCount(), utf8.FldCount());
    int compared = 0, decomposed = 0, throughEscape = 0;
    std::string escaped;
    for (bool more = utf8.FldMoveTop() && marc8.FldMoveTop(); more; more = utf8.FldMoveNext() && marc8.FldMoveNext()) {
      const std::string u = utf8.FldText(), m = marc8.FldText();
      if (utf8.FldTag() != "500" || m.find("&#") != std::string::npos) continue;
      ++compared;
      if (m.find('\x1B') != std::string::npos) {
        ++throughEscape;
        escaped += u.substr(2);
      }
      const bool markAfterLetter =
          static_cast<unsigned char>(u.back()) >= 0x80 && static_cast<unsigned char>(u[2]) < 0x80;
      if (u.size() > 3 && markAfterLetter) ++decomposed;
      ExpectShownAlike(utf8, u, marc8, m);
    }
    // the letters with marks (S, Z, s, z with caron and Y with diaeresis
    // among them), and the special letters and signs MARC-8 holds
    if (decompose) {
      EXPECT_EQ(decomposed, 58);
      EXPECT_GT(compared, decomposed + 20);
      EXPECT_EQ(escaped, "\xC2\xAB\xC2\xB2\xC2\xB3\xC2\xB9\xC2\xBB");  // « ² ³ ¹ »
    } else {
      // and the quotation marks that the decomposition replaces
      EXPECT_NE(escaped.find("\xE2\x80\x9C\xE2\x80\x9D"), std::string::npos) << ToHex(escaped);  // “ ”
    }
    EXPECT_GT(throughEscape, 4);
  }
}

// Every character of every MARC-8 set other than Latin that can be named
// into G1 (with the intermediates ")" and "-"; East Asian with "$)" and
// "$-"), one field each, in records read from ISO 2709 once into MARC-8
// and once into UTF-8: the record is read as MARC-8, not as a single-byte
// variant, and both show each character alike in every flavour. Each
// stands alone after the code, and once more between Latin letters,
// followed by a letter of its set (the base of a mark of the set) and with
// extended Latin named back into G1 after it (an East Asian character once
// alone, once between letters).
TEST(Marc2MsoftAscii, EveryCharacterOfASetNamedIntoG1ShowsAlikeHeldInUtf8OrMarc8) {
  std::vector<std::vector<std::string>> sets;  // the fields of each set and designation
  const struct {
    const char* final;
    char letter;  // in G1
  } oneOctetSets[] = {{"2", '\xE0'}, {"3", '\xC7'}, {"4", '\xA4'}, {"N", '\xC1'}, {"Q", '\xC0'}, {"S", '\xE1'}};
  for (const char* intermediate : {")", "-"}) {
    for (const auto& set : oneOctetSets) {
      const std::string escape = std::string("\x1B") + intermediate + set.final;
      std::vector<std::string>& fields = sets.emplace_back();
      for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
        const char c = static_cast<char>(octet);
        fields.push_back("\x1F" "a" + escape + c);
        fields.push_back("\x1F" "ax" + escape + c + set.letter + "\x1B)Ey");
      }
    }
    std::vector<std::string>& fields = sets.emplace_back();
    for (int e = 0; e < eacc_detail::kEntryCount; ++e) {
      std::string character;
      for (int k = 2; k >= 0; --k)
        character.push_back(static_cast<char>(((eacc_detail::kForward[e].eacc >> (8 * k)) & 0xFF) | 0x80));
      // alone after ESC $ ) 1, between letters after ESC $ - 1
      if (*intermediate == ')')
        fields.push_back("\x1F" "a\x1B$)1" + character);
      else
        fields.push_back("\x1F" "ax\x1B$-1" + character + "\x1B)Ey");
    }
  }
  std::size_t compared = 0, expected = 0;
  iso2709::RecordWriter writer;
  for (const std::vector<std::string>& fields : sets) {
    expected += fields.size();
    for (std::size_t first = 0; first < fields.size(); first += 1500) {
      writer.Clear();
      writer.AddField("008", "", std::string(40, ' '));
      const std::size_t last = std::min(fields.size(), first + 1500);
      for (std::size_t f = first; f < last; ++f) ASSERT_TRUE(writer.AddField("500", "  ", fields[f]));
      const std::string iso = writer.Finish("00000nam  2200000 a 4500");
      ASSERT_FALSE(iso.empty()) << writer.Error();
      Utf8MarcRecordClass utf8, marc8;
      utf8.SetCharacterSetOut("U");
      marc8.SetCharacterSetOut("M");
      utf8.SetMarcRecordIn(iso);
      marc8.SetMarcRecordIn(iso);
      ASSERT_EQ(marc8.CharacterSetIn(), "M") << ToHex(fields[first]);
      ASSERT_EQ(marc8.FldCount(), static_cast<int>(1 + last - first));
      ASSERT_EQ(utf8.FldCount(), marc8.FldCount());
      std::size_t f = first;
      for (bool more = utf8.FldMoveTop() && marc8.FldMoveTop(); more;
           more = utf8.FldMoveNext() && marc8.FldMoveNext()) {
        if (utf8.FldTag() != "500") continue;
        const std::string m = marc8.FldText();
        ASSERT_EQ(ToHex(m), ToHex(fields[f++]));
        ExpectShownAlike(utf8, utf8.FldText(), marc8, m, false);
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, expected);
}

// Extended Latin named into G1 reads as it reads by default.
TEST(Marc2MsoftAscii, ExtendedLatinNamedIntoG1ShowsAsByDefault) {
  for (const char* set : {"M", "O", "V"}) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut(set);
    for (const char* escape : {"\x1B)!E", "\x1B-!E", "\x1B)E", "\x1B-E", "\x1B)B"}) {
      for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
        const std::string text = std::string("x") + static_cast<char>(octet) + "e";
        for (int flavor : {1, 2, 9})
          EXPECT_EQ(ToHex(Marc2MsoftAscii(r, "\x1Bs" + text.substr(0, 1) + escape + text.substr(1), flavor)),
                    ToHex(Marc2MsoftAscii(r, text, flavor)))
              << set << " " << ToHex(escape) << " " << octet << " " << flavor;
      }
    }
  }
}

// The same characters as another MARC-8 writer writes them: Greek for the
// guillemets, superscripts, and Arabic for the double quotation marks.
TEST(Marc2MsoftAscii, CharactersOfOtherSetsAsAnotherWriterWritesThem) {
  struct Case {
    const char* utf8;
    const char* marc8;
  } cases[] = {
      {"C2 AB", "1B 28 53 30 1B 28 42"},          {"C2 BB", "1B 28 53 31 1B 28 42"},
      {"C2 B9", "1B 70 31 1B 73"},                {"C2 B2", "1B 70 32 1B 73"},
      {"C2 B3", "1B 70 33 1B 73"},                {"E2 80 9C", "1B 28 33 7A 1B 28 42"},
      {"E2 80 9D", "1B 28 33 79 1B 28 42"},       {"E2 80 9C", "1B 28 53 32 1B 28 42"},
      {"E2 80 9D", "1B 28 53 33 1B 28 42"},
  };
  Utf8MarcRecordClass utf8, marc8;
  utf8.SetCharacterSetOut("U");
  marc8.SetCharacterSetOut("M");
  for (const Case& c : cases) {
    const std::string u = "\x1F" "ax" + Hex(c.utf8) + "y";
    const std::string m = "\x1F" "ax" + Hex(c.marc8) + "y";
    ExpectShownAlike(utf8, u, marc8, m);
    // the UTF-8 record shows it as its code page 1252 octet
    EXPECT_EQ(Marc2MsoftAscii(marc8, m, 1), "|a x" + Utf8ToWindows1252(Hex(c.utf8)) + "y");
  }
}

}  // namespace
}  // namespace tamsel
