/*
 * Tests the UtliMiscNonUtf8 helpers one group at a time, judging each only by its outputs. The
 * string helpers get fixed inputs plus edge cases such as empty, odd-length or invalid text, and
 * the expected values pin down those edge rules. SplitNextToken is driven the way a caller loops
 * over it: the shortened text is passed back on each call until it is empty. The window and
 * text-box helpers run against small fakes of TextBoxControl and WindowFrame that record what the
 * helper set, so no real interface is needed.
 */
#include "marc/utli_misc_non_utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace tamsel {
namespace {

using namespace std::string_literals;
namespace U = UtliMiscNonUtf8;

// Each call must remove the token and its separator from the front of text, or this loop never
// ends. The doubled bar yields an empty token, and the final "c" is taken with no separator after
// it.
TEST(SplitNextTokenTest, WalksASeparatedList) {
  std::string text = "a|b||c";
  std::string token;
  std::vector<std::string> tokens;
  while (!text.empty()) {
    U::SplitNextToken(text, token, "|");
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(text, "");
}

// Once the trailing ", " is consumed text is already empty, so a caller's loop stops after "two"
// and gets no extra empty token. A leading separator gives an empty token first.
TEST(SplitNextTokenTest, LongerSeparatorsAndEdges) {
  std::string text = "one, two, ";
  std::string token;
  U::SplitNextToken(text, token, ", ");
  EXPECT_EQ(token, "one");
  EXPECT_EQ(text, "two, ");
  U::SplitNextToken(text, token, ", ");
  EXPECT_EQ(token, "two");
  EXPECT_EQ(text, "");

  text = "no separator";
  U::SplitNextToken(text, token, "\t");
  EXPECT_EQ(token, "no separator");
  EXPECT_EQ(text, "");

  text = "\tlead";
  U::SplitNextToken(text, token, "\t");
  EXPECT_EQ(token, "");
  EXPECT_EQ(text, "lead");
}

// With an empty separator the whole text is taken as one token and text is emptied, so a loop like
// the one above still ends.
TEST(SplitNextTokenTest, EmptySeparatorStillEndsALoop) {
  std::string text = "abc";
  std::string token;
  U::SplitNextToken(text, token, "");
  EXPECT_EQ(token, "abc");
  EXPECT_EQ(text, "");
}

TEST(HexPairsTest, TextToHexPairs) {
  EXPECT_EQ(U::TextToHexPairs("A\x1F"), "411F");
  EXPECT_EQ(U::TextToHexPairs(""), "");
  // The s suffix keeps the embedded NUL. Without it the literal would end at "\x00" and the input
  // would be empty. Output digits are upper case.
  EXPECT_EQ(U::TextToHexPairs("\x00\xFF\xE9"s), "00FFE9");
}

TEST(HexPairsTest, HexPairsToText) {
  // Lower-case digits are accepted. A lone trailing digit becomes its own octet ("41F" gives A
  // then 0x0F). A pair whose first character is not a hex digit gives a zero octet ("GE", "ZZ").
  // In "EG" only the E is used.
  const std::pair<std::string, std::string> cases[] = {
      {"411F", "A\x1F"},   {"00", "\0"s},     {"E9", "\xE9"},   {"e9", "\xE9"},
      {"0098", "\0\x98"s}, {"9", "\x09"},     {"41F", "A\x0F"}, {"EG", "\x0E"},
      {"GE", "\0"s},       {"ZZ41", "\0A"s},  {"", ""},
  };
  for (const auto& [hex, octets] : cases) {
    EXPECT_EQ(U::HexPairsToText(hex), octets) << hex;
  }
}

// All 256 octet values, NUL and values above 0x7F included, must survive the round trip unchanged.
TEST(HexPairsTest, RoundTripOfEveryOctet) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(U::HexPairsToText(U::TextToHexPairs(all)), all);
}

TEST(StringToByteArrayTest, CopiesAndZeroFills) {
  // A size of 5 copies "ab" and zero-fills up to 5 octets. The sixth octet keeps its 9, showing
  // nothing is written past the size.
  std::array<std::uint8_t, 6> octets{9, 9, 9, 9, 9, 9};
  U::StringToByteArray("ab", 5, octets.data());
  EXPECT_EQ(octets, (std::array<std::uint8_t, 6>{'a', 'b', 0, 0, 0, 9}));
  std::array<std::uint8_t, 3> shortSize{9, 9, 9};
  // With a size of 2 the test still expects all three characters of "xyz" to be written.
  U::StringToByteArray("xyz", 2, shortSize.data());
  EXPECT_EQ(shortSize, (std::array<std::uint8_t, 3>{'x', 'y', 'z'}));
}

// Zero stands for "not found", so a non-zero value beats it whatever the order, and two zeros give
// 0.
TEST(LesserNonZeroTest, ZeroMeansNotFound) {
  EXPECT_EQ(U::LesserNonZero(0, 7), 7);
  EXPECT_EQ(U::LesserNonZero(5, 0), 5);
  EXPECT_EQ(U::LesserNonZero(5, 7), 5);
  EXPECT_EQ(U::LesserNonZero(9, 7), 7);
  EXPECT_EQ(U::LesserNonZero(7, 7), 7);
  EXPECT_EQ(U::LesserNonZero(0, 0), 0);
}

// Surrounding blanks and a trailing period are accepted, but a tab, a second word, dots alone, or
// empty or blank text are not.
TEST(IsRomanNumeralTest, Cases) {
  EXPECT_TRUE(U::IsRomanNumeral(" xiv. "));
  EXPECT_TRUE(U::IsRomanNumeral("MCMXCII"));
  EXPECT_FALSE(U::IsRomanNumeral("..."));
  EXPECT_FALSE(U::IsRomanNumeral("IX A"));
  EXPECT_FALSE(U::IsRomanNumeral(""));
  EXPECT_FALSE(U::IsRomanNumeral("   "));
  EXPECT_FALSE(U::IsRomanNumeral("\tIV"));
}

TEST(NormalizeOclcNumberTest, Cases) {
  struct Case {
    const char* text;
    bool pad, prefix, qualifier;
    const char* expected;
  };
  // The qualifier flag decides whether "(OCoLC)" is kept. A qualifier of another source, as
  // "(DLC)", comes back unchanged. With prefix set, ten digits get "on" and eight get "ocm".
  // Without prefix, leading zeros go unless pad is set, so "0012345" padded becomes "00012345".
  const Case cases[] = {
      {"(OCoLC)ocm00012345", true, true, false, "ocm00012345"},
      {"(OCoLC)ocm00012345", true, true, true, "(OCoLC)ocm00012345"},
      {"(DLC)12345", true, true, true, "(DLC)12345"},
      {"ocn123456789", false, true, false, "ocn123456789"},
      {"ocn123456789", true, true, false, "ocn123456789"},
      {"1234567890", false, true, false, "on1234567890"},
      {"000", true, true, true, "000"},
      {"(OCoLC)0012345", false, false, false, "12345"},
      {"(OCoLC)0012345", true, false, false, "00012345"},
      {"(OCoLC)0012345", true, false, true, "(OCoLC)00012345"},
      {"(OCoLC)", true, true, true, "(OCoLC)"},
      {"(ocolc)99999999", false, true, false, "ocm99999999"},
      {"(OCLC) 1 2 3", false, true, false, "ocm123"},
      {")12", false, true, false, "ocm12"},
      {"on1234567890", true, false, true, "(OCoLC)1234567890"},
      {"ocm 00001234 ", true, true, false, "ocm00001234"},
      {"(XX)(OCoLC)5", false, false, false, "(XX)(OCoLC)5"},
      {"abc", true, true, true, "abc"},
      {"", true, true, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(U::NormalizeOclcNumber(c.text, c.pad, c.prefix, c.qualifier), c.expected)
        << c.text << " pad=" << c.pad << " prefix=" << c.prefix << " qualifier=" << c.qualifier;
  }
}

// Reports a fixed text length and records the selection it is given, with -1 meaning never set.
// With fail set, SetSelStart throws, so the test can check that the exception does not escape
// SelectAllText.
class FakeTextBox : public TextBoxControl {
 public:
  explicit FakeTextBox(int length, bool fail = false) : length_(length), fail_(fail) {}
  int TextLength() const override { return length_; }
  void SetSelStart(int start) override {
    if (fail_) throw std::runtime_error("refused");
    selStart = start;
  }
  void SetSelLength(int length) override { selLength = length; }
  int selStart = -1;
  int selLength = -1;

 private:
  int length_;
  bool fail_;
};

TEST(SelectAllTextTest, SelectsWholeTextWhenThereIsAny) {
  FakeTextBox box(12);
  U::SelectAllText(box);
  EXPECT_EQ(box.selStart, 0);
  EXPECT_EQ(box.selLength, 12);
  // Empty text must leave the selection untouched, so selStart stays at -1.
  FakeTextBox empty(0);
  U::SelectAllText(empty);
  EXPECT_EQ(empty.selStart, -1);
  FakeTextBox refusing(3, true);
  EXPECT_NO_THROW(U::SelectAllText(refusing));
}

// A 400 by 300 window on a 1920 by 1080 screen, with Move recording the new corner.
class FakeWindow : public WindowFrame {
 public:
  int Width() const override { return 400; }
  int Height() const override { return 300; }
  void Move(int newLeft, int newTop) override {
    left = newLeft;
    top = newTop;
  }
  int ScreenWidth() const override { return 1920; }
  int ScreenHeight() const override { return 1080; }
  int left = 0;
  int top = 0;
};

TEST(CenterFormTest, CentresOnTheScreen) {
  FakeWindow window;
  U::CenterForm(window);
  // (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
  EXPECT_EQ(window.left, 760);
  EXPECT_EQ(window.top, 390);
}

}  // namespace
}  // namespace tamsel
