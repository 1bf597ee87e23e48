#pragma once
// The base record's OCLC numbers: the first OCLC 035 carries the primary
// number (and, as the cancelled-number option says, the cancelled numbers as
// $z), later OCLC 035 fields go, and the 019 fields follow the option.
#include <string_view>

namespace tamsel {

struct TransferWork;

// `collected019Fields`: the OCLC record's 019 field texts joined by line
// feeds.
void TransferOclcNumbers(TransferWork& work, std::string_view primaryOclcNumber,
                         std::string_view collected019Fields);

}  // namespace tamsel
