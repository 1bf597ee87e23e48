#include "catalogue/loaded_record_faults.h"

#include "marc/iso2709_place.h"

namespace tamsel {
namespace {

// Lines of the directory's faults named before the rest are counted.
constexpr int kLinesNamed = 3;

void AppendClause(std::string& faults, std::string_view clause) {
  if (!faults.empty()) faults.append("; ");
  faults.append(clause);
}

// A line of the record object's as said of a record stored as it came: what
// the record object would leave out of it is in the catalogue all the same.
std::string SaidOf(std::string_view line) {
  std::string said(line);
  for (std::string_view dropped : {"; field left out", ": field left out"}) {
    const std::size_t at = said.find(dropped);
    if (at == std::string::npos) continue;
    said.erase(at, dropped.size());
    if (dropped.front() == ':') said.insert(at, ": a field the record object cannot hold");
  }
  return said;
}

// "245: starts beyond the end of the data, CAT: tag is not three digits (4
// times), and 2 more": lines that repeat are said once with
// their count, and a ";" of a line is a "," here, where clauses end with ";".
std::string DirectoryLines(std::string_view lines) {
  std::string named;
  int kinds = 0;
  std::string_view last;
  int repeats = 0;
  const auto sayLast = [&] {
    if (last.empty() || ++kinds > kLinesNamed) return;
    if (!named.empty()) named.append(", ");
    for (char c : SaidOf(last)) named.push_back(c == ';' ? ',' : c);
    if (repeats > 1) named.append(" (").append(std::to_string(repeats)).append(" times)");
  };
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    if (line.empty()) continue;
    if (SaidOf(line) == SaidOf(last)) {
      ++repeats;
      continue;
    }
    sayLast();
    last = line;
    repeats = 1;
  }
  sayLast();
  if (kinds > kLinesNamed) named.append(", and ").append(std::to_string(kinds - kLinesNamed)).append(" more");
  return named;
}

}  // namespace

std::string LoadedRecordFaults(std::string_view stored, std::size_t illFormed, std::string_view fieldsNotLoaded,
                               const LoadedRecordForm& form) {
  std::string faults;
  if (illFormed < stored.size()) {
    AppendClause(faults, "not well-formed UTF-8 (" + iso2709::PlacedOctet(stored, illFormed) + " at offset " +
                             std::to_string(illFormed) + " of the catalogue record), loaded as it came: a run "
                             "leaves it as it is");
  }
  const std::string directory = DirectoryLines(fieldsNotLoaded);
  if (!directory.empty()) {
    AppendClause(faults, "directory entries that do not read as they stand (" + directory + "), loaded as it came");
  }
  if (!form.whyAsItCame.empty()) {
    AppendClause(faults, "stored in MARC-8 as it came, since its translation into UTF-8 would " + form.whyAsItCame +
                             (form.runLeavesIt ? ": a run leaves it as it is"
                                               : ": a run that changes it writes it in UTF-8 as it reads it"));
  }
  return faults;
}

}  // namespace tamsel
