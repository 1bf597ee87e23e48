#pragma once
// What a connection does while one of its statements waits for a lock that
// another session holds. The connection has the engine give such a wait up
// after a slice (kLockWaitSlice), and asks its handler, on its own thread,
// what then: to send the statement again while the wait goes on (the
// handler names it meanwhile), or to end the wait, at its limit or because
// the person asked the run to stop. Nothing of a statement that gave up its
// wait was done, so sending it again is safe.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/raised_error.h"

namespace tamsel {

// How long a statement waits for another session's lock before the wait is
// looked at, named and the statement sent again.
inline constexpr std::chrono::seconds kLockWaitSlice{1};

class LockWaitHandler {
 public:
  enum class Then { SendAgain, GiveUp, Cancel };

  virtual ~LockWaitHandler();
  // A statement is sent (`underWay` true) or has come back (false): a look
  // that can see whom a statement waits behind only while it waits watches
  // it meanwhile. A connection being opened is told so too: its opening may
  // wait unseen, and a wait of the statement after it counts from there.
  virtual void UnderWay(bool underWay) = 0;
  // The statement gave up a slice's wait; `failure` holds its words
  // (beginning kCatalogueBusy), `serverProcess` the connection's process on
  // the server (0: none known). Unless the answer is SendAgain, `words` gets
  // the words the statement fails with.
  virtual Then SliceGivenUp(std::string_view failure, long long serverProcess, std::string& words) = 0;
  // The statement ended otherwise than by giving up a wait: a wait that
  // went before it is over.
  virtual void Ended() = 0;
};

// A statement's wait for another session given up, at the wait's limit or
// because the person asked the run to stop, with words that say what it
// waited for: nothing of the statement was done. A caller that passes over
// the failures of a query passes it on.
class LockWaitEnded : public RaisedError {
 public:
  using RaisedError::RaisedError;
  ~LockWaitEnded() override;
};

// A wait ended because the person asked the run to stop.
class LockWaitCancelled : public LockWaitEnded {
 public:
  using LockWaitEnded::LockWaitEnded;
  ~LockWaitCancelled() override;
};

}  // namespace tamsel
