#pragma once
// The named reports' files during a run: every result routed to the report
// that holds its element, the block written for each OCLC record, and the
// closing of the files at the end.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/new_file.h"
#include "run/reports/report_record_display.h"
#include "run/state/run_state.h"

namespace tamsel {

class Utf8MarcRecordClass;

// Where the run's results go: format number, category, result text, and the
// record text of categories 6 and 13.
class ResultWriter {
 public:
  virtual ~ResultWriter() = default;
  virtual void WriteResult(int format, int category, std::string_view text, std::string_view recordText) = 0;
};

// The record text of a catalogue record, retrieved again by its number.
using BibRecordRetriever = std::function<std::string(std::string_view bibId)>;

class ReportOutputs : public ResultWriter {
 public:
  // Puts the run phase of the element use in place. The record object shows
  // records in the text and RTF displays.
  ReportOutputs(RunState& state, Utf8MarcRecordClass& baseRecordObject,
                ReportRecordDisplay& display = DefaultReportRecordDisplay());
  ~ReportOutputs() override;
  ReportOutputs(const ReportOutputs&) = delete;
  ReportOutputs& operator=(const ReportOutputs&) = delete;

  // At the start of each OCLC record: no report holds it yet.
  void StartOclcRecord();

  void WriteResult(int format, int category, std::string_view text, std::string_view recordText) override;

  // After each OCLC record: the block of each report that gathered result
  // lines, then every report's lines and related records forgotten.
  void WriteBlocks(const BibRecordRetriever& retrieve);

  // Closes every open file in the fixed order; the RTF documents get their
  // closing "}".
  void CloseAll();

  // True once a report file could not be created or written: the run stops,
  // and the reason stands in the tallies' RunErrorText.
  bool Stopped() const { return stopped_; }

  // Before a catalogue record is replaced: its archive copy (category 6 of
  // the format, the record as retrieved) is written and put on the disk,
  // and everything written to the other files so far is flushed. False when
  // a report file failed: the record must not be replaced.
  bool WriteArchiveCopy(int format, std::string_view recordText);
  // The replacement failed after all: the archive copy just written goes.
  void TakeBackArchiveCopy();

  // Every name the run's report files can take; each file is created new,
  // so one that is already there (a file or a link) stops the run.
  std::vector<std::string> FileNames() const;

  // A report file's name: reports folder, prefix, ".", stamp, ".", the
  // report's name and the ending.
  std::string FileName(std::size_t report, std::string_view ending) const;

 private:
  enum FileKind { ArchiveFile, TextRecordsFile, RtfRecordsFile, ResultsFile, AssociatedOclcFile, MarcRecordsFile, kFileKinds };
  struct ReportFiles {
    std::array<std::unique_ptr<NewFileStream>, kFileKinds> files;
    std::string PendingLines;
    std::string RelatedZerudidIds;
    bool AssociatedOclcWritten = false;
  };

  // The open file, or nullptr when it cannot be created (the run then stops).
  NewFileStream* Open(std::size_t report, FileKind kind);
  // The report that holds the element, if any.
  std::optional<std::size_t> ReportOf(int format, int category) const;
  void Write(std::size_t report, FileKind kind, std::string_view text);
  void Fail(const std::string& text);
  void WriteRtf(std::size_t report);
  std::string Display(std::string_view recordText);

  RunState& state_;
  Utf8MarcRecordClass& record_;
  ReportRecordDisplay& display_;
  std::vector<ReportFiles> reports_;
  bool stopped_ = false;
  // Where the last archive copy began: its report and the archive's size.
  std::optional<std::pair<std::size_t, long long>> archiveMark_;
};

}  // namespace tamsel
