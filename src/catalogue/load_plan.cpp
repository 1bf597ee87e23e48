/*
 * Reads every file of a load before anything is written. Files that fail to open and records whose
 * ISO 2709 structure is faulty are skipped. For each kind it gathers the control numbers named,
 * and for each 001 the place of its last bibliographic record, since a later one overwrites the
 * earlier place.
 */
#include "catalogue/load_plan.h"

#include "catalogue/catalogue_control_numbers.h"
#include "marc/iso2709_structure.h"
#include "marc/utf8_marc_file.h"
#include "platform/string_basics.h"

namespace tamsel {

// 'z' is authority and 'u', 'v', 'x', 'y' are holdings; every other leader/06 counts as
// bibliographic.
int KindIndexOf(char leader06) {
  if (leader06 == 'z') return 1;
  if (leader06 == 'u' || leader06 == 'v' || leader06 == 'x' || leader06 == 'y') return 2;
  return 0;
}

bool PlanOfFiles(const std::vector<LoadedFile>& files, const std::function<bool()>& stop, LoadPlan& plan) {
  std::string record;
  for (std::size_t f = 0; f < files.size(); ++f) {
    Utf8MarcFileClass file;
    file.OpenFile(files[f].path);
    if (!file.OpenErrorText().empty()) continue;
    // n also counts the records skipped below, so a place keeps its number in the file.
    for (long n = 1; file.ReadNextRecord(record); ++n) {
      if (stop && stop()) return false;
      if (!iso2709::StructureError(record).empty()) continue;
      const int kind = KindIndexOf(record[6]);
      const std::string_view f001 = TrimView(ControlFieldText(record, "001"));
      if (!f001.empty()) plan.numbers[kind].emplace(f001);
      if (kind == 0 && !f001.empty()) plan.lastBibliographic[std::string(f001)] = {f, n};
      if (kind == 2) {
        const std::string_view f004 = TrimView(ControlFieldText(record, "004"));
        // A holdings record's 004 goes among the bibliographic numbers, so the catalogue is asked
        // for the records it links to.
        if (!f004.empty()) plan.numbers[0].emplace(f004);
      }
    }
  }
  return true;
}

}  // namespace tamsel
