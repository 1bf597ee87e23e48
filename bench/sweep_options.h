#pragma once
// The options the reader's sweeps take alike:
//   [records folder] [--every N] [--part K/N] [--file NAME] [--also FILE]
// --every N sweeps every Nth record; --part K/N only the Kth of every N of
// those (from 0), so that N runs share a long file; --file sweeps one file of
// the folder only; --also adds a file from elsewhere (the demo's input).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reader_sweep.h"

namespace tamsel::sweep {

struct SweepOptions {
  std::string folder = std::string(TAMSEL_SHARED_DATA) + "/records";
  std::size_t every = 1;
  std::size_t part = 0;
  std::size_t parts = 1;
  std::string only;
  std::vector<std::string> also;

  // Takes argv[k], and its value after it; anything that is none of these
  // options is the folder.
  void Take(int argc, char** argv, int& k) {
    const std::string arg = argv[k];
    if (arg == "--every" && k + 1 < argc) {
      every = static_cast<std::size_t>(std::atol(argv[++k]));
    } else if (arg == "--part" && k + 1 < argc) {
      const std::string value = argv[++k];
      part = static_cast<std::size_t>(std::atol(value.c_str()));
      parts = static_cast<std::size_t>(std::atol(value.substr(value.find('/') + 1).c_str()));
    } else if (arg == "--file" && k + 1 < argc) {
      only = argv[++k];
    } else if (arg == "--also" && k + 1 < argc) {
      also.emplace_back(argv[++k]);
    } else {
      folder = arg;
    }
  }

  // Puts right what cannot hold: no step of 0, no part outside the parts.
  void Settle() {
    if (every == 0) every = 1;
    if (parts == 0 || part >= parts) {
      parts = 1;
      part = 0;
    }
  }

  // The files swept: the folder's, those added, or the one named.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths = SharedRecordFiles(folder);
    paths.insert(paths.end(), also.begin(), also.end());
    if (!only.empty()) {
      std::erase_if(paths, [this](const std::string& path) { return std::filesystem::path(path).filename() != only; });
    }
    return paths;
  }

  // The records swept of a file of `count`: every Nth, this part's.
  std::vector<std::size_t> Records(std::size_t count) const {
    std::vector<std::size_t> swept;
    for (std::size_t r = part * every; r < count; r += every * parts) swept.push_back(r);
    return swept;
  }
};

}  // namespace tamsel::sweep
