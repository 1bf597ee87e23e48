#pragma once
// One value of a catalogue row: NULL, a whole number, a text, or raw octets.
#include <string>
#include <variant>

namespace tamsel {

struct SqlNull {};
struct SqlRaw {
  std::string octets;
};
using SqlValue = std::variant<SqlNull, long long, std::string, SqlRaw>;

}  // namespace tamsel
