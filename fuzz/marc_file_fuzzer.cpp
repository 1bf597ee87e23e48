// Feeds arbitrary octets to the MARC file reader as a file and reads it to
// the end: nothing may crash or hang, and every read either gives a record
// or ends the reading.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"

namespace {

std::string FuzzFilePath() {
  return "/tmp/tamsel_fuzz_marc_file_" + std::to_string(static_cast<long>(getpid())) + ".mrc";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzFilePath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  tamsel::Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  long reads = 0;
  while (file.ReadNextRecord(record)) {
    // Each read consumes at least the five octets of a record length.
    if (++reads > static_cast<long>(size)) __builtin_trap();
    (void)tamsel::iso2709::StructureError(record);
  }
  if (!file.EndOfFile()) __builtin_trap();
  if (size > 0 && file.RecordIndex() >= 0) (void)file.CharacterizeCharacterSet();
  return 0;
}
