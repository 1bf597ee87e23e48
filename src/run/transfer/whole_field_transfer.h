#pragma once
// Whole fields named by tag carried into a base record that has none with
// the tag, the 880 fields among them, and the 040 $d codes that go along
// with an added contents or summary note.
namespace tamsel {

class ResultWriter;
struct TransferWork;

// The tags of the "other fields" option, one at a time. "880" runs the 880
// transfer; a 505 that only repeats the record's 500 notes is neither added
// nor kept.
void TransferWholeFields(TransferWork& work, ResultWriter& results);

// After an added 505 or 520: the source record's 040 $d codes that the
// option lists join the base record's first 040.
void CopyNote040Codes(TransferWork& work);

}  // namespace tamsel
