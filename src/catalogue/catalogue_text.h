#pragma once
// Small text helpers of the catalogue layer: number forms of the layer's
// messages, hexadecimal pairs, tokens and the place of debug files.
#include <string>
#include <string_view>

namespace tamsel {

// Version of the program, as "major.minor.revision".
inline constexpr const char* kProgramVersion = "0.1.0";

// Decimal digits led by a blank for zero or more, by "-" below zero.
std::string SignForm(long long value);

// Each pair of hexadecimal digits as one octet ("E4BA99" gives three octets);
// a character that is not a digit counts as 0.
std::string HexPairsToOctets(std::string_view hex);

// Each octet as two upper-case hexadecimal digits.
std::string OctetsToHexPairs(std::string_view octets);

// Moves the text before the first separator into token and keeps the rest;
// without a separator the token takes the whole text.
void SplitNextTokenLocal(std::string& text, std::string& token, std::string_view separator);

// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);

// The whole number at the start of the text (after blanks, with a sign); 0
// when there is none. Saturates instead of overflowing.
long long LeadingNumber(std::string_view text);

// A file in the platform's temporary folder; debug logs and traces go there.
std::string TempFolderPath(std::string_view fileName);

// Truth text: "TRUE", "YES", "Y", "T", "1" or "-1", case and surrounding
// blanks aside.
bool IsTrueText(std::string_view text);

// The value with every apostrophe doubled, safe between apostrophes in SQL.
std::string SqlQuoted(std::string_view value);

}  // namespace tamsel
