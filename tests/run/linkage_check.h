#pragma once
// Whether a record's $6 links hold: a link holds when its occurrence number
// is carried by exactly one regular field and one or more 880s (a field may
// carry one in each of two scripts), and each 880's $6 names that field's
// tag.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/linkage_subfields.h"

namespace tamsel::testing {

// The fields (as lines without their $6) whose link does not hold; 880
// fields of occurrence 00 have no link to hold.
struct LinkedLine {
  std::string Line;
  LinkId Link;
  bool Is880;
};

inline std::multiset<std::string> BrokenLinks(const Utf8MarcRecordClass& record) {
  std::vector<LinkedLine> fields;
  std::map<int, std::vector<std::size_t>> byNumber;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    const bool is880 = field.Tag() == "880";
    const LinkId link = LinkOf(field.Tag(), *subfield6);
    if (is880 && NamesNoRegularField(*subfield6)) continue;
    fields.push_back({FieldLineWithoutLinkage(field), link, is880});
  }
  for (std::size_t i = 0; i < fields.size(); ++i) byNumber[fields[i].Link.Number].push_back(i);
  std::multiset<std::string> broken;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const LinkedLine& field = fields[i];
    const std::vector<std::size_t>& sharing = byNumber[field.Link.Number];
    std::size_t regular = 0;
    std::size_t vernacular = 0;
    bool oneTag = true;
    for (const std::size_t other : sharing) {
      ++(fields[other].Is880 ? vernacular : regular);
      oneTag = oneTag && fields[other].Link.Tag == field.Link.Tag;
    }
    const bool holds = field.Link.Number > 0 && regular == 1 && vernacular >= 1 && oneTag;
    if (!holds) broken.insert(field.Line);
  }
  return broken;
}

// The lines of `after` not in `before` (counted as multisets).
inline std::multiset<std::string> NewOnes(const std::multiset<std::string>& after,
                                          const std::multiset<std::string>& before) {
  std::multiset<std::string> added;
  for (auto it = after.begin(); it != after.end(); it = after.upper_bound(*it)) {
    for (std::size_t n = before.count(*it); n < after.count(*it); ++n) added.insert(*it);
  }
  return added;
}

}  // namespace tamsel::testing
