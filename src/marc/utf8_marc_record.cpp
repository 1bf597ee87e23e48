// Construction of a record object, its character constants, the institution
// code and the record's character-set properties.
#include "marc/utf8_marc_record.h"

#include "marc/record_space_trim.h"
#include "platform/raised_error.h"
#include "platform/yield_to_events.h"

namespace tamsel {

namespace {

std::string Octets(std::initializer_list<unsigned char> list) {
  std::string s;
  for (unsigned char c : list) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace

// Delegates to the full constructor with empty services; the second argument takes its default.
Utf8MarcRecordClass::Utf8MarcRecordClass() : Utf8MarcRecordClass(RecordServices{}) {}

// Settings assigned after the options are read keep these values whatever the options hold, since
// nothing below reads them back; Utf8Output_ is false before UseOptions or LoadOptions runs.
// Options come from the given values when present, otherwise from the folder.
Utf8MarcRecordClass::Utf8MarcRecordClass(RecordServices services, const RecordOptionsSource& options)
    : Services_(std::move(services)) {
  ReferringToZerudidIsOK_ = false;
  UseDoubleWidthDiacritics_ = false;
  // Options come first, read while the object is still plain ASCII-minded.
  Utf8Output_ = false;
  if (options.values) {
    UseOptions(*options.values);
  } else {
    IniFilePath_ = options.folder;
    LoadOptions();
  }
  ForceInvalidIndicatorValues_ = true;
  SortingIndicatorFor653Field_ = "9";

  // Each of formats A, B and H gets a single field order entry spanning 000 to 999 with 9.
  for (const char* format : {"A", "B", "H"}) {
    ClearFldOrder(format);
    SetFldOrder(format, "000", "999", 9);
  }

  // Octets builds these constants so that values above 0x7F need no escapes in literals.
  CurrencySymbols_ = "$" + Octets({0xB9});
  MathSymbols_ = "+-=" + Octets({0xAB});
  LowerCaseLetters_ = "abcdefghijklmnopqrstuvwxyz";
  UpperCaseLetters_ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  AustralianSubdivisionPractice_ = false;

  Subfield6Marker_ = std::string(1, kDelimiter) + "6";
  Marc8UpperSpecialLetters_ = Octets({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xAC, 0xAD});
  Marc8LowerSpecialLetters_ = Octets({0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xBC, 0xBD});

  SetCharacterSetIn("U");
  SetCharacterSetOut("U");
  MarcRecordFormat_ = "B";
  SetNormalizationScheme("V");
  DefaultEightBitCharacterSet_ = "V";

  // 0xD0 through 0xDD inclusive, fourteen octets in rising order.
  for (int c = 0xD0; c <= 0xDD; ++c) VariantSubscripts_.push_back(static_cast<char>(c));

  const std::string fill(1, kFill);
  Default008Templates_["A"] = "000000n" + fill + " aaannaabn          " + fill + "n ana     d";
  Default008Templates_["B"] = "000000n                      000 0     d";
  Default008Templates_["D"] = "000000n                   " + fill + "   000 0    d";
  Default008Templates_["F"] = "000000n           " + fill + fill + fill + "            " + fill + "     d";
  Default008Templates_["H"] = "0000000u    8   1001uu   0000000";
  Default008Templates_["M"] = "000000n           " + fill + fill + fill + "                  d";
  Default008Templates_["P"] = "000000n                  " + fill + "     0       d";
  Default008Templates_["Q"] = "000000uuuuuuunk";
  Default008Templates_["S"] = "000000n            " + fill + "         0         d";
  Default008Templates_["U"] = "0000000u    0   1001aa   0000000";
  Default008Templates_["W"] = "000000aaaaaaaa";
  // 24 octets long, with "00" at positions 22 and 23 as SetLeaderEntryMapEnd keeps them.
  DefaultLeader_ = "00000n    2200000n  4500";

  SetDefaultSfdOrders();
  SetNationalAuthorityInstitutions("DLC DNLM CMalG-V");
}

void Utf8MarcRecordClass::SetNuc(std::string_view value) {
  // Trims the value and collapses repeated blanks, so the blank-separated codes become the $5 list
  // below.
  Nuc_ = RemoveRepeatedCharacters(record_text::Trimmed(value), " ");
  // Without codes no $5 is the library's own.
  if (Nuc_.empty()) {
    NucSubfield5List_.clear();
    return;
  }
  const std::string marker = std::string(1, kDelimiter) + "5";
  // A $5 marker goes before the first code, and ReplaceCharacters puts another after each blank,
  // so two codes give two $5 subfields.
  NucSubfield5List_ = marker + ReplaceCharacters(Nuc_, " ", " " + marker, false);
}

void Utf8MarcRecordClass::SetCharacterSetIn(std::string_view value) {
  // Only the first letter is looked at; a letter with no character set throws error 380 and leaves
  // CharacterSetIn_ unchanged.
  const std::optional<CharacterSet> set = CharacterSetOfLetter(value.substr(0, 1));
  if (!set) throw RaisedError(380, "MarcClass", "Invalid value for CharacterSetIn property");
  CharacterSetIn_ = *set;
}

void Utf8MarcRecordClass::SetCharacterSetOut(std::string_view value) {
  std::string v = record_text::Trimmed(value);
  for (char& ch : v) {
    // Upper-cases ASCII letters only, so "y" becomes "Y" and then "M" below.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  // "Y" is read as MARC-8; only the first letter counts.
  if (!v.empty() && v.front() == 'Y') v.front() = 'M';
  const std::optional<CharacterSet> set = CharacterSetOfLetter(std::string_view(v).substr(0, 1));
  if (!set) {
    throw RaisedError(380, "MarcClass", "Invalid value for CharacterSetOut property: " + std::string(value));
  }
  const CharacterSet newSet = *set;
  const bool utf8 = newSet == CharacterSet::kUtf8;
  // Only the value exactly as given, untrimmed and in upper case, asks for
  // the directional marks.
  const bool lcBidi = utf8 && value == "ULC";
  // A record counts as held when its text is present or it is new; only such a record is
  // translated.
  const bool held = !MarcRecordInText_.empty() || RecordIsNew_;
  // The record is written first, so the writer's effects on the held record
  // happen at this moment; the written text itself is not needed.
  ApplyWriteEffects();
  const CharacterSet oldSet = CharacterSetOut_;
  Utf8Output_ = utf8;
  UseLcBidiPattern_ = lcBidi;
  CharacterSetOut_ = newSet;
  // Setting the same set again translates nothing; only the output flags and set are refreshed.
  if (held && oldSet != newSet) TranslateHeldRecord(oldSet, newSet);
}

// Long walks let queued window events run.
void Utf8MarcRecordClass::LetEventsRun() { YieldToEvents(); }

void Utf8MarcRecordClass::RecastAll502Fields() {
  // Does nothing without the hook or when the record has no fields.
  if (Services_.RecastAll502Fields && FldCount_ > 0) Services_.RecastAll502Fields(*this);
}

void Utf8MarcRecordClass::ApplyWriteEffects() {
  RecastAll502Fields();
  // The 502 recast runs first, then leader positions 22 and 23 are set, only when fields exist and
  // FldFirst_ is set.
  if (FldCount_ > 0 && FldFirst_ >= 0) SetLeaderEntryMapEnd();
}

void Utf8MarcRecordClass::SetLeaderEntryMapEnd() {
  // A 20-octet leader is padded with blanks to 22 and gets "00", making 24; a 26-octet leader with
  // other octets at 22 is cut back to 24 by the replace to npos; one already holding "00" there
  // keeps its length.
  if (Leader_.size() < 24 || Leader_.compare(22, 2, "00") != 0) {
    if (Leader_.size() < 22) Leader_.resize(22, ' ');
    Leader_.replace(22, std::string::npos, "00");
  }
}

FieldEntry* Utf8MarcRecordClass::CurrentField() {
  // Null for any pointer outside 0 to FldCount_ - 1, including the -1 left by
  // ResetFieldsForNewRecord.
  if (FldPointer_ < 0 || FldPointer_ >= FldCount_) return nullptr;
  return &Fields_[static_cast<size_t>(FldPointer_)];
}

const FieldEntry* Utf8MarcRecordClass::CurrentField() const {
  if (FldPointer_ < 0 || FldPointer_ >= FldCount_) return nullptr;
  return &Fields_[static_cast<size_t>(FldPointer_)];
}

SubfieldEntry* Utf8MarcRecordClass::CurrentSubfield() {
  FieldEntry* f = CurrentField();
  // HighestSubfield is an inclusive bound, so index HighestSubfield itself is returned.
  if (f == nullptr || SfdPointer_ < 0 || SfdPointer_ > f->HighestSubfield) return nullptr;
  return &f->Subfields[static_cast<size_t>(SfdPointer_)];
}

const SubfieldEntry* Utf8MarcRecordClass::CurrentSubfield() const {
  const FieldEntry* f = CurrentField();
  if (f == nullptr || SfdPointer_ < 0 || SfdPointer_ > f->HighestSubfield) return nullptr;
  return &f->Subfields[static_cast<size_t>(SfdPointer_)];
}

void Utf8MarcRecordClass::ResetFieldsForNewRecord() {
  // The two marks are the only members that taking an entry into use keeps:
  // set them back in the entries the field could have used.
  for (FieldEntry& field : Fields_) {
    // Vectors never allocated have nothing to reuse and are skipped.
    if (field.Subfields.capacity() == 0) continue;
    // Marks are cleared only in the first SubfieldCapacity + 1 entries, bounded by the vector's
    // size.
    const std::size_t used = std::min(field.Subfields.size(), static_cast<std::size_t>(field.SubfieldCapacity) + 1);
    for (std::size_t i = 0; i < used; ++i) field.Subfields[i].SfdBoolean1 = field.Subfields[i].SfdBoolean2 = false;
    // The subfield vectors move to spareSubfields_ before Fields_ is cleared, so their memory is
    // kept for later fields.
    spareSubfields_.push_back(std::move(field.Subfields));
  }
  Fields_.clear();
  FldCount_ = 0;
  orderKeyBound_.clear();
  orderKeyBoundCount_ = 0;
  FldFirst_ = FldLast_ = -1;
  Fld008Pointer_ = -1;
  FldPointer_ = SfdPointer_ = -1;
  FldWasFound_ = SfdWasFound_ = false;
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  FldFindTags_.clear();
}

}  // namespace tamsel
