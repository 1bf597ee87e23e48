#pragma once
// The source name and error raise shared by the catalogue reader's files.
#include <string>
#include <utility>

#include "platform/raised_error.h"

namespace tamsel::zerudid_reader_errors {

inline constexpr const char* kSource = "ZerudidRead";

// Raises the reader's object error `offset` (added to the object error base).
[[noreturn]] inline void Raise(long offset, std::string description) {
  throw RaisedError(kObjectErrorBase + offset, kSource, std::move(description));
}

}  // namespace tamsel::zerudid_reader_errors
