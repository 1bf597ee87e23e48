/*
 * Static functions read or set members of Utf8MarcRecordClass directly, without its public calls,
 * so tests can force a format, leader or output flag and inspect the field chain, cursor flags and
 * order tables. D and Shown map '$' to and from kDelimiter. FieldsInOrder and CodesOfCurrent
 * follow the index links NextField, FirstSubfield and NextSubfield, where -1 ends a chain.
 */
#pragma once
// Test-only window into the record model, and small helpers that show a
// record as text ("$" for the subfield delimiter).
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// Every member is static and takes the record by reference: getters only read, while setters and
// Prepare change the record in place.
struct RecordTestAccess {
  static void SetFormat(Utf8MarcRecordClass& r, const std::string& format) { r.MarcRecordFormat_ = format; }
  static void SetLeader(Utf8MarcRecordClass& r, const std::string& leader) { r.Leader_ = leader; }
  static const FieldEntry& Field(const Utf8MarcRecordClass& r, int i) { return r.Fields_[static_cast<size_t>(i)]; }
  static int FldFirst(const Utf8MarcRecordClass& r) { return r.FldFirst_; }
  static int FldLast(const Utf8MarcRecordClass& r) { return r.FldLast_; }
  static int Fld008Pointer(const Utf8MarcRecordClass& r) { return r.Fld008Pointer_; }
  static bool FldAtTop(const Utf8MarcRecordClass& r) { return r.FldAtTop_; }
  static bool SfdAtTop(const Utf8MarcRecordClass& r) { return r.SfdAtTop_; }
  static bool OrderRulesChanged(const Utf8MarcRecordClass& r) { return r.OrderRules_.Changed; }
  static const std::string& FldFindText(const Utf8MarcRecordClass& r) { return r.FldFindText_; }
  // This and SfdTable take a non-const record because the member functions they call are
  // non-const.
  static const std::vector<FieldOrderRange>& FieldOrderTable(Utf8MarcRecordClass& r, const std::string& f) {
    return r.FieldOrderTableFor(f);
  }
  static bool Pair880Bib(const Utf8MarcRecordClass& r) { return r.OrderRules_.Pair880Bib; }
  static void SetPair880LcBib(Utf8MarcRecordClass& r, bool v) { r.OrderRules_.Pair880LcBib = v; }
  // Changed is cleared first, then the field order table and the subfield order table are prepared
  // for the format, in that order.
  static void Prepare(Utf8MarcRecordClass& r, const std::string& format) {
    r.OrderRules_.Changed = false;
    r.PrepareFldOrderTable(format);
    r.PrepareSfdOrderTable(format);
  }
  static std::string Key(Utf8MarcRecordClass& r, const std::string& tag, const std::string& ind,
                         const std::string& text) {
    return r.FieldOrderKey(tag, ind, text);
  }
  static int SortMethod(const std::string& keyword) { return Utf8MarcRecordClass::SortMethodFromKeyword(keyword); }
  static const SubfieldOrderRule& CurrentRule(const Utf8MarcRecordClass& r) { return r.CurrentSfdOrderRule(); }
  static void SelectRule(Utf8MarcRecordClass& r, const std::string& tag) { r.SelectSfdOrderRule(tag); }
  static const SubfieldOrderTable& SfdTable(Utf8MarcRecordClass& r, const std::string& f) {
    return r.SubfieldOrderTableFor(f);
  }
  static void SetUtf8(Utf8MarcRecordClass& r, bool utf8) { r.Utf8Output_ = utf8; }
  static void SetEagerStoredForms(Utf8MarcRecordClass& r, bool eager) { r.eagerStoredForms_ = eager; }
};

// "$" stands for the subfield delimiter in test texts.
inline std::string D(std::string text) {
  for (char& c : text) {
    if (c == '$') c = Utf8MarcRecordClass::kDelimiter;
  }
  return text;
}

inline std::string Shown(std::string text) {
  for (char& c : text) {
    if (c == Utf8MarcRecordClass::kDelimiter) c = '$';
  }
  return text;
}

// The non-deleted fields in field order, each as "tag ind text".
inline std::vector<std::string> FieldsInOrder(const Utf8MarcRecordClass& r) {
  std::vector<std::string> out;
  // Order follows the NextField links from FldFirst, not vector index, and a deleted entry's link
  // is still followed.
  for (int i = RecordTestAccess::FldFirst(r); i != -1; i = RecordTestAccess::Field(r, i).NextField) {
    const FieldEntry& f = RecordTestAccess::Field(r, i);
    if (f.Deleted) continue;
    std::string text;
    for (int s = f.FirstSubfield; s != -1; s = f.Subfields[static_cast<size_t>(s)].NextSubfield) {
      const SubfieldEntry& e = f.Subfields[static_cast<size_t>(s)];
      if (e.Deleted) continue;
      // Control fields give bare text, while data fields give a literal "$", then the code and the
      // text, so the result reads like input to D.
      text += f.IsControl ? e.Text : "$" + e.Code + e.Text;
    }
    // For example, "245 10 $aTitle" for a data field and "001 ocm1" for a control field.
    out.push_back(f.Tag + (f.IsControl ? "" : " " + f.Indicators) + " " + text);
  }
  return out;
}

// The subfield codes of the current field in subfield order, deleted ones left out.
inline std::string CodesOfCurrent(const Utf8MarcRecordClass& r) {
  std::string codes;
  // With no current field the result is "".
  if (r.FldPointer() < 0) return codes;
  const FieldEntry& f = RecordTestAccess::Field(r, r.FldPointer());
  for (int s = f.FirstSubfield; s != -1; s = f.Subfields[static_cast<size_t>(s)].NextSubfield) {
    if (!f.Subfields[static_cast<size_t>(s)].Deleted) codes += f.Subfields[static_cast<size_t>(s)].Code;
  }
  return codes;
}

}  // namespace tamsel
