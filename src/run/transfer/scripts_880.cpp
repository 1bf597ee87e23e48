/*
 * Works out which scripts an 880's subfields are written in and compares such script sets. The
 * sets must be ascending and hold each script once, as std::includes and std::set_union require.
 */
#include "run/transfer/scripts_880.h"

#include <algorithm>
#include <iterator>

namespace tamsel {

Scripts880 ScriptsOf880(const RecordField& field) {
  Scripts880 scripts;
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() == "6") continue;
    scripts = ScriptsJoined(scripts, ScriptsOfText(subfield.Text()));
  }
  // Even a field with only a $6 yields one script.
  if (scripts.empty()) scripts.push_back(UnicodeScript::kCommon);
  return scripts;
}

bool ScriptsWithin(const Scripts880& scripts, const Scripts880& held) {
  return std::includes(held.begin(), held.end(), scripts.begin(), scripts.end());
}

Scripts880 ScriptsJoined(const Scripts880& a, const Scripts880& b) {
  Scripts880 joined;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(joined));
  return joined;
}

}  // namespace tamsel
