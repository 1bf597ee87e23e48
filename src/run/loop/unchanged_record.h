#pragma once
// Whether the record a match would write is the catalogue record as the run
// read it: then there is nothing to replace, whatever the steps did on the
// way (a field the remove list took away and the transfer brought back as
// it was, say).
#include <string_view>

namespace tamsel {

// True when the two ISO 2709 texts hold the same leader (record length and
// base address aside) and the same fields in the same order, octet for
// octet, leaving the 005 out: the write sets the 005 anew. False when
// either text is not a sound record.
bool SameRecordApartFrom005(std::string_view written, std::string_view read);

}  // namespace tamsel
