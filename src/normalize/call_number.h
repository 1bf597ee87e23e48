#pragma once
// Normalized call numbers: the form under which the catalogue keeps call
// numbers for searching and sorting, chosen by the call-number type code.
#include <string>
#include <string_view>

namespace tamsel {

// Normalized form of a call number. The type code is compared exactly:
// "1"/"D" Dewey, "0"/"2"/"L"/"N" LC and NLM, "3"/"S" SuDoc, anything else
// the generic upper-cased form. characterSet is the record's output set
// ('U' for UTF-8; the others are read one octet to a character where the
// forms say so). Never throws: a form that cannot be built gives "".
std::string NormalizeCallNumber(std::string_view sCallNumber, std::string_view sCallNumbertype,
                                char characterSet = 'U');

// The individual forms, for callers that already know the form they want.
std::string GenericCallNumberForm(std::string_view callNumber, bool utf8);
std::string DeweyCallNumberForm(std::string_view callNumber, bool utf8);
std::string SudocCallNumberForm(std::string_view callNumber, bool utf8);
std::string LcNlmCallNumberForm(std::string_view callNumber, bool utf8);

// Call numbers and forms longer than this do not fit the 16-bit positions
// the forms are defined with; such a call number gives "".
inline constexpr std::size_t kMaxCallNumberOctets = 32767;

}  // namespace tamsel
