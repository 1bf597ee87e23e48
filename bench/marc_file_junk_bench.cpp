// Reads files that begin with junk of one make, followed by the records of a
// real file, through the file reader, and reports octets per second. Junk of
// any make should read near the speed of plain text: the reader judges each
// place as a record start a bounded number of times, and follows a segment
// once for all the records that would take it.
//
//   marc_file_junk_bench [records.mrc] [benchmark options]
//
// The benchmark's argument is the junk's size in MiB. Without a records file
// the shared pride-and-prejudice-fixed.mrc follows the junk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "marc/utf8_marc_file.h"
#include "scoped_temp_folder.h"

namespace {

std::string g_records;
long g_recordCount = 0;

// Lines of text.
std::string Text(std::size_t size) {
  std::string junk;
  while (junk.size() < size) junk += "This is not a MARC record, only a line of text.\n";
  return junk;
}

// Digits in no order, as a column of numbers pasted into a file.
std::string Digits(std::size_t size) {
  std::string junk;
  std::uint32_t value = 20240101;
  while (junk.size() < size) {
    value = value * 1103515245u + 12345u;
    junk.push_back(static_cast<char>('0' + (value >> 16) % 10));
  }
  return junk;
}

// A leader that states the longest record there is, and a base address near
// its end: a record's segments that begin with it join on for a long way.
const std::string kLongLeader = "99999nam a2299997 a 4500";

// A first segment holding a leader, then middle segments each holding the
// first segment of another such record: every first segment starts a record
// whose middle segments are those of the one before it.
std::string ChainedSegmentHeaders(std::size_t size) {
  std::string junk = "10029" + kLongLeader;
  while (junk.size() < size) junk += "20034" "10029" + kLongLeader;
  return junk;
}

// First segments holding the first octets of a leader, each in a middle
// segment that holds the rest of it, a directory that holds, and the next
// such first segment: every record begun there holds together as far as its
// length, and takes the middle segments of the ones before it up to there.
// No leader stands whole, so nothing passes for a plain record.
std::string RecordStartsInMiddleSegments(std::size_t size) {
  const std::string first = "1" "0011" "99999n";
  const std::string middle = "am a2200037 a 4500" "245000500000" "\x1e" + first;
  std::string junk = first;
  while (junk.size() < size) junk += "2" + std::to_string(middle.size() + 5).insert(0, 1, '0') + middle;
  return junk;
}

// Runs of first segments, each holding a leader and long enough to end in
// the octets that follow the run; those are no segment, so that every record
// begun in the run looks for its next segment there, among stray octets.
std::string FirstSegmentsIntoStrayOctets(std::size_t size) {
  constexpr std::size_t kRun = 4000;
  constexpr std::size_t kData = 4000;
  std::string junk;
  while (junk.size() < size) {
    const std::size_t run = junk.size();
    while (junk.size() - run + 29 <= kRun) junk += "1" + std::to_string(kData + 5) + kLongLeader;
    junk.append(kRun + 4 * 1024 - (junk.size() - run), 'x');
  }
  return junk;
}

// The records of a plain file, each as it stands.
std::vector<std::string> PlainRecords(const std::string& plain) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 5 <= plain.size();) {
    const std::size_t length = std::strtoul(plain.substr(at, 5).c_str(), nullptr, 10);
    if (length < 24 || at + length > plain.size()) break;
    records.push_back(plain.substr(at, length));
    at += length;
  }
  return records;
}

// Records in segments of 200 octets whose last segment's length runs on
// 1,000 octets, each followed by three plain records cut in half: each
// segment's rest is looked through for where the next record begins, of
// either shape, and each cut record for the next. Not junk alone: the
// records in segments and the cut ones are read too.
std::string RunOnSegmentsOverCutRecords(std::size_t size) {
  const std::vector<std::string> records = PlainRecords(g_records);
  std::string junk;
  for (std::size_t k = 0; junk.size() < size && !records.empty(); k += 4) {
    const std::string& record = records[k % records.size()];
    const std::size_t pieces = (record.size() + 199) / 200;
    for (std::size_t p = 0; p < pieces; ++p) {
      const std::string piece = record.substr(p * 200, 200);
      const std::size_t length = piece.size() + 5 + (p + 1 == pieces ? 1000 : 0);
      junk += pieces == 1 ? '0' : p == 0 ? '1' : p + 1 == pieces ? '3' : '2';
      junk += std::string(4 - std::to_string(length).size(), '0') + std::to_string(length) + piece;
    }
    for (std::size_t c = 1; c <= 3; ++c) {
      const std::string& cut = records[(k + c) % records.size()];
      junk += cut.substr(0, cut.size() / 2);
    }
  }
  return junk;
}

template <std::string (*Make)(std::size_t), bool kJunkHoldsRecords = false>
void BM_ReadAfterJunk(benchmark::State& state) {
  const std::string junk = Make(static_cast<std::size_t>(state.range(0)) << 20);
  const tamsel::ScopedTempFolder folder("tamsel-junk-bench");
  const std::string path = folder.PathOf("junk.mrc");
  std::ofstream(path, std::ios::binary) << junk << g_records;
  long read = 0;
  for (auto _ : state) {
    tamsel::Utf8MarcFileClass file;
    file.OpenFile(path);
    std::string record;
    read = 0;
    while (file.ReadNextRecord(record)) ++read;
  }
  if (!kJunkHoldsRecords && read != g_recordCount) {
    state.SkipWithError(("read " + std::to_string(read) + " of " + std::to_string(g_recordCount) + " records").c_str());
  }
  const auto octets = static_cast<int64_t>(junk.size() + g_records.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * octets);
}

BENCHMARK_TEMPLATE(BM_ReadAfterJunk, Text)->Name("Text")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAfterJunk, Digits)->Name("Digits")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAfterJunk, ChainedSegmentHeaders)
    ->Name("ChainedSegmentHeaders")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAfterJunk, RecordStartsInMiddleSegments)
    ->Name("RecordStartsInMiddleSegments")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAfterJunk, RunOnSegmentsOverCutRecords, true)
    ->Name("RunOnSegmentsOverCutRecords")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadAfterJunk, FirstSegmentsIntoStrayOctets)
    ->Name("FirstSegmentsIntoStrayOctets")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string path = std::string(TAMSEL_SHARED_DATA) + "/records/pride-and-prejudice-fixed.mrc";
  if (argc > 1 && argv[1][0] != '-') {
    path = argv[1];
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  std::ifstream in(path, std::ios::binary);
  g_records.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  tamsel::Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  while (file.ReadNextRecord(record)) ++g_recordCount;
  if (g_recordCount == 0) {
    std::cerr << "no records in " << path << "\n";
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
