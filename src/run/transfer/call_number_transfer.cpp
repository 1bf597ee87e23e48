#include "run/transfer/call_number_transfer.h"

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
  for (const CallNumberGroup& group : groups) {
    if (!CollectFieldsByTag(work.Base, group.Tags).empty()) continue;
    const std::string lines = CollectFieldsByTag(work.Source, group.Tags);
    if (lines.empty()) continue;
    work.Count(group.Records);
    for (const std::string_view line : SplitLines(lines)) {
      YieldToEvents();
      work.AddField(line);
      work.Count(group.Fields);
    }
  }
}

}  // namespace tamsel
