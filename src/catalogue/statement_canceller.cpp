#include "catalogue/statement_canceller.h"

#include <sql.h>
#include <sqlext.h>

namespace tamsel {

void StatementCanceller::Cancel() {
  const std::lock_guard<std::mutex> held(mutex_);
  cancelled_.store(true);
  // The statement cannot go while the lock is held: its writer lets go of
  // it under the same lock before freeing it.
  if (through_ != nullptr) SQLCancel(static_cast<SQLHSTMT>(through_));
}

bool StatementCanceller::StatementUnderWay() {
  const std::lock_guard<std::mutex> held(mutex_);
  return through_ != nullptr;
}

StatementCanceller::Running::Running(StatementCanceller& canceller, void* through) : canceller_(canceller) {
  const std::lock_guard<std::mutex> held(canceller_.mutex_);
  canceller_.through_ = through;
}

StatementCanceller::Running::~Running() {
  const std::lock_guard<std::mutex> held(canceller_.mutex_);
  canceller_.through_ = nullptr;
}

}  // namespace tamsel
