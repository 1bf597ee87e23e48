#pragma once
// What the files of one load hold, read before any record is written: the
// control numbers its records name, so that the catalogue is asked for those
// alone, and where the last bibliographic record of each 001 stands, so that
// a holdings record that comes before it waits for it and is linked to the
// latest record of its 004 whatever the order of the records and files.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tamsel {

// A file of a load and the library its bibliographic records go to.
struct LoadedFile {
  std::string path;
  long libraryId = 1;
};

struct LoadPlan {
  // A record's place: the index of its file in the load, its number in the
  // file (from 1, as the loader counts records).
  struct Place {
    std::size_t file = 0;
    long record = 0;
  };
  // By 001: the last bibliographic record of the files that holds it.
  std::unordered_map<std::string, Place> lastBibliographic;
  // The 001s of each kind (bibliographic, authority, holdings), the
  // holdings records' 004s among the bibliographic ones.
  std::unordered_set<std::string> numbers[3];
};

// Reads the files (those that cannot be read give nothing: the load lists
// them); `stop` is asked between records and ends the reading with false.
bool PlanOfFiles(const std::vector<LoadedFile>& files, const std::function<bool()>& stop, LoadPlan& plan);

// 0 bibliographic, 1 authority, 2 holdings: the kind a record's leader/06 gives.
int KindIndexOf(char leader06);

}  // namespace tamsel
