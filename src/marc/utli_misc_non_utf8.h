#pragma once
// UtliMiscNonUtf8: small helpers on plain octet text that know nothing of
// records or character sets. Hold no state.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_interfaces.h"

namespace tamsel::UtliMiscNonUtf8 {

// Cuts the text before the first separator off into `token`; `text` keeps
// what follows the separator. Without a separator the token is the whole text
// and the text becomes "". An empty separator takes the whole text as token.
void SplitNextToken(std::string& text, std::string& token, std::string_view separator);

// Each octet as two upper-case hexadecimal digits, high half first.
std::string TextToHexPairs(std::string_view text);

// Two characters at a time, each pair read as a hexadecimal number becoming
// one octet; a pair that is not wholly hexadecimal gives the value of the
// digits it begins with ("EG" gives 0x0E, "GE" gives 0); a last single
// character is read alone.
std::string HexPairsToText(std::string_view text);

// Octet i of the text to element i of the array, then elements from the
// text's length up to size - 1 set to 0. The array must have room for
// max(text length, size) elements.
void StringToByteArray(std::string_view text, int size, std::uint8_t* octets);

// The earlier of two search positions where 0 means "not found".
long LesserNonZero(long a, long b);

// True when the text, upper-cased and trimmed, is made of "IVXLCDM." with at
// least one letter.
bool IsRomanNumeral(std::string_view text);

// The OCLC number the text holds, with the prefix ("ocm", "ocn", "on") when
// `prefix`, padded to eight digits when `pad` (numbers up to 99,999,999) and
// "(OCoLC)" in front when `qualifier`; the text unchanged when it holds no
// OCLC number.
std::string NormalizeOclcNumber(std::string_view text, bool pad, bool prefix, bool qualifier);

// The text of a return code of the batch-cataloguing component; "Return
// value not defined" for any code outside its table, negative ones included.
std::string BatchReturnCodeText(int code);

// Selects the whole text of a text box that holds any.
void SelectAllText(TextBoxControl& textBox);

// Centres a window on its screen.
void CenterForm(WindowFrame& window);

}  // namespace tamsel::UtliMiscNonUtf8
