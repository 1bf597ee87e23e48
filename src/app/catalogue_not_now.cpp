/*
 * Tells, by the exception's type, whether a failure means the catalogue cannot answer now, and
 * turns such a failure's words into a lower-case clause that fits inside a window's sentence.
 */
#include "app/catalogue_not_now.h"

#include "catalogue/lock_wait_handler.h"
#include "catalogue/odbc_diagnostics.h"
#include "catalogue/odbc_session.h"

namespace tamsel {

bool CatalogueNotNow(const std::exception& error) {
  return dynamic_cast<const LockWaitEnded*>(&error) != nullptr ||
         dynamic_cast<const CatalogueNotAnswering*>(&error) != nullptr;
}

std::string CatalogueNotNowClause(std::string_view words) {
  for (const std::string_view start : {kCatalogueBusy, kCatalogueNotAnswering}) {
    if (!words.starts_with(start)) continue;
    // "The catalogue is busy: " gives "the catalogue is busy (".
    std::string clause(start.substr(0, start.size() - 2));
    // Only the first letter is changed; both known starts begin with "The", so the clause begins
    // "the".
    clause[0] = 't';
    return clause + " (" + std::string(words.substr(start.size())) + ")";
  }
  return "the catalogue could not be read (" + std::string(words) + ")";
}

}  // namespace tamsel
