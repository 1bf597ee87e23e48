// Reads a file of MARC records through the file reader, loads each record,
// writes it out again in the chosen character set, and reports records per
// second.
//
//   marc_file_bench <input.mrc> <output character set> [output.mrc] [benchmark options]
//
// With an output file name the records written are also saved there, so a
// file can be converted once and compared with what other converters make.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"

namespace {

std::string g_input;
std::string g_characterSet;

// Reads every record of the file and gives each to `handle`; returns the count.
template <typename Handle>
long ForEachRecord(const std::string& path, Handle&& handle) {
  tamsel::Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  long count = 0;
  while (file.ReadNextRecord(record)) {
    handle(record);
    ++count;
  }
  return count;
}

// One record object for the whole run, as the enhancement run keeps one.
tamsel::Utf8MarcRecordClass& Record() {
  static tamsel::Utf8MarcRecordClass record;
  return record;
}

// Loads a record text and writes it out again; "" for a record that fails
// the structural check.
std::string RoundTrip(const std::string& text) {
  tamsel::Utf8MarcRecordClass& record = Record();
  record.SetMarcRecordIn(text);
  if (record.FldCount() == 0) return {};
  return record.MarcRecordOut();
}

void BM_ReadLoadWrite(benchmark::State& state) {
  long records = 0;
  std::size_t octets = 0;
  for (auto _ : state) {
    records += ForEachRecord(g_input, [&](const std::string& record) {
      const std::string out = RoundTrip(record);
      octets += out.size();
      benchmark::DoNotOptimize(out.data());
    });
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(octets));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argv[1][0] == '-') {
    std::cerr << "usage: " << argv[0] << " <input.mrc> <output character set> [output.mrc] [benchmark options]\n";
    return 2;
  }
  g_input = argv[1];
  g_characterSet = argv[2];
  try {
    Record().SetCharacterSetOut(g_characterSet);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  int first = 3;
  if (argc > 3 && argv[3][0] != '-') {
    std::ofstream out(argv[3], std::ios::binary);
    long written = 0;
    const long read = ForEachRecord(g_input, [&](const std::string& record) {
      const std::string text = RoundTrip(record);
      if (!text.empty()) {
        out << text;
        ++written;
      }
    });
    std::cerr << read << " records read, " << written << " written to " << argv[3] << "\n";
    first = 4;
  }
  // Hand the remaining options to the benchmark library.
  int rest = argc - first + 1;
  argv[first - 1] = argv[0];
  benchmark::Initialize(&rest, argv + first - 1);
  benchmark::RegisterBenchmark("ReadLoadWrite", BM_ReadLoadWrite)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
