#pragma once
// How a series is treated, read from a series authority record: its
// numbering example (642), analysis (644), tracing (645) and classification
// (646) practice, each for one source named in the field's $5: the Program
// for Cooperative Cataloging ("DPCC"), the Library of Congress ("DLC") or
// the library itself (a $5 holding one of the record's `Nuc` codes).
//
// Each returns the decision (the first octet of the field's first subfield,
// or for 642 the whole text of its $a) and sets lReturnFieldPointer to the
// index of the field it came from. Where nothing matches it leaves
// lReturnFieldPointer as the caller set it, except where said otherwise;
// where a result comes from no field it is kNoPolicyField (field 0 is a
// real field). The DPCC and DLC answers need a series record: 008/12 "a",
// "b", "c", "z" or absent, and an 010. None of them moves the cursor.
#include <string>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// The field index of a decision that came from no field.
inline constexpr int kNoPolicyField = -1;

// A $5 is the library's own when its code, cut before the first "-" and
// trimmed, is one of the `Nuc` codes as a whole ("IE" is not "IEN"); an
// empty code (a $5 beginning with "-") never is.
bool IsLocalSubfield5(const Utf8MarcRecordClass& record, std::string_view subfield5);

// No decision is kept for these: always "" and kNoPolicyField.
std::string SeriesAnalysisPolicyDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesClassificationPolicyDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);

// Without a 645 $5 "DPCC": "n" (kNoPolicyField) for a series-like phrase
// (008/12 "c"), else the whole first subfield of the first 645 "t" whose $5
// names another institution than the library.
std::string SeriesTracingPolicyDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
// Without a 642 $5 "DPCC": the first subfield of the first 642 whose $5
// names neither the library nor "DLC"; else "" and kNoPolicyField.
std::string SeriesNumberingPatternDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);

std::string SeriesAnalysisPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesClassificationPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesTracingPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesNumberingPatternDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);

std::string SeriesAnalysisPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesClassificationPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
// A $5 with the library's first code decides at once; else the first field
// with any other of its codes.
std::string SeriesTracingPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);
std::string SeriesNumberingPatternLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer);

}  // namespace tamsel
