// Loading one ISO 2709 record text into the record object.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "charsets/character_set_guess.h"
#include "marc/iso2709_structure.h"
#include "marc/subfielded_007.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

bool IsControlFieldTag(std::string_view tag) { return tag.size() >= 2 && tag[0] == '0' && tag[1] == '0'; }

bool IsThreeDigits(std::string_view tag) {
  return tag.size() == 3 && tag[0] >= '0' && tag[0] <= '9' && tag[1] >= '0' && tag[1] <= '9' && tag[2] >= '0' &&
         tag[2] <= '9';
}

bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool Utf8MarcRecordClass::IsMarc(std::string_view sSuspect) {
  IsMarcErrorText_ = iso2709::StructureError(sSuspect);
  return IsMarcErrorText_.empty();
}

void Utf8MarcRecordClass::SetMarcRecordIn(std::string_view sMarcRecord) {
  // 1. Empty the record.
  MarcRecordInText_.clear();
  Leader_.clear();
  Directory_.clear();
  RecordData_.clear();
  ResetFieldsForNewRecord();
  IsAuthority_ = false;
  CharactersDecomposed_ = false;
  FldsOutOfOrder_ = false;
  SubfieldsOutOfOrder_ = false;
  MarcRecordModified_ = false;
  RecordIsNew_ = false;
  FldOrderChanged_ = false;
  SfdOrderChanged_ = false;
  CharacterEncodingScheme_.assign(1, ' ');
  FldsWithSfdsOutOfOrder_.clear();
  FieldsNotLoaded_.clear();
  FieldsNotHeld_.clear();
  FieldOctetNotHeldAsRead_ = std::string::npos;
  if (sMarcRecord.empty()) return;

  // 2-4. Leader repair, then the structural check.
  Leader_.assign(sMarcRecord.substr(0, iso2709::kLeaderLength));
  // A record that passes the check as it is needs no repair: the search for
  // the entry map would otherwise find a "45" among the digits of a leader
  // that has no entry map and push the whole record out of place.
  std::string text(sMarcRecord);
  if (!iso2709::StructureError(text).empty()) iso2709::RepairLeader(text);
  if (!IsMarc(text)) return;

  // 5-7. Leader, format and the requested input set.
  FldFindTags_.clear();
  CharacterSetOfRecord_ = CharacterSetIn_;
  Leader_.assign(text, 0, iso2709::kLeaderLength);
  IsAuthority_ = Leader_[6] == 'z';
  MarcRecordFormat_ = SetFormatCode("");

  // 8. Order rules changed since the last load are prepared for this format.
  if (OrderRules_.Changed) {
    OrderRules_.Changed = false;
    PrepareFldOrderTable(MarcRecordFormat_);
    PrepareSfdOrderTable(MarcRecordFormat_);
  }

  // 9. The set in which the record came.
  CharacterEncodingScheme_ = std::string(1, Leader_[9]);
  if (Leader_[9] == 'a') {
    CharacterSetOfRecord_ = CharacterSet::kUtf8;
  } else if (CharacterSetOfRecord_ == CharacterSet::kUtf8) {
    // The guess speaks in letters: "X" is read as "V", an unknown one as "M".
    std::string guess = ::tamsel::CharacterizeCharacterSet(text).substr(0, 1);
    if (guess == "X") guess = "V";
    CharacterSetOfRecord_ = CharacterSetOfLetter(guess).value_or(CharacterSet::kMarc8);
  }

  // 10. Hold the record in the set it came in; translate at the end.
  const long base = iso2709::NumberOf(std::string_view(text).substr(12, 5));
  const CharacterSet target = CharacterSetOut_;
  const bool targetLcBidi = UseLcBidiPattern_ && target == CharacterSet::kUtf8;
  SetCharacterSetOut(CharacterSetIn());

  // 11. Directory and data. The check guarantees 0 < base < length.
  const auto b = static_cast<std::size_t>(base);
  if (b > iso2709::kLeaderLength + 1) Directory_.assign(text, iso2709::kLeaderLength, b - iso2709::kLeaderLength - 1);
  RecordData_.assign(text, b, text.size() - b - 1);
  MarcRecordInText_ = std::move(text);

  // 12. U+02BE is held as U+02BC.
  const bool utf8 = CharacterSetOfRecord_ == CharacterSet::kUtf8;
  if (utf8) {
    for (std::size_t at = RecordData_.find("\xCA\xBE"); at != std::string::npos;
         at = RecordData_.find("\xCA\xBE", at + 2)) {
      RecordData_[at + 1] = '\xBC';
    }
  }

  // 13. The fields. The leader repair put blanks before leader/20: an offset
  // in the text given lies that much before one in the text held.
  LoadFieldsFromDirectory();
  if (FieldOctetNotHeldAsRead_ != std::string::npos)
    FieldOctetNotHeldAsRead_ -= MarcRecordInText_.size() - sMarcRecord.size();

  // 14-15. Decomposition of UTF-8 input, then translation into the output
  // set when the sets differ, or else the double-width diacritics.
  if (utf8 && !DisableUtf8Decomposition_) DecomposeUnicodeCharactersInRecord();
  if (targetLcBidi || target != CharacterSetOut_)
    SetCharacterSetOut(targetLcBidi ? "ULC" : LetterTextOf(target));
  else
    AdjustDoubleHalfDiacriticsInRecord();

  // 16.
  MarkIfReordered();
  FldMoveFirst(true);
  FldChangedClearAll();
}

void Utf8MarcRecordClass::LoadFieldsFromDirectory() {
  ResetFieldsForNewRecord();
  const std::string_view directory = Directory_;
  const std::string_view data = RecordData_;
  std::string_view last001;
  std::string positional;
  // Starting positions of all entries, sorted; built only for a record whose
  // field data holds a terminator.
  std::vector<long> entryStarts;

  // Adds one field's text under the tag; returns false when the field adder
  // left it out.
  auto addField = [&](std::string_view tag, std::string_view entry, std::string_view text) {
    const int countBefore = FldCount_;
    const int pointerBefore = FldPointer_;
    const bool had008 = Fld008Pointer_ >= 0;
    if (!IsControlFieldTag(tag)) {
      if (RemoveDuplicative035Fields_ && tag == "035" && text.size() >= 4 && text.substr(4) == last001) return;
      if (RemoveDuplicative035Fields_ && tag == "035" && text.size() < 4 && last001.empty()) return;
      // Data that does not begin with indicators and a delimiter: the field
      // adder makes the text after two octets a $a, so the field is not
      // held as it was read. (A tag it cannot hold is not held at all.)
      if ((text.size() < 2 || (text.size() > 2 && text[2] != iso2709::kDelimiter)) && IsThreeDigits(tag) &&
          FieldOctetNotHeldAsRead_ == std::string::npos) {
        FieldOctetNotHeldAsRead_ = iso2709::kLeaderLength + directory.size() + 1 +
                                   static_cast<std::size_t>(text.data() - data.data()) + (text.size() < 2 ? 0 : 2);
      }
      FldAdd(tag, text.substr(0, std::min<std::size_t>(2, text.size())), text.substr(std::min<std::size_t>(2, text.size())),
             false);
    } else {
      if (tag == "001" && text.find(iso2709::kDelimiter) == std::string_view::npos) last001 = text;
      if (tag == "008") Fld008Length_ = static_cast<int>(text.size());
      if (tag == "007" && Is007Subfielded(text)) {
        positional = Positional007FromSubfields(text);
        FldAdd(tag, "", positional, false);
      } else {
        FldAdd(tag, "", text, false);
      }
    }
    if (FldPointer_ != pointerBefore && FldPointer_ >= 0) {
      Fields_[static_cast<std::size_t>(FldPointer_)].DirectoryEntry.assign(entry);
    }
    if (FldCount_ == countBefore) {
      // The field adder refused the entry or merged it into the 008.
      MarcRecordModified_ = true;
      FieldsNotHeld_.emplace_back(tag);
      FieldsNotLoaded_.append(tag);
      if (tag == "008" && had008) {
        FieldsNotLoaded_.append(": a second 008 was written over the first\n");
      } else if (!IsThreeDigits(tag)) {
        FieldsNotLoaded_.append(": tag is not three digits; field left out\n");
      } else {
        FieldsNotLoaded_.append(": field left out\n");
      }
    }
  };

  for (std::size_t at = 0; at < directory.size(); at += iso2709::kEntryLength) {
    const std::string_view entry = directory.substr(at, iso2709::kEntryLength);
    const std::string_view tag = entry.substr(0, 3);
    const long length = iso2709::NumberOf(entry.substr(std::min<std::size_t>(3, entry.size()), 4)) - 1;
    const long start = iso2709::NumberOf(entry.substr(std::min<std::size_t>(7, entry.size()), 5));
    if (!IsDigits(entry.substr(std::min<std::size_t>(3, entry.size()))) || entry.size() < iso2709::kEntryLength) {
      FieldsNotLoaded_.append(tag).append(": directory entry \"").append(entry).append("\" is not 12 digits\n");
    }
    if (length < 1) continue;
    if (start < 0) {
      FieldsNotLoaded_.append(tag).append(": field left out (negative start)\n");
      FieldsNotHeld_.emplace_back(tag);
      MarcRecordModified_ = true;
      continue;
    }
    std::string_view text =
        static_cast<std::size_t>(start) < data.size()
            ? data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length))
            : std::string_view();
    if (text.size() < static_cast<std::size_t>(length)) {
      // The entry points past the end of the data: what is there is loaded.
      MarcRecordModified_ = true;
      FieldsNotLoaded_.append(tag).append(text.empty() ? ": starts beyond the end of the data\n"
                                                        : ": cut short at the end of the data\n");
    }

    // A field's data ends at its first terminator: a wrong length must not
    // carry terminators, and with them other fields, into this one.
    const std::size_t cut = iso2709::FindTerminator(text);
    std::string_view stretch;
    if (cut != std::string_view::npos) {
      stretch = text.substr(cut + 1);
      text = text.substr(0, cut);
      if (!stretch.empty()) {
        MarcRecordModified_ = true;
        FieldsNotLoaded_.append(tag).append(": data holds a terminator before its stated length; field cut there\n");
      }
    }
    // What a cut leaves of a data field may be its indicators alone: no
    // data, so no field.
    const bool dataLess = text.empty() || (cut != std::string_view::npos && !IsControlFieldTag(tag) && text.size() <= 2);
    if (!dataLess) {
      addField(tag, entry, text);
    } else if (cut != std::string_view::npos) {
      MarcRecordModified_ = true;
      FieldsNotLoaded_.append(tag).append(": no data before the terminator; field left out\n");
    }
    if (stretch.empty()) continue;

    // The stretch after the cut holds the fields its terminators delimit.
    // One that another entry starts at is loaded from that entry; any other
    // is kept as a further field of this tag, so nothing is lost.
    if (entryStarts.empty()) {
      for (std::size_t e = 0; e + iso2709::kEntryLength <= directory.size(); e += iso2709::kEntryLength)
        entryStarts.push_back(iso2709::NumberOf(directory.substr(e + 7, 5)));
      std::sort(entryStarts.begin(), entryStarts.end());
    }
    long pieceStart = start + static_cast<long>(cut) + 1;
    while (!stretch.empty()) {
      const std::size_t end = iso2709::FindTerminator(stretch);
      const std::string_view piece = stretch.substr(0, end);
      const bool holdsData = IsControlFieldTag(tag) ? !piece.empty() : piece.size() > 2;
      if (holdsData && !std::binary_search(entryStarts.begin(), entryStarts.end(), pieceStart)) {
        FieldsNotLoaded_.append(tag).append(": text after the terminator, at data position ")
            .append(std::to_string(pieceStart)).append(", kept as a further ").append(tag).append("\n");
        addField(tag, entry, piece);
      }
      if (end == std::string_view::npos) break;
      stretch.remove_prefix(end + 1);
      pieceStart += static_cast<long>(end) + 1;
    }
  }
}

void Utf8MarcRecordClass::MarkIfReordered() {
  for (int i = 0; i < FldCount_; ++i) {
    const FieldEntry& field = Fields_[static_cast<std::size_t>(i)];
    if (field.NextField != i + 1 && field.NextField != -1) {
      MarcRecordModified_ = true;
      return;
    }
    for (int j = 0; j < field.HighestSubfield && j < static_cast<int>(field.Subfields.size()); ++j) {
      const int next = field.Subfields[static_cast<std::size_t>(j)].NextSubfield;
      if (next == -1) break;
      if (next != j + 1) {
        MarcRecordModified_ = true;
        return;
      }
    }
    if (field.NextField == -1) return;
  }
}

std::string Utf8MarcRecordClass::FldDirectory() const {
  const FieldEntry* field = CurrentField();
  return field == nullptr ? std::string() : field->DirectoryEntry;
}

void Utf8MarcRecordClass::SetLeader(std::string_view vNewValue) {
  if (vNewValue.size() < iso2709::kLeaderLength) return;
  static constexpr int kPositions[] = {5, 6, 7, 8, 9, 17, 18, 19};
  for (int p : kPositions) ChangeLeaderValue(p, vNewValue.substr(static_cast<std::size_t>(p), 1));
  Leader_.assign(vNewValue);
}

}  // namespace tamsel
