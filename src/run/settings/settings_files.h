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
  kRegularFile,  // a regular file, or a link to one
  kMissing,      // nothing there yet; a new file can be made in its folder
  kNoFolder,     // nothing there, nor its folder (`reason` says so)
  kUnusable,     // anything else: `reason` says what it is
};
// `path` is the name as the profile functions take it (ResolveSettingsPath).
// `reason` reads after the name: "is a folder", "is a FIFO (named pipe)",
// "is a device", "cannot be made: its folder does not exist", ...
SettingsFileKind InspectSettingsFile(const std::string& path, std::string& reason);

// Why the settings file cannot be written, as far as can be told without
// writing it ("Permission denied", "it is a folder", "its folder ... cannot
// be written (...)"); "" when nothing is seen. Said after a write failed.
std::string WriteProblem(std::string_view fileName);

// Why the settings file cannot be made this account's alone although it can
// be written, said after its name: "belongs to the account nobody (65534),
// not to root (0) that runs this program, and that account could read the
// passwords in it"; "" when nothing is seen.
std::string PrivacyProblem(std::string_view fileName);

// True when a group of the file ([Read], [Write], [Login]) has a PWD key
// with a value.
bool SettingsHoldPassword(std::string_view fileName);

// Keys to write to one settings file, in the order they are added.
class SettingsWrite {
 public:
  // `notSaved` names the part of the settings these keys are, as a failed
  // write's message begins: "The run options were not saved".
  explicit SettingsWrite(std::string_view notSaved = "The settings were not saved") : notSaved_(notSaved) {}

  // `room` is the room the key is read back with: at most room - 1 octets.
  // `label` is how the window names the value, for the messages.
  void Add(std::string_view section, std::string_view key, std::string_view value, int room,
           std::string_view label = {});

  // The first value added that is longer than its room; nullopt when every
  // value fits.
  std::optional<OverlongValue> FirstOverlong() const;
  // The same as ValueTooLongSentence says it; "" when every value fits.
  std::string FirstValueTooLong() const;

  // Writes every key to the file, in order, at once: the file is replaced by
  // a new one that holds them all, so a failure leaves it as it was. Nothing
  // is written when a value would not fit its room. With `ownerOnly`, and
  // whenever the file holds a password or the keys bring one, the file is
  // made readable by its owner only. On failure `message` says which part
  // was not saved and why ("The run options were not saved: cannot write
  // ...") and false is returned.
  bool WriteTo(std::string_view fileName, std::string& message, bool ownerOnly = false) const;

  // The same keys to each of several files: every file is made ready before
  // any is replaced, then they are replaced in order. `filesSaved` is how
  // many of them, from the first, now hold the keys: all on success; 0 when
  // a value did not fit or a file could not be made ready, and then every
  // file is as it was; otherwise the one after them could not be replaced,
  // a failure of the very last step. On failure `why` says why, without the
  // part's name ("cannot write [Read] UID to the settings file ...: ...").
  bool WriteEach(const std::vector<std::string>& fileNames, std::string& why, std::size_t& filesSaved,
                 bool ownerOnly = false) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
    int room;
    std::string label;
  };
  // True for a password whose stored form already holds it: the stored
  // form changes with every scrambling, and rewritten unchanged it would be
  // the key a failed write names, a key the user did not touch.
  static bool SamePasswordStored(std::string_view fileName, const Entry& entry);
  // "cannot write [S] K to the settings file F: why."; without a key,
  // "cannot write the settings file F: why.".
  static std::string CannotWrite(std::string_view fileName, const ProfileKeyValue* key);
  std::string notSaved_;
  std::vector<Entry> entries_;
};

}  // namespace tamsel
