/*
 * Maps a failed ODBC sign-on to a batch return code and message. The SQLSTATE decides first, and
 * the driver's wording is consulted only when the code cannot tell a refused login from an
 * unreached server.
 */
#include "run/components/sign_on_refusal.h"

#include "catalogue/odbc_session.h"
#include "catalogue/password_refusal_words.h"
#include "run/components/batch_return_codes.h"

namespace tamsel {

SignOnRefusal ClassifySignOnRefusal(const OdbcFailure& failure) {
  const std::string& state = failure.SqlState();
  const std::string& words = failure.Description();
  if (state == "28P01") return {kBatchInvalidUserOrPassword, words};
  // 28P01 is tested first, so this catches every other class 28 state along with too many
  // connections and a rejected connection.
  if (state.starts_with("28") || state == "53300" || state == "08004") {
    return {kBatchCannotConnect, "the server refused the operator's sign-on: " + words};
  }
  // With 08001 or no code, only password wording gives the invalid-password code. Otherwise the
  // message names the code, or "none" when it is empty.
  if (state == "08001" || state.empty()) {
    if (WordsSayPasswordRefused(words)) return {kBatchInvalidUserOrPassword, words};
    return {kBatchCannotConnect, "the server refused the operator's sign-on, or was not reached (the driver's code, " +
                                     (state.empty() ? std::string("none") : state) + ", does not say which): " + words};
  }
  return {kBatchCannotConnect, words};
}

}  // namespace tamsel
