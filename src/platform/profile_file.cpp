#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/private_file.h"
#include "platform/profile_save.h"
#include "platform/settings_path.h"
#include "platform/string_basics.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

enum class LineKind { kBlank, kSection, kComment, kKey, kOther };

struct ProfileLine {
  std::size_t start = 0;      // offset of the line in the file text
  std::size_t bodyEnd = 0;    // offset just after the line's text (before CR LF)
  std::size_t end = 0;        // offset just after the line ending
  LineKind kind = LineKind::kBlank;
  std::string_view name;      // section name or key, trimmed
  std::string_view value;     // value, trimmed
};

std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

ProfileLine ClassifyLine(std::string_view text, std::size_t start, std::size_t end) {
  ProfileLine line;
  line.start = start;
  line.end = end;
  std::size_t bodyEnd = end;
  if (bodyEnd > start && text[bodyEnd - 1] == '\n') --bodyEnd;
  if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
  line.bodyEnd = bodyEnd;

  std::string_view body = text.substr(start, bodyEnd - start);
  // A byte-order mark in front of the first line is not part of its text.
  if (start == 0 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  const std::string_view trimmed = TrimBlanksAndTabs(body);
  if (trimmed.empty()) {
    line.kind = LineKind::kBlank;
  } else if (trimmed.front() == '[') {
    line.kind = LineKind::kSection;
    std::string_view name = trimmed.substr(1);
    name = name.substr(0, name.find(']'));
    line.name = TrimBlanksAndTabs(name);
  } else if (trimmed.front() == ';') {
    line.kind = LineKind::kComment;
  } else if (const std::size_t equals = trimmed.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::kKey;
    line.name = TrimBlanksAndTabs(trimmed.substr(0, equals));
    line.value = TrimBlanksAndTabs(trimmed.substr(equals + 1));
  } else {
    line.kind = LineKind::kOther;
  }
  return line;
}

std::vector<ProfileLine> SplitLines(std::string_view text) {
  std::vector<ProfileLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    lines.push_back(ClassifyLine(text, start, end));
    start = end;
  }
  return lines;
}

// Index range [first, last) of the lines of a section (header excluded), and
// the header's index; found false when the section is missing.
struct SectionRange {
  bool found = false;
  std::size_t header = 0;
  std::size_t first = 0;
  std::size_t last = 0;
};

SectionRange FindSection(const std::vector<ProfileLine>& lines, std::string_view section) {
  const std::string_view wanted = TrimBlanksAndTabs(section);
  SectionRange range;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection && EqualsNoCase(lines[i].name, wanted)) {
      range.found = true;
      range.header = i;
      range.first = i + 1;
      range.last = i + 1;
      while (range.last < lines.size() && lines[range.last].kind != LineKind::kSection) {
        ++range.last;
      }
      return range;
    }
  }
  return range;
}

// Index of the key's line inside the section, or npos.
std::size_t FindKey(const std::vector<ProfileLine>& lines, const SectionRange& range,
                    std::string_view key) {
  const std::string_view wanted = TrimBlanksAndTabs(key);
  for (std::size_t i = range.first; i < range.last; ++i) {
    if (lines[i].kind == LineKind::kKey && EqualsNoCase(lines[i].name, wanted)) return i;
  }
  return std::string::npos;
}

enum class ReadResult { kRead, kMissing, kFailed };

// The whole file under its lock (profile_save.h); a failure leaves errno
// saying why.
ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  std::string problem;
  switch (ReadProfileFileText(path, text, problem)) {
    case ProfileReadResult::kRead: return ReadResult::kRead;
    case ProfileReadResult::kMissing: return ReadResult::kMissing;
    case ProfileReadResult::kFailed: break;
  }
  return ReadResult::kFailed;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool WritableNames(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (section.find(']') != std::string_view::npos) return false;
  if (key.find('=') != std::string_view::npos) return false;
  const std::string_view trimmedKey = TrimBlanksAndTabs(key);
  if (trimmedKey.empty() || trimmedKey.front() == '[' || trimmedKey.front() == ';') return false;
  return true;
}

// The length of the UTF-8 sequence that this octet begins; 0 for an octet
// that begins none of more than one octet.
std::size_t Utf8SequenceLength(unsigned char first) {
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

// A value cut to its room ends between characters: a UTF-8 sequence that the
// cut would split is left out whole. Octets that form no UTF-8 sequence (a
// value in a single-byte character set) are cut where the room ends.
std::size_t CutBetweenCharacters(std::string_view text, std::size_t cut) {
  if (cut >= text.size()) return cut;
  const auto continuation = [&text](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  if (!continuation(cut)) return cut;
  std::size_t lead = cut;
  while (lead > 0 && cut - lead < 3 && continuation(lead)) --lead;
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[lead]));
  if (length == 0 || lead + length <= cut || lead + length > text.size()) return cut;
  for (std::size_t i = lead + 1; i < lead + length; ++i) {
    if (!continuation(i)) return cut;
  }
  return lead;
}

std::string CutToRoom(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, CutBetweenCharacters(text, limit)));
}

// The text with key=value written into it: the value of an existing key
// replaced in place, or the key added at the end of its section, or the
// section added at the end of the text; every other line as it stood.
std::string TextWithValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
  const auto lines = SplitLines(text);
  // New lines follow the file's own line ending.
  const std::string_view eol =
      (!lines.empty() && lines.front().end - lines.front().bodyEnd == 2) ? "\r\n" : "\n";
  const std::string_view keyText = TrimBlanksAndTabs(key);

  std::string updated;
  updated.reserve(text.size() + key.size() + value.size() + section.size() + 8);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) {
    updated = text;
    if (!updated.empty() && updated.back() != '\n') updated += eol;
    updated += '[';
    updated += TrimBlanksAndTabs(section);
    updated += ']';
    updated += eol;
    updated += keyText;
    updated += '=';
    updated += value;
    updated += eol;
  } else if (const std::size_t index = FindKey(lines, range, key); index != std::string::npos) {
    const ProfileLine& line = lines[index];
    // The key keeps its spelling and indentation; only the value changes.
    const auto keyEnd = static_cast<std::size_t>(line.name.data() + line.name.size() - text.data());
    updated.append(text, 0, keyEnd);
    updated += '=';
    updated += value;
    updated.append(text, line.bodyEnd, std::string::npos);
  } else {
    // After the section's last non-blank line, so blank separator lines stay
    // before the next section.
    std::size_t after = range.header;
    for (std::size_t i = range.first; i < range.last; ++i) {
      if (lines[i].kind != LineKind::kBlank) after = i;
    }
    const ProfileLine& line = lines[after];
    updated.append(text, 0, line.end);
    if (line.end == line.bodyEnd) updated += eol;  // last line of the file had no ending
    updated += keyText;
    updated += '=';
    updated += value;
    updated += eol;
    updated.append(text, line.end, std::string::npos);
  }
  return updated;
}

}  // namespace

ProfileText::ProfileText(std::string text) : text_(std::move(text)), result_(ProfileReadResult::kRead) { Index(); }

ProfileText ProfileText::Read(std::string_view fileName) {
  ProfileText file;
  file.result_ = ReadProfileFileText(ResolveSettingsPath(fileName), file.text_, file.problem_);
  if (file.result_ == ProfileReadResult::kFailed) file.error_ = errno != 0 ? errno : EIO;
  if (file.result_ == ProfileReadResult::kRead) file.Index();
  return file;
}

namespace {

std::string IndexKey(std::string_view section, std::string_view key) {
  std::string joined;
  joined.reserve(section.size() + key.size() + 1);
  for (const char c : TrimBlanksAndTabs(section)) joined += LCaseChar(c);
  joined += '\n';
  for (const char c : TrimBlanksAndTabs(key)) joined += LCaseChar(c);
  return joined;
}

}  // namespace

void ProfileText::Index() {
  values_.clear();
  const auto lines = SplitLines(text_);
  std::unordered_map<std::string, bool> sections;
  bool counts = false;  // the lines are of the first section of their name
  std::string section;
  for (const ProfileLine& line : lines) {
    if (line.kind == LineKind::kSection) {
      section = IndexKey(line.name, {});
      counts = sections.emplace(section, true).second;
      continue;
    }
    if (!counts || line.kind != LineKind::kKey) continue;
    const std::size_t at = line.value.empty() ? 0 : static_cast<std::size_t>(line.value.data() - text_.data());
    values_.emplace(section + IndexKey({}, line.name).substr(1), std::make_pair(at, line.value.size()));
  }
}

std::optional<std::string_view> ProfileText::Value(std::string_view section, std::string_view key) const {
  const auto found = values_.find(IndexKey(section, key));
  if (found == values_.end()) return std::nullopt;
  return std::string_view(text_).substr(found->second.first, found->second.second);
}

std::string ProfileText::String(std::string_view section, std::string_view key, std::string_view defaultValue,
                                int room) const {
  if (room < 2) return {};
  const auto limit = static_cast<std::size_t>(room - 1);
  const std::optional<std::string_view> value = Value(section, key);
  return CutToRoom(value ? *value : defaultValue, limit);
}

std::optional<std::string> ReadProfileValue(std::string_view fileName, std::string_view section,
                                            std::string_view key) {
  std::string text;
  if (ReadWholeFile(ResolveSettingsPath(fileName), text) != ReadResult::kRead) return std::nullopt;
  return ProfileTextValue(text, section, key);
}

std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section, std::string_view key) {
  const auto lines = SplitLines(text);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) return std::nullopt;
  const std::size_t index = FindKey(lines, range, key);
  if (index == std::string::npos) return std::nullopt;
  return std::string(lines[index].value);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int room,
                                    std::string_view fileName) {
  if (room < 2) return {};
  const auto limit = static_cast<std::size_t>(room - 1);
  std::optional<std::string> value = ReadProfileValue(fileName, section, key);
  if (!value) return CutToRoom(defaultValue, limit);
  if (value->size() > limit) return CutToRoom(*value, limit);
  return std::move(*value);
}

// The file a settings name stands for, through links no other account could
// have made; false when a link leads nowhere or could be another's.
static bool SettingsFileTarget(std::string_view fileName, fs::path& target) {
  std::error_code error;
  if (!HasFolderPart(fileName)) fs::create_directories(ConfigurationFolder(), error);
  FileInFolder where;
  if (where.Follow(ResolveSettingsPath(fileName)) != 0 || !where.Trusted()) return false;
  struct stat st {};
  if (where.ViaLink() && ::fstatat(where.Folder(), where.Base().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  target = where.Real();
  return true;
}

bool KeepProfileFilePrivate(std::string_view fileName) {
  fs::path target;
  if (!SettingsFileTarget(fileName, target)) return false;
  return PreparePrivateFile(target.string());
}

bool ProfileTextWithValues(std::string_view text, const std::vector<ProfileKeyValue>& keys, std::string& updated,
                           std::size_t& refused) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (WritableNames(keys[i].Section, keys[i].Key, keys[i].Value)) continue;
    refused = i;
    return false;
  }
  updated = text;
  for (const ProfileKeyValue& key : keys) updated = TextWithValue(updated, key.Section, key.Key, key.Value);
  return true;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) {
  return WritePrivateProfileStrings({{std::string(section), std::string(key), std::string(value)}}, fileName);
}

bool WritePrivateProfileStrings(const std::vector<ProfileKeyValue>& keys, std::string_view fileName, bool ownerOnly) {
  std::string updated;
  std::size_t refused = 0;
  if (!ProfileTextWithValues("", keys, updated, refused)) return false;
  // Again on the file another program made while this one made it.
  for (int attempt = 0; attempt < 8; ++attempt) {
    ProfileSave save;
    const std::size_t slot = save.Add(fileName, ProfileSave::Use::kWrite);
    if (!save.Begin()) return false;
    ProfileTextWithValues(save.Text(slot), keys, updated, refused);
    save.SetText(slot, std::move(updated), ownerOnly);
    if (save.Prepare() && save.PutInPlace()) return true;
    if (!save.Raced()) return false;
  }
  return false;
}

bool ProfileFileCanBePrivate(std::string_view fileName) {
  fs::path target;
  if (!SettingsFileTarget(fileName, target)) return false;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  if (errno != ENOENT) return false;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  struct stat folderStat {};
  return ::stat(folder.c_str(), &folderStat) == 0 && S_ISDIR(folderStat.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string ProfileFileReadProblem(const std::string& path) {
  std::string text;
  std::string problem;
  if (ReadProfileFileText(path, text, problem) != ProfileReadResult::kFailed) return {};
  return problem;
}

std::vector<std::string> GetPrivateProfileSection(std::string_view section,
                                                  std::string_view fileName) {
  std::vector<std::string> result;
  std::string text;
  if (ReadWholeFile(ResolveSettingsPath(fileName), text) != ReadResult::kRead) return result;
  const auto lines = SplitLines(text);
  const SectionRange range = FindSection(lines, section);
  if (!range.found) return result;
  for (std::size_t i = range.first; i < range.last; ++i) {
    if (lines[i].kind == LineKind::kBlank) continue;
    result.emplace_back(text, lines[i].start, lines[i].bodyEnd - lines[i].start);
  }
  return result;
}

}  // namespace tamsel
