#pragma once
// The whole of a file a test reads back, octet for octet.
#include <fstream>
#include <sstream>
#include <string>

namespace tamsel::testing {

// The file's octets; empty when it is missing.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tamsel::testing
