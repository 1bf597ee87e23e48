// Converts a file of MARC records once, as a whole process, so that its time
// can be set beside another converter's:
//
//   marc_convert <input.mrc> <output character set> <output.mrc | ->
//
// Each record is read through the file reader, loaded, and written in the
// output set; a record that fails the structural check is left out. The
// counts go to standard error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " <input.mrc> <output character set> <output.mrc | ->\n";
    return 2;
  }
  const std::string output = argv[3];
  std::FILE* out = output == "-" ? stdout : std::fopen(output.c_str(), "wb");
  if (out == nullptr) {
    std::cerr << "cannot write " << output << "\n";
    return 2;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  try {
    auto record = std::make_unique<tamsel::Utf8MarcRecordClass>();
    record->SetCharacterSetOut(argv[2]);
    tamsel::Utf8MarcFileClass file;
    file.OpenFile(argv[1]);
    std::string text;
    long read = 0;
    long written = 0;
    while (file.ReadNextRecord(text)) {
      ++read;
      record->SetMarcRecordIn(text);
      if (record->FldCount() == 0) continue;
      const std::string& marc = record->MarcRecordOut();
      if (marc.empty()) continue;
      std::fwrite(marc.data(), 1, marc.size(), out);
      ++written;
    }
    if (file.ReadFailed()) std::cerr << file.ReadErrorText() << "\n";
    std::cerr << read << " records read, " << written << " written\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (out != stdout) std::fclose(out);
  return 0;
}
