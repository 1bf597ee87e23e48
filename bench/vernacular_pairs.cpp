// Writes the pairs of a vernacular side-by-side run into a folder: the
// catalogue records (catalogue.mrc, record n with 001 "cat<n>" and OCLC
// number 7000 + n), the OCLC records that meet them (oclc.mrc) and one line
// saying what each pair is (pairs.txt).
//
//   vernacular_pairs twins|altered|sample|all <folder>
//
// twins: every record of the shared data that a record object reads and
// writes, as the catalogue holds it, met by its twin; altered: each of those
// with linked 880s met by its twin with the first linked field's word
// changed; sample and all: the pairs of the vernacular property
// (tests/run/vernacular_pairs.h).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "vernacular_pairs.h"

using namespace tamsel;
using namespace tamsel::testing;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vernacular_pairs twins|altered|sample|all <folder>\n";
    return 2;
  }
  const std::string set = argv[1];
  const std::string folder = argv[2];
  std::vector<VernacularPair> pairs;
  if (set == "sample" || set == "all") {
    pairs = VernacularPairs(set == "all" ? PairSet::kAll : PairSet::kSample);
  } else if (set == "twins" || set == "altered") {
    for (const SharedRecordText& shared : SharedRecordFileTexts()) {
      Utf8MarcRecordClass record;
      record.SetMarcRecordIn(shared.text);
      if (record.FldCount() == 0) continue;
      const std::string text = record.MarcRecordOut();
      if (text.empty() || std::string("acdefgijkmoprt").find(text[6]) == std::string::npos) continue;
      record.SetMarcRecordIn(text);
      const std::string where = shared.file + " " + (record.FldFindFirst("001") ? record.FldText() : std::string());
      std::string oclc = text;
      if (set == "altered") {
        const std::vector<LinkedField> linked = LinkedFieldsOf(record);
        if (linked.empty()) continue;
        oclc = NeighbourOf(text, linked.front(), Neighbour::kWordChanged);
      }
      const int n = static_cast<int>(pairs.size()) + 1;
      pairs.push_back({where, Numbered(text, "cat" + std::to_string(n), 7000 + n, false),
                       Numbered(oclc, "ocm0000" + std::to_string(7000 + n), 7000 + n, true)});
    }
  } else {
    std::cerr << "vernacular_pairs: no set " << set << "\n";
    return 2;
  }
  std::ofstream catalogue(folder + "/catalogue.mrc", std::ios::binary | std::ios::trunc);
  std::ofstream oclc(folder + "/oclc.mrc", std::ios::binary | std::ios::trunc);
  std::ofstream where(folder + "/pairs.txt", std::ios::trunc);
  for (const VernacularPair& pair : pairs) {
    catalogue << pair.catalogue;
    oclc << pair.oclc;
    where << pair.where << "\n";
  }
  if (!catalogue || !oclc || !where) {
    std::cerr << "vernacular_pairs: cannot write into " << folder << "\n";
    return 1;
  }
  std::cout << pairs.size() << "\n";
  return 0;
}
