#pragma once
// The two direction option sets and their sections "OBase" and "VBase": what
// a direction tab shows, loaded from its section, and the set the run reads,
// made from the tab when it is saved.
#include <array>
#include <string>
#include <string_view>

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
void LoadDirectionOptions(std::string_view settingsFile, char direction, DirectionTab& tab, CipBoxes& cip);

// Makes the direction's set from its tab and the CIP boxes, and adds the
// section's keys to `write`.
void SaveDirectionOptions(char direction, const DirectionTab& tab, const CipBoxes& cip, DirectionOptionSet& set,
                          SettingsWrite& write);

}  // namespace tamsel
