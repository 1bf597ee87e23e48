#pragma once
// The Options dialog's check of the operator's sign-on (the account a
// production run replaces records with): made by signing on as a run does,
// so that a wrong password is said where it is typed, not at the next
// Perform. It asks only whether the catalogue accepts the sign-on, and takes
// no lock a writer would: it waits for other sessions a moment at most, and
// for a server's answer a few seconds; a catalogue busy or silent that long
// leaves the sign-on unchecked, not refused.
#include <functional>
#include <string>
#include <string_view>

#include "run/state/run_values.h"

namespace tamsel {

struct OperatorSignOnCheck {
  // The catalogue refused the login, or was not reached with it: the values
  // are not to be stored. `Text` says why, in the run's words, and
  // `Correct` what to correct.
  bool Refused = false;
  // What else the sign-on found, to be said though the values are stored:
  // that the catalogue checks no password (it has no accounts), that the
  // operator signed on but may not replace records, or that the catalogue
  // was too busy for the sign-on to be checked now. "" when nothing.
  std::string Text;
  // The catalogue was busy or silent: the sign-on was not checked.
  bool NotNow = false;
  std::string Correct = "Correct the Zerudid user ID or password.";
};

// Signs on to the catalogue of `typed` (its data source and prefix) as its
// operator (`WriteUid`, `WritePwd`), and signs off again: nothing is
// written. `statementObserver` sees each statement the check sends.
OperatorSignOnCheck CheckOperatorSignOn(const ConnectionSettings& typed,
                                        const std::function<void(std::string_view)>& statementObserver = {});

}  // namespace tamsel
