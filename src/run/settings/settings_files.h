#pragma once
// The settings files of the program and the writing of a group of keys to
// one of them: every value checked against the room it is read back with
// before anything is written, every failed write reported.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

struct ProfileKeyValue;

// The settings file when the command line names none.
inline constexpr std::string_view kDefaultSettingsFile = "Tamsel.INI";
// Room [File] Name is read back with.
inline constexpr int kInputFileRoom = 255;
// Room to read a value whole with: values whose cut would change what a run
// reads, writes, selects or leaves out are read so, and one longer than the
// room the file keeps it in is refused rather than cut.
inline constexpr int kWholeValueRoom = std::numeric_limits<int>::max();
// Connection values that the settings file lacks come from here.
inline constexpr std::string_view kFallbackConnectionFile = "DravikDefaultConnection.ini";

// The value as one line of a settings file: each line break (CR LF, CR or
// LF) becomes one blank.
std::string OneLineValue(std::string_view text);

// A value longer than the room the settings file keeps it in.
struct OverlongValue {
  std::string Section;
  std::string Key;
  // How the window names the value ("selection rule 1 on the ... tab"); ""
  // when the key alone names it.
  std::string Label;
  std::size_t Length = 0;
  int Room = 0;  // characters kept + 1
};

// "the value of [section] key has N characters, more than the M that can be
// kept", where M is room - 1. With a label: "selection rule 1 on the ... tab
// ([General] Test0) has N characters, ...".
std::string ValueTooLongText(std::string_view section, std::string_view key, std::size_t length, int room);
std::string ValueTooLongText(const OverlongValue& value);

// The same text as a sentence's start: "The value of ...".
std::string ValueTooLongSentence(std::string_view section, std::string_view key, std::size_t length, int room);
std::string ValueTooLongSentence(const OverlongValue& value);

// "The value of [File] Name has ..." when the input file name is longer than
// the settings file keeps it; "" when it fits. Cut, it would name another
// file.
std::string InputFileTooLong(std::string_view inputFile);

// What a settings file name stands for, found without opening it (a FIFO
// would block the opening, a device never end the reading).
enum class SettingsFileKind {
  kRegularFile,  // a regular file that can be read, or a link to one
  kMissing,      // nothing there yet; a new file can be made in its folder
  kNoFolder,     // nothing there, nor its folder (`reason` says so)
  kUnusable,     // anything else: `reason` says what it is
};
// `path` is the name as the profile functions take it (ResolveSettingsPath).
// `reason` reads after the name: "is a folder", "is a FIFO (named pipe)",
// "is a device", "cannot be read (Permission denied)", "cannot be made: its
// folder does not exist", ...
SettingsFileKind InspectSettingsFile(const std::string& path, std::string& reason);

// Why the settings file cannot be written, said after its name: the
// system's reason for `error` (the error number a write failed with,
// "Permission denied", "No space left on device"), or what the name stands
// for ("it is a folder", "its folder ... cannot be written (...)"). With
// `error` 0, as far as can be told without writing; "" when nothing is seen.
std::string WriteProblem(std::string_view fileName, int error = 0);

// Why the settings file cannot be made this account's alone although it can
// be written, said after its name: "belongs to the account nobody (65534),
// not to root (0) that runs this program, and that account could read the
// passwords in it"; "" when nothing is seen.
std::string PrivacyProblem(std::string_view fileName);

// True when a group of the file ([Read], [Write], [Login]) has a PWD key
// with a value.
bool SettingsHoldPassword(std::string_view fileName);
// The same of a settings file's text.
bool SettingsTextHoldsPassword(std::string_view text);

// Keys to write to one settings file, in the order they are added.
//
// A window writes only what it changed: the keys it would write made from
// what it read when it opened (or last saved) are the `asRead` keys, and
// only the keys whose value differs from those go into the file, merged into
// the file as it stands at the save. A key another program changed or
// deleted meanwhile, and this window did not change, stays as that program
// left it; a key both changed takes this window's value.
class SettingsWrite {
 public:
  // `notSaved` names the part of the settings these keys are, as a failed
  // write's message begins: "The run options were not saved".
  explicit SettingsWrite(std::string_view notSaved = "The settings were not saved") : notSaved_(notSaved) {}

  // `room` is the room the key is read back with: at most room - 1 octets.
  // `label` is how the window names the value, for the messages.
  void Add(std::string_view section, std::string_view key, std::string_view value, int room,
           std::string_view label = {});
  // A flag string: one letter per check box, a missing letter read as "T".
  // Merged letter by letter: a save writes the letters this window changed
  // into the string the file holds at the save, so that two windows that
  // each changed another box keep both.
  void AddLetters(std::string_view section, std::string_view key, std::string_view value, int room);
  // The keys added between these two form one list (the selection rules,
  // the reports): a list that changed anywhere is written whole, so that it
  // never ends up half one window's and half another's.
  void BeginList() { ++lists_; inList_ = true; }
  void EndList() { inList_ = false; }
  // The keys added between these two (all of one section) are read from
  // one file together: from the settings file while it holds `decidingKey`
  // with a value, else from the default connection file (the sign-ons, the
  // data source with its prefix and folder). A group is never written half:
  // when a window changed a key of it and the file holds no value of the
  // deciding key at the save, the group's other keys are written too, with
  // the values the group has then (FillGroupsFrom), so that the file reads
  // the group as before but for what the window changed. When the file holds
  // the deciding key, only the keys changed are written: the others stay as
  // whoever saved them left them.
  void BeginGroup(std::string_view decidingKey);
  void EndGroup() { inGroup_ = false; }
  // Where the unchanged keys of a group take their values from when they
  // are written with a changed one: the file named (the default connection
  // file, read under its lock at the save; a key it lacks is written empty),
  // or, with "", the values added here. `label` names that file in a
  // refusal: a value is never written that could not be read, so a save
  // that would take one from that file while it cannot be read (or is gone,
  // or lacks the group's deciding key) is refused, naming the file and why.
  void FillGroupsFrom(std::string_view fileName, std::string_view label = "the default connection file") {
    fillFrom_ = fileName;
    fillLabel_ = label;
  }

  // The keys whose value differs from the same key's in `asRead` (a key it
  // lacks, too), with each list any of them is in and the other keys of
  // each group any of them is in (written only as BeginGroup says);
  // passwords are compared in clear, as their stored form changes with
  // every scrambling.
  SettingsWrite ChangedFrom(const SettingsWrite& asRead) const;
  bool Empty() const { return entries_.empty(); }

  // The first value added that is longer than its room; nullopt when every
  // value fits.
  std::optional<OverlongValue> FirstOverlong() const;
  // The same as ValueTooLongSentence says it; "" when every value fits.
  std::string FirstValueTooLong() const;

  // Writes every key to the file, in order, at once, by the one road every
  // save takes (platform/profile_save.h): under the file's lock from the
  // read of the file to the write, the keys merged into the file as it
  // stands then, the file replaced or written into so that every reader sees
  // it whole; with `asRead`, only the keys that differ from it (ChangedFrom),
  // and with none the file is not touched at all. Nothing is written when a
  // value to write would not fit its room. A file whose new text holds a
  // password becomes its owner's alone (and only a file of this account's
  // takes one); any other keeps every permission it had. On failure
  // `message` says which part was not saved and why ("The run options were
  // not saved: cannot write the settings file ...: No space left on
  // device.") and false is returned.
  bool WriteTo(std::string_view fileName, std::string& message, const SettingsWrite* asRead = nullptr) const;

  // One file and the keys to write to it.
  struct FileKeys {
    std::string FileName;
    const SettingsWrite* Keys;
  };
  // The keys to each of several files, in one save under all their locks:
  // every file is made ready before any is put in place, then they are put
  // in place in order. `filesSaved` is how many of them, from the first, now
  // hold their keys: all on success; 0 when a value did not fit or a file
  // could not be read or made ready (its mode keeps it from this account,
  // it is immutable, the disk is full, ...), and then every file is as it
  // was; otherwise the one after them could not be put in place, a failure
  // of the very last step. A file with no keys to write counts as saved and
  // is not touched. On failure `why` says why, without the part's name
  // ("cannot write the settings file ...: Permission denied.").
  static bool WriteFiles(const std::vector<FileKeys>& files, std::string& why, std::size_t& filesSaved);
  // The same keys to each of the files.
  bool WriteEach(const std::vector<std::string>& fileNames, std::string& why, std::size_t& filesSaved) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
    int room = 0;
    std::string label;
    int list = 0;  // 0 for a key in no list
    bool letters = false;
    // For changed letters: the string as read; the letters that differ
    // from it are this window's.
    std::optional<std::string> asRead;
    int group = 0;  // 0 for a key in no group
    // An unchanged key of a group a window changed: written only while the
    // file holds no value of the group's deciding key.
    bool fill = false;
  };
  struct Group {
    std::string section;
    std::string decidingKey;
  };
  // Whether a fill is to be taken from the file FillGroupsFrom names.
  bool FillsFromFile() const;
  // The file FillGroupsFrom names, as read under its lock: its text, or
  // why it could not be read (said after its name).
  struct FillSource {
    bool read = false;
    std::string_view text;
    std::string problem;
  };
  // The keys to put into the file's text as it stands: the changed ones,
  // merged (MergedValue), and the fills of each group the text does not
  // hold. False, with `why` set, when a fill would take a value from a file
  // that could not be read.
  bool KeysFor(std::string_view text, const FillSource& fill, std::vector<ProfileKeyValue>& keys,
               std::string& why) const;
  // The value to write into the text as it stands: a flag string's changed
  // letters put into the text's own string; any other value as it is.
  static std::string MergedValue(std::string_view text, const Entry& entry);
  // True for a password whose stored form already holds it: the stored
  // form changes with every scrambling, and rewritten unchanged it would
  // change the file for a key the user did not touch.
  static bool SamePasswordStored(std::string_view text, const Entry& entry);
  static bool SameValue(const Entry& a, const Entry& b);
  // "cannot write the settings file F: why."
  static std::string CannotWrite(std::string_view fileName, int error);
  std::string notSaved_;
  std::vector<Entry> entries_;
  int lists_ = 0;
  bool inList_ = false;
  std::vector<Group> groups_;  // group n is groups_[n - 1]
  bool inGroup_ = false;
  std::string fillFrom_;
  std::string fillLabel_;
};

}  // namespace tamsel
