#pragma once
// The two direction option sets and their sections "OBase" and "VBase": what
// a direction tab shows, loaded from its section, and the set the run reads,
// made from the tab when it is saved.
#include <array>
#include <string>
#include <string_view>

#include "platform/profile_file.h"
#include "run/state/run_values.h"
#include "run/settings/settings_files.h"

namespace tamsel {

// The boxes of the CIP group, shared by both directions: "Replace the 300
// field", "Replace the 26X fields", "Replace the 008 date type and dates",
// "Replace the 504 field".
using CipBoxes = std::array<bool, 4>;

// What one direction tab shows.
struct DirectionTab {
  std::array<bool, 5> CallNumbers{};  // "LC", "Dewey", "NAL", "NLM", "SuDocs"
  std::array<bool, 2> Notes{};        // "505", "520"
  std::array<bool, 3> Fields33x{};    // "336", "337", "338"
  std::array<bool, 6> Subjects{};     // LCSH, MeSH, Children's, NAL, Canadian English, Canadian French
  std::string SubjectCodes;           // $2 codes of second indicator 7
  std::string OtherFields;
  std::string RemoveThese;
  std::string Note040Copy;
  bool TocUrl = false;  // "Copy URL for Table of contents", "V" tab only

  bool operator==(const DirectionTab&) const = default;
};

// The section of a direction: "OBase" for 'O', "VBase" for 'V'.
std::string DirectionSection(char direction);

// The tab of a direction ('O' or 'V') from its section of the settings file;
// the CIP boxes take this section's letters.
void LoadDirectionOptions(const ProfileText& settingsFile, char direction, DirectionTab& tab, CipBoxes& cip);

// The tab a direction is shown on: "When OCLC is base record" for 'O',
// "When Zerudid is base record" for 'V'.
std::string DirectionTabName(char direction);

// What a remove list (as typed) takes of the fields every run needs: the 001
// (the record's control number, which the OCLC search reads and the
// catalogue record keeps) and the 245 (whose titles the run compares, and
// which every catalogue record must hold). "" when it takes neither;
// otherwise "the 001, the record's control number, which the catalogue
// record must keep, and the 245, ...". Taken away, they would turn every
// match into a title mismatch or a record the catalogue refuses.
std::string KeptFieldsTaken(std::string_view removeList);

// What keeps a remove list (as typed) from running as typed, said after
// "this list": "takes the 245, ..." (KeptFieldsTaken), "has "0XX", which
// names no field" for the tokens that give no field or are not read whole
// (UnreadTagTokens), or both joined by ", and "; "" when every token is
// carried out and none takes a field every run needs.
std::string RemoveListFault(std::string_view removeList);

// "The remove list on the "When OCLC is base record" tab ([OBase]
// RemoveThese) takes the 245, which ...; take it out of the list" for the
// direction's remove list, or "... has "0XX", which names no field; correct
// it or take it out of the list"; "" when RemoveListFault finds nothing.
std::string RemoveListRefusal(char direction, std::string_view removeList);

// Makes the direction's set from its tab and the CIP boxes, and adds the
// section's keys to `write`.
void SaveDirectionOptions(char direction, const DirectionTab& tab, const CipBoxes& cip, DirectionOptionSet& set,
                          SettingsWrite& write);

}  // namespace tamsel
