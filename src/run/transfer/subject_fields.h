#pragma once
// Subject headings carried into a base record that has none of a kind, and
// the FAST headings of an OCLC base record given way to the catalogue's.
namespace tamsel {

struct TransferWork;

// For each piece of the subject kinds ("0 lcsh", "7 fast" ...), when the
// base record has no heading of the kind, the source record's headings of
// the kind; when it has, those of the source record's headings of the kind
// whose tag is on the remove list of the run's direction (the remove list
// took every field of the tag from the base record, and without them a
// second run would take away what the first brought back).
void TransferSubjectHeadings(TransferWork& work);

// When the OCLC record is the base record, FAST headings are among the kinds
// to transfer ("7 fast") and the catalogue record has FAST headings that
// differ from the base record's, the base record's FAST headings (600, 610,
// 611, 630, 650, 651 and 655 whose first $2 is "fast") are deleted, so that
// the subject step brings in the catalogue record's. Without "7 fast" among
// the kinds nothing would bring them in, and the base record keeps its own.
void RemoveReplacedFastHeadings(TransferWork& work);

}  // namespace tamsel
