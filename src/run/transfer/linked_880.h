#pragma once
// 880 fields between the two records of a match: whether the fields linked
// to an 880 in one record have counterparts in the other, and the transfer
// of the source record's 880 fields to the counterparts in the base record.
//
// A counterpart (partner) of a field is a field of the other record with the
// same tag and the same NACO form of the whole field; a 440 may have an 830
// as its partner and an 830 a 440 when none has its own tag.
#include <ostream>
#include <string>
#include <vector>

#include "run/state/run_state.h"

namespace tamsel {

class Utf8MarcRecordClass;

// Results of Check880Pairing.
enum Pairing880Result : int {
  kNoLinkedFields = 0,          // no field other than 880 has a $6
  kAllPairedAllLinked = 1,      // every field has a partner, every partner a $6
  kAllPairedSomeLinked = 2,     // detail "some paired: " and the paired tags
  kAllPairedNoneLinked = 3,     // detail "none paired"
  kSomeUnpairedAllLinked = 4,   // detail: the tags without a partner
  kSomeUnpairedSomeLinked = 5,  // detail: the tags without a partner
  kSomeUnpairedNoneLinked = 6,  // detail: the tags without a partner
  kNonePaired = 7,              // no field has a partner; detail: the tags
};

// Compares the fields of `firstRecord` that have a $6 (880 fields aside)
// with `secondRecord`. Results 0 and 1 mean the linked fields correspond.
// With a trace stream the comparison is written to it. The field cursors of
// both records are moved.
int Check880Pairing(std::ostream* trace, Utf8MarcRecordClass& firstRecord, Utf8MarcRecordClass& secondRecord,
                    std::string& detailText);

// Gives the base record's partners without a $6 the source record's 880s
// for their counterpart (every one, in order: a field may carry one in each
// of two scripts), and brings over the source record's unlinked 880 fields
// (occurrence 00). Each new link takes `running880Number` + 1. An 880 that
// answers no regular field of the source record (its $6 names a tag that no
// field of its number carries, or has no number) comes over as one without
// a regular field (occurrence 00, the tag it named kept), unless the base
// record has an 880 that says the same. The source record's linked fields
// without a partner come back in `unmatchedText`, one entry per field (tag,
// blank, display text), joined by CR LF, followed by an entry for each 880
// that found no place: one whose field found every partner taken. A
// partner whose $6 leads to no 880 takes the source's 880s as one without
// a $6 does; one whose $6 leads to its own 880s keeps them, and takes on its
// link each of the source's 880s in a script they lack (scripts_880.h), so
// that a second script is not dropped. A base field
// partners one source field: source fields of one form (differing in case,
// say) take the base fields of that form one each, in record order. A
// regular field and an 880 link as record_links.h reads them.
// `unplaced880s`, when given, receives every source 880 that did not come
// over (its field's entry or its own stands in `unmatchedText`), as "880 "
// and its text with "|" codes, as readable as the record holds it.
// Counts in the format row of `formatIndex` only. True when the base record
// changed.
bool Transfer880Fields(RunState& state, int& running880Number, Utf8MarcRecordClass& sourceRecord,
                       Utf8MarcRecordClass& baseRecord, std::string& unmatchedText, int formatIndex,
                       std::vector<std::string>* unplaced880s = nullptr);

}  // namespace tamsel
