// Subfield adding and changing: the subfield loader, the one door through
// which subfields enter (SfdAdd and the two insertions), the stored
// comparison forms, and changing the current subfield.
#include "chardata/utf8_sequence.h"
#include "charsets/combining_marks.h"
#include "marc/record_subfield_chain.h"
#include "marc/subfield_code.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

std::string_view TrimmedView(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  size_t e = s.size();
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

std::string Trimmed(std::string_view s) { return std::string(TrimmedView(s)); }

// Trimmed, but a blank that follows a MARC-8 combining octet is that mark's
// base and stays (in MARC-8 the mark stands before its base); in Windows
// Latin-1 text those octets are letters and the blank goes.
std::string_view TrimmedKeepingMarkedBlank(std::string_view s, bool marc8Marks) {
  const std::string_view t = TrimmedView(s);
  if (!marc8Marks || t.empty()) return t;
  const std::size_t end = static_cast<std::size_t>(t.data() - s.data()) + t.size();
  if (end < s.size() && IsMarc8CombiningOctet(static_cast<unsigned char>(t.back())))
    return s.substr(static_cast<std::size_t>(t.data() - s.data()), t.size() + 1);
  return t;
}

void EnsureSubfieldRoom(FieldEntry& f) {
  if (f.HighestSubfield > f.SubfieldCapacity || f.SubfieldCapacity < 1) {
    f.SubfieldCapacity += 5;
    if (f.SubfieldCapacity < f.HighestSubfield) f.SubfieldCapacity = f.HighestSubfield;
  }
  if (static_cast<int>(f.Subfields.size()) < f.SubfieldCapacity + 1) {
    f.Subfields.resize(static_cast<size_t>(f.SubfieldCapacity) + 1);
  }
}

}  // namespace

using record_subfields::SwapWithPredecessor;

void Utf8MarcRecordClass::LoadSubfieldsFromText(int fieldIndex, std::string_view text) {
  if (fieldIndex < 0 || fieldIndex >= FldCount_) return;
  if (FldPointer_ != fieldIndex) SetFldPointer(fieldIndex);
  {
    FieldEntry& f = Fields_[static_cast<size_t>(fieldIndex)];
    f.FirstSubfield = f.LastSubfield = f.HighestSubfield = -1;
  }
  const FieldEntry& f = Fields_[static_cast<size_t>(fieldIndex)];
  if (f.IsControl) {
    LoadingSubfields_ = true;
    SfdAdd("", text);
    LoadingSubfields_ = false;
    return;
  }
  const size_t first = text.find(kDelimiter);
  if (first == std::string_view::npos) return;
  const bool exact = f.Tag < "011";
  const bool marc8Marks = InputSet() != CharacterSet::kWindows1252 && CharacterSetOut_ != CharacterSet::kWindows1252;
  const bool utf8 = CharacterSetOut_ == CharacterSet::kUtf8;
  size_t pos = first + 1;  // start of the segment after a delimiter
  while (pos <= text.size()) {
    size_t next = text.find(kDelimiter, pos);
    const size_t end = next == std::string_view::npos ? text.size() : next;
    const std::string_view segment = text.substr(pos, end - pos);
    // A delimiter that ends the text starts no subfield.
    if (segment.empty() && next == std::string_view::npos) break;
    // In UTF-8 the code is the whole character after the delimiter: a code
    // of more than one octet becomes "9" in SfdAdd, and none of its octets
    // is left behind in the text.
    const size_t codeLength = utf8 ? Utf8CharOctetsPresent(segment, 0) : std::min<size_t>(1, segment.size());
    std::string_view code = segment.substr(0, codeLength);
    std::string_view sfdText = segment.substr(codeLength);
    if (!exact) {
      if (code == " ") code = {};
      sfdText = TrimmedKeepingMarkedBlank(sfdText, marc8Marks);
    }
    LoadingSubfields_ = true;
    SfdAdd(code, sfdText);
    LoadingSubfields_ = false;
    // Every subfield of the text goes to this field.
    if (FldPointer_ != fieldIndex) SetFldPointer(fieldIndex);
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
}

// The one place where what a subfield's comparison forms depend on is taken.
// A context that the compact form cannot hold has its forms made at once.
void Utf8MarcRecordClass::StoreFormsContext(const FieldEntry& field, SubfieldEntry& entry, std::string_view code,
                                            bool filing) {
  StoredFormsContext& c = entry.Forms;
  entry.FormsReady = false;
  const bool compact = field.Tag.size() == 3 && field.Indicators.size() <= 2 && MarcRecordFormat_.size() == 1 &&
                       code.size() == 1;
  if (compact) {
    field.Tag.copy(c.Tag, 3);
    c.IndicatorCount = static_cast<char>(field.Indicators.copy(c.Indicators, 2));
    c.CharacterSet = LetterOf(CharacterSetOut_);
    c.Utf8Output = Utf8Output_;
    c.Format = MarcRecordFormat_[0];
    c.Authority = Leader_.size() > 6 && Leader_[6] == 'z';
    c.FilingForms = filing;
    c.Code = code[0];
    if (!eagerStoredForms_) return;
  }
  // Made now under the record's own state, as the context describes it.
  const std::string savedScheme = NormalizationScheme_;
  auto useScheme = [this](const char* scheme) {
    if (NormalizationScheme_ != scheme) SetNormalizationScheme(scheme);
  };
  const std::string& tag = field.Tag;
  if (filing) {
    std::string indicators = field.Indicators;
    const bool authority = Leader_.size() > 6 && Leader_[6] == 'z';
    const std::string withoutNonfiling =
        RemoveNonfilingCharacters(authority ? "A" : "B", tag, indicators, entry.Text, true);
    const std::string_view filingText = withoutNonfiling;
    useScheme("V");
    entry.NormText = NormString(filingText, true, "V");
    useScheme("P");
    const size_t comma = filingText.find(',');
    if (comma == std::string_view::npos || comma + 1 == filingText.size()) {
      entry.NacoText = NormString(filingText, true, "P");
    } else {
      entry.NacoText = NormString(filingText.substr(0, comma), true, "V") + ", " +
                       NormString(filingText.substr(comma + 1), true, "P");
    }
  } else {
    useScheme("V");
    entry.NormText = NormString(entry.Text, true, "V");
    useScheme("P");
    entry.NacoText = NormStringNaco(entry.Text, true, "P", MarcRecordFormat_, tag, code);
  }
  useScheme(savedScheme.c_str());
  entry.FormsReady = true;
}

void Utf8MarcRecordClass::ReportFieldWithSfdsOutOfOrder(const FieldEntry& f) {
  if (FldsWithSfdsOutOfOrder_.find(f.Tag) == std::string::npos) FldsWithSfdsOutOfOrder_ += " " + f.Tag;
}

void Utf8MarcRecordClass::SfdAdd(std::string_view sSubfieldCode, std::string_view sSubfieldText) {
  if (CurrentField() == nullptr) return;
  std::string_view code = sSubfieldCode;
  std::string_view text = sSubfieldText;
  std::string normalizedOclcNumber;
  const int fieldIndex = FldPointer_;

  // 035 $a: store the normalized OCLC number; drop this 035 when another
  // already holds the same number.
  if (Fields_[static_cast<size_t>(fieldIndex)].Tag == "035" && code == "a" && RemoveDuplicateOclcNumbers_) {
    if (NormalizeOclcControlNumber(text, normalizedOclcNumber)) {
      text = normalizedOclcNumber;
      const CursorKeeper keeper(*this);
      if (FldMoveTop()) {
        while (FldFindNext("035", "")) {
          if (FldPointer_ == fieldIndex) continue;
          if (SfdFindFirst("a", "")) {
            std::string other;
            if (NormalizeOclcControlNumber(CurrentSubfield()->Text, other) && other == text) {
              SetFldPointer(fieldIndex);
              FldDelete();
              break;
            }
          }
        }
      }
    }
  }

  FieldEntry* f = &Fields_[static_cast<size_t>(fieldIndex)];
  if (code == "6" && !LoadingSubfields_) {
    const std::string key = FieldOrderKey(f->Tag, f->Indicators, Subfield6Marker_ + std::string(text) + FldText());
    f = &Fields_[static_cast<size_t>(fieldIndex)];
    const size_t marker = key.find(Subfield6Marker_);
    f->LinkageKey = marker == std::string::npos ? std::string() : key.substr(marker);
    SfdMoveFirst(true);
    SfdInsertBefore("6", text);
    return;
  }

  if (!IsGraphicAsciiCode(code)) {
    code = std::string_view(&kStandInSubfieldCode, 1);  // static: the view stays valid
    if (!(f->Tag.size() >= 2 && f->Tag[0] == '0' && f->Tag[1] == '0')) MarcRecordModified_ = true;
  }

  bool refile = false;
  if (MarcRecordFormat_ == "A" && code == "5" && f->OrderKey.size() >= 3) {
    const std::string head = f->OrderKey.substr(0, 3);
    if (head.find_first_not_of("0123456789") == std::string::npos) {
      const int number = std::stoi(head);
      if (number >= 1 && number <= static_cast<int>(OrderRules_.FieldOrderTableA.size()) &&
          OrderRules_.FieldOrderTableA[static_cast<size_t>(number - 1)].SortMethod == 4) {
        refile = true;
      }
    }
  }

  if (f->IsControl && f->HighestSubfield >= 0) {
    f->Changed = true;
    const int i = f->FirstSubfield >= 0 ? f->FirstSubfield : 0;
    SubfieldEntry& s = f->Subfields[static_cast<size_t>(i)];
    s.Text = text;
    StoreFormsContext(*f, s, code, false);
    return;
  }

  if (f->HighestSubfield >= 0) {
    f->Changed = true;
    if (SfdMoveLast(true)) {
      SfdInsertAfter(code, text);
      if (refile && !LoadingSubfields_ && !Nuc_.empty()) {
        const std::string c = Trimmed(text.substr(0, text.find(kDelimiter)));
        const std::string cut = c.substr(0, c.find('-'));
        if (Nuc_.find("(" + c + ")") != std::string::npos ||
            NucSubfield5List_.find(std::string(1, kDelimiter) + "5" + cut) != std::string::npos) {
          std::string t, i, x;
          FldLoadInfo(t, i, x);
          FldDelete();
          FldAdd(t, i, x, false);
        }
      }
      return;
    }
    f->FirstSubfield = f->LastSubfield = f->HighestSubfield = -1;
  }

  // The first subfield of the field.
  f->HighestSubfield = 0;
  EnsureSubfieldRoom(*f);
  SubfieldEntry& s = f->Subfields[0];
  s.Code = code;
  s.Text = text;
  s.Deleted = false;
  StoreFormsContext(*f, s, s.Code, s.Code == "a");
  s.NextSubfield = s.PreviousSubfield = -1;
  f->FirstSubfield = f->LastSubfield = 0;
  SetSfdPointer(0);
}

void Utf8MarcRecordClass::InsertSubfield(std::string_view code, std::string_view text, bool before) {
  FieldEntry* f = CurrentField();
  if (f == nullptr || f->IsControl || code.empty()) return;
  if (text.empty() && !(!before && code == "a" && f->Tag == "853")) return;
  const int fieldIndex = FldPointer_;
  const int O = (SfdPointer_ >= 0 && SfdPointer_ <= f->HighestSubfield) ? SfdPointer_ : -1;
  f->Changed = true;
  f->HighestSubfield += 1;
  EnsureSubfieldRoom(*f);
  const int N = f->HighestSubfield;
  SetSfdPointer(N);
  SubfieldEntry& e = f->Subfields[static_cast<size_t>(N)];
  e.Deleted = false;
  e.Code.assign(code);
  const bool keepBlanks = f->Tag == "010" || (code == "0" && MarcRecordFormat_ == "A");
  e.Text.assign(keepBlanks ? text : TrimmedView(text));
  StoreFormsContext(*f, e, e.Code, e.Code == "a");
  e.NextSubfield = e.PreviousSubfield = -1;

  if (N == 0 || f->FirstSubfield == -1) {
    f->FirstSubfield = f->LastSubfield = N;
    return;
  }
  if (O == -1) {
    // No current subfield: the new one goes first (before) or last (after).
    if (before) {
      e.NextSubfield = f->FirstSubfield;
      f->Subfields[static_cast<size_t>(f->FirstSubfield)].PreviousSubfield = N;
      f->FirstSubfield = N;
    } else {
      e.PreviousSubfield = f->LastSubfield;
      f->Subfields[static_cast<size_t>(f->LastSubfield)].NextSubfield = N;
      f->LastSubfield = N;
    }
  } else if (before) {
    SubfieldEntry& o = f->Subfields[static_cast<size_t>(O)];
    const int pred = o.PreviousSubfield;
    if (pred != -1) {
      f->Subfields[static_cast<size_t>(pred)].NextSubfield = N;
    } else {
      f->FirstSubfield = N;
    }
    e.PreviousSubfield = pred;
    e.NextSubfield = O;
    o.PreviousSubfield = N;
  } else {
    SubfieldEntry& o = f->Subfields[static_cast<size_t>(O)];
    const int succ = o.NextSubfield;
    e.NextSubfield = succ;
    e.PreviousSubfield = O;
    if (succ != -1) {
      f->Subfields[static_cast<size_t>(succ)].PreviousSubfield = N;
    } else {
      f->LastSubfield = N;
    }
    o.NextSubfield = N;
  }

  PlaceNewSubfield(fieldIndex, N, code, before);
}

// Places new subfield N by the subfield order, one step at a time, as the
// insertions and the shift moves would, but with each step's test made in
// constant time: the count of titles ahead of N is kept as N moves instead
// of walking the chain for it at every step. The walk is bounded: at most
// one pass over the field, and a reversal of direction ends it.
void Utf8MarcRecordClass::PlaceNewSubfield(int fieldIndex, int N, std::string_view code, bool before) {
  FieldEntry& f = Fields_[static_cast<size_t>(fieldIndex)];
  const bool newIsW = code == "w";
  const std::string& storedCode = f.Subfields[static_cast<size_t>(N)].Code;
  const char c = storedCode.empty() ? '\0' : storedCode[0];
  const bool titleMatters =
      c != '\0' && OrderRules_.currentSfdOrderRule && OrderRules_.currentSfdOrderRule->repeated[static_cast<unsigned char>(c)];
  auto isTitle = [&](int i) {
    const SubfieldEntry& e = f.Subfields[static_cast<size_t>(i)];
    return !e.Deleted && e.Code == "t";
  };
  int titlesAhead = 0;
  if (titleMatters) {
    int guard = f.HighestSubfield + 1;
    for (int i = f.FirstSubfield; i >= 0 && i <= f.HighestSubfield && i != N && guard-- > 0;
         i = f.Subfields[static_cast<size_t>(i)].NextSubfield) {
      if (isTitle(i)) ++titlesAhead;
    }
  }
  auto placement = [&]() {
    if (IgnoreSfdOrder_) return 0;
    if (titleMatters) {
      LetEventsRun();
      SfdAtTop_ = SfdAtBottom_ = false;
    }
    return SfdPlacementWithTitleFlag(f, N, titleMatters && titlesAhead > 0);
  };
  // Once the subfields read alone, no move takes characters from another.
  bool readAlone = false;
  auto beforeMove = [&]() {
    if (readAlone) return;
    readAlone = true;
    KeepMarc8SetsOfSubfields(f);
  };
  // One place earlier or later; false at an end of the chain.
  auto stepLeft = [&]() {
    const int p = f.Subfields[static_cast<size_t>(N)].PreviousSubfield;
    if (p == -1) return false;
    if (isTitle(p)) --titlesAhead;
    beforeMove();
    SwapWithPredecessor(f, N);
    return true;
  };
  auto stepRight = [&]() {
    const int n = f.Subfields[static_cast<size_t>(N)].NextSubfield;
    if (n == -1) return false;
    if (isTitle(n)) ++titlesAhead;
    beforeMove();
    SwapWithPredecessor(f, n);
    return true;
  };
  // A shift move with its own correction: after the first step it goes on
  // while the test asks for the same direction and steps back once when it
  // asks for the other.
  auto shift = [&](int direction) {
    if (!(direction < 0 ? stepLeft() : stepRight())) return;
    for (int guard = f.HighestSubfield + 1; guard >= 0; --guard) {
      const int r = placement();
      if (r == 0) return;
      if (r == direction) {
        (void)(direction < 0 ? stepLeft() : stepRight());
      } else {
        (void)(direction < 0 ? stepRight() : stepLeft());
        return;
      }
    }
  };

  bool leftward = false;
  int lastDirection = 0;
  int steps = 0;
  const int limit = N + 2;
  for (;;) {
    const int r = placement();
    if (r == 0) break;
    if (r == -1) leftward = true;
    if (!TestSubfieldOrder_ || MakeNoChange_) {
      if (!newIsW) {
        SubfieldsOutOfOrder_ = true;
        ReportFieldWithSfdsOutOfOrder(f);
      }
      break;
    }
    if ((lastDirection != 0 && r != lastDirection) || ++steps > limit) break;
    const int beforePrev = f.Subfields[static_cast<size_t>(N)].PreviousSubfield;
    const int beforeNext = f.Subfields[static_cast<size_t>(N)].NextSubfield;
    shift(r);
    if (!newIsW) {
      SfdOrderChanged_ = true;
      ReportFieldWithSfdsOutOfOrder(f);
    }
    const SubfieldEntry& after = f.Subfields[static_cast<size_t>(N)];
    if (after.PreviousSubfield == beforePrev && after.NextSubfield == beforeNext) break;  // could not move
    lastDirection = r;
  }
  if (!before && leftward) FldsWithSfdsOutOfOrder_ = Trimmed(FldsWithSfdsOutOfOrder_);
}

void Utf8MarcRecordClass::SfdInsertBefore(std::string_view code, std::string_view text) {
  InsertSubfield(code, text, true);
}

void Utf8MarcRecordClass::SfdInsertAfter(std::string_view code, std::string_view text) {
  InsertSubfield(code, text, false);
}

void Utf8MarcRecordClass::SfdChange(std::string_view code, std::string_view text) {
  FieldEntry* f = CurrentField();
  SubfieldEntry* s = CurrentSubfield();
  if (f == nullptr || s == nullptr || f->IsControl) return;
  s->Code = std::string(code);
  const bool keepBlanks = f->Tag == "010" && !(MarcRecordFormat_ == "A" && code != "0");
  s->Text = keepBlanks ? std::string(text) : Trimmed(text);
  std::string rebuilt;
  for (int i = f->FirstSubfield; i >= 0 && i <= f->HighestSubfield;
       i = f->Subfields[static_cast<size_t>(i)].NextSubfield) {
    const SubfieldEntry& e = f->Subfields[static_cast<size_t>(i)];
    if (e.Deleted) continue;
    rebuilt.push_back(kDelimiter);
    rebuilt += e.Code;
    rebuilt += e.Text;
  }
  const std::string tag = f->Tag;
  const std::string indicators = f->Indicators;
  ReplaceCurrentField(tag, indicators, rebuilt);
}

// The setters take the other half from the stored subfield, so that nothing
// is lost while the cursor stands at the top.
void Utf8MarcRecordClass::SetSfdCode(std::string_view value) {
  const SubfieldEntry* s = CurrentSubfield();
  if (s == nullptr) return;
  const std::string text = s->Text;
  SfdChange(value, text);
}

void Utf8MarcRecordClass::SetSfdText(std::string_view value) {
  const SubfieldEntry* s = CurrentSubfield();
  if (s == nullptr) return;
  if (!value.empty() && value[0] == kDelimiter) {
    SfdChange(value.substr(1, 1), value.size() > 2 ? value.substr(2) : std::string_view());
  } else {
    const std::string code = s->Code;
    SfdChange(code, value);
  }
}

std::string Utf8MarcRecordClass::SfdMake(std::string_view sSubfieldCode, std::string_view sSubfieldText) const {
  std::string code = Trimmed(sSubfieldCode);
  if (code.empty()) return {};
  if (code.size() > 1) code = code[0] == kDelimiter ? code.substr(1, 1) : code.substr(0, 1);
  if (sSubfieldText.empty()) return {};
  return std::string(1, kDelimiter) + code + std::string(sSubfieldText);
}

std::string Utf8MarcRecordClass::SfdDelim(std::string_view sSubfieldCode) const {
  std::string out(1, kDelimiter);
  if (!sSubfieldCode.empty()) out.push_back(sSubfieldCode[0]);
  return out;
}

bool Utf8MarcRecordClass::SfdBoolean1() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s != nullptr && s->SfdBoolean1;
}

void Utf8MarcRecordClass::SetSfdBoolean1(bool value) {
  if (SubfieldEntry* s = CurrentSubfield()) s->SfdBoolean1 = value;
}

bool Utf8MarcRecordClass::Sfdboolean2() const {
  const SubfieldEntry* s = CurrentSubfield();
  return s != nullptr && s->SfdBoolean2;
}

void Utf8MarcRecordClass::SetSfdboolean2(bool value) {
  if (SubfieldEntry* s = CurrentSubfield()) s->SfdBoolean2 = value;
}

}  // namespace tamsel
