/*
 * Sets SIGXFSZ to be ignored, reporting whether the system accepted it.
 */
#include "platform/file_size_limit.h"

#include <csignal>

namespace tamsel {

bool IgnoreFileSizeSignal() { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }

}  // namespace tamsel
