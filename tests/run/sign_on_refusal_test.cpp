// A login the driver could not make, turned into the component's code and
// words: by the server's code where the driver gives it, by the words of a
// password refusal where it gives 08001 for every refusal, and never into
// 27 otherwise.
#include "run/components/sign_on_refusal.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/odbc_session.h"
#include "run/components/batch_return_codes.h"

namespace tamsel {
namespace {

// Each case's expected words are its prefix followed by the driver's words unchanged, so an empty
// prefix means the words pass through as they came.
TEST(SignOnRefusal, TheCodeOrThePasswordsWordsDecide) {
  // A password refusal worded in German, with the quotation marks and umlaut written as UTF-8
  // bytes. With 08001 or with no code at all, it must still count as a password refusal.
  const std::string german = "FATAL:  Passwort-Authentifizierung f\xC3\xBCr Benutzer \xC2\xBB" "cataloger\xC2\xAB fehlgeschlagen";
  // A connection-limit refusal in German. Under 28P01 it shows that the code outweighs the words;
  // under 08001 it shows that these words are not taken for a password refusal.
  const std::string limit = "FATAL:  zu viele Verbindungen von Rolle \xC2\xBB" "cataloger\xC2\xAB";
  // Put before the driver's words when the server's own code says it refused for a reason other
  // than the password, such as 28000, 53300 or 08004.
  static constexpr std::string_view kRefused = "the server refused the operator's sign-on: ";
  // Put before the driver's words when 08001 comes with words that are not a password refusal,
  // since that code covers both a refused sign-on and an unreached server.
  static constexpr std::string_view kCannotTell =
      "the server refused the operator's sign-on, or was not reached (the driver's code, 08001, does not say which): ";
  const struct {
    const char* why;
    std::string state;
    std::string words;
    int code;
    std::string begins;  // then the driver's words
  } cases[] = {
      {"the server's code for a password", "28P01", "password authentication failed", kBatchInvalidUserOrPassword, ""},
      {"the server's code for a password, in any words", "28P01", limit, kBatchInvalidUserOrPassword, ""},
      {"a pg_hba.conf rule or a role that may not log in", "28000", "pg_hba.conf rejects connection",
       kBatchCannotConnect, std::string(kRefused)},
      {"too many connections", "53300", limit, kBatchCannotConnect, std::string(kRefused)},
      {"a server that rejected the connection", "08004", "rejected", kBatchCannotConnect, std::string(kRefused)},
      {"psqlODBC, a password in German", "08001", german, kBatchInvalidUserOrPassword, ""},
      {"psqlODBC, no password", "08001", "fe_sendauth: no password supplied", kBatchInvalidUserOrPassword, ""},
      {"psqlODBC, a role at its limit", "08001", limit, kBatchCannotConnect, std::string(kCannotTell)},
      {"psqlODBC, no server", "08001", "Connection refused", kBatchCannotConnect, std::string(kCannotTell)},
      {"no code, a password", "", german, kBatchInvalidUserOrPassword, ""},
      {"a data source that does not exist", "IM002", "Data source name not found", kBatchCannotConnect, ""},
      {"a file that cannot be opened", "HY000", "unable to open database file", kBatchCannotConnect, ""},
  };
  for (const auto& c : cases) {
    const SignOnRefusal refusal = ClassifySignOnRefusal(OdbcFailure(c.state, c.words));
    // The case's why text is streamed into each failure message, so a failing row can be told
    // apart from the others.
    EXPECT_EQ(refusal.Code, c.code) << c.why;
    // For example, 28000 with "pg_hba.conf rejects connection" must give kRefused followed by that
    // text, while IM002 and HY000 keep their words bare under kBatchCannotConnect.
    EXPECT_EQ(refusal.Words, c.begins + c.words) << c.why;
  }
}

}  // namespace
}  // namespace tamsel
