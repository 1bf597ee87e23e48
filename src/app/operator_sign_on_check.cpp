/*
 * Signs on through a BatchCatalogingComponent with the typed operator user ID and password, and
 * sorts the result into three cases. If the catalogue is busy or does not answer, the sign-on is
 * left unchecked (NotNow). An invalid user or password, or a failed connection, refuses it. Any
 * other code accepts it, and Text then notes a code other than success or a password that was not
 * checked.
 */
#include "app/operator_sign_on_check.h"

#include "app/catalogue_not_now.h"
#include "marc/utli_misc_non_utf8.h"
#include "run/components/batch_cataloging_component.h"
#include "run/loop/one_match.h"

namespace tamsel {

OperatorSignOnCheck CheckOperatorSignOn(const ConnectionSettings& typed,
                                        const std::function<void(std::string_view)>& statementObserver) {
  OperatorSignOnCheck check;
  BatchCatalogingComponent batch(typed.Dsn, typed.TableNamePrefix);
  batch.SetStatementObserver(statementObserver);
  const int code = batch.CheckSignOn(typed.WriteUid, typed.WritePwd);
  const std::string& detail = batch.SignOnDetail();
  // Busy and unanswered are tested before the code, so whatever code such a sign-on returned is
  // never taken as a refusal.
  if (batch.SignOnBusy() || batch.SignOnNotAnswered()) {
    // Neither accepted nor refused: what was typed stands.
    check.NotNow = true;
    check.Text = "The Zerudid sign-on could not be checked now: " + CatalogueNotNowClause(detail) +
                 ". The user ID and password were taken as typed; a production run checks them when it signs on.";
    return check;
  }
  if (code == kBatchInvalidUserOrPassword || code == kBatchCannotConnect) {
    check.Refused = true;
    check.Text = SignOnMessage(code, detail);
    // A catalogue without accounts refuses an operator it does not know,
    // never a password.
    if (!batch.PasswordChecked()) check.Correct = "Correct the Zerudid user ID.";
    return check;
  }
  // A code other than success that is not a refusal still lets the values be stored; Text gives
  // the code number, its text and the detail when there is one.
  if (code != kBatchSuccess) {
    check.Text = "The Zerudid user ID and password were taken, but a production run will not replace records with "
                 "them.  Reason: " +
                 std::to_string(code) + " (" + UtliMiscNonUtf8::BatchReturnCodeText(code) + ")" +
                 (detail.empty() ? std::string() : ": " + detail) + ".";
  }
  if (!batch.PasswordChecked()) {
    // When both notes apply, a blank line separates them.
    if (!check.Text.empty()) check.Text += "\n\n";
    check.Text += "The Zerudid user password was not checked: this catalogue has no accounts to check it against, "
                  "and takes any password.";
  }
  return check;
}

}  // namespace tamsel
