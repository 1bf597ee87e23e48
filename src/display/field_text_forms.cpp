// Field and subfield text forms: each form a short pipeline of the record's
// string helpers and one encoder.
#include "display/field_text_forms.h"

#include <algorithm>

#include "cathelpers/saco_proposal.h"
#include "chardata/marc8_escape.h"
#include "charsets/marc8_field_pieces.h"
#include "display/hex_display.h"
#include "display/plain_text.h"
#include "encodings/diacritic_labels.h"
#include "encodings/rtf_output.h"
#include "encodings/windows1252_display.h"
#include "marc/utf8_marc_record.h"
#include "platform/string_basics.h"

namespace tamsel {

namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

// The record's AddSpacesAroundDelimiters of the text, with each delimiter
// written as `delimiter`, into `out` in one pass. It agrees with the
// record's helper whenever no delimiter follows a delimiter; otherwise
// false, and the caller takes the helpers' road.
bool SpaceDelimiters(std::string_view text, char delimiter, std::string& out) {
  out.clear();
  out.reserve(text.size() + text.size() / 4 + 4);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != kDelimiter) {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 == n) {
      out.push_back(delimiter);  // a delimiter as the last octet gets no blanks
      break;
    }
    if (text[i + 1] == kDelimiter) return false;
    if (i > 0) out.push_back(' ');
    out.push_back(delimiter);
    out.push_back(text[i + 1]);
    out.push_back(' ');
    ++i;
  }
  return true;
}

// The subfields a form shows. The Windows-1252 forms of a field held in
// MARC-8 with escapes (`readAlone`) pick subfields and show the delimiter as
// another character, so each subfield is made to read alone as it reads in
// the field. A subfield of nothing but escape sequences reads as no text:
// the record held in UTF-8 holds no such subfield, and the forms show none.
std::string Subfields(Utf8MarcRecordClass& record, std::string_view include, std::string_view exclude,
                      bool readAlone) {
  if (!readAlone || record.Utf8Output() || record.FldIsControl())
    return record.FldTextWithOnlyCertainSubfields(include, exclude);
  const std::string text = record.FldText();
  if (text.find(kMarc8Escape) == std::string::npos) return record.FldTextWithOnlyCertainSubfields(include, exclude);
  const std::string alone = Marc8SubfieldsReadAlone(text);
  // Picked as FldTextWithOnlyCertainSubfields picks them.
  const std::string_view in = include.empty() ? kEverySubfieldCode : include;
  std::string out;
  // The subfields of `alone` and of `text` go in step, one for one.
  std::size_t held = text.find(kDelimiter);
  for (std::size_t at = alone.find(kDelimiter); at != std::string::npos;) {
    const std::size_t next = alone.find(kDelimiter, at + 1);
    const std::size_t heldNext = held == std::string::npos ? held : text.find(kDelimiter, held + 1);
    const std::string_view subfield = std::string_view(alone).substr(at, next == std::string::npos ? next : next - at);
    const bool onlyEscapes =
        subfield.size() <= 2 && held != std::string::npos && std::min(heldNext, text.size()) - held > 2;
    if (!onlyEscapes && subfield.size() >= 2 && in.find(subfield[1]) != std::string_view::npos &&
        exclude.find(subfield[1]) == std::string_view::npos)
      out += subfield;
    at = next;
    held = heldNext;
  }
  return out;
}

// Selected text with blanks around the delimiters ("selected text").
std::string SelectedText(Utf8MarcRecordClass& record, std::string_view include, std::string_view exclude,
                         bool readAlone = false) {
  const std::string selected = Subfields(record, include, exclude, readAlone);
  std::string spaced;
  if (SpaceDelimiters(selected, kDelimiter, spaced)) return spaced;
  return record.AddSpacesAroundDelimiters(selected);
}

// Selected text with blanks around the delimiters and each delimiter shown
// as "|" ("selected text, bar codes").
std::string SelectedTextWithBars(Utf8MarcRecordClass& record, std::string_view include, std::string_view exclude,
                                 bool readAlone = false) {
  const std::string selected = Subfields(record, include, exclude, readAlone);
  std::string spaced;
  if (SpaceDelimiters(selected, '|', spaced)) return spaced;
  return record.RemoveDelimiters(record.AddSpacesAroundDelimiters(selected), "|");
}

std::string BlankCodes(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveDelimiters(text, "");
}

std::string Squeezed(const Utf8MarcRecordClass& record, std::string_view text) {
  return record.RemoveRepeatedCharacters(text, " ");
}

std::string Trimmed(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') + 1 - b));
}

std::string Wrapped(std::string body, bool wrapper, int fontSize) {
  if (!wrapper) return body;
  std::string out = RtfFieldDocumentHead(fontSize);
  out += body;
  out += kRtfFieldDocumentEnd;
  return out;
}

// NACO (13) or catalogue (14) walk: each chosen subfield as a blank, the
// delimiter, the code, a blank and its stored normalized text.
std::string NormalizedWalk(Utf8MarcRecordClass& record, bool naco, std::string_view include,
                           std::string_view exclude) {
  std::string out;
  auto occurs = [](std::string_view code, std::string_view list) {
    return !list.empty() && list.find(code) != std::string_view::npos;
  };
  for (bool more = record.SfdMoveFirst(true); more; more = record.SfdMoveNext(true)) {
    const std::string code = record.SfdCode();
    if (!occurs(code, include) || occurs(code, exclude)) continue;
    out += ' ';
    out += kDelimiter;
    out += code;
    out += ' ';
    out += naco ? record.SfdNormNaco() : record.SfdNorm();
  }
  return out;
}

// The SACO walk (form 4): every live subfield except the control subfields
// $0 to $9 and $w, as the proposal text of the cataloguing helpers with its
// parentheses written plainly again.
std::string SacoWalk(Utf8MarcRecordClass& record) {
  constexpr std::string_view kLeftOut = "0123456789w";
  std::string walked;
  for (bool more = record.SfdMoveFirst(true); more; more = record.SfdMoveNext(true)) {
    const std::string code = record.SfdCode();
    if (code.empty() || kLeftOut.find(code) != std::string_view::npos) continue;
    walked += kDelimiter;
    walked += code;
    walked += record.SfdText();
  }
  return Replace(Replace(Marc2SacoProposal(record, walked), "{(}", "("), "{)}", ")");
}

}  // namespace

std::string FldTextFormatted(Utf8MarcRecordClass& record, int iOutput, bool bIncludeRtfWrapper,
                             int iRtfFontSizeInPoints, std::string_view include, std::string_view exclude) {
  if (record.FldPointer() < 0) return {};
  // Form codes are unsigned: a negative one is like one above 15.
  const unsigned form = static_cast<unsigned>(iOutput);
  switch (form) {
    case 0: {
      const std::string text = SelectedTextWithBars(record, include, exclude);
      std::string out;
      out.reserve(text.size() + text.size() / 2);
      AppendHexDisplay(out, text, record.Utf8Output());
      return out;
    }
    case 1:
      return Trimmed(
          Marc2MsoftAscii(record, Squeezed(record, SelectedTextWithBars(record, include, exclude, true)), 1));
    case 2:
      return Marc2MsoftAscii(record, SelectedTextWithBars(record, include, exclude, true), 2);
    case 3:
      return SelectedTextWithBars(record, include, exclude);
    case 4:
      return SacoWalk(record);
    case 5:
      return FldTextFormatted(record, record.FldTag() == "880" ? 3 : 0, bIncludeRtfWrapper, iRtfFontSizeInPoints,
                              include, exclude);
    case 7:
      return Marc2MsoftAscii(
          record, Squeezed(record, BlankCodes(record, SelectedText(record, include, exclude, true))), 1);
    case 8:
      return Trimmed(Marc2MsoftAscii(
          record, Squeezed(record, BlankCodes(record, SelectedText(record, include, exclude, true))), 1));
    case 9:
      return Marc2MsoftAscii(record, SelectedTextWithBars(record, include, exclude, true), 9);
    case 10:
      if (bIncludeRtfWrapper) RtfHalfPoints(iRtfFontSizeInPoints);
      return Wrapped(TranslateMarc2RTF(record, SelectedText(record, include, exclude)), bIncludeRtfWrapper,
                     iRtfFontSizeInPoints);
    case 11:
      if (bIncludeRtfWrapper) RtfHalfPoints(iRtfFontSizeInPoints);
      return Wrapped(TranslateMarc2RTF(record, TranslateDiacriticsIntoLabels(record, SelectedText(record, include, exclude))),
                     bIncludeRtfWrapper, iRtfFontSizeInPoints);
    case 12:
      if (bIncludeRtfWrapper) RtfHalfPoints(iRtfFontSizeInPoints);
      return Wrapped(Trimmed(TranslateMarc2RTF(
                         record, Squeezed(record, BlankCodes(record, SelectedText(record, include, exclude))))),
                     bIncludeRtfWrapper, iRtfFontSizeInPoints);
    case 13:
    case 14:
      if (bIncludeRtfWrapper) RtfHalfPoints(iRtfFontSizeInPoints);
      return Wrapped(TranslateMarc2RTF(record, Trimmed(NormalizedWalk(record, form == 13, include, exclude))),
                     bIncludeRtfWrapper, iRtfFontSizeInPoints);
    case 15:
      return Marc2Utf16Display(record, SelectedTextWithBars(record, include, exclude));
    default:
      return {};
  }
}

namespace {

// The current subfield's text as a Windows-1252 form shows it: in a field
// held in MARC-8 with escapes, read alone as it reads in the field.
std::string SubfieldTextReadAlone(Utf8MarcRecordClass& record) {
  const std::string text = record.SfdText();
  if (record.Utf8Output()) return text;
  const std::string field = record.FldText();
  if (field.find(kMarc8Escape) == std::string::npos) return text;
  // Which live subfield of the field's text is the current one.
  std::size_t index = 0;
  {
    using Keeper = Utf8MarcRecordClass::CursorKeeper;
    const Keeper keep(record, Keeper::kSubfield | Keeper::kSubfieldSearch);
    const int current = record.SfdPointer();
    bool found = false;
    for (bool more = record.SfdMoveFirst(true); more && !found; more = record.SfdMoveNext(true)) {
      if (record.SfdPointer() == current)
        found = true;
      else
        ++index;
    }
    if (!found) return text;
  }
  const std::string alone = Marc8SubfieldsReadAlone(field);
  std::size_t at = alone.find(kDelimiter);
  for (; at != std::string::npos && index > 0; --index) at = alone.find(kDelimiter, at + 1);
  if (at == std::string::npos || at + 2 > alone.size()) return text;
  const std::size_t next = alone.find(kDelimiter, at + 1);
  return alone.substr(at + 2, next == std::string::npos ? next : next - at - 2);
}

}  // namespace

std::string SfdTextFormatted(Utf8MarcRecordClass& record, int iOutput) {
  if (record.FldPointer() < 0 || record.SfdPointer() < 0) return {};
  const std::string code = record.SfdCode();
  if (code.empty()) return {};  // the cursor stands before the first subfield
  auto subfieldText = [&] { return record.AddSpacesAroundDelimiters(record.SfdText()); };
  auto shownText = [&] { return record.AddSpacesAroundDelimiters(SubfieldTextReadAlone(record)); };
  auto shownWithBars = [&] { return record.RemoveDelimiters(shownText(), "|"); };
  auto withBars = [&] { return record.RemoveDelimiters(subfieldText(), "|"); };
  switch (static_cast<unsigned>(iOutput)) {
    case 0:
      return Marc2HexDisplay(record, withBars());
    case 1:
      return Marc2MsoftAscii(record, shownWithBars(), 1);
    case 2:
      return Marc2MsoftAscii(record, shownWithBars(), 2);
    case 3:
      return withBars();
    case 4:
      return SacoWalk(record);
    case 5:
      return SfdTextFormatted(record, record.FldTag() == "880" ? 3 : 0);
    case 7:
      return Marc2PlainText(record, record.SfdText());
    case 8:
      return Marc2MsoftAscii(record, BlankCodes(record, shownText()), 1);
    case 9:
      return Marc2MsoftAscii(record, shownWithBars(), 9);
    case 15:
      return Marc2Utf16Display(record, record.SfdText());
    default:
      return {};
  }
}

}  // namespace tamsel
