/*
 * Keeps, for each settings file, a copy from before the first write that changed it, a copy from
 * after the last such write, and the keys those writes changed. BeforeWrite and AfterWrite pair up
 * by file name, and an AfterWrite for any other name does nothing. TakeBack puts each file back,
 * either whole or key by key, and then forgets everything.
 */
#include "app/written_settings_files.h"

#include "platform/string_basics.h"

namespace tamsel {
namespace {

// A copy that could not be read never matches, not even another unread copy.
bool SameFile(const ProfileFileCopy& a, const ProfileFileCopy& b) {
  return a.Taken && b.Taken && a.Existed == b.Existed && a.Text == b.Text;
}

}  // namespace

void WrittenSettingsFiles::BeforeWrite(const std::string& fileName) {
  pendingName_ = fileName;
  pending_ = CopyOfProfileFile(fileName);
}

void WrittenSettingsFiles::AfterWrite(const std::string& fileName) {
  if (fileName != pendingName_) return;
  pendingName_.clear();
  ProfileFileCopy after = CopyOfProfileFile(fileName);
  // A file that could not be read was not written either: every write reads
  // the file first.
  if (!pending_.Taken || !after.Taken || SameFile(pending_, after)) return;
  std::vector<ProfileKeyChange> changes = ChangedProfileKeys(pending_, after);
  for (File& file : files_) {
    if (file.name != fileName) continue;
    // The file stays alone only while each write starts from exactly what the previous kept write
    // left.
    file.alone = file.alone && SameFile(file.last, pending_);
    for (ProfileKeyChange& change : changes) {
      bool merged = false;
      for (ProfileKeyChange& kept : file.changes) {
        // A key changed again keeps its first Before and takes the newest After, so taking it back
        // restores the value it had before the first write.
        if (!EqualsNoCase(kept.Section, change.Section) || !EqualsNoCase(kept.Key, change.Key)) continue;
        kept.After = std::move(change.After);
        merged = true;
        break;
      }
      if (!merged) file.changes.push_back(std::move(change));
    }
    file.last = std::move(after);
    return;
  }
  files_.push_back({fileName, std::move(pending_), std::move(after), true, std::move(changes)});
}

std::vector<WrittenSettingsFiles::TakenBack> WrittenSettingsFiles::TakeBack() {
  std::vector<TakenBack> results;
  for (const File& file : files_) {
    TakenBack result;
    result.FileName = file.name;
    // The whole file is put back only when it is still exactly as the last write left it.
    if (file.alone && SameFile(CopyOfProfileFile(file.name), file.last)) {
      result.PutBack = PutBackProfileFile(file.name, file.first);
    } else {
      result.PutBack = PutBackProfileKeys(file.name, file.first, file.changes, result.ChangedSince);
    }
    results.push_back(std::move(result));
  }
  Forget();
  return results;
}

void WrittenSettingsFiles::Forget() {
  files_.clear();
  pendingName_.clear();
}

}  // namespace tamsel
