#pragma once
// Translation of MARC field text between MARC-8 and UTF-8. A record object
// owns one translator: it carries the record's character-set state that the
// translations read (input and output set, the directional-mark pattern for
// 880 fields, the double-width diacritic choice) and the pending-mark list
// that the two directions and the display conversions share.
#include <string>
#include <string_view>

#include "charsets/character_set.h"
#include "charsets/combining_marks.h"

namespace tamsel {

class FieldTextTranslator {
 public:
  // The record's input set (read by the per-character translation: the
  // variant "V" selects the variant codes).
  CharacterSet characterSetIn = CharacterSet::kMarc8;
  // The record's output set (read by the UTF-8 to MARC-8 direction).
  CharacterSet characterSetOut = CharacterSet::kMarc8;
  // Set when the output set was given as "ULC": Hebrew and Arabic 880
  // fields get directional marks.
  bool lcPattern = false;
  bool useDoubleWidthDiacritics = false;

  CombiningMarkList& PendingMarks() { return marks_; }

  // --- MARC-8 to UTF-8 ---

  // One field: tag, indicators (two characters, corrected in place when a
  // nonfiling count included combining marks) and text (delimiter, code and
  // data of each subfield, or a control field's data). changed and error are
  // set, never cleared.
  void TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                  std::string& sIndicators, std::string& sField, bool& bChanged, bool& bError);

  // Where, in the field text the last TranslateMarc2Utf8OneField was given,
  // the first octet stands that it wrote as a "[MARC+..]" marker (no set
  // makes a character of it, or it is the tail of a three-octet character
  // cut short); npos when it wrote none.
  std::size_t FirstMarkedOctet() const { return fieldMarkedAt_; }

  // True when TranslateMarc2Utf8OneField leaves a field whose text is plain
  // (IsPlainMarc8Text) exactly as it is: no nonfiling count to correct and
  // no directional-mark pattern to apply.
  bool KeepsPlainMarc8Field(std::string_view sMarcRecordFormat, std::string_view sTag,
                            std::string_view sIndicators) const;

  // One piece of MARC-8 text without escape sequences under the G0 and G1
  // set codes.
  void TranslateMarc2Utf8Text(std::string_view sMarc8CharacterSetCode0, std::string_view sMarc8CharacterSetCode1,
                              std::string_view sTag, std::string& sText, bool& bChanged, bool& bError);

  // --- UTF-8 to MARC-8 ---

  // One field's UTF-8 text to MARC-8 for characterSetOut. The short set
  // codes used in 880 fields are added to sMarc8CharacterSetCodes, each once,
  // framed by blanks.
  void TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag, std::string& sText,
                                  bool& bChanged, bool& bError);

  // Members of the published interface that do nothing and return at once.
  void ZZZ_TranslateMarc2Utf8OneField_Save(std::string_view, std::string_view, std::string&, std::string&, bool&,
                                           bool&) {}
  void ZZZ_TranslateMarc2Utf8OneFieldFindBreak_Save(std::string&, std::string&, std::string&, std::string&) {}
  void TranslateUtf8Text2Marc(std::string&, bool&) {}

 private:
  void TranslatePieces(std::string_view sTag, std::string_view sField, std::string& output, bool& bError);
  void TranslateUtf82MarcOneSubfield(std::string_view sTag, std::string_view piece, std::string& result,
                                     bool& changed, bool& error, std::string& setCodes, std::string& scriptList);

  CombiningMarkList marks_;
  // The first marked octet of the last field, and of the last text piece.
  std::size_t fieldMarkedAt_ = std::string_view::npos;
  std::size_t textMarkedAt_ = std::string_view::npos;
};

// The offset in a field's MARC-8 text (a control field's data, or a data
// field's subfields without its indicators) of the first octet that the
// field translation from `set` (MARC-8 or a variant) cannot make a
// character of; npos when it reads every octet.
std::size_t FirstMarc8OctetNotRead(std::string_view fieldText, CharacterSet set);

// Basic Latin (and the subfield delimiter) without escapes or numeric
// character references: text the MARC-8 to UTF-8 direction keeps as it is.
bool IsPlainMarc8Text(std::string_view text);

// Decodes numeric character references (&#xHHHH; &#DDDD;) in UTF-8 text in
// place. A reference to a control character (the structural characters
// among them) or to no character stays as written.
void TranslateMarc2Utf8HexNotation(std::string& sOut);

// The text of an 880 field with Hebrew or Arabic characters, with the
// directional marks of the LC pattern added; other texts unchanged.
std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag, std::string_view sOut);

// Completes a two-character designation read at an escape (0-based position
// escPos in text) and removes the escape sequence from the front of text.
void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& code, std::size_t escPos, std::string& text);

// The octets that hexadecimal digit pairs stand for ("414" reads as 0414).
std::string Hex2CharString(std::string_view text);

// True when every character of the UTF-8 text is in the Latin repertoire or
// is a superscript or subscript.
bool Utf8TextContainsOnlyMarc8Characters(std::string_view sIn);

// Escape code of a short set code ("1" "(B", "2" "g", ... "9" "$1"); any
// other text comes back unchanged.
std::string TranslateUtf82MarcShortCodeToLong(std::string_view sShortCharacterSetCode);

}  // namespace tamsel
