#pragma once
// The program's version numbers (kept equal to the project version in the
// top-level CMakeLists.txt).
#include <string>

namespace tamsel {

inline constexpr int kProgramVersionMajor = 0;
inline constexpr int kProgramVersionMinor = 1;
inline constexpr int kProgramVersionRevision = 0;

// "major.minor.revision".
inline std::string ProgramVersionText() {
  return std::to_string(kProgramVersionMajor) + "." + std::to_string(kProgramVersionMinor) + "." +
         std::to_string(kProgramVersionRevision);
}

}  // namespace tamsel
