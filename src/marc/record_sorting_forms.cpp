#include "marc/record_sorting_forms.h"

#include <vector>

#include "normalize/call_number.h"
#include "normalize/chronological_sorting_form.h"
#include "normalize/date_sorting_form.h"
#include "normalize/heading_sorting_form.h"

namespace tamsel {

namespace {

char CharacterSetOf(const Utf8MarcRecordClass& record) {
  const std::string& set = record.CharacterSetOut();
  return set.empty() ? 'U' : set.front();
}

// Values of one subfield, owned while the form is built.
struct SubfieldValues {
  std::string code;
  std::string text;
  std::string norm;
  std::string nacoNorm;
};

SubfieldValues CurrentSubfield(const Utf8MarcRecordClass& record) {
  return {record.SfdCode(), record.SfdText(), record.SfdNorm(), record.SfdNormNaco()};
}

}  // namespace

std::string NormalizeCallNumber(const Utf8MarcRecordClass& record, std::string_view sCallNumber,
                                std::string_view sCallNumbertype) {
  return NormalizeCallNumber(sCallNumber, sCallNumbertype, CharacterSetOf(record));
}

std::string SfdSortingFormD(const Utf8MarcRecordClass& record, std::string_view sSfdText) {
  return SfdSortingFormD(sSfdText, CharacterSetOf(record));
}

std::string SfdSortingFormDExtension(const Utf8MarcRecordClass& record, std::string_view sMonthAndDay) {
  return SfdSortingFormDExtension(sMonthAndDay, CharacterSetOf(record));
}

std::string SfdSortingFormY(const Utf8MarcRecordClass& record, std::string_view sSfdText) {
  return SfdSortingFormY(sSfdText, CharacterSetOf(record));
}

std::string SfdSortingForm(const Utf8MarcRecordClass& record, bool bSubfieldComesFromPersonalNameHeading) {
  if (record.FldPointer() < 0 || record.SfdPointer() < 0) return "";
  const SubfieldValues values = CurrentSubfield(record);
  return SfdSortingForm(SortingSubfield{values.code, values.text, values.norm, values.nacoNorm},
                        bSubfieldComesFromPersonalNameHeading, CharacterSetOf(record));
}

std::string FldSortingForm(Utf8MarcRecordClass& record, bool bIncludeRedundantSubfieldC) {
  if (record.FldPointer() < 0) return "";
  const int savedSubfield = record.SfdPointer();
  std::vector<SubfieldValues> values;
  for (bool more = record.SfdMoveFirst(true); more; more = record.SfdMoveNext(true)) {
    values.push_back(CurrentSubfield(record));
  }
  record.SetSfdPointer(savedSubfield);

  std::vector<SortingSubfield> subfields;
  subfields.reserve(values.size());
  for (const auto& v : values) subfields.push_back({v.code, v.text, v.norm, v.nacoNorm});
  return FldSortingForm(record.MarcRecordFormat(), record.FldTag(), subfields, bIncludeRedundantSubfieldC,
                        CharacterSetOf(record));
}

}  // namespace tamsel
