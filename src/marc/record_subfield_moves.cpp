// Moving the current subfield one place (corrected by the subfield order)
// and deleting it, with the 245 $h punctuation carried over on request.
#include <cctype>

#include "marc/record_subfield_chain.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

using record_subfields::SwapWithPredecessor;

void Utf8MarcRecordClass::SfdShiftLeft() { SfdShift(false); }

void Utf8MarcRecordClass::SfdShiftRight() { SfdShift(true); }

// Swaps the current subfield with its neighbour on that side; then, unless
// this move is itself a correction, moves it on while the subfield order
// wants it further that way, or once back the other way.
void Utf8MarcRecordClass::SfdShift(bool right) {
  FieldEntry* f = CurrentField();
  SubfieldEntry* s = CurrentSubfield();
  if (f == nullptr || s == nullptr || (right ? s->NextSubfield : s->PreviousSubfield) == -1) {
    SfdShiftCorrecting_ = false;
    return;
  }
  const int c = SfdPointer_;
  if (!SfdShiftCorrecting_) KeepMarc8SetsOfSubfields(*f);
  SwapWithPredecessor(*f, right ? s->NextSubfield : c);
  if (SfdShiftCorrecting_) {
    SfdShiftCorrecting_ = false;
    return;
  }
  const int onward = right ? 1 : -1;
  for (int guard = f->HighestSubfield + 1; guard >= 0; --guard) {
    const int r = SfdPlacement(FldPointer_, c);
    if (r == 0) return;
    SfdShiftCorrecting_ = true;
    if (r == onward) {
      SfdShift(right);
    } else {
      SfdShift(!right);
      return;
    }
  }
}

namespace {

// An 880 whose first $6 names a 245: the title statement in another script.
bool IsVernacularTitle(const FieldEntry& f) {
  if (f.Tag != "880") return false;
  for (int i = f.FirstSubfield; i != -1; i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
    const SubfieldEntry& s = f.Subfields[static_cast<size_t>(i)];
    if (!s.Deleted && s.Code == "6") return s.Text.compare(0, 4, "245-") == 0;
  }
  return false;
}

}  // namespace

void Utf8MarcRecordClass::SfdDelete(bool bConsider245HPunctuation) {
  FieldEntry* f = CurrentField();
  SubfieldEntry* s = CurrentSubfield();
  if (f == nullptr || s == nullptr) return;
  const bool punctuation =
      bConsider245HPunctuation && s->Code == "h" && (f->Tag == "245" || IsVernacularTitle(*f));
  std::string tail;
  if (punctuation) {
    long p = Rat(s->Text, "]");
    if (p == 0 && !StoredNorm(*s).empty()) {
      // The designation's last letter, in either case.
      const unsigned char last = static_cast<unsigned char>(StoredNorm(*s).back());
      const char lower = static_cast<char>(std::tolower(last));
      const char upper = static_cast<char>(std::toupper(last));
      p = std::max(Rat(s->Text, std::string(1, lower)), Rat(s->Text, std::string(1, upper)));
    }
    if (p > 0) tail = s->Text.substr(static_cast<size_t>(p));
  }
  s->Deleted = true;
  f->Changed = true;
  if (!punctuation) return;
  if (tail.empty()) {
    const std::string text = FldText();
    if (!text.empty()) {
      const unsigned char last = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text.back())));
      if ((last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9')) SetFldText(text + ".");
    }
    return;
  }
  const CursorKeeper keeper(*this, CursorKeeper::kSubfield);
  if (SfdMovePrev(true)) {
    const std::string text = CurrentSubfield()->Text;
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
      SetSfdText(text + tail);
    }
  }
}

void Utf8MarcRecordClass::SfdUndelete() {
  FieldEntry* f = CurrentField();
  SubfieldEntry* s = CurrentSubfield();
  if (f == nullptr || s == nullptr || !s->Deleted) return;
  s->Deleted = false;
  f->Changed = true;
}

}  // namespace tamsel
