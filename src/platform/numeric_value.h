#pragma once
// The platform's reading of a number at the start of a text, and the
// conversions of such a number to a whole number and back to text.
#include <string>
#include <string_view>

namespace tamsel {

// The number that a text begins with. Blanks, tabs and line feeds are skipped
// wherever they stand; a sign, a decimal point and an exponent ("E" or "D")
// are accepted; "&H" and "&O" introduce hexadecimal and octal digits, read as
// a 16-bit signed value up to FFFF and as a 32-bit signed one up to FFFFFFFF
// ("&HFFFF" is -1, "&H10000" is 65536). Reading stops at the first character
// that cannot continue the number; a text without a number gives 0; a number
// too large for a double gives plus or minus infinity. Never throws.
double Val(std::string_view text);

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// RoundHalfEven, clamped to the range of int; NaN gives 0.
int RoundToInt(double value);

// RoundToInt(Val(text)): the whole number a text begins with.
int ValInt(std::string_view text);

// Decimal text of a whole number with a leading blank when it is not
// negative (" 5", "-5"), as the platform prints numbers.
std::string Str(long long value);

}  // namespace tamsel
