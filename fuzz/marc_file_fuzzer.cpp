// Feeds arbitrary octets to the MARC file reader as a file and reads it to
// the end: nothing may crash or hang, and every read either gives a record
// or ends the reading.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"

namespace {

// The input goes to a file in a folder of the fuzzer's own (mkdtemp), which
// goes when the fuzzer ends.
class FuzzFolder {
 public:
  FuzzFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/tamsel-fuzz.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string FilePath() const { return folder_ + "/input.mrc"; }

 private:
  std::string folder_;
};

std::string FuzzFilePath() {
  static const FuzzFolder folder;
  return folder.FilePath();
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
