#pragma once
// Call numbers carried into a base record that has none of a group.
#include <string_view>
#include <vector>

#include "run/state/run_counters.h"
#include "run/state/run_values.h"

namespace tamsel {

struct TransferWork;

struct CallNumberGroup {
  std::string_view Tags;  // blank-separated
  Counter Records;
  Counter Fields;
};

// The groups whose boxes are ticked, in the order LC, Dewey, NLM, NAL,
// SuDocs.
std::vector<CallNumberGroup> CallNumberGroupsOn(const DirectionOptionSet& options);

// For each group, when the base record has no field of it, the source
// record's fields of the group.
void TransferCallNumbers(TransferWork& work, const std::vector<CallNumberGroup>& groups);

}  // namespace tamsel
