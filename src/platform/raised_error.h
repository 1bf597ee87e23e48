#pragma once
// The one exception type of the system: an error raised with a number, a
// source and a description, as the catalogue reader and the record class
// report invalid values and failed statements.
#include <stdexcept>
#include <string>

namespace tamsel {

// Base added to the catalogue reader's own error numbers (1000 upward).
inline constexpr long kObjectErrorBase = 0x80040000L;

class RaisedError : public std::runtime_error {
 public:
  RaisedError(long number, std::string source, std::string description)
      : std::runtime_error(description),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}
  ~RaisedError() override;

  long Number() const noexcept { return number_; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& Description() const noexcept { return description_; }

 private:
  long number_;
  std::string source_;
  std::string description_;
};

}  // namespace tamsel
