#pragma once
// SHA-256 of a text, as 64 lower-case hexadecimal digits: a fingerprint
// that another account cannot match with a text of its own choosing.
#include <string>
#include <string_view>

namespace tamsel {

std::string Sha256Hex(std::string_view text);

}  // namespace tamsel
