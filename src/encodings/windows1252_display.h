#pragma once
// Record text as display text for programs that show Windows-1252: the
// delimiter as a visible "|", letters with marks precomposed, MARC's special
// characters as their Windows-1252 characters or short texts.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// The octet that stands for a character without a display in flavours 2 and 9.
inline constexpr char kUnmatchedMarker = '\x95';

// Marc2MsoftAscii: text of the record (UTF-8 when its output set is UTF-8,
// else 8-bit) in display flavour 1 (Windows-1252, unmatched characters
// dropped), 9 (Windows-1252, unmatched shown as 0x95) or 2 (for UTF-8 text:
// UTF-8 with the letters of code page 1252 precomposed; for 8-bit text: as
// 9). Other flavours act as 2 without the marker. A letter and a combining
// mark that make a 1252 letter are that letter in every flavour, so a record
// shows alike whether it is held in MARC-8 or in UTF-8. A UTF-8 character
// that code page 1252 holds and no table names is its own 1252 octet in
// flavours 1 and 9 and stays as it is in the others. In 8-bit text an
// escape to another set is no character: the characters of that set (read
// where the field translation reads them) show as the UTF-8 text of the
// record shows them in the same flavour, written in code page 1252, and an
// escape that names no set is unmatched. In MARC-8 proper the characters of
// extended Latin do so too in flavour 2 (the soft sign an apostrophe, the
// ligatures spelled); the codes of the single-byte variants keep their
// display.
std::string Marc2MsoftAscii(const Utf8MarcRecordClass& record, std::string_view sIn, int sFlavor);

}  // namespace tamsel
