// The prefix of the output file names, from the input file's name.
#include "run/reports/report_file_prefix.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

// Options 0 and 7 give the bare "TAMSEL", and option 1 appends the whole name. Option 2 keeps the
// name from its D part on, option 3 only that D part, and option 4 the D, T and numeric parts
// chosen by the first three bits. Each of them falls back to the whole name when no chosen part is
// found.
TEST(ReportFilePrefix, OptionsAndBits) {
  const std::string name = "oclc.D130315.T1200.001.mrc";
  struct Case {
    std::string name;
    int option;
    const char* bits;
    std::string prefix;
  } cases[] = {
      {name, 0, "FFFFFF", "TAMSEL"},
      {name, 7, "FFFFFF", "TAMSEL"},
      {name, 1, "FFFFFF", "TAMSEL." + name},
      {name, 2, "FFFFFF", "TAMSEL.D130315.T1200.001.mrc"},
      {name, 3, "FFFFFF", "TAMSEL.D130315"},
      {name, 4, "TTTFFF", "TAMSEL.D130315.T1200.001"},
      {name, 4, "TFFFFF", "TAMSEL.D130315"},
      {name, 4, "FTFFFF", "TAMSEL.T1200"},
      {name, 4, "FFTFFF", "TAMSEL.001"},
      {name, 4, "FFFFFF", "TAMSEL." + name},
      {"plain.mrc", 4, "TTTFFF", "TAMSEL.plain.mrc"},
      {"D5.txt", 4, "TFFFFF", "TAMSEL.D5"},
      {"records.mrc", 3, "FFFFFF", "TAMSEL.records.mrc"},
      {"records.mrc", 2, "FFFFFF", "TAMSEL.records.mrc"},
  };
  // The streamed name, option and bits identify the failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(ReportFilePrefix(c.name, c.option, c.bits), c.prefix) << c.name << " " << c.option << " " << c.bits;
  }
}

}  // namespace
}  // namespace tamsel
