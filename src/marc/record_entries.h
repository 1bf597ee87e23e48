#pragma once
// The stored form of a record's fields and subfields (see utf8_marc_record.h
// for how they are kept).
#include <string>
#include <vector>

namespace tamsel {

// What a subfield's two comparison forms depend on besides its code and
// text, taken when the subfield is stored; the forms themselves are made
// from it on first ask, with the same result as if made then.
struct StoredFormsContext {
  char Tag[3] = {'0', '0', '0'};
  char Indicators[2] = {' ', ' '};
  char IndicatorCount = 0;
  char CharacterSet = 'U';  // the record's output set when stored
  bool Utf8Output = true;
  char Format = 'B';        // the record format letter when stored
  bool Authority = false;   // leader/06 was "z"
  bool FilingForms = false; // a $a: forms without the nonfiling characters
  char Code = '9';          // the code the NACO form is made for
};

// A subfield entry is taken into use by the subfield adder and the insertion
// (record_subfield_editing.cpp), which set every member but the two marks;
// an entry reused for a new record has its marks set back when its record is
// emptied (ResetFieldsForNewRecord): a new member goes to one of the two.
struct SubfieldEntry {
  std::string Code;
  std::string Text;
  // The comparison forms, read through the record (StoredNorm, StoredNaco):
  // made when first asked for, then kept until the subfield is stored again.
  mutable std::string NormText;  // catalogue comparison form
  mutable std::string NacoText;  // NACO comparison form
  mutable bool FormsReady = false;
  StoredFormsContext Forms;
  int NextSubfield = -1;
  int PreviousSubfield = -1;
  bool Deleted = false;
  bool SfdBoolean1 = false;
  bool SfdBoolean2 = false;
};

struct FieldEntry {
  std::string Tag;
  std::string Indicators;  // "" for a control field
  bool IsControl = false;
  std::string OrderKey;    // field-order key without its linkage part
  std::string LinkageKey;  // from the first delimiter + "6" of the key on
  bool Changed = false;
  bool Deleted = false;
  bool FldBoolean1 = false;
  bool FldBoolean2 = false;
  std::string DirectoryEntry;  // 12 characters as read; "" for added fields
  int NextField = -1;
  int PreviousField = -1;
  int FirstSubfield = -1;
  int LastSubfield = -1;
  int SubfieldCapacity = 0;  // upper bound of Subfields (grows by 5)
  int HighestSubfield = -1;  // highest index of Subfields in use
  std::vector<SubfieldEntry> Subfields;
};

}  // namespace tamsel
