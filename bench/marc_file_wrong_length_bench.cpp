// Reads plain files of 1 MiB of records of about 1, 10 and 35 KB through the
// file reader: sound ones, and ones whose every record states a wrong length
// (two octets more than it holds, as a writer that miscounts gives, or ten
// fewer), and reports octets per second. A record that does not end where
// its length says is looked at as a record in segments whose first header
// is damaged; that look should cost a small multiple of the record.
//
//   marc_file_wrong_length_bench [benchmark options]
//   marc_file_wrong_length_bench --write <folder>   the six files, for callgrind or farm-bench
//   marc_file_wrong_length_bench --read <file>      reads one file once
//
// The records are made of the fields of the shared
// pride-and-prejudice-fixed.mrc, as many as make the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_file.h"
#include "scoped_temp_folder.h"

namespace {

struct Field {
  std::string tag;
  std::string text;  // indicators and data, with its terminator
};

// The fields of the records of a plain file, each as it stands.
std::vector<Field> FieldsOf(const std::string& plain, std::string& leader) {
  std::vector<Field> fields;
  for (std::size_t at = 0; at + 24 <= plain.size();) {
    const std::size_t length = std::strtoul(plain.substr(at, 5).c_str(), nullptr, 10);
    const std::size_t base = std::strtoul(plain.substr(at + 12, 5).c_str(), nullptr, 10);
    if (length < 24 || at + length > plain.size() || base >= length) break;
    if (leader.empty()) leader = plain.substr(at, 24);
    for (std::size_t entry = at + 24; entry + 12 <= at + base; entry += 12) {
      const std::size_t size = std::strtoul(plain.substr(entry + 3, 4).c_str(), nullptr, 10);
      const std::size_t start = std::strtoul(plain.substr(entry + 7, 5).c_str(), nullptr, 10);
      if (base + start + size > length || size == 0) continue;
      fields.push_back({plain.substr(entry, 3), plain.substr(at + base + start, size)});
    }
    at += length;
  }
  return fields;
}

// 1 MiB of records of about `size` octets; each record's length states
// `wrong` octets more than it holds.
std::string File(const std::vector<Field>& fields, const std::string& leader, std::size_t size, long wrong) {
  std::string file;
  tamsel::iso2709::RecordWriter writer;
  std::size_t next = 0;
  while (file.size() < (std::size_t{1} << 20)) {
    writer.Clear();
    std::size_t held = 25;
    while (held < size) {
      const Field& field = fields[next++ % fields.size()];
      if (field.tag < "010" && held > 25) continue;
      if (!writer.AddField(field.tag, "", field.text)) break;
      held += field.text.size() + 12;
    }
    std::string record = writer.Finish(leader);
    const std::string length = std::to_string(static_cast<long>(record.size()) + wrong);
    record.replace(0, 5, std::string(5 - length.size(), '0') + length);
    file += record;
  }
  return file;
}

const std::vector<Field>& Fields(std::string& leader) {
  static std::string shared;
  static const std::vector<Field> fields = [] {
    std::ifstream in(std::string(TAMSEL_SHARED_DATA) + "/records/pride-and-prejudice-fixed.mrc", std::ios::binary);
    const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FieldsOf(plain, shared);
  }();
  leader = shared;
  return fields;
}

// Writes a file that must not exist yet, never through a link.
bool WriteNew(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  return ::close(fd) == 0 && done == content.size();
}

long ReadAll(const std::string& path) {
  tamsel::Utf8MarcFileClass file;
  file.OpenFile(path);
  std::string record;
  long read = 0;
  while (file.ReadNextRecord(record)) ++read;
  return read;
}

const char* KindName(long wrong) { return wrong == 0 ? "sound" : wrong > 0 ? "two-more" : "ten-fewer"; }

void BM_Read(benchmark::State& state) {
  std::string leader;
  const std::vector<Field>& fields = Fields(leader);
  const auto size = static_cast<std::size_t>(state.range(0)) * 1024;
  const long wrong = state.range(1);
  const std::string content = File(fields, leader, size, wrong);
  const tamsel::ScopedTempFolder folder("tamsel-wrong-length-bench");
  const std::string path = folder.PathOf("records.mrc");
  WriteNew(path, content);
  long read = 0;
  for (auto _ : state) read = ReadAll(path);
  state.counters["records"] = static_cast<double>(read);
  state.SetLabel(KindName(wrong));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
}

BENCHMARK(BM_Read)
    ->ArgNames({"KB", "wrong"})
    ->ArgsProduct({{1, 10, 35}, {0, 2, -10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write") {
    std::string leader;
    const std::vector<Field>& fields = Fields(leader);
    for (const std::size_t kb : {1, 10, 35}) {
      for (const long wrong : {0L, 2L, -10L}) {
        const std::string path =
            (std::filesystem::path(argv[2]) / (std::to_string(kb) + "k-" + KindName(wrong) + ".mrc")).string();
        if (!WriteNew(path, File(fields, leader, kb * 1024, wrong))) {
          std::cerr << "cannot write " << path << " (it must not exist yet)\n";
          return 1;
        }
        std::cout << path << "\n";
      }
    }
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--read") {
    std::cout << ReadAll(argv[2]) << " records read\n";
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
