#pragma once
// Why a sign-on the driver could not make was refused, told by the driver's
// code, and by its words only where they say "password" (see
// password_refusal_words.h): the one place that turns a failed login into
// the component's code and words, for the run's sign-on and for a check of
// the operator's account made anywhere else.
//
// A server's own code says it: 28P01 (the password) is 27; another refusal
// of the login (28000: a pg_hba.conf rule, a role that may not log in),
// too many connections (53300, for the role or the server) and a server that
// rejected the connection (08004) are 26, "the server refused the operator's
// sign-on". psqlODBC gives 08001 for each of them and for a server it did not
// reach: then only a refusal in words of the password is 27, and otherwise
// the words say that the code cannot tell which it was. Never does a second
// sign-on with another account decide: what the server did with that one
// says nothing of this one (a slot freed in between, an account limited to
// one session).
#include <string>

namespace tamsel {

class OdbcFailure;

struct SignOnRefusal {
  int Code = 0;       // kBatchInvalidUserOrPassword or kBatchCannotConnect
  std::string Words;  // what the refusal was, then the driver's own words
};

SignOnRefusal ClassifySignOnRefusal(const OdbcFailure& failure);

}  // namespace tamsel
