#pragma once
// The once-a-run set-up of the RDA access-point component: its settings in
// their fixed order, the catalogue's sign-on values and the log file's name.
#include <string>
#include <string_view>

namespace tamsel {

class RdaAccessPointComponent;
class ZerudidReaderClass7;
struct RunState;

// The log file's name: prefix, ".", stamp, ".RDA".
std::string AccessPointLogFileName(std::string_view reportFilePrefix, std::string_view runStamp);

void SetUpAccessPointComponent(RdaAccessPointComponent& component, const RunState& state,
                               const ZerudidReaderClass7& reader);

}  // namespace tamsel
