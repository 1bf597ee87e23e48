#pragma once
// Which 880 answers which regular field of one record, the one reading that
// every step follows (the run's transfer and numbering of links, a change
// made to a field made to its 880s): an 880 answers the link
// its $6 names; one whose $6 names a tag that no regular field of that
// number carries answers the first regular field of its number that no 880
// names (a "500 $6880-21." and its "880 $6998-21/$1").
#include <map>
#include <set>

#include "cathelpers/linkage_subfields.h"

namespace tamsel {

class Utf8MarcRecordClass;

class RecordLinks {
 public:
  // The links of the record's live fields as they stand now.
  explicit RecordLinks(const Utf8MarcRecordClass& record);

  // The link an 880 answers, given the link its $6 names (LinkOf("880", ..)).
  LinkId AnsweredBy880(const LinkId& named) const;

  // A regular field carries the link.
  bool HasRegularField(const LinkId& link) const { return regular_.count(link) > 0; }

 private:
  std::set<LinkId> regular_;
  std::map<int, LinkId> unansweredByNumber_;  // the first in record order
};

}  // namespace tamsel
