// The field cursor: which field is current, moves in field order, searches
// by tag pattern and normalized text, and tests that do not move.
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

// Runs of blanks are collapsed and ASCII is upper-cased, so a lower-case 'x' in a tag list becomes
// the wildcard 'X'.
std::string CollapsedUpper(const Utf8MarcRecordClass& r, std::string_view list) {
  std::string s = r.RemoveRepeatedCharacters(list, " ");
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

// An index in range makes that field current, puts the subfield cursor on its first subfield and
// selects the subfield order rule for its tag. Any other index, -1 included, leaves no current
// field and clears FldWasFound_.
void Utf8MarcRecordClass::SetFldPointer(int n) {
  FldPointer_ = n;
  if (n >= 0 && n < FldCount_) {
    FieldEntry& f = Fields_[static_cast<size_t>(n)];
    SetSfdPointer(f.FirstSubfield);
    FldWasFound_ = true;
    SelectSfdOrderRule(f.Tag);
  } else {
    FldPointer_ = -1;
    FldWasFound_ = false;
  }
}

int Utf8MarcRecordClass::NextFieldIndex() const {
  const FieldEntry* f = CurrentField();
  return f == nullptr ? -1 : f->NextField;
}

int Utf8MarcRecordClass::PreviousFieldIndex() const {
  const FieldEntry* f = CurrentField();
  return f == nullptr ? -1 : f->PreviousField;
}

// Makes `firstIndex` current, then steps over deleted fields in the given
// direction when asked; clears the four position flags.
bool Utf8MarcRecordClass::FldStep(bool forward, bool skipDeleted, int firstIndex) {
  SetFldPointer(firstIndex);
  if (skipDeleted) {
    // The loop stops on a field that is not deleted, or when the links run out and the pointer
    // becomes -1.
    while (FldPointer_ != -1 && Fields_[static_cast<size_t>(FldPointer_)].Deleted) {
      LetEventsRun();
      SetFldPointer(forward ? NextFieldIndex() : PreviousFieldIndex());
    }
  }
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  return FldWasFound_;
}

bool Utf8MarcRecordClass::FldMoveFirst(bool skip) { return FldStep(true, skip, FldFirst_); }

// Right after FldMoveTop, the "next" field is the first field itself, so the top field is not
// skipped.
bool Utf8MarcRecordClass::FldMoveNext(bool skip) {
  return FldStep(true, skip, FldAtTop_ ? FldFirst_ : NextFieldIndex());
}

bool Utf8MarcRecordClass::FldMovePrev(bool skip) {
  return FldStep(false, skip, FldAtBottom_ ? FldLast_ : PreviousFieldIndex());
}

bool Utf8MarcRecordClass::FldMoveLast(bool skip) { return FldStep(false, skip, FldLast_); }

// Same as FldMoveFirst with deleted fields skipped, except that FldAtTop_ is set so that the next
// FldMoveNext or FldFindNext starts with this field.
bool Utf8MarcRecordClass::FldMoveTop() {
  const bool found = FldMoveFirst(true);
  FldAtTop_ = found;
  FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  return found;
}

bool Utf8MarcRecordClass::FldMoveBottom() {
  const bool found = FldMoveLast(true);
  FldAtBottom_ = found;
  FldAtTop_ = SfdAtTop_ = SfdAtBottom_ = false;
  return found;
}

// The list holds patterns separated by blanks. A tag matches when any pattern agrees with it
// character by character, with 'X' on either side matching anything. A shorter pattern matches a
// prefix, so "24" matches "245", and "1XX 6" matches "130" and "650". An empty list matches
// nothing.
bool Utf8MarcRecordClass::TagCompare(std::string_view list, std::string_view tag, int /*ignored*/) const {
  // Each field a search passes is compared here: the list is walked where
  // it stands.
  std::string_view rest = list;
  for (;;) {
    std::string_view pattern;
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
      pattern = rest;
      rest = {};
    } else {
      pattern = rest.substr(0, blank);
      rest = rest.substr(blank + 1);
      const size_t b = rest.find_first_not_of(' ');
      rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
      while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    }
    if (!pattern.empty()) {
      bool matches = true;
      for (size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        // Past the end of the tag the pattern meets '\0', so "2450" fails on "245" but "245X"
        // matches it.
        const char t = i < tag.size() ? tag[i] : '\0';
        if (p != t && p != 'X' && t != 'X') {
          matches = false;
          break;
        }
      }
      if (matches) return true;
    }
    if (rest.empty()) return false;
  }
}

// The field must be in range, not deleted and matching the tags. Its text is taken from FldNorm,
// the current field's form, so callers pass FldPointer_. FldFindText_ must be a prefix of that
// form: "SMITH" matches "SMITH JOHN".
bool Utf8MarcRecordClass::FieldMatchesFind(int index) {
  if (index < 0 || index >= FldCount_) return false;
  const FieldEntry& f = Fields_[static_cast<size_t>(index)];
  if (f.Deleted || !TagCompare(FldFindTags_, f.Tag)) return false;
  if (FldFindText_.empty()) return true;
  const std::string norm = FldNorm();
  return norm.compare(0, FldFindText_.size(), FldFindText_) == 0 && norm.size() >= FldFindText_.size();
}

// The text is normalized with scheme "V" and trimmed, and an empty text clears the text condition.
// Empty tags reuse the tags of the previous search, and when there are none the cursor leaves the
// record.
bool Utf8MarcRecordClass::FldFindFirst(std::string_view tags, std::string_view text) {
  LetEventsRun();
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  FldFindText_ = text.empty() ? std::string() : NormString(text, true, "V");
  if (!tags.empty()) FldFindTags_ = CollapsedUpper(*this, tags);
  if (FldFindTags_.empty()) {
    SetFldPointer(-1);
    return false;
  }
  if (FldFindText_.empty()) return FldFindFirstByTag();
  if (FldMoveFirst(true) && FieldMatchesFind(FldPointer_)) return true;
  while (FldPointer_ != -1) {
    if (!FldMoveNext(true)) break;
    if (FieldMatchesFind(FldPointer_)) return true;
  }
  SetFldPointer(-1);
  return false;
}

// The walk of FldFindFirst when only tags are asked for, the commonest
// search: the fields are followed by their links and the cursor is set once,
// on the field found, or, when none is, on the last field the walk came to
// and then off the record, as the step-by-step walk leaves it.
bool Utf8MarcRecordClass::FldFindFirstByTag() {
  int last = -1;
  for (int i = FldFirst_; i >= 0 && i < FldCount_; i = Fields_[static_cast<size_t>(i)].NextField) {
    last = i;
    const FieldEntry& f = Fields_[static_cast<size_t>(i)];
    if (f.Deleted) {
      LetEventsRun();
      continue;
    }
    if (TagCompare(FldFindTags_, f.Tag)) {
      SetFldPointer(i);
      FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
      return true;
    }
  }
  // SetFldPointer(-1) resets only the field pointer and its found flag. The subfield cursor and
  // order rule therefore keep what SetFldPointer(last) set for the last field.
  if (last != -1) SetFldPointer(last);
  SetFldPointer(-1);
  return false;
}

// Unlike FldFindFirst, an empty text keeps the previous text condition. The search only continues
// from a field found before; otherwise it returns false without moving.
bool Utf8MarcRecordClass::FldFindNext(std::string_view tags, std::string_view text) {
  const bool atTop = FldAtTop_;
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  if (!text.empty()) FldFindText_ = NormString(text, true, "V");
  if (!tags.empty()) FldFindTags_ = CollapsedUpper(*this, tags);
  if (FldFindTags_.empty() || !FldWasFound_) return false;
  // After FldMoveTop the current field is tested itself before the walk moves on.
  if (atTop && FieldMatchesFind(FldPointer_)) return true;
  for (;;) {
    if (!FldMoveNext(true)) {
      SetFldPointer(-1);
      return false;
    }
    if (FieldMatchesFind(FldPointer_)) return true;
  }
}

bool Utf8MarcRecordClass::FldFindPrev(std::string_view tags, std::string_view text) {
  const bool atBottom = FldAtBottom_;
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  if (!text.empty()) FldFindText_ = NormString(text, true, "V");
  if (!tags.empty()) FldFindTags_ = CollapsedUpper(*this, tags);
  if (FldFindTags_.empty() || !FldWasFound_) return false;
  // After FldMoveBottom the current field is tested itself before the walk moves back.
  if (atBottom && FieldMatchesFind(FldPointer_)) return true;
  for (;;) {
    if (!FldMovePrev(true)) {
      SetFldPointer(-1);
      return false;
    }
    if (FieldMatchesFind(FldPointer_)) return true;
  }
}

bool Utf8MarcRecordClass::FldFindLast(std::string_view tags, std::string_view text) {
  FldAtTop_ = FldAtBottom_ = SfdAtTop_ = SfdAtBottom_ = false;
  if (!text.empty()) FldFindText_ = NormString(text, true, "V");
  if (!tags.empty()) FldFindTags_ = CollapsedUpper(*this, tags);
  if (FldFindTags_.empty()) {
    SetFldPointer(-1);
    return false;
  }
  // No text condition unless a text was given with this call.
  const std::string remembered = FldFindText_;
  if (text.empty()) FldFindText_.clear();
  bool found = false;
  if (FldMoveLast(true)) {
    found = FieldMatchesFind(FldPointer_);
    while (!found && FldMovePrev(true)) found = FieldMatchesFind(FldPointer_);
  }
  // The earlier text condition is restored, so a later FldFindNext or FldFindPrev still applies
  // it.
  FldFindText_ = remembered;
  if (!found) SetFldPointer(-1);
  return found;
}

bool Utf8MarcRecordClass::FldTestFirst(std::string_view tag) {
  // The keeper puts the field pointer, tag list and found flag back, so the test reports whether a
  // match exists without leaving the cursor on it. Restoring the field also puts the subfield
  // cursor on that field's first subfield.
  const CursorKeeper keeper(*this, CursorKeeper::kField | CursorKeeper::kFieldSearch);
  return FldFindFirst(tag, "");
}

bool Utf8MarcRecordClass::FldTestNext(std::string_view tag) {
  const CursorKeeper keeper(*this, CursorKeeper::kField | CursorKeeper::kFieldSearch);
  return FldFindNext(tag, "");
}

bool Utf8MarcRecordClass::FldTestPrev(std::string_view tag) {
  const CursorKeeper keeper(*this, CursorKeeper::kField | CursorKeeper::kFieldSearch);
  return FldFindPrev(tag, "");
}

bool Utf8MarcRecordClass::FldTestLast(std::string_view tag) {
  const CursorKeeper keeper(*this, CursorKeeper::kField | CursorKeeper::kFieldSearch);
  return FldFindLast(tag, "");
}

// The result is empty when there is no current field or the current field is the last one.
std::string Utf8MarcRecordClass::FldNextTag() const {
  const int n = NextFieldIndex();
  return n < 0 || n >= FldCount_ ? std::string() : Fields_[static_cast<size_t>(n)].Tag;
}

std::string Utf8MarcRecordClass::FldPrevTag() const {
  const int n = PreviousFieldIndex();
  return n < 0 || n >= FldCount_ ? std::string() : Fields_[static_cast<size_t>(n)].Tag;
}

}  // namespace tamsel
