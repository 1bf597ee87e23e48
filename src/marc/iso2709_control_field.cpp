/*
 * Sets a control field in an ISO 2709 text. It checks the structure, scans the directory once to
 * learn whether the tag is present, then copies every field through a RecordWriter in directory
 * order. Along the way, `value` replaces each entry with the tag, or one is inserted where the tag
 * first sorts. The result and error come from the writer's Finish and Error.
 */
#include "marc/iso2709_control_field.h"

#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"

namespace tamsel::iso2709 {

std::string WithControlField(std::string_view record, std::string_view tag, std::string_view value,
                             std::string& error) {
  error = StructureError(record);
  if (!error.empty()) return {};
  // StructureError has held the base address within the text, so the substrings below stay in
  // bounds once the base exceeds the leader.
  const auto base = static_cast<std::size_t>(NumberOf(record.substr(12, 5)));
  if (base <= kLeaderLength) {
    error = "The record has no directory";
    return {};
  }
  const std::string_view directory = record.substr(kLeaderLength, base - kLeaderLength - 1);
  // The data leaves out the record's final terminator.
  const std::string_view data = record.substr(base, record.size() - base - 1);
  // A record that has the field gets no second one, wherever it stands.
  bool placed = false;
  // This pass only decides whether the tag is present, so a new field is inserted only into a
  // record that has none.
  for (std::size_t at = 0; at + kEntryLength <= directory.size() && !placed; at += kEntryLength)
    placed = directory.substr(at, 3) == tag;
  RecordWriter writer;
  for (std::size_t at = 0; at + kEntryLength <= directory.size(); at += kEntryLength) {
    const std::string_view entryTag = directory.substr(at, 3);
    const long length = NumberOf(directory.substr(at + 3, 4));
    const long start = NumberOf(directory.substr(at + 7, 5));
    if (length < 0 || start < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > data.size()) {
      error = "Field ";
      error.append(entryTag).append(" lies outside the record's data");
      return {};
    }
    // Tags compare as strings, and the directory is not assumed sorted. Example: adding "007" to
    // entries 001, 005, 008 places it before 008.
    if (!placed && entryTag > tag) {
      writer.AddField(tag, "", value);
      placed = true;
    }
    // Every entry with the tag gets the value, so repeated fields are all replaced and none is
    // removed.
    if (entryTag == tag) {
      writer.AddField(tag, "", value);
    } else {
      writer.AddField(entryTag, "", data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    }
  }
  if (!placed) writer.AddField(tag, "", value);
  std::string out = writer.Finish(record.substr(0, kLeaderLength));
  error = writer.Error();
  return out;
}

}  // namespace tamsel::iso2709
