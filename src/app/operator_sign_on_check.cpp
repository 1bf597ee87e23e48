#include "app/operator_sign_on_check.h"

#include "marc/utli_misc_non_utf8.h"
#include "run/components/batch_cataloging_component.h"
#include "run/loop/one_match.h"

namespace tamsel {

OperatorSignOnCheck CheckOperatorSignOn(const ConnectionSettings& typed) {
  OperatorSignOnCheck check;
  BatchCatalogingComponent batch(typed.Dsn, typed.TableNamePrefix);
  const int code = batch.SignOn(typed.ZerudidPath, typed.WriteUid, typed.WritePwd);
  const std::string& detail = batch.SignOnDetail();
  if (code == kBatchInvalidUserOrPassword || code == kBatchCannotConnect) {
    check.Refused = true;
    check.Text = SignOnMessage(code, detail);
    return check;
  }
  if (code != kBatchSuccess) {
    check.Text = "The Zerudid user ID and password were taken, but a production run will not replace records with "
                 "them.  Reason: " +
                 std::to_string(code) + " (" + UtliMiscNonUtf8::BatchReturnCodeText(code) + ")" +
                 (detail.empty() ? std::string() : ": " + detail) + ".";
  }
  if (!batch.PasswordChecked()) {
    if (!check.Text.empty()) check.Text += "\n\n";
    check.Text += "The Zerudid user password was not checked: this catalogue has no accounts to check it against, "
                  "and takes any password.";
  }
  return check;
}

}  // namespace tamsel
