#pragma once
// Records made before publication (CIP) and the replacement of their
// provisional data by a published record's.
namespace tamsel {

class Utf8MarcRecordClass;
struct TransferWork;

// True when the record's first 300, in catalogue normalization, is exactly
// "P CM", "PAGE CM" or "PAGES CM"; false without a 300. Leaves that 300 (or
// no field) current.
bool IsCipRecord(Utf8MarcRecordClass& record);

// When a CIP option is on, the base record is CIP and the source record is
// not: the ticked parts of the base record (300, 26X, 008/06-14, 504) take
// the source record's. A part the source record lacks stays as it is, and a
// part that already agrees is not touched.
void ReplaceCipData(TransferWork& work);

}  // namespace tamsel
