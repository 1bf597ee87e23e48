/*
 * Out-of-line destructors for the lock-wait handler and its two failure classes.
 */
#include "catalogue/lock_wait_handler.h"

namespace tamsel {

LockWaitHandler::~LockWaitHandler() = default;

LockWaitEnded::~LockWaitEnded() = default;

LockWaitCancelled::~LockWaitCancelled() = default;

}  // namespace tamsel
