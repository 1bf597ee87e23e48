/*
 * Reads the highest occurrence number among a record's $6 links and, at the end of a transfer,
 * rewrites the numbers of the links it made. NumberLinks first collects every live field with a
 * $6, sorting numbers into held (at or below highestBefore) and added. Only then does it read the
 * 880 pairings and rewrite, so each link is looked up under the number it had before any rewrite.
 */
#include "run/transfer/link_numbering.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/record_links.h"
#include "cathelpers/linkage_subfields.h"

namespace tamsel {
namespace {

struct LinkedField {
  int Index;
  bool Is880;
  LinkId Link;  // number 0: no link (occurrence 00, no number)
};

}  // namespace

int HighestOccurrenceNumber(const Utf8MarcRecordClass& record) {
  int highest = 0;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    const LinkageParts parts = SplitLinkage(*subfield6);
    if (parts.HasHyphen) highest = std::max(highest, OccurrenceNumber(parts.Key));
  }
  return highest;
}

LinkNumbering NumberLinks(Utf8MarcRecordClass& record, int highestBefore, int lowestBefore) {
  std::vector<LinkedField> fields;
  bool linksAdded = false;
  std::set<int> held;  // the numbers of the links the record held
  for (const RecordField& field : record.LiveFields()) {
    YieldToEvents();
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 == nullptr) continue;
    // A link without a hyphen: the record's numbering is left alone.
    if (!SplitLinkage(*subfield6).HasHyphen) return {};
    const LinkId link = LinkOf(field.Tag(), *subfield6);
    if (link.Number > highestBefore) {
      linksAdded = true;
    } else if (link.Number > 0) {
      held.insert(link.Number);
    }
    fields.push_back({field.Index(), field.Tag() == "880", link});
  }
  // Example: lowestBefore 3 with held {3, 4} numbers the record anew. nextFree then skips nothing,
  // and the first link met in record order takes 01.
  const bool anew = lowestBefore > 1 && !held.empty();
  if (!anew && !linksAdded) return {};

  const RecordLinks links(record);
  std::map<LinkId, int> numberOf;
  int next = 0;
  // Held numbers are skipped unless numbering anew: with held {1, 3}, two new links take 2 and
  // then 4.
  const auto nextFree = [&] {
    do {
      ++next;
    } while (!anew && held.count(next) > 0);
    return next;
  };
  LinkNumbering outcome;
  const Utf8MarcRecordClass::CursorKeeper keep(record);
  for (const LinkedField& field : fields) {
    YieldToEvents();
    if (field.Link.Number <= 0) continue;
    const bool own = field.Link.Number <= highestBefore;
    if (own && !anew) continue;
    // An 880 is keyed by the regular link it answers. A field and its 880s therefore share the
    // number the first of them met in record order drew.
    const LinkId kept = field.Is880 ? links.AnsweredBy880(field.Link) : field.Link;
    auto given = numberOf.find(kept);
    if (given == numberOf.end()) given = numberOf.emplace(kept, nextFree()).first;
    record.SetFldPointer(field.Index);
    if (!record.SfdFindFirst("6")) continue;
    const std::string text = record.SfdText();
    const std::string numbered = WithOccurrenceNumber(text, given->second);
    if (numbered == text) continue;
    record.SetSfdText(numbered);
    outcome.Rewritten = true;
    if (own) outcome.OwnRenumbered = true;
  }
  return outcome;
}

}  // namespace tamsel
