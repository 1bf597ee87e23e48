// Record character sets: the guess of a record's set, the translation of a
// held record when its output set changes, the decomposition of UTF-8 input,
// the double-width diacritics of a record, and the record's doors to the
// text-level translations of the character-set layer.
#include "charsets/character_set_guess.h"
#include "charsets/decomposition.h"
#include "charsets/double_width_diacritics.h"
#include "charsets/field_translator.h"
#include "charsets/latin_marc8_text.h"
#include "charsets/windows1252.h"
#include "marc/record_space_trim.h"
#include "marc/record_tag_kinds.h"
#include "marc/record_walk.h"
#include "marc/utf8_marc_record.h"
#include "platform/catalogue_client_preferences.h"

namespace tamsel {

namespace {

bool IsDataTag(const std::string& tag) { return tag > "009" || tag < "000"; }

// TagCompare("066", tag) without building its pattern list: a tag's "X"
// matches any digit.
bool MatchesTag066(std::string_view tag) {
  static constexpr char kWanted[] = "066";
  for (std::size_t i = 0; i < 3; ++i) {
    const char t = i < tag.size() ? tag[i] : '\0';
    if (t != kWanted[i] && t != 'X') return false;
  }
  return true;
}

bool IsFixedLengthControlTag(const std::string& tag) {
  return tag.size() == 3 && tag[0] == '0' && tag[1] == '0' && tag[2] >= '5' && tag[2] <= '8';
}

// Every field goes to the visit.
bool KeepsNone(int, const FieldEntry&, const std::string&) { return false; }

// The field's text (as RecordField::AppendText builds it) is plain MARC-8
// text, looked at in place.
bool IsPlainMarc8Field(const RecordField& field) {
  const FieldEntry& f = field.Entry();
  if (record_tags::IsControlTag(f.Tag)) {
    if (f.FirstSubfield < 0 || f.FirstSubfield > f.HighestSubfield) return true;
    return IsPlainMarc8Text(f.Subfields[static_cast<std::size_t>(f.FirstSubfield)].Text);
  }
  for (const RecordSubfield& s : field.Subfields()) {
    const std::string& code = s.Code();
    const std::string& text = s.Text();
    // A reference may begin in the code and go on in the text.
    if (!IsPlainMarc8Text(code) || !IsPlainMarc8Text(text)) return false;
    if (!code.empty() && code.back() == '&' && !text.empty() && text.front() == '#') return false;
  }
  return true;
}

// Leader/09 follows the set the passes write; written directly, since the
// leader setter would itself change the output set.
void WriteLeaderCoding(std::string& leader, char coding) {
  if (leader.size() > 9) leader[9] = coding;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string Utf8MarcRecordClass::CharacterizeCharacterSet(std::string_view sMarcRecord) {
  if (!sMarcRecord.empty()) return ::tamsel::CharacterizeCharacterSet(sMarcRecord);
  return ::tamsel::CharacterizeCharacterSet(MarcRecordInText_, CharacterEncodingScheme_ == "a");
}

// ------------------------------------------------------------ text doors

void Utf8MarcRecordClass::TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                                     std::string& sIndicators, std::string& sField,
                                                     bool& bChanged, bool& bError) {
  CharsetTranslator_.characterSetIn = InputSet();
  CharsetTranslator_.lcPattern = UseLcBidiPattern_;
  CharsetTranslator_.useDoubleWidthDiacritics = UseDoubleWidthDiacritics_;
  CharsetTranslator_.TranslateMarc2Utf8OneField(sMarcRecordFormat, sTag, sIndicators, sField, bChanged, bError);
}

void Utf8MarcRecordClass::TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag,
                                                     std::string& sText, bool& bChanged, bool& bError) {
  CharsetTranslator_.characterSetOut = CharacterSetOut_;
  CharsetTranslator_.TranslateUtf82MarcOneField(sMarc8CharacterSetCodes, sTag, sText, bChanged, bError);
}

std::string Utf8MarcRecordClass::DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged) {
  return ::tamsel::DecomposeUnicodeCharactersInString(sField, bChanged);
}

std::string Utf8MarcRecordClass::AdjustDoubleHalfDiacritics(std::string_view sIn) {
  return ::tamsel::AdjustDoubleHalfDiacritics(sIn, UseDoubleWidthDiacritics_);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8LatinText(std::string& text, bool& changed) {
  CharsetTranslator_.characterSetIn = InputSet();
  ::tamsel::TranslateMarc2Utf8LatinText(CharsetTranslator_, text, changed);
}

void Utf8MarcRecordClass::SetUpTranslation(int& Translation) {
  ByteTranslation_.characterSetOut = CharacterSetOut_;
  ByteTranslation_.SetUpTranslation(Translation);
}

void Utf8MarcRecordClass::Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged) {
  ByteTranslation_.Translate880FieldTranslateThePiece(sPiece, bChanged);
}

// ------------------------------------------------ translation of a record

void Utf8MarcRecordClass::TranslateHeldRecord(CharacterSet from, CharacterSet to) {
  // While the passes run, CharacterSetIn reports the set translated from.
  const std::optional<CharacterSet> remembered = CharacterSetOfRecord_;
  CharacterSetOfRecord_ = from;
  TranslateRecordCharacterSet(from, to);
  CharacterSetOfRecord_ = remembered;
}

void Utf8MarcRecordClass::TranslateRecordCharacterSet(CharacterSet from, CharacterSet to) {
  using enum CharacterSet;
  MarcRecordTranslated_ = false;
  const bool marc8From = IsMarc8Family(from);
  const bool marc8To = IsMarc8Family(to);
  int direction = -1;
  if (from == kMarc8 && to == kMarc8VariantO) direction = ByteTranslation::kM2O;
  if (from == kMarc8 && to == kMarc8VariantV) direction = ByteTranslation::kM2V;
  if (from == kMarc8VariantO && to == kMarc8) direction = ByteTranslation::kO2M;
  if (from == kMarc8VariantO && to == kMarc8VariantV) direction = ByteTranslation::kO2V;
  if (from == kMarc8VariantV && to == kMarc8VariantO) direction = ByteTranslation::kV2O;
  if (from == kMarc8VariantV && to == kMarc8) {
    // A record started empty in "V" keeps its octets.
    if (MarcRecordInText_.empty()) return;
    direction = ByteTranslation::kV2M;
  }
  if (direction >= 0) {
    SetUpTranslation(direction);
    TranslateRecordWithTable();
  } else if (marc8From && to == kUtf8) {
    TranslateRecordMarc8ToUtf8();
  } else if (from == kUtf8 && marc8To) {
    TranslateRecordUtf8ToMarc8();
  } else if (from == kUtf8 && to == kWindows1252) {
    // Windows Latin-1 is held as Windows-1252, not as MARC-8.
    TranslateRecordUtf8ToLatin1();
  } else if (marc8From && to == kWindows1252) {
    TranslateRecordMarc8ToUtf8();
    const bool translated = MarcRecordTranslated_;
    TranslateRecordUtf8ToLatin1();
    MarcRecordTranslated_ = MarcRecordTranslated_ || translated;
  } else if (from == kWindows1252 && to == kUtf8) {
    TranslateRecordLatin1ToUtf8();
  } else if (from == kWindows1252 && marc8To) {
    TranslateRecordLatin1ToMarc8();
  }
}

// One whole-record translation. `visit` gets each field the record had on
// entry, its index, tag, indicators and text loaded (fields it adds are not
// visited): into UTF-8 every field but the fixed-length control fields, with
// the output flag reading UTF-8 meanwhile; out of UTF-8 only the data fields.
// A field that `keeps` (index, entry, indicators) says the visit would leave
// as it is, untouched, is passed by without building its text.
// Then the 066 fields go, `finish` runs, and leader/09 tells the new coding;
// the cursor ends where it was.
//
// The walk is the cursor's (FldMoveTop, then FldMoveNext over deleted
// fields) without making each field current: most fields translate to what
// they were, and a visit that changes one makes it current first
// (FocusField). The texts are built in buffers kept across fields.
template <class Keeps, class Visit, class Finish>
void Utf8MarcRecordClass::TranslateEveryField(bool toUtf8, Keeps&& keeps, Visit&& visit, Finish&& finish) {
  const bool savedFlag = Utf8Output_;
  struct RestoreFlag {
    bool& flag;
    bool value;
    ~RestoreFlag() { flag = value; }
  } restoreFlag{Utf8Output_, savedFlag};
  const CursorKeeper keeper(*this);
  if (toUtf8) Utf8Output_ = true;
  const int count = FldCount_;
  auto next = [this](int i) { return Fields_[static_cast<std::size_t>(i)].NextField; };
  int first = FldFirst_;
  while (first != -1 && Fields_[static_cast<std::size_t>(first)].Deleted) {
    LetEventsRun();
    first = next(first);
  }
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  std::string tag, indicators, text;
  for (int i = first == -1 ? -1 : FldFirst_; i != -1; i = next(i)) {
    const FieldEntry& f = Fields_[static_cast<std::size_t>(i)];
    if (f.Deleted) {
      LetEventsRun();
      continue;
    }
    if (i >= count) continue;
    if (toUtf8 ? IsFixedLengthControlTag(f.Tag) : !IsDataTag(f.Tag)) continue;
    if (f.IsControl || record_tags::IsControlTag(f.Tag))
      indicators.clear();
    else
      indicators = f.Indicators;
    if (keeps(i, f, indicators)) continue;
    tag = f.Tag;
    text.clear();
    RecordField(*this, f, i).AppendText(text);
    visit(i, tag, indicators, text);
  }
  DeleteEvery066();
  finish();
  WriteLeaderCoding(Leader_, toUtf8 ? 'a' : ' ');
}

void Utf8MarcRecordClass::FocusField(int index) {
  SetFldPointer(index);
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
}

// `while (FldFindFirst("066")) FldDelete();`. A record without a 066 (the
// usual one) is spared the search: the cursor and the search are left as
// the search that finds nothing leaves them.
void Utf8MarcRecordClass::DeleteEvery066() {
  static constexpr std::string_view k066 = "066";
  int last = -1;
  int deleted = 0;
  for (int i = FldFirst_; i != -1; i = Fields_[static_cast<std::size_t>(i)].NextField) {
    const FieldEntry& f = Fields_[static_cast<std::size_t>(i)];
    if (!f.Deleted && MatchesTag066(f.Tag)) {
      while (FldFindFirst(k066)) FldDelete();
      return;
    }
    if (f.Deleted) ++deleted;
    last = i;
  }
  LetEventsRun();
  for (; deleted > 0; --deleted) LetEventsRun();
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  FldFindText_.clear();
  FldFindTags_.assign(k066);
  if (last != -1) SetFldPointer(last);
  SetFldPointer(-1);
}

void Utf8MarcRecordClass::TranslateRecordMarc8ToUtf8() {
  CharsetTranslator_.characterSetIn = InputSet();
  CharsetTranslator_.lcPattern = UseLcBidiPattern_;
  CharsetTranslator_.useDoubleWidthDiacritics = UseDoubleWidthDiacritics_;
  TranslateEveryField(
      true,
      [this](int index, const FieldEntry& field, const std::string& indicators) {
        return CharsetTranslator_.KeepsPlainMarc8Field(MarcRecordFormat_, field.Tag, indicators) &&
               IsPlainMarc8Field(RecordField(*this, field, index));
      },
      [this](int index, std::string& tag, std::string& indicators, std::string& text) {
        bool changed = false, error = false;
        CharsetTranslator_.TranslateMarc2Utf8OneField(MarcRecordFormat_, tag, indicators, text, changed, error);
        if (changed) {
          FocusField(index);
          FldChange(tag, indicators, text);
          MarcRecordTranslated_ = true;
        }
      },
      [] {});
}

void Utf8MarcRecordClass::TranslateRecordUtf8ToMarc8() {
  CharsetTranslator_.characterSetOut = CharacterSetOut_;
  std::string codes;
  TranslateEveryField(
      false, KeepsNone,
      [this, &codes](int index, std::string& tag, std::string&, std::string& text) {
        bool changed = false, error = false;
        CharsetTranslator_.TranslateUtf82MarcOneField(codes, tag, text, changed, error);
        if (changed) {
          FocusField(index);
          SetFldText(text);
          MarcRecordTranslated_ = true;
        }
      },
      [this, &codes] {
        // Field 066 names the sets that the 880 fields use.
        const std::string list = record_text::Trimmed(RemoveRepeatedCharacters(codes, " "));
        const std::string designators = ScriptDesignatorList(list, std::string(1, kDelimiter) + "c");
        if (!designators.empty()) FldAddGeneric("066", "  ", designators);
      });
}

void Utf8MarcRecordClass::TranslateRecordWithTable() {
  const int count = FldCount_;
  std::string text;
  if (!FldMoveTop()) return;
  while (FldMoveNext(true)) {
    if (FldPointer_ >= count || FldIsControl()) continue;
    const CursorKeeper visited(*this);
    text = FldText();
    bool changed = false;
    if (text.find(kEscape) != std::string::npos && FldTag() == "880")
      ByteTranslation_.Translate880FieldWithTable(text, changed);
    else
      ByteTranslation_.TranslateTextWithTable(text, changed);
    if (changed) {
      FldChange(FldTag(), FldInd(), text);
      MarcRecordTranslated_ = true;
    }
  }
}

// Windows-1252 to MARC-8 runs as the single-byte direction "L2M", whose
// table stays empty: the direction converts each text as a whole.
void Utf8MarcRecordClass::TranslateRecordLatin1ToMarc8() {
  if (ByteTranslation_.TranslationDirection() != "L2M") ByteTranslation_.SetUpLatin1ToMarc8();
  ByteTranslation_.characterSetOut = CharacterSetOut_;
  TranslateRecordWithTable();
}

void Utf8MarcRecordClass::TranslateRecordLatin1ToUtf8() {
  TranslateEveryField(
      true, KeepsNone,
      [this](int index, std::string& tag, std::string& indicators, std::string& text) {
        std::string utf8 = MsoftAscii2Marc(text, true);
        if (utf8 != text) {
          FocusField(index);
          FldChange(tag, indicators, utf8);
          MarcRecordTranslated_ = true;
        }
      },
      [] {});
}

void Utf8MarcRecordClass::TranslateRecordUtf8ToLatin1() {
  TranslateEveryField(
      false, KeepsNone,
      [this](int index, std::string&, std::string&, std::string& text) {
        std::string latin1 = Utf8ToWindows1252(text);
        if (latin1 != text) {
          FocusField(index);
          SetFldText(latin1);
          MarcRecordTranslated_ = true;
        }
      },
      [] {});
}

// ---------------------------------------------- decomposition on input

void Utf8MarcRecordClass::DecomposeUnicodeCharactersInRecord() {
  CharactersDecomposed_ = false;
  if (RegistryBypass_) return;
  if (!RegistryRead_) {
    RegistryRead_ = true;
    if (ReferringToZerudidIsOK_ && UpperAscii(BypassAutoDecomposePreference()) == "TRUE") {
      RegistryBypass_ = true;
      return;
    }
  }
  // Most records hold nothing to decompose: look before building any text.
  bool any = false;
  for (const FieldEntry& f : Fields_) {
    if (f.Deleted || !IsDataTag(f.Tag)) continue;
    for (int i = 0; i <= f.HighestSubfield && !any; ++i) {
      const SubfieldEntry& sf = f.Subfields[static_cast<std::size_t>(i)];
      any = !sf.Deleted && MayNeedDecomposition(sf.Text);
    }
    if (any) break;
  }
  if (!any) return;
  std::string tag, indicators, text;
  if (!FldMoveTop()) return;
  while (FldMoveNext(true)) {
    tag = FldTag();
    if (!IsDataTag(tag)) continue;
    text = FldText();
    if (!MayNeedDecomposition(text)) continue;
    bool changed = false;
    std::string decomposed = ::tamsel::DecomposeUnicodeCharactersInString(text, changed);
    if (changed) {
      CharactersDecomposed_ = true;
      const CursorKeeper visited(*this);
      SetFldText(decomposed);
    }
  }
}

// ------------------------------------------------ double-width diacritics

void Utf8MarcRecordClass::SetUseDoubleWidthDiacritics(bool value) {
  UseDoubleWidthDiacritics_ = value;
  if (!MarcRecordInText_.empty() && CharacterSetOut_ == CharacterSet::kUtf8) AdjustDoubleHalfDiacriticsInRecord();
}

void Utf8MarcRecordClass::AdjustDoubleHalfDiacriticsInRecord() {
  if (!Utf8Output_) return;
  // Look for a mark to join or split before building any field text.
  const std::string_view needle = UseDoubleWidthDiacritics_ ? std::string_view("\xEF\xB8") : std::string_view("\xCD");
  bool any = false;
  for (const FieldEntry& f : Fields_) {
    if (f.Deleted || f.Tag.compare(0, 2, "00") == 0) continue;
    for (int i = 0; i <= f.HighestSubfield && !any; ++i) {
      const SubfieldEntry& sf = f.Subfields[static_cast<std::size_t>(i)];
      any = !sf.Deleted && sf.Text.find(needle) != std::string::npos;
    }
    if (any) break;
  }
  if (!any) return;
  if (!FldMoveFirst(true)) return;
  do {
    if (FldDeleted()) continue;
    LetEventsRun();
    const CursorKeeper visited(*this);
    if (FldTag().compare(0, 2, "00") != 0) {
      const std::string text = FldText();
      if (MayNeedDoubleHalfAdjustment(text, UseDoubleWidthDiacritics_)) {
        std::string adjusted = ::tamsel::AdjustDoubleHalfDiacritics(text, UseDoubleWidthDiacritics_);
        if (adjusted != text) SetFldText(adjusted);
      }
    }
  } while (FldMoveNext(true));
}

}  // namespace tamsel
