// The side-by-side verdict of one configuration of the vernacular runs:
// the records two builds wrote from the same pairs, through three
// production runs, read against the rule (tests/run/vernacular_check.h) and
// against each other.
//
//   vernacular_verdict <pairs folder> <remove list> <rda 0|1> <oclc base 0|1> <label>=<run folder>...
//
// A run folder holds loaded.mrc (the catalogue before the first run),
// run1.mrc to run3.mrc (after each run) and summary1.txt to summary3.txt.
// Prints, for each build, the pairs whose first run breaks each part of the
// rule (and the first three of each, with what broke it) and those the
// second and third runs wrote again; then the pairs the
// first two builds wrote otherwise after the first run, by what differs,
// with examples.
#include <fstream>
#include <iostream>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/settings/tag_lists.h"
#include "transfer_fixture.h"
#include "vernacular_check.h"

using namespace tamsel;
using namespace tamsel::testing;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Records(const std::string& path) {
  const std::string text = ReadFile(path);
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t end = text.find('\x1D'); end != std::string::npos; end = text.find('\x1D', start)) {
    records.push_back(end == start ? std::string() : text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return records;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The summary's line of the list for record `id` ("" when none).
std::string LineOf(const std::string& summary, std::size_t id, const std::string& list) {
  const std::string start = "\tB " + std::to_string(id) + ".  " + list;
  const std::size_t at = summary.find(start);
  if (at == std::string::npos) return {};
  return summary.substr(at, summary.find('\n', at) - at);
}

struct Build {
  std::string label;
  std::string folder;
  std::vector<std::string> loaded;
  std::vector<std::vector<std::string>> runs;  // after runs 1, 2, 3
  std::vector<std::string> summaries;
};

// The record's fields as lines, the 005 aside.
std::vector<std::string> FieldLines(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  std::vector<std::string> lines;
  for (const std::string& line : tamsel::testing::Lines(record)) {
    if (line.rfind("005 ", 0) != 0) lines.push_back(line);
  }
  return lines;
}

// What differs between two records: the lines of each the other lacks.
std::pair<std::vector<std::string>, std::vector<std::string>> Differences(const std::string& a, const std::string& b) {
  std::multiset<std::string> left;
  std::multiset<std::string> right;
  for (const std::string& line : FieldLines(a)) left.insert(line);
  for (const std::string& line : FieldLines(b)) right.insert(line);
  std::vector<std::string> onlyLeft;
  std::vector<std::string> onlyRight;
  for (const std::string& line : NewOnes(left, right)) onlyLeft.push_back(line);
  for (const std::string& line : NewOnes(right, left)) onlyRight.push_back(line);
  return {onlyLeft, onlyRight};
}

// The kind of a difference, by the tags of the lines that differ: 880s
// alone, their fields' $6 too (links), 33X, or fields of other tags.
std::string KindOf(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  bool vernacular = false;
  bool carrier = false;
  bool other = false;
  for (const std::vector<std::string>* lines : {&a, &b}) {
    for (const std::string& line : *lines) {
      const std::string tag = line.substr(0, 3);
      if (tag == "880") {
        vernacular = true;
      } else if (tag == "336" || tag == "337" || tag == "338") {
        carrier = true;
      } else if (line.find("$6") != std::string::npos) {
        vernacular = true;
      } else {
        other = true;
      }
    }
  }
  if (a.empty() && b.empty()) return "the same fields in another order";
  std::string kind;
  if (vernacular) kind += "vernacular";
  if (carrier) kind += std::string(kind.empty() ? "" : " and ") + "33X";
  if (other) kind += std::string(kind.empty() ? "" : " and ") + "other fields";
  return kind;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: vernacular_verdict <pairs folder> <remove list> <rda 0|1> <oclc base 0|1> <label>=<run folder>...\n";
    return 2;
  }
  const std::string pairsFolder = argv[1];
  const std::string removeList = ExpandTagList(argv[2]);
  const bool rda = std::string(argv[3]) == "1";
  const bool oclcBase = std::string(argv[4]) == "1";
  const std::vector<std::string> where = Lines(pairsFolder + "/pairs.txt");
  const std::vector<std::string> oclc = Records(pairsFolder + "/oclc.mrc");
  std::vector<Build> builds;
  for (int a = 5; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t equals = arg.find('=');
    Build build{arg.substr(0, equals), arg.substr(equals + 1), {}, {}, {}};
    build.loaded = Records(build.folder + "/loaded.mrc");
    for (const char* n : {"1", "2", "3"}) {
      build.runs.push_back(Records(build.folder + "/run" + n + ".mrc"));
      build.summaries.push_back(ReadFile(build.folder + "/summary" + n + ".txt"));
    }
    builds.push_back(std::move(build));
  }

  std::cout << "pairs: " << where.size() << "\n";
  std::cout << "build        lost  dropped  named-held  unchanged  broken  twice  renumbered  gone-unsaid  "
               "written-again  written-by-run-1\n";
  std::vector<std::string> examples;  // the first pairs that break each check, by build
  for (const Build& build : builds) {
    int lost = 0, dropped = 0, namedHeld = 0, unchanged = 0, broken = 0, twice = 0, renumbered = 0, goneUnsaid = 0,
        again = 0, written = 0;
    std::map<std::string, int> shown;
    const auto example = [&](const char* check, const std::vector<std::string>& found, std::size_t i) {
      if (found.empty() || shown[check]++ >= 3) return;
      examples.push_back("  " + build.label + ", " + check + ": " + where[i] + ": " + found.front());
    };
    for (std::size_t i = 0; i < where.size() && i < build.runs[0].size(); ++i) {
      Utf8MarcRecordClass catalogue;
      catalogue.SetMarcRecordIn(build.loaded[i]);
      Utf8MarcRecordClass other;
      other.SetMarcRecordIn(oclc[i]);
      Utf8MarcRecordClass first;
      first.SetMarcRecordIn(build.runs[0][i]);
      const MatchFindings findings =
          CheckMatch(oclcBase ? other : catalogue, oclcBase ? catalogue : other, first,
                     LineOf(build.summaries[0], i + 1, "880 field(s) not placed"),
                     LineOf(build.summaries[0], i + 1, "880 field(s) not changed"),
                     LineOf(build.summaries[0], i + 1, "880 field(s) gone"), removeList, rda);
      example("lost", findings.lost, i);
      example("dropped", findings.dropped, i);
      example("named-held", findings.namedHeld, i);
      example("unchanged", findings.unchanged, i);
      example("broken", findings.broken, i);
      example("twice", findings.twice, i);
      example("renumbered", findings.renumbered, i);
      example("gone-unsaid", findings.goneUnsaid, i);
      lost += !findings.lost.empty();
      dropped += !findings.dropped.empty();
      namedHeld += !findings.namedHeld.empty();
      unchanged += !findings.unchanged.empty();
      broken += !findings.broken.empty();
      twice += !findings.twice.empty();
      renumbered += !findings.renumbered.empty();
      goneUnsaid += !findings.goneUnsaid.empty();
      written += build.runs[0][i] != build.loaded[i];
      again += build.runs[1][i] != build.runs[0][i] || build.runs[2][i] != build.runs[1][i];
    }
    std::printf("%-12s %5d  %7d  %10d  %9d  %6d  %5d  %10d  %11d  %13d  %16d\n", build.label.c_str(), lost, dropped,
                namedHeld, unchanged, broken, twice, renumbered, goneUnsaid, again, written);
  }
  for (const std::string& line : examples) std::cout << line << "\n";
  if (builds.size() < 2) return 0;

  std::map<std::string, std::vector<std::size_t>> kinds;
  for (std::size_t i = 0; i < where.size() && i < builds[0].runs[0].size() && i < builds[1].runs[0].size(); ++i) {
    if (FieldLines(builds[0].runs[0][i]) == FieldLines(builds[1].runs[0][i])) continue;
    const auto [onlyFirst, onlySecond] = Differences(builds[0].runs[0][i], builds[1].runs[0][i]);
    kinds[KindOf(onlyFirst, onlySecond)].push_back(i);
  }
  std::size_t differing = 0;
  for (const auto& [kind, pairs] : kinds) differing += pairs.size();
  std::cout << "written otherwise by " << builds[1].label << " than by " << builds[0].label << " after the first run: "
            << differing << "\n";
  for (const auto& [kind, pairs] : kinds) {
    std::cout << "  " << kind << ": " << pairs.size() << "\n";
    for (std::size_t k = 0; k < pairs.size() && k < 3; ++k) {
      const std::size_t i = pairs[k];
      const auto [onlyFirst, onlySecond] = Differences(builds[0].runs[0][i], builds[1].runs[0][i]);
      std::cout << "    " << where[i] << "\n";
      for (const std::string& line : onlyFirst) std::cout << "      " << builds[0].label << ": " << line << "\n";
      for (const std::string& line : onlySecond) std::cout << "      " << builds[1].label << ": " << line << "\n";
    }
  }
  return 0;
}
