#pragma once
// The Options dialog's check of the operator's sign-on (the account a
// production run replaces records with): made as a run makes it, by signing
// on, so that a wrong password is said where it is typed, not at the next
// Perform.
#include <string>

#include "run/state/run_values.h"

namespace tamsel {

struct OperatorSignOnCheck {
  // The catalogue refused the login, or was not reached with it: the values
  // are not to be stored. `Text` says why, in the run's words.
  bool Refused = false;
  // What else the sign-on found, to be said though the values are stored:
  // that the catalogue checks no password (it has no accounts), or that
  // the operator signed on but may not replace records. "" when nothing.
  std::string Text;
};

// Signs on to the catalogue of `typed` (its data source and prefix) as its
// operator (`WriteUid`, `WritePwd`), the reader's account telling a refused
// login from a server not reached, and signs off again: nothing is written.
OperatorSignOnCheck CheckOperatorSignOn(const ConnectionSettings& typed);

}  // namespace tamsel
