// Where each MARC-8 set holds in a field's text: escapes hold until the next
// one, a new set in G0 brings the G1 set that belongs with it, escapes that
// name nothing change nothing, and a subfield delimiter ends the sets unless
// it directly follows an escape.
#include "charsets/marc8_field_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charsets/field_translator.h"

namespace tamsel {
namespace {

struct Piece {
  std::string text;
  std::string g0;
  std::string g1;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << testing::PrintToString(p.text) << " " << p.g0 << " " << p.g1;
}

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> out;
  std::size_t from = 0;
  for (Marc8FieldPieces pieces(text);; pieces.Next()) {
    // Pieces come in order, each a stretch of the text.
    EXPECT_GE(pieces.Offset(), from);
    EXPECT_EQ(text.substr(pieces.Offset(), pieces.Piece().size()), pieces.Piece());
    from = pieces.Offset() + pieces.Piece().size();
    out.push_back({std::string(pieces.Piece()), pieces.G0(), pieces.G1()});
    if (pieces.Last()) break;
  }
  return out;
}

// The sets in force at the end of a text: those of a last octet put after it.
struct SetsCase {
  const char* text;
  const char* g0;
  const char* g1;
};

const SetsCase kSetsAtTheEnd[] = {
    {"Smith, John", "s", "s"},
    {"\x1B(NSmit,", "(N", ")Q"},           // Basic Cyrillic into G0, extended into G1
    {"\x1B(NSmit\x1B(B.", "s", "s"},        // and back
    {"\x1B(NSmit\x1Bs.", "s", "s"},         // ESC s is Basic Latin too
    {"\x1B)QSmit", "s", ")Q"},             // extended Cyrillic into G1
    {"\x1B)QSmit\x1B)E", "s", "s"},         // extended Latin back into G1
    {"\x1B)QSmit\x1B(B", "s", ")Q"},        // G0 was Basic Latin already: G1 stays
    {"\x1B(N\x1B)QSmit\x1B(B", "s", "s"},   // a new set in G0 brings G1 back
    {"\x1B(3Smit\x1B(B", "s", "s"},         // Arabic and its companion, then back
    {"\x1B$1!!!", "$1", "$1"},             // East Asian
    {"\x1B$1!!!\x1B$)1", "$1", "$)1"},      // and into G1 as well
    {"\x1Bpx", "p", "s"},                  // superscripts
    {"\x1Bpx\x1Bs", "s", "s"},
    {"\x1B(!Eabc", "(!E", "s"},            // extended Latin as G0
    {"\x1B)!Eabc", "s", ")!E"},            // and named into G1
    {"\x1BZ plain", "s", "s"},             // no set named
    {"a\x1B", "s", "s"},                   // an escape at the end
    // a delimiter ends every set
    {"\x1B(NSmit,\x1F" "db. 1920.", "s", "s"},
    {"\x1B)QSmit\x1F" "d", "s", "s"},
    {"\x1Bgab\x1F" "ab", "s", "s"},
    {"\x1B$1!0!\x1F" "b", "s", "s"},
    // but one straight after an escape starts its subfield in the sets the
    // escape named
    {"\x1B(N\x1F" "db. 1920.", "(N", ")Q"},
    {"\x1B)QSmit\x1B(B\x1F" "d", "s", ")Q"},
    {"\x1Bg\x1F" "ab", "g", "s"},
    // an escape that starts no sequence is no escape there
    {"\x1B(NA\x1B\x1F" "bA", "s", "s"},
};

TEST(Marc8FieldPieces, SetsAtTheEndOfAText) {
  for (const SetsCase& c : kSetsAtTheEnd) {
    const std::vector<Piece> pieces = Pieces(std::string(c.text) + "x");
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.back().g0, c.g0) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(pieces.back().g1, c.g1) << testing::PrintToString(std::string(c.text));
  }
}

TEST(Marc8FieldPieces, CutsAtEscapesAndAtDelimitersInAnotherSet) {
  EXPECT_EQ(Pieces("\x1F" "aSmith,\x1F" "db. 1920."),
            (std::vector<Piece>{{"\x1F" "aSmith,\x1F" "db. 1920.", "s", "s"}}));
  EXPECT_EQ(Pieces("\x1F" "a\x1B(NSmit,\x1F" "db. 1920.\x1F" "eavtor\x1B(B."),
            (std::vector<Piece>{{"\x1F" "a", "s", "s"},
                                {"Smit,", "(N", ")Q"},
                                {"\x1F" "db. 1920.", "s", "s"},
                                {"\x1F" "eavtor", "s", "s"},
                                {".", "s", "s"}}));
  EXPECT_EQ(Pieces("\x1F" "aSmit\x1B(N\x1F" "dxyz\x1F" "e1"),
            (std::vector<Piece>{{"\x1F" "aSmit", "s", "s"}, {"\x1F" "dxyz", "(N", ")Q"}, {"\x1F" "e1", "s", "s"}}));
  // an escape that starts no sequence stays in its piece
  EXPECT_EQ(Pieces("a\x1BZb"), (std::vector<Piece>{{"a\x1BZb", "s", "s"}}));
  EXPECT_EQ(Pieces(""), (std::vector<Piece>{{"", "s", "s"}}));
  // escapes side by side leave empty pieces; one at the end leaves none
  EXPECT_EQ(Pieces("\x1B(N\x1B(Bx\x1Bs"), (std::vector<Piece>{{"", "s", "s"}, {"", "(N", ")Q"}, {"x", "s", "s"}}));
}

// The field's text with each subfield read alone: the field translation
// reads it as it reads the field, and each subfield alone as it reads that
// subfield in the field.
TEST(Marc8SubfieldsReadAlone, EachSubfieldReadsAloneAsInTheField) {
  EXPECT_EQ(Marc8SubfieldsReadAlone("\x1F" "aSmith,\x1F" "db. 1920."), "\x1F" "aSmith,\x1F" "db. 1920.");
  EXPECT_EQ(Marc8SubfieldsReadAlone("\x1F" "a\x1B(NSmit,\x1F" "db. 1920.\x1F" "eavtor\x1B(B."),
            "\x1F" "a\x1B(NSmit,\x1B(B\x1F" "db. 1920.\x1F" "eavtor.");
  EXPECT_EQ(Marc8SubfieldsReadAlone("\x1F" "aSmit\x1B(N\x1F" "dxyz\x1F" "e1"),
            "\x1F" "aSmit\x1F" "d\x1B(Nxyz\x1B(B\x1F" "e1");
  EXPECT_EQ(Marc8SubfieldsReadAlone("\x1F" "a\x1B)Q\xC1\x1B(B\x1F" "b\xC1"),
            "\x1F" "a\x1B)Q\xC1\x1B)E\x1F" "b\x1B)Q\xC1\x1B)E");
  const char* const fields[] = {
      "\x1F" "a\x1B(NSmit,\x1F" "db. 1920.\x1F" "eavtor\x1B(B.",
      "\x1F" "aSmit\x1B(N\x1F" "dxyz\x1F" "e1",
      "\x1F" "a\x1B)Q\xC1\x1B(B\x1F" "b\xC1\x1F" "c\xC1",
      "\x1F" "a\x1Bg\x1F" "bab\x1Bs\x1F" "cab",
      "\x1F" "a\x1B$1!0!\x1B$)1\xA1\xB0\xA1\x1F" "b!0!",
      "\x1F" "a\x1B(2``\x1B(B\x1F" "bx\xE2" "e\x1B(NA\x1B" "Z\x1F" "cB",
      "\x1F" "aLatin \xE2\x1Bse only",
  };
  for (const char* field : fields) {
    SCOPED_TRACE(testing::PrintToString(std::string(field)));
    const std::string alone = Marc8SubfieldsReadAlone(field);
    auto translated = [](std::string text) {
      FieldTextTranslator translator;
      std::string indicators = "  ";
      bool changed = false, error = false;
      translator.TranslateMarc2Utf8OneField("B", "500", indicators, text, changed, error);
      return text;
    };
    const std::string whole = translated(field);
    EXPECT_EQ(translated(alone), whole);
    // subfield by subfield
    std::string bySubfield;
    for (std::size_t at = alone.find('\x1F'); at != std::string::npos;) {
      const std::size_t next = alone.find('\x1F', at + 1);
      bySubfield += translated(alone.substr(at, next == std::string::npos ? next : next - at));
      at = next;
    }
    EXPECT_EQ(bySubfield, whole);
  }
}

TEST(Marc8FieldPieces, LatinHalves) {
  EXPECT_TRUE(Marc8BasicLatinBelow80("s"));
  EXPECT_FALSE(Marc8BasicLatinBelow80("(N"));
  EXPECT_FALSE(Marc8BasicLatinBelow80("(!E"));
  EXPECT_FALSE(Marc8BasicLatinBelow80("p"));
  EXPECT_TRUE(Marc8ExtendedLatinFrom80("s"));
  EXPECT_TRUE(Marc8ExtendedLatinFrom80(")!E"));
  EXPECT_FALSE(Marc8ExtendedLatinFrom80(")Q"));
  EXPECT_FALSE(Marc8ExtendedLatinFrom80("$)1"));
}

}  // namespace
}  // namespace tamsel
