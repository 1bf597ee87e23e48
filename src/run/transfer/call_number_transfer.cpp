#include "run/transfer/call_number_transfer.h"

#include <string>

#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/transfer/collected_fields.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {

std::vector<CallNumberGroup> CallNumberGroupsOn(const DirectionOptionSet& options) {
  std::vector<CallNumberGroup> groups;
  if (options.CallNumberLc) groups.push_back({"050 090", Counter::Added050090Records, Counter::Added050090Fields});
  if (options.CallNumberDewey) {
    groups.push_back({"082 092", Counter::Added082092Records, Counter::Added082092Fields});
  }
  if (options.CallNumberNlm) groups.push_back({"060 069", Counter::Added060090Records, Counter::Added060090Fields});
  if (options.CallNumberNal) groups.push_back({"070", Counter::Added070Records, Counter::Added070Fields});
  if (options.CallNumberSuDocs) groups.push_back({"086", Counter::Added086Records, Counter::Added086Fields});
  return groups;
}

void TransferCallNumbers(TransferWork& work, const std::vector<CallNumberGroup>& groups) {
  const std::string_view removed = work.Options.RemoveTheseExpanded;
  for (const CallNumberGroup& group : groups) {
    // A base record that holds call numbers of the group keeps them; but
    // those of a tag that the remove list took from it come back, or the
    // base would lose a call number both records hold.
    const bool baseHoldsGroup = !CollectFieldsByTag(work.Base, group.Tags).empty();
    if (baseHoldsGroup && removed.empty()) continue;
    const std::string lines = CollectFieldsByTag(work.Source, group.Tags);
    if (lines.empty()) continue;
    std::vector<std::string_view> incoming;
    for (const std::string_view line : SplitLines(lines)) {
      if (!baseHoldsGroup || InBlankList(removed, line.substr(0, 3))) incoming.push_back(line);
    }
    if (incoming.empty()) continue;
    work.Count(group.Records);
    for (const std::string_view line : incoming) {
      YieldToEvents();
      work.AddField(line);
      work.Count(group.Fields);
    }
  }
}

}  // namespace tamsel
