// The subfield cursor inside the current field: reading the current
// subfield, moves in subfield order, searches by code list and stored
// normalized text, and tests that do not move.
#include "marc/utf8_marc_record.h"

namespace tamsel {

// A pointer is accepted only inside the current field's slot range 0 to HighestSubfield, deleted
// slots included. Anything else, or no current field, leaves the cursor at -1 with SfdWasFound_
// false, which is how moves past either end of the chain stop.
void Utf8MarcRecordClass::SetSfdPointer(int n) {
  const FieldEntry* f = CurrentField();
  if (f != nullptr && n >= 0 && n <= f->HighestSubfield) {
    SfdPointer_ = n;
    SfdWasFound_ = true;
  } else {
    SfdPointer_ = -1;
    SfdWasFound_ = false;
  }
}

// At the top the cursor already stands on the first live subfield, but its code and text read
// empty until the next move.
std::string Utf8MarcRecordClass::SfdCode() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr || SfdAtTop_ ? std::string() : s->Code;
}

std::string Utf8MarcRecordClass::SfdText() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr || SfdAtTop_ ? std::string() : s->Text;
}

// Unlike SfdCode and SfdText, the stored forms are returned even while the cursor is at the top.
std::string Utf8MarcRecordClass::SfdNorm() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr ? std::string() : StoredNorm(*s);
}

std::string Utf8MarcRecordClass::SfdNormNaco() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr ? std::string() : StoredNaco(*s);
}

// No current subfield counts as deleted.
bool Utf8MarcRecordClass::SfdDeleted() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr ? true : s->Deleted;
}

int Utf8MarcRecordClass::NextSubfieldIndex() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr ? -1 : s->NextSubfield;
}

int Utf8MarcRecordClass::PreviousSubfieldIndex() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s == nullptr ? -1 : s->PreviousSubfield;
}

// Each pass lets pending events run. Stepping off either end of the chain sets the pointer to -1,
// which ends the loop.
void Utf8MarcRecordClass::SkipDeletedSubfields(bool forward) {
  while (SfdPointer_ != -1 && CurrentSubfield()->Deleted) {
    LetEventsRun();
    SetSfdPointer(forward ? NextSubfieldIndex() : PreviousSubfieldIndex());
  }
}

// Every move ends here, so any move clears the top and bottom flags; SfdMoveTop and SfdMoveBottom
// set theirs only after this returns.
bool Utf8MarcRecordClass::EndSubfieldMove() {
  SfdWasFound_ = SfdPointer_ != -1;
  SfdAtTop_ = SfdAtBottom_ = false;
  return SfdWasFound_;
}

bool Utf8MarcRecordClass::SfdMoveFirst(bool skip) {
  const FieldEntry* f = CurrentField();
  if (f == nullptr) {
    SfdPointer_ = -1;
  } else {
    SetSfdPointer(f->FirstSubfield);
    if (skip) SkipDeletedSubfields(true);
  }
  return EndSubfieldMove();
}

bool Utf8MarcRecordClass::SfdMoveLast(bool skip) {
  const FieldEntry* f = CurrentField();
  if (f == nullptr) {
    SfdPointer_ = -1;
  } else {
    SetSfdPointer(f->LastSubfield);
    if (skip) SkipDeletedSubfields(false);
  }
  return EndSubfieldMove();
}

// A move needs a current subfield: with the pointer at -1 it stays there and returns false.
bool Utf8MarcRecordClass::SfdMoveNext(bool skip) {
  const FieldEntry* f = CurrentField();
  if (f == nullptr || CurrentSubfield() == nullptr) {
    SfdPointer_ = -1;
  } else {
    // After SfdMoveTop the first move forward lands on the first subfield itself. With live
    // subfields a and b, SfdMoveTop rests on a, SfdMoveNext returns a, and the next call returns
    // b.
    if (SfdAtTop_) {
      SetSfdPointer(f->FirstSubfield);
    } else {
      LetEventsRun();
      SetSfdPointer(NextSubfieldIndex());
    }
    if (skip) SkipDeletedSubfields(true);
  }
  return EndSubfieldMove();
}

bool Utf8MarcRecordClass::SfdMovePrev(bool skip) {
  const FieldEntry* f = CurrentField();
  if (f == nullptr || CurrentSubfield() == nullptr) {
    SfdPointer_ = -1;
  } else {
    // This mirrors the top case: after SfdMoveBottom the first move back yields the last subfield.
    if (SfdAtBottom_) {
      SetSfdPointer(f->LastSubfield);
    } else {
      LetEventsRun();
      SetSfdPointer(PreviousSubfieldIndex());
    }
    if (skip) SkipDeletedSubfields(false);
  }
  return EndSubfieldMove();
}

bool Utf8MarcRecordClass::SfdMoveTop() {
  const bool found = SfdMoveFirst(true);
  SfdAtTop_ = found;
  SfdAtBottom_ = false;
  return found;
}

bool Utf8MarcRecordClass::SfdMoveBottom() {
  const bool found = SfdMoveLast(true);
  SfdAtBottom_ = found;
  SfdAtTop_ = false;
  return found;
}

// The code must occur in SfdFindCodes_ as a substring, so codes "abc" accept a $b. The text
// condition is a prefix test on the stored normalized form, so a search text that normalizes to
// the start of that form matches.
bool Utf8MarcRecordClass::SubfieldMatchesFind(const SubfieldEntry& s, bool textCondition) const {
  if (s.Deleted || s.Code.empty() || SfdFindCodes_.find(s.Code) == std::string::npos) return false;
  if (!textCondition) return true;
  const std::string& norm = StoredNorm(s);
  return norm.size() >= SfdFindText_.size() && norm.compare(0, SfdFindText_.size(), SfdFindText_) == 0;
}

// Sets the text a search looks for; true when the search has a text condition.
bool Utf8MarcRecordClass::SetSfdFindText(std::string_view text, bool clearWhenEmpty) {
  if (!text.empty()) {
    SfdFindText_ = NormString(text, true, "V");
    return !SfdFindText_.empty();
  }
  // Returning false means this search has no text condition, even when the earlier text is kept.
  if (clearWhenEmpty) SfdFindText_.clear();
  return false;
}

// Empty codes repeat the last search's codes; false when there are none to repeat.
bool Utf8MarcRecordClass::SetSfdFindCodes(std::string_view codes) {
  // Repeating also needs the last field search to have found something.
  if (codes.empty()) return FldWasFound_ && !SfdFindCodes_.empty();
  SfdFindCodes_ = std::string(codes);
  return true;
}

bool Utf8MarcRecordClass::SfdFindFirst(std::string_view codes, std::string_view text) {
  SfdAtTop_ = SfdAtBottom_ = false;
  // Text is set before the codes are checked here and in SfdFindNext, so a rejected code list
  // still replaces or clears the text. The backward searches check codes first and leave the text
  // alone.
  const bool textCondition = SetSfdFindText(text, true);
  if (!SetSfdFindCodes(codes)) return false;
  if (SfdMoveFirst(true)) {
    if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
    while (SfdMoveNext(true)) {
      if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
    }
  }
  // No match leaves no current subfield and SfdWasFound_ false.
  SetSfdPointer(-1);
  return false;
}

bool Utf8MarcRecordClass::SfdFindNext(std::string_view codes, std::string_view text) {
  // The top flag is read before it is cleared. At the top the first subfield has not yet been
  // returned, so it is tested in place before moving on.
  const bool atTop = SfdAtTop_;
  SfdAtTop_ = SfdAtBottom_ = false;
  const bool textCondition = SetSfdFindText(text, false);
  if (!SetSfdFindCodes(codes)) return false;
  const SubfieldEntry* s = CurrentSubfield();
  if (atTop && s != nullptr && SubfieldMatchesFind(*s, textCondition)) return true;
  while (SfdMoveNext(true)) {
    if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
  }
  SetSfdPointer(-1);
  return false;
}

bool Utf8MarcRecordClass::Sfdfindprev(std::string_view codes, std::string_view text) {
  const bool atBottom = SfdAtBottom_;
  SfdAtTop_ = SfdAtBottom_ = false;
  if (!SetSfdFindCodes(codes)) return false;
  const bool textCondition = SetSfdFindText(text, false);
  const SubfieldEntry* s = CurrentSubfield();
  // At the bottom the last subfield has not yet been returned, so it is tested before moving back.
  if (atBottom && s != nullptr && SubfieldMatchesFind(*s, textCondition)) return true;
  while (SfdMovePrev(true)) {
    if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
  }
  SetSfdPointer(-1);
  return false;
}

bool Utf8MarcRecordClass::SfdFindLast(std::string_view codes, std::string_view text) {
  SfdAtTop_ = SfdAtBottom_ = false;
  if (!SetSfdFindCodes(codes)) return false;
  const bool textCondition = SetSfdFindText(text, true);
  if (SfdMoveLast(true)) {
    if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
    while (SfdMovePrev(true)) {
      if (SubfieldMatchesFind(*CurrentSubfield(), textCondition)) return true;
    }
  }
  SetSfdPointer(-1);
  return false;
}

// Runs a search for codes and puts the cursor and search codes back as they were.
bool Utf8MarcRecordClass::SfdTestWithoutMoving(
    bool (Utf8MarcRecordClass::*find)(std::string_view, std::string_view), std::string_view codes) {
  // The keeper restores state when it goes out of scope, after the find's result is taken. The
  // empty text gives the search no text condition.
  const CursorKeeper keeper(*this, CursorKeeper::kSubfield | CursorKeeper::kSubfieldSearch);
  return (this->*find)(codes, "");
}

bool Utf8MarcRecordClass::SfdTestFirst(std::string_view codes) {
  return SfdTestWithoutMoving(&Utf8MarcRecordClass::SfdFindFirst, codes);
}

bool Utf8MarcRecordClass::SfdTestNext(std::string_view codes) {
  return SfdTestWithoutMoving(&Utf8MarcRecordClass::SfdFindNext, codes);
}

bool Utf8MarcRecordClass::SfdTestPrev(std::string_view codes) {
  return SfdTestWithoutMoving(&Utf8MarcRecordClass::Sfdfindprev, codes);
}

}  // namespace tamsel
