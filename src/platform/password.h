#pragma once
// Password: the stored form of a database password in a settings file, a line
// of decimal numbers that keeps it from being read at a glance (it is not
// encryption). A stored value without that shape is taken as a clear password.
#include <string>
#include <string_view>

namespace tamsel::Password {

// The stored form of a clear password (its end blanks dropped); "" gives "".
std::string ScramblePassword(std::string_view text);

// The clear password of a stored value; a value that does not have the
// scrambled shape comes back exactly as given.
std::string UnscramblePassword(std::string_view text);

}  // namespace tamsel::Password
