// Writes bibliographic records 1 to <count> of a catalogue, as its reader
// gives them, into a file, one after another; one the reader gives empty
// stands as a lone record terminator, so that the n-th record is record n.
//
//   catalogue_dump <data source> <table prefix> <user> <password> <count> <file>
#include <fstream>
#include <iostream>
#include <string>

#include "catalogue/zerudid_reader_class7.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: catalogue_dump <data source> <table prefix> <user> <password> <count> <file>\n";
    return 2;
  }
  tamsel::ZerudidReaderClass7 reader;
  reader.SetDSN(argv[1]);
  reader.SetTableNamePrefix(argv[2]);
  reader.SetuID(argv[3]);
  reader.SetPWD(argv[4]);
  const int count = std::stoi(argv[5]);
  std::ofstream out(argv[6], std::ios::binary | std::ios::trunc);
  for (int id = 1; id <= count; ++id) {
    reader.RetrieveBibRecord(std::to_string(id));
    const std::string record = reader.BibRecord();
    out << (record.empty() ? std::string(1, '\x1D') : record);
  }
  reader.Disconnect();
  return out ? 0 : 1;
}
