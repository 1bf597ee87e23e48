/*
 * Converts one direction's tab to and from its section of the settings file, "OBase" or "VBase".
 * Loading reads the section's flag string, whose fixed positions hold the boxes, plus the text
 * lists. Saving puts the boxes back into a fresh flag string and cleans the lists. It adds both to
 * a SettingsWrite and fills the DirectionOptionSet the run reads, with expanded tag lists and
 * joined subject kinds. The remove-list functions build the messages that refuse a list:
 * RemoveListRefusal wraps RemoveListFault, which joins KeptFieldsTaken with the tokens that name
 * no field.
 */
#include "run/settings/direction_options_storage.h"

#include "marc/ini.h"
#include "normalize/norm_string.h"
#include "platform/string_basics.h"
#include "run/settings/flag_string.h"
#include "run/settings/tag_lists.h"

namespace tamsel {
namespace {

// Room the lists are kept with. They are read whole: cut, a list would
// transfer or remove other fields; one too long is refused before a run.
constexpr int kTextRoom = 1000;

// Flag-string positions of the boxes.
constexpr std::size_t kCallNumberPosition = 1;  // 1 to 5
// Each group runs upward from its first position, one position per box, so these values must stay
// in step with the array sizes in DirectionTab.
constexpr std::size_t kNotePosition = 10;       // 10, 11
constexpr std::size_t k33xPosition = 12;        // 12 to 14
constexpr std::size_t kSubjectPosition = 20;    // 20 to 25
constexpr std::size_t kCipPosition = 30;        // 30 to 33
// Only the 'V' direction reads or writes this position.
constexpr std::size_t kTocUrlPosition = 35;

constexpr std::array<std::string_view, 2> kNoteTags = {"505", "520"};
constexpr std::array<std::string_view, 3> k33xTags = {"336", "337", "338"};
// Ordered as the Subjects boxes. Each entry pairs a digit with a code, as the "7 " entries made
// from SubjectSubfield2 do.
constexpr std::array<std::string_view, 6> kSubjectEntries = {"0 lcsh", "2 mesh", "1 lcac", "3 nal", "5 cash", "6 rvm"};

template <std::size_t N>
void LoadBoxes(const FlagString& flags, std::size_t first, std::array<bool, N>& boxes) {
  for (std::size_t i = 0; i < N; ++i) boxes[i] = flags.IsSet(first + i);
}

void AppendEntry(std::string& kinds, std::string_view entry) {
  if (!kinds.empty()) kinds += '/';
  kinds += entry;
}

}  // namespace

std::string DirectionSection(char direction) { return std::string(1, direction) + "Base"; }

std::string DirectionTabName(char direction) {
  return direction == 'O' ? "When OCLC is base record" : "When Zerudid is base record";
}

std::string KeptFieldsTaken(std::string_view removeList) {
  static constexpr struct {
    std::string_view tag;
    std::string_view why;
  } kKept[] = {
      {"001", "the 001, the record's control number, which the OCLC search reads and the catalogue record must keep"},
      {"245", "the 245, whose titles the run compares and which every catalogue record must hold"},
  };
  // The blanks added at both ends let the first and last tags match the blank-bounded search
  // below, and keep a tag from matching inside a longer token.
  const std::string expanded = " " + ExpandTagList(CleanTagList(OneLineValue(removeList))) + " ";
  std::string taken;
  for (const auto& kept : kKept) {
    if (expanded.find(" " + std::string(kept.tag) + " ") == std::string::npos) continue;
    if (!taken.empty()) taken += ", and ";
    taken += kept.why;
  }
  return taken;
}

namespace {

// "has "0XX" and "650245", which name no field"; "" when every token is read.
std::string UnreadTokensText(const std::vector<std::string>& unread) {
  if (unread.empty()) return {};
  std::string text = "has ";
  for (std::size_t i = 0; i < unread.size(); ++i) {
    // Three tokens give "a", "b" and "c": commas between the earlier ones, " and " before the
    // last.
    if (i > 0) text += i + 1 == unread.size() ? " and " : ", ";
    text += "\"" + unread[i] + "\"";
  }
  return text + (unread.size() == 1 ? ", which names no field" : ", which name no field");
}

}  // namespace

std::string RemoveListFault(std::string_view removeList) {
  const std::string taken = KeptFieldsTaken(removeList);
  const std::string unread = UnreadTokensText(UnreadTagTokens(OneLineValue(removeList)));
  if (taken.empty()) return unread;
  return unread.empty() ? "takes " + taken : "takes " + taken + ", and " + unread;
}

std::string RemoveListRefusal(char direction, std::string_view removeList) {
  const std::string taken = KeptFieldsTaken(removeList);
  const std::vector<std::string> unread = UnreadTagTokens(OneLineValue(removeList));
  if (taken.empty() && unread.empty()) return {};
  // The advice follows the fault. A taken field alone gives "take it out"; one unread token alone
  // gives "correct it or take it out"; several give "them"; both kinds of fault give "correct the
  // list".
  const std::string advice = !taken.empty() && unread.empty() ? "take it out of the list"
                             : taken.empty() && unread.size() == 1 ? "correct it or take it out of the list"
                             : taken.empty()                       ? "correct them or take them out of the list"
                                                                   : "correct the list";
  return "The remove list on the \"" + DirectionTabName(direction) + "\" tab ([" + DirectionSection(direction) +
         "] RemoveThese) " + RemoveListFault(removeList) + "; " + advice;
}

void LoadDirectionOptions(const ProfileText& file, char direction, DirectionTab& tab, CipBoxes& cip) {
  const std::string section = DirectionSection(direction);
  const FlagString flags(Ini::ReadProfileStringOrEmpty(file, section, "BooleanString", kFlagStringRoom));
  LoadBoxes(flags, kCallNumberPosition, tab.CallNumbers);
  LoadBoxes(flags, kNotePosition, tab.Notes);
  LoadBoxes(flags, k33xPosition, tab.Fields33x);
  LoadBoxes(flags, kSubjectPosition, tab.Subjects);
  tab.SubjectCodes = Ini::ReadProfileStringOrEmpty(file, section, "SubjectSubfield2", kWholeValueRoom);
  tab.OtherFields = Ini::ReadProfileStringOrEmpty(file, section, "OtherFields", kWholeValueRoom);
  tab.RemoveThese = Ini::ReadProfileStringOrEmpty(file, section, "RemoveThese", kWholeValueRoom);
  tab.Note040Copy = Ini::ReadProfileStringOrEmpty(file, section, "Note040Copy", kWholeValueRoom);
  LoadBoxes(flags, kCipPosition, cip);
  // On 'O' the box is always false, whatever the letter at its position holds.
  tab.TocUrl = direction == 'V' && flags.IsSet(kTocUrlPosition);
}

void SaveDirectionOptions(char direction, const DirectionTab& tab, const CipBoxes& cip, DirectionOptionSet& set,
                          SettingsWrite& write) {
  const std::string section = DirectionSection(direction);
  FlagString flags;
  // Reset so that no value from an earlier save is carried into the set. The loops below only
  // append to SubjectKinds and OtherFieldsExpanded.
  set = DirectionOptionSet{};

  set.OtherFields = CleanTagList(OneLineValue(tab.OtherFields));
  // Expanded before the note and 33x boxes add their tags to it, so those tags end up after the
  // typed ones.
  set.OtherFieldsExpanded = ExpandTagList(set.OtherFields);
  write.Add(section, "OtherFields", set.OtherFields, kTextRoom);
  // A list with a token not read as typed is kept as typed: cleaned, "6OO"
  // would be stored as the 006, and said no more. No run starts with it,
  // and it removes nothing meanwhile.
  const std::string typedRemoveList = OneLineValue(tab.RemoveThese);
  const bool readAsTyped = UnreadTagTokens(typedRemoveList).empty();
  set.RemoveThese = readAsTyped ? CleanTagList(typedRemoveList) : typedRemoveList;
  set.RemoveTheseExpanded = readAsTyped ? ExpandTagList(set.RemoveThese) : std::string();
  write.Add(section, "RemoveThese", set.RemoveThese, kTextRoom);
  set.Note040Copy = Trim(OneLineValue(tab.Note040Copy));
  write.Add(section, "Note040Copy", set.Note040Copy, kTextRoom);

  bool* const callNumbers[] = {&set.CallNumberLc, &set.CallNumberDewey, &set.CallNumberNal, &set.CallNumberNlm,
                               &set.CallNumberSuDocs};
  for (std::size_t i = 0; i < tab.CallNumbers.size(); ++i) {
    *callNumbers[i] = tab.CallNumbers[i];
    flags.Put(kCallNumberPosition + i, tab.CallNumbers[i]);
  }

  auto addTags = [&](const auto& boxes, const auto& tags, std::size_t first) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i]) {
        // The Trim drops the leading blank when the list was empty. For example, "" with the 505
        // box set gives "505", not " 505".
        set.OtherFieldsExpanded = Trim(set.OtherFieldsExpanded + " " + std::string(tags[i]));
      }
      flags.Put(first + i, boxes[i]);
    }
  };
  addTags(tab.Notes, kNoteTags, kNotePosition);
  addTags(tab.Fields33x, k33xTags, k33xPosition);

  for (std::size_t i = 0; i < tab.Subjects.size(); ++i) {
    if (tab.Subjects[i]) AppendEntry(set.SubjectKinds, kSubjectEntries[i]);
    flags.Put(kSubjectPosition + i, tab.Subjects[i]);
  }
  // Normalised and lower-cased before it is stored, so the file and the set hold the same codes.
  set.SubjectSubfield2 = LCase(NormString(Trim(OneLineValue(tab.SubjectCodes)), true));
  write.Add(section, "SubjectSubfield2", set.SubjectSubfield2, kTextRoom);
  std::string_view codes = set.SubjectSubfield2;
  // Splits on single blanks. Doubled blanks give empty codes, which are skipped. For example, with
  // the Subjects boxes 0 and 1 set and codes "gnd fast", SubjectKinds becomes "0 lcsh/2 mesh/7
  // gnd/7 fast".
  while (!codes.empty()) {
    const std::size_t blank = codes.find(' ');
    const std::string_view code = codes.substr(0, blank);
    if (!code.empty()) AppendEntry(set.SubjectKinds, "7 " + std::string(code));
    codes = blank == std::string_view::npos ? std::string_view() : codes.substr(blank + 1);
  }

  bool* const cipFields[] = {&set.CipReplace300, &set.CipReplace26x, &set.CipReplace008Dates, &set.CipReplace504};
  for (std::size_t i = 0; i < cip.size(); ++i) {
    *cipFields[i] = cip[i];
    flags.Put(kCipPosition + i, cip[i]);
  }

  // Only 'V' stores the box. An 'O' flag string leaves this position as a fresh FlagString has it.
  if (direction == 'V') {
    set.CopyTocUrl = tab.TocUrl;
    flags.Put(kTocUrlPosition, tab.TocUrl);
  }
  // Added last, once every position above has been put, so the stored string carries all the boxes
  // of this save.
  write.AddLetters(section, "BooleanString", flags.Text(), kFlagStringRoom);
}

}  // namespace tamsel
