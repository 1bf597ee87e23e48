/*
 * Locks the master row with an UPDATE that sets BIB_ID to itself; a changed-row count other than
 * zero means the row exists.
 */
#include "run/components/bib_master_hold.h"

#include <string>
#include <vector>

#include "catalogue/odbc_session.h"

namespace tamsel {

bool HoldBibMasterRow(OdbcSession& session, std::string_view tableNamePrefix, int bibId) {
  return session.Execute("UPDATE " + std::string(tableNamePrefix) + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = ?",
                         std::vector<BoundValue>{BoundValue::Integer(bibId)}) != 0;
}

}  // namespace tamsel
