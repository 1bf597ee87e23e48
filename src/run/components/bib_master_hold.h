#pragma once
// Holds a bibliographic record's master row for the rest of the unit of
// work, with a change that changes nothing: from then to the unit's end no
// other writer can change the record, and a writer that holds it already is
// waited for.
#include <string_view>

namespace tamsel {

class OdbcSession;

// False when the record has no master row. Errors of the session pass on.
bool HoldBibMasterRow(OdbcSession& session, std::string_view tableNamePrefix, int bibId);

}  // namespace tamsel
