/*
 * Explains why a settings file cannot be used or written, words messages for values too long for
 * their room, and implements `SettingsWrite`. A caller adds keys with their rooms, optionally as
 * lists, groups or letter strings, then calls `WriteTo` or `WriteEach`. With an as-read write,
 * `WriteTo` first narrows the keys to those changed, through `ChangedFrom`. `WriteFiles` refuses
 * any overlong value, then, through one `ProfileSave`, builds each file's new text with `KeysFor`
 * and `ProfileTextWithValues`. It tries again when putting a file in place races with another
 * program. A text that would hold a password is written only if the file can be made private.
 */
#include "run/settings/settings_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/accounts.h"
#include "platform/folders.h"
#include "platform/password.h"
#include "platform/profile_file.h"
#include "platform/profile_save.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

constexpr std::string_view kPasswordKey = "PWD";

bool IsPassword(std::string_view key, std::string_view value) {
  // The key is matched ignoring case and outer blanks; a blank value does not count as a password.
  return EqualsNoCase(TrimView(key), kPasswordKey) && !TrimView(value).empty();
}

// Words a node that is not a regular file, for messages that start with "it".
std::string KindOfNode(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

}  // namespace

// Checks in order: the node's kind, the file's own refusal, the folder, then `error`. It returns
// "" only when all pass and `error` is 0; with a writable folder and file, an `EACCES` error gives
// its `strerror` text.
std::string WriteProblem(std::string_view fileName, int error) {
  const std::string path = ResolveSettingsPath(fileName);
  std::string reason;
  switch (InspectSettingsFile(path, reason)) {
    case SettingsFileKind::kUnusable:
    case SettingsFileKind::kNoFolder:
      return "it " + reason;
    case SettingsFileKind::kRegularFile:
      // The file's own refusal (its mode, immutable, a read-only file
      // system), which the superuser meets too.
      if (const int refusal = ProfileFileWriteRefusal(path); refusal != 0) return std::strerror(refusal);
      break;
    case SettingsFileKind::kMissing:
      break;
  }
  // A write replaces the file through a new one beside it.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  // Making the new file beside the old one needs both write and search permission on the folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "its folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  }
  return error == 0 ? std::string() : std::strerror(error);
}

std::string PrivacyProblem(std::string_view fileName) {
  const std::string path = ResolveSettingsPath(fileName);
  struct stat st {};
  // The narrowing follows a link to its file, and so does this.
  if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return {};
  // Whatever its mode, a file's owner can read it: narrowed or not, it would
  // leave the passwords to that account, also for the superuser.
  return "belongs to the account " + AccountName(st.st_uid) + ", not to " + AccountName(::geteuid()) +
         " that runs this program, and that account could read the passwords in it";
}

// `stat` follows links, so a link to a regular file counts as that file. A missing target is told
// apart with `lstat`, and a missing file is then kMissing or kNoFolder by its folder.
SettingsFileKind InspectSettingsFile(const std::string& path, std::string& reason) {
  reason.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      reason = KindOfNode(st.st_mode);
      // Another account's: put there in a shared folder, maybe in the way.
      if (st.st_uid != ::geteuid() && st.st_uid != 0) reason += ", made by the account " + AccountName(st.st_uid);
      return SettingsFileKind::kUnusable;
    }
    // Run on defaults, a file that cannot be read would be saved over.
    if (std::string problem = ProfileFileReadProblem(path); !problem.empty()) {
      reason = std::move(problem);
      return SettingsFileKind::kUnusable;
    }
    return SettingsFileKind::kRegularFile;
  }
  // `errno` is kept before the following calls can change it.
  const int error = errno;
  if (error != ENOENT) {
    reason = std::string("cannot be reached: ") + std::strerror(error);
    return SettingsFileKind::kUnusable;
  }
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0) {
    reason = "is a link to a file that does not exist";
    return SettingsFileKind::kUnusable;
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
    reason = "cannot be made, as its folder " + folder.string() + " does not exist";
    return SettingsFileKind::kNoFolder;
  }
  return SettingsFileKind::kMissing;
}

bool SettingsTextHoldsPassword(std::string_view text) {
  // Only the "Read", "Write" and "Login" sections are looked at, each for its password key.
  for (const std::string_view section : {"Read", "Write", "Login"}) {
    const std::optional<std::string> value = ProfileTextValue(text, section, kPasswordKey);
    if (value && IsPassword(kPasswordKey, *value)) return true;
  }
  return false;
}

bool SettingsHoldPassword(std::string_view fileName) {
  std::string text;
  std::string problem;
  // A file that cannot be read counts as holding no password.
  return ReadProfileFileText(ResolveSettingsPath(fileName), text, problem) == ProfileReadResult::kRead &&
         SettingsTextHoldsPassword(text);
}

std::string ValueTooLongText(std::string_view section, std::string_view key, std::size_t length, int room) {
  return "the value of [" + std::string(section) + "] " + std::string(key) + " has " + std::to_string(length) +
         " characters, more than the " + std::to_string(room - 1) + " that can be kept";
}

std::string ValueTooLongText(const OverlongValue& value) {
  if (value.Label.empty()) return ValueTooLongText(value.Section, value.Key, value.Length, value.Room);
  return value.Label + " ([" + value.Section + "] " + value.Key + ") has " + std::to_string(value.Length) +
         " characters, more than the " + std::to_string(value.Room - 1) + " that can be kept";
}

std::string ValueTooLongSentence(std::string_view section, std::string_view key, std::size_t length, int room) {
  std::string text = ValueTooLongText(section, key, length, room);
  // The text always starts with "the", so only its first letter needs changing.
  text.front() = 'T';
  return text;
}

std::string ValueTooLongSentence(const OverlongValue& value) {
  std::string text = ValueTooLongText(value);
  // A label may start the text, so its first letter is upper-cased: "selection rule 3" becomes
  // "Selection rule 3".
  text.front() = UCaseChar(text.front());
  return text;
}

std::string InputFileTooLong(std::string_view inputFile) {
  // A name fits when it is shorter than its room, the same test `FirstOverlong` makes.
  if (inputFile.size() < static_cast<std::size_t>(kInputFileRoom)) return {};
  return ValueTooLongSentence("File", "Name", inputFile.size(), kInputFileRoom);
}

std::string OneLineValue(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A "\r\n" pair becomes one blank, and a lone "\r" or "\n" one blank each: "a\r\nb\nc" gives
      // "a b c".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += c;
    }
  }
  return line;
}

void SettingsWrite::Add(std::string_view section, std::string_view key, std::string_view value, int room,
                        std::string_view label) {
  Entry& entry = entries_.emplace_back();
  entry.section = section;
  entry.key = key;
  entry.value = value;
  entry.room = room;
  entry.label = label;
  // 0 means the key is in no list or group. A group number is its 1-based place in `groups_`, and
  // the group takes the section of its last added key.
  entry.list = inList_ ? lists_ : 0;
  entry.group = inGroup_ ? static_cast<int>(groups_.size()) : 0;
  if (entry.group != 0) groups_.back().section = section;
}

void SettingsWrite::BeginGroup(std::string_view decidingKey) {
  // The group's number is its new size, so the first group is 1.
  groups_.push_back({{}, std::string(decidingKey)});
  inGroup_ = true;
}

void SettingsWrite::AddLetters(std::string_view section, std::string_view key, std::string_view value, int room) {
  Add(section, key, value, room);
  entries_.back().letters = true;
}

std::string SettingsWrite::MergedValue(std::string_view text, const Entry& entry) {
  // Only letter strings compared with an as-read value are merged; any other entry, or a key the
  // file lacks, is written as it is.
  if (!entry.letters || !entry.asRead) return entry.value;
  const std::optional<std::string> stored = ProfileTextValue(text, entry.section, entry.key);
  if (!stored) return entry.value;
  std::string merged = *stored;
  const std::string& read = *entry.asRead;
  for (std::size_t i = 0; i < entry.value.size(); ++i) {
    // An as-read string shorter than the value counts as "T" beyond its end. Example: stored
    // "TTF", as read "TTT", value "FTT" gives "FTF": only position 1 changed from what was read.
    const char was = i < read.size() ? read[i] : 'T';
    if (entry.value[i] == was) continue;
    if (merged.size() <= i) merged.resize(i + 1, 'T');
    merged[i] = entry.value[i];
  }
  return merged;
}

bool SettingsWrite::SameValue(const Entry& a, const Entry& b) {
  if (EqualsNoCase(TrimView(a.key), kPasswordKey)) {
    // Passwords are compared unscrambled, so a scrambled and a clear form of one password count as
    // the same value.
    return Password::UnscramblePassword(a.value) == Password::UnscramblePassword(b.value);
  }
  return a.value == b.value;
}

SettingsWrite SettingsWrite::ChangedFrom(const SettingsWrite& asRead) const {
  std::vector<bool> changed(entries_.size());
  std::vector<int> changedLists;
  std::vector<int> changedGroups;
  std::vector<std::optional<std::string>> readLetters(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // Keys are matched by section and key, ignoring case.
    const auto read = std::find_if(asRead.entries_.begin(), asRead.entries_.end(), [&entry](const Entry& other) {
      return EqualsNoCase(other.section, entry.section) && EqualsNoCase(other.key, entry.key);
    });
    changed[i] = read == asRead.entries_.end() || !SameValue(*read, entry);
    if (changed[i] && entry.list != 0) changedLists.push_back(entry.list);
    if (changed[i] && entry.group != 0) changedGroups.push_back(entry.group);
    // A changed letter string keeps its as-read letters for `MergedValue`.
    if (changed[i] && entry.letters && read != asRead.entries_.end()) readLetters[i] = read->value;
  }
  const auto among = [](const std::vector<int>& numbers, int number) {
    // Number 0 is in no list or group, so keys outside them never drag others in.
    return number != 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end();
  };
  SettingsWrite write(notSaved_);
  // Groups and fill settings are copied whole so the kept entries' group numbers still index them.
  write.groups_ = groups_;
  write.fillFrom_ = fillFrom_;
  write.fillLabel_ = fillLabel_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // A changed key brings its whole list. An unchanged key of a changed group comes in as a fill
    // entry, so `KeysFor` can make the group complete in the file.
    if (changed[i] || among(changedLists, entry.list)) {
      write.entries_.push_back(entry);
      if (readLetters[i]) write.entries_.back().asRead = std::move(readLetters[i]);
    } else if (among(changedGroups, entry.group)) {
      write.entries_.push_back(entry);
      write.entries_.back().fill = true;
    }
  }
  return write;
}

bool SettingsWrite::FillsFromFile() const {
  // True only with a fill file set and at least one fill entry, as made by `ChangedFrom`.
  return !fillFrom_.empty() &&
         std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.fill; });
}

bool SettingsWrite::KeysFor(std::string_view text, const FillSource& fill, std::vector<ProfileKeyValue>& keys,
                            std::string& why) const {
  // Whether the text holds each group, asked before any key of this save
  // goes into it.
  std::vector<bool> held(groups_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    const std::optional<std::string> deciding = ProfileTextValue(text, group.section, group.decidingKey);
    // A group counts as held when its deciding key has a non-blank value.
    held[g] = deciding && !TrimView(*deciding).empty();
  }
  keys.clear();
  keys.reserve(entries_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    // A held group, or a write with no fill file, needs nothing taken from another file.
    if (held[g] || fillFrom_.empty()) continue;
    // The keys this save would take from that file.
    std::vector<std::string_view> taken;
    for (const Entry& entry : entries_) {
      if (entry.fill && entry.group == static_cast<int>(g + 1)) taken.push_back(entry.key);
    }
    if (taken.empty()) continue;
    std::string named = "[" + groups_[g].section + "] ";
    for (std::size_t i = 0; i < taken.size(); ++i) {
      // Three keys A, B, C in section S are named "[S] A, B and C".
      if (i > 0) named += i + 1 == taken.size() ? " and " : ", ";
      named += taken[i];
    }
    const std::string file = fillLabel_ + " " + ResolveSettingsPath(fillFrom_);
    if (!fill.read) {
      why = file + " " + fill.problem + ", and the settings file would take " + named + " from it.";
      return false;
    }
    // Written empty, the group's deciding key would have the next load take
    // the whole group from that file again, and what this save changed in
    // the group would not be used.
    for (const std::string_view key : taken) {
      if (!EqualsNoCase(key, groups_[g].decidingKey)) continue;
      const std::optional<std::string> value = ProfileTextValue(fill.text, groups_[g].section, key);
      if (value && !TrimView(*value).empty()) continue;
      why = file + " holds no value of [" + groups_[g].section + "] " + std::string(key) +
            ", which the settings file would take from it with what was changed.";
      return false;
    }
  }
  for (const Entry& entry : entries_) {
    if (entry.fill) {
      // A held group's fill entries are skipped: the file already has its own values.
      if (held[static_cast<std::size_t>(entry.group - 1)]) continue;
      // The value the group has now, where the file takes it from.
      std::string value = entry.value;
      // With a fill file, a key that file lacks is written empty.
      if (!fillFrom_.empty()) value = ProfileTextValue(fill.text, entry.section, entry.key).value_or("");
      keys.push_back({entry.section, entry.key, std::move(value)});
      continue;
    }
    // A password already stored scrambled for the same password is left as stored.
    if (SamePasswordStored(text, entry)) continue;
    keys.push_back({entry.section, entry.key, MergedValue(text, entry)});
  }
  return true;
}

std::optional<OverlongValue> SettingsWrite::FirstOverlong() const {
  for (const Entry& entry : entries_) {
    // A value fits when its length plus one is at most the room: room 15 keeps up to 14
    // characters.
    if (entry.value.size() + 1 > static_cast<std::size_t>(entry.room)) {
      return OverlongValue{entry.section, entry.key, entry.label, entry.value.size(), entry.room};
    }
  }
  return std::nullopt;
}

std::string SettingsWrite::FirstValueTooLong() const {
  const std::optional<OverlongValue> overlong = FirstOverlong();
  return overlong ? ValueTooLongSentence(*overlong) : std::string();
}

bool SettingsWrite::SamePasswordStored(std::string_view text, const Entry& entry) {
  if (!IsPassword(entry.key, entry.value)) return false;
  const std::optional<std::string> stored = ProfileTextValue(text, entry.section, entry.key);
  if (!stored) return false;
  // A password typed into the file in clear is stored scrambled.
  const std::string clear = Password::UnscramblePassword(*stored);
  // True only when the stored value is scrambled, since unscrambling changes it, and it is the
  // entry's password; a clear stored password is written again.
  return clear != *stored && clear == Password::UnscramblePassword(entry.value);
}

bool SettingsWrite::WriteTo(std::string_view fileName, std::string& message, const SettingsWrite* asRead) const {
  std::size_t saved = 0;
  // An empty changed set puts no file in the save, so nothing is written and the call succeeds.
  const SettingsWrite changed = asRead == nullptr ? SettingsWrite() : ChangedFrom(*asRead);
  if (WriteFiles({{std::string(fileName), asRead == nullptr ? this : &changed}}, message, saved)) return true;
  // `notSaved_` prefixes the reason in the message.
  message = notSaved_ + ": " + message;
  return false;
}

bool SettingsWrite::WriteEach(const std::vector<std::string>& fileNames, std::string& why,
                              std::size_t& filesSaved) const {
  std::vector<FileKeys> files;
  files.reserve(fileNames.size());
  // Every file gets this write's keys; `filesSaved` reports how many were put in place.
  for (const std::string& fileName : fileNames) files.push_back({fileName, this});
  return WriteFiles(files, why, filesSaved);
}

bool SettingsWrite::WriteFiles(const std::vector<FileKeys>& files, std::string& why, std::size_t& filesSaved) {
  why.clear();
  filesSaved = 0;
  for (const FileKeys& file : files) {
    // Every file's values are checked before any file is opened, so one overlong value stops the
    // whole save.
    if (const std::optional<OverlongValue> overlong = file.Keys->FirstOverlong()) {
      why = ValueTooLongText(*overlong) + ".";
      return false;
    }
  }
  // Again, on the file now there, when another program made a missing file
  // before this save could.
  for (int attempt = 0;; ++attempt) {
    ProfileSave save;
    std::vector<std::optional<std::size_t>> slots(files.size());
    std::vector<std::optional<std::size_t>> fillSlots(files.size());
    // For each slot in the order added, the file it serves, so a failed slot gives back its file.
    std::vector<std::size_t> fileOfSlot;
    for (std::size_t i = 0; i < files.size(); ++i) {
      // Nothing to save: the file is not touched, nor asked about.
      if (files[i].Keys->entries_.empty()) continue;
      slots[i] = save.Add(files[i].FileName, ProfileSave::Use::kWrite);
      fileOfSlot.push_back(i);
      if (files[i].Keys->FillsFromFile()) {
        fillSlots[i] = save.Add(files[i].Keys->fillFrom_, ProfileSave::Use::kRead);
        fileOfSlot.push_back(i);
      }
    }
    // Said once the locks are let go: the message looks at the file. Only
    // while the files are put in place are the files before the failed one
    // saved.
    const auto cannotWrite = [&](bool puttingInPlace) {
      // With no slot, file 0 is named.
      const std::size_t failed = fileOfSlot.empty() ? 0 : fileOfSlot.at(save.FailedSlot());
      const int error = save.Error();
      const std::string problem = save.Problem();
      // Only a failure while putting files in place leaves the earlier files saved, as many as the
      // failed file's index.
      filesSaved = puttingInPlace ? failed : 0;
      save.Release();
      const std::string& fileName = files[failed].FileName;
      why = problem.empty() ? CannotWrite(fileName, error)
                            : "the settings file " + ResolveSettingsPath(fileName) + " " + problem + ".";
      return false;
    };
    if (!save.Begin()) return cannotWrite(false);
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!slots[i]) continue;
      const std::size_t slot = *slots[i];
      FillSource fill;
      if (fillSlots[i]) {
        const std::size_t from = *fillSlots[i];
        fill.read = save.Exists(from);
        fill.text = save.TextAsRead(from);
        // A fill file with no read problem that cannot be used is one that does not exist.
        fill.problem = !save.ReadProblem(from).empty() ? save.ReadProblem(from) : "does not exist";
      }
      std::vector<ProfileKeyValue> keys;
      if (!files[i].Keys->KeysFor(save.Text(slot), fill, keys, why)) return false;
      std::string updated;
      std::size_t refused = 0;
      // `refused` indexes the key whose value `ProfileTextWithValues` would not put in the text.
      if (!ProfileTextWithValues(save.Text(slot), keys, updated, refused)) {
        // The one failure that a key, not the file, is the reason for.
        const ProfileKeyValue& key = keys[refused];
        why = "[" + key.Section + "] " + key.Key + " cannot be written to the settings file " +
              ResolveSettingsPath(files[i].FileName) + ": its value would break the file's lines.";
        return false;
      }
      // An unchanged text leaves the file as it is.
      if (updated == save.Text(slot)) continue;
      // A file that holds a password after the save is its owner's alone,
      // and only a file of this account's can be made so; any other keeps
      // every permission it had.
      const bool secret = SettingsTextHoldsPassword(updated);
      if (secret && !save.MayBePrivate(slot)) {
        save.Release();
        const std::string& fileName = files[i].FileName;
        const std::string file = ResolveSettingsPath(fileName);
        // The general write problem is reported first; only when there is none is the file's owner
        // given as the reason.
        if (const std::string problem = WriteProblem(fileName); !problem.empty()) {
          why = "cannot write the settings file " + file + ": " + problem + ".";
        } else {
          const std::string privacy = PrivacyProblem(fileName);
          why = privacy.empty() ? "cannot make the settings file " + file + " private to its owner."
                                : "the settings file " + file + " " + privacy + ".";
        }
        return false;
      }
      // `secret` is passed so the written file is made private to its owner.
      save.SetText(slot, std::move(updated), secret);
    }
    if (!save.Prepare()) return cannotWrite(false);
    if (!save.PutInPlace()) {
      // Only a race is tried again; any other failure is reported.
      if (save.Raced() && attempt < 8) continue;
      return cannotWrite(true);
    }
    filesSaved = files.size();
    return true;
  }
}

std::string SettingsWrite::CannotWrite(std::string_view fileName, int error) {
  const std::string problem = WriteProblem(fileName, error);
  // Without a known reason, the message is just "cannot write the settings file <path>.".
  return "cannot write the settings file " + ResolveSettingsPath(fileName) + (problem.empty() ? "" : ": " + problem) +
         ".";
}

}  // namespace tamsel
