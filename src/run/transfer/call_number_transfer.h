#pragma once
// Call numbers carried into a base record that has none of a group, or
// whose fields of a group's tag the remove list took.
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
// record's fields of the group; when it has, those of the source record's
// fields of the group whose tag is on the remove list of the run's
// direction (the remove list took every field of the tag from the base
// record, and the group's other tags must not keep them out).
void TransferCallNumbers(TransferWork& work, const std::vector<CallNumberGroup>& groups);

}  // namespace tamsel
