#pragma once
// Record text as RTF: characters outside printable ASCII as RTF Unicode
// escapes, the subfield delimiter as a double dagger and its code, RTF's
// own special characters escaped; on request a one-paragraph document.
#include <string>
#include <string_view>

namespace tamsel {

class Utf8MarcRecordClass;

// Appends UTF-8 text as RTF text. Each well-formed character of two or more
// octets (and each octet of 0x80 or more that is not part of one, read as
// the Latin-1 character of its value) becomes "\u", its UTF-16 code unit as
// RTF's signed 16-bit number and "?"; a character outside plane 0 becomes
// its two surrogates so. The delimiter becomes "\u8225?" followed by the
// next octet as it is; a backslash "\u92?"; braces are escaped when
// `escapeBraces`.
void AppendUtf8AsRtf(std::string& out, std::string_view utf8Text, bool escapeBraces);

// The head of the one-field RTF document up to and including the font size
// ("\fs" and twice `iFontSizeInPoints`) and its blank; the document is this
// head, the RTF text and kRtfFieldDocumentEnd. A font size whose double does
// not fit RTF's 16-bit number raises the overflow error.
std::string RtfFieldDocumentHead(int iFontSizeInPoints);
inline constexpr std::string_view kRtfFieldDocumentEnd = "\\par}";

// Twice a font size in points (RTF's half-points), refused with the
// overflow error when it does not fit a 16-bit signed number.
int RtfHalfPoints(int iFontSizeInPoints);

// TranslateMarc2RTF: the RTF text of one field text of the record. A text
// of a record that is not in UTF-8 is first translated to UTF-8 as a field
// of the current field's tag and indicators. bTranslateBackslashes is kept
// for callers: a backslash is always escaped, since a bare one would start
// an RTF control word.
std::string TranslateMarc2RTF(Utf8MarcRecordClass& record, std::string_view sIn, bool bIncludeRtfWrapper = false,
                              int iFontSizeForRtfInPoints = 10, bool bTranslateCurlyBraces = true,
                              bool bTranslateBackslashes = true);

}  // namespace tamsel
