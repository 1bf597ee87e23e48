// The loader's files: read once beforehand (load_plan.h), then loaded record
// by record, with the holdings records that wait for their bibliographic
// record added at the end of the file that brings it.
#include <filesystem>
#include <limits>
#include <system_error>

#include "catalogue/catalogue_loader.h"
#include "marc/utf8_marc_file.h"

namespace tamsel {
namespace {

// The record is the load's to stop or to name again; any other failure is
// given the place of the record it came at.
bool PassesAsItIs(const RaisedError& e) {
  return dynamic_cast<const RecordRefusedWhenWrittenAgain*>(&e) != nullptr ||
         dynamic_cast<const LoadStopped*>(&e) != nullptr || dynamic_cast<const CatalogueBusy*>(&e) != nullptr;
}

// Restores a value when the scope ends, however it ends.
template <typename T>
struct Restored {
  T& value;
  T before;
  Restored(T& v, T now) : value(v), before(v) { value = now; }
  ~Restored() { value = before; }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;
};

}  // namespace

void CatalogueLoader::DoFiles(std::size_t step) {
  const std::vector<LoadedFile> files = steps_[step].files;
  LoadPlan plan;
  if (!PlanOfFiles(files, settings_.stopRequested, plan)) CheckStop({});
  std::vector<std::string> names;
  for (const LoadedFile& file : files) names.push_back(file.path);
  StartLoad(names);
  // The catalogue's records of every number the files name, in a few statements.
  const LoadedKind kinds[] = {LoadedKind::Bibliographic, LoadedKind::Authority, LoadedKind::Holdings};
  for (int k = 0; k < 3; ++k) {
    LookUp(kinds[k], std::vector<std::string>(plan.numbers[k].begin(), plan.numbers[k].end()));
  }
  Restored<const LoadPlan*> planned(plan_, &plan);
  Restored<bool> holding(holdingBack_, true);
  for (std::size_t f = 0; f < files.size(); ++f) LoadOneFile(step, f);
}

void CatalogueLoader::LoadOneFile(std::size_t step, std::size_t fileIndex) {
  const LoadedFile& loaded = steps_[step].files[fileIndex];
  const std::string& path = loaded.path;
  Utf8MarcFileClass file;
  file.OpenFile(path);
  if (!file.OpenErrorText().empty()) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    report_.skipped.push_back(path + ": not read: " + (exists ? file.OpenErrorText() : "the file does not exist"));
    ++report_.filesNotRead;
    return;
  }
  std::string record;
  long n = 0;
  std::string at;  // the place of the record being added
  try {
    // Octets that are no record are left out too, and said like records;
    // each read names those it passed over.
    const auto listStretches = [&] {
      for (const SkippedStretch& stretch : file.SkippedStretches()) {
        report_.skipped.push_back(path + ": " + SkippedStretchText(stretch));
      }
    };
    while (file.ReadNextRecord(record)) {
      listStretches();
      at = path + " #" + std::to_string(++n);
      at_ = Place{step, fileIndex, n};
      AddAt(record, loaded.libraryId, at, at_);
    }
    listStretches();
    // The holdings records held back whose bibliographic record this file
    // brought, of this file or an earlier one.
    AddHeldRecords(true, step, fileIndex, at);
  } catch (const RaisedError& e) {
    if (PassesAsItIs(e)) throw;
    throw RaisedError(e.Number(), e.Source(), at + ": " + e.Description());
  }
  if (file.ReadFailed()) {
    // A record cut short by the end of the file is the one after the last
    // read; a failure of the file system came after that one.
    report_.skipped.push_back(file.ReadFailedOnTheFile()
                                  ? path + ": after record " + std::to_string(n) + ": " + file.ReadErrorText()
                                  : path + " #" + std::to_string(n + 1) + ": " + file.ReadErrorText());
  }
  if (file.ReadFailedOnTheFile()) ++report_.filesNotRead;
  if (n == 0 && !file.ReadFailed()) {
    report_.skipped.push_back(path + ": no MARC record could be read from it");
    ++report_.filesWithoutRecords;
  }
}

void CatalogueLoader::AddHeldRecords(bool holdBack, std::size_t step, std::size_t fileIndex, std::string& at) {
  if (held_.empty()) return;
  Restored<bool> holding(holdingBack_, holdBack);
  std::vector<HeldRecord> waiting = std::move(held_);
  held_.clear();
  if (holdBack) {
    // Those whose record none of their files brings are asked for together:
    // one reading of the catalogue for all of them.
    std::vector<std::string> numbers;
    for (const HeldRecord& h : waiting) {
      if (h.awaitedFile == static_cast<std::size_t>(-1) || h.place.step != step) numbers.push_back(h.bib001);
    }
    LookUp(LoadedKind::Bibliographic, numbers);
  }
  for (HeldRecord& h : waiting) {
    // Its files say which file brings the latest record of its 004; one
    // they do not bring is read again only once some file has brought one
    // (a holdings file named before many others waits through each).
    bool ready = true;
    if (holdBack) {
      if (h.awaitedFile != static_cast<std::size_t>(-1) && h.place.step == step) {
        ready = h.awaitedFile <= fileIndex;
      } else {
        LookUpOne(LoadedKind::Bibliographic, h.bib001);
        ready = holders_[0].Of001(h.bib001).count > 0;
      }
    }
    if (!ready) {
      held_.push_back(std::move(h));
      continue;
    }
    at = h.origin;
    // The load stands past the end of the file whose records it waited for.
    at_ = Place{step, fileIndex, std::numeric_limits<long>::max()};
    AddAt(h.text, h.libraryId, h.origin, h.place);
  }
}

}  // namespace tamsel
