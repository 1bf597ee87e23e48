// The words that say a server refused a login for its password: each
// language's message, as a driver passes it on with an account's name in it,
// is recognised; the server's other refusals of a login, in the same
// languages, and a server not reached are not.
#include "catalogue/password_refusal_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

// A refusal as psqlODBC passes libpq's words on.
std::string AsTheDriverSaysIt(const std::string& message) {
  return "cannot connect to tamsel_pg: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  " + message +
         " (SQL state 08001, native error 101)";
}

std::string WithAccount(const PasswordRefusalWords& words, const std::string& account) {
  std::string text;
  for (std::size_t i = 0; i < words.Pieces.size(); ++i) {
    if (i > 0) text += account;
    text += words.Pieces[i];
  }
  return text;
}

TEST(PasswordRefusalWords, EveryLanguagesMessageIsRecognisedWhateverTheAccount) {
  ASSERT_GE(PasswordRefusalWordsTable().size(), 12u);
  for (const PasswordRefusalWords& words : PasswordRefusalWordsTable()) {
    for (const std::string account : {"cataloger", "x", "Müller", "a \" b", ""}) {
      EXPECT_TRUE(WordsSayPasswordRefused(AsTheDriverSaysIt(WithAccount(words, account))))
          << words.Language << " " << account;
      EXPECT_TRUE(WordsSayPasswordRefused(WithAccount(words, account))) << words.Language << " " << account;
    }
    // The pieces out of their order, or one of them alone, say nothing.
    if (words.Pieces.size() > 1) {
      std::string reversed;
      for (auto piece = words.Pieces.rbegin(); piece != words.Pieces.rend(); ++piece) reversed += *piece;
      const bool ownEnd = words.Pieces.back() == "\"";  // a quotation mark holds nothing of its own
      if (!ownEnd) {
        EXPECT_FALSE(WordsSayPasswordRefused(AsTheDriverSaysIt(reversed))) << words.Language;
        EXPECT_FALSE(WordsSayPasswordRefused(std::string(words.Pieces.front()))) << words.Language;
      }
    }
  }
}

TEST(PasswordRefusalWords, OtherRefusalsAndServersNotReachedAreNot) {
  const std::vector<std::string> others = {
      // English.
      "too many connections for role \"cataloger\"",
      "sorry, too many clients already",
      "role \"cataloger\" is not permitted to log in",
      "pg_hba.conf rejects connection for host \"127.0.0.1\", user \"cataloger\", database \"tamsel\", no encryption",
      "no pg_hba.conf entry for host \"127.0.0.1\", user \"cataloger\", database \"tamsel\", no encryption",
      "database \"tamsel\" does not exist",
      "the database system is starting up",
      "PAM authentication failed for user \"cataloger\"",
      // German.
      "zu viele Verbindungen von Rolle \xC2\xBB" "cataloger\xC2\xAB",
      "tut mir leid, schon zu viele Verbindungen",
      "Rolle \xC2\xBB" "cataloger\xC2\xAB hat keine Berechtigung zum Einloggen",
      "pg_hba.conf lehnt Verbindung ab f\xC3\xBCr Host \xC2\xBB" "127.0.0.1\xC2\xAB, Benutzer \xC2\xBB" "cataloger\xC2\xAB",
      // French.
      "trop de connexions pour le r\xC3\xB4le \xC2\xAB cataloger \xC2\xBB",
      "le r\xC3\xB4le \xC2\xAB cataloger \xC2\xBB n'est pas autoris\xC3\xA9 \xC3\xA0 se connecter",
  };
  for (const std::string& message : others) {
    EXPECT_FALSE(WordsSayPasswordRefused(AsTheDriverSaysIt(message))) << message;
  }
  for (const std::string& driver : {
           std::string("cannot connect to tamsel_pg: connection to server at \"127.0.0.1\", port 1 failed: Connection "
                       "refused\n\tIs the server running on that host and accepting TCP/IP connections?"),
           std::string("cannot connect to tamsel_pg: could not translate host name \"nowhere\" to address"),
           std::string("cannot connect to x: Data source name not found and no default driver specified"),
       }) {
    EXPECT_FALSE(WordsSayPasswordRefused(driver)) << driver;
  }
}

}  // namespace
}  // namespace tamsel
