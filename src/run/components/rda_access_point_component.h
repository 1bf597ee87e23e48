#pragma once
// The RDA access-point component as this system has it: it takes the run's
// set-up calls and records, makes the standard RDA changes to a record's
// access fields (access_point_changes.h) and writes its log. The log names
// every set-up value a cataloguer chose except the password, which it never
// writes, and every field it changed, before and after: of which record (the
// OCLC record by its position in the input file, a catalogue record by its
// number) and whether that record was saved.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/new_file.h"
#include "run/components/access_point_changes.h"

namespace tamsel {

// Which record the run hands in. Changes of a named record wait in the log
// until the run says whether the record was saved (and, for the OCLC
// record, where each changed field went); those of an unnamed one are
// written as they are handled.
enum class AccessRecordKind { kUnnamed, kOclc, kCatalogue };

class RdaAccessPointComponent {
 public:
  // Set-up calls come once per run, numbered 1 to 21 in the order the run
  // makes them. The rows with a name have their own setter; the others pass
  // only a value (numbers and truth values as their digits, -1 for true).
  static constexpr int kSetUpCalls = 21;

  RdaAccessPointComponent();
  ~RdaAccessPointComponent();
  RdaAccessPointComponent(const RdaAccessPointComponent&) = delete;
  RdaAccessPointComponent& operator=(const RdaAccessPointComponent&) = delete;

  // Rows 1-6, 9, 10, 15, 16 and 19-21. Row 1 is a truth value: change
  // "violoncello" in 650 headings as well as in 655 ones. The other rows
  // are fixed by the run, mean nothing here and are not logged.
  void SetSetting(int order, std::string_view value);
  void SetChangeVioloncello(bool value);           // row 7
  void SetValidationFolder(std::string_view value);  // row 8
  void SetDataSourceName(std::string_view value);    // row 11
  void SetTablePrefix(std::string_view value);       // row 12
  void SetPassword(std::string_view value);          // row 13, never logged
  void SetUserId(std::string_view value);            // row 14
  void SetReportsFolder(std::string_view value);     // row 17
  // Row 18: the log file's name, placed in the reports folder; the log is
  // made here, replacing a file of that name.
  void SetLogFileName(std::string_view value);

  void RecordIn(std::string_view record);
  // The same, saying which record it is: the OCLC record at its position in
  // the input file, or the catalogue record of that number.
  void RecordIn(std::string_view record, AccessRecordKind kind, std::string_view number);
  // What became of the last record of `kind` (not kUnnamed) handed in:
  // saved (`how`, such as "as catalogue record 12", may say more), or not
  // and why. Its changes are written then, each with that mark; changes
  // never given an outcome are written as such at the end.
  void RecordSaved(AccessRecordKind kind, std::string_view how = "");
  void RecordNotSaved(AccessRecordKind kind, std::string_view why);
  // The same for a record none of whose changes went anywhere, such as an
  // OCLC record that matched no catalogue record.
  void RecordNotUsed(AccessRecordKind kind, std::string_view why);

  // Where the changed fields of the OCLC record in hand went. A change
  // told of here is written with where it went instead of the mark its
  // record's outcome gives.
  bool HasOclcChanges() const { return !heldOclc_.Changes.empty(); }
  // Which of its changes (0-based) the fields given as field lines (tag,
  // indicators, text) hold. A $6, which copying renumbers, and precomposed
  // letters, which the record class decomposes, do not count.
  std::vector<std::size_t> OclcChangesAmong(const std::vector<std::string>& fieldLines) const;
  // Those changes went into catalogue record `number`, copied into it or as
  // fields of its base record (`asBase`), and that record was saved or not
  // (`why`). A change may go into several records.
  void OclcChangesUsed(const std::vector<std::size_t>& changes, std::string_view number, bool asBase, bool saved,
                       std::string_view why);
  // True when the record was changed.
  bool ProcessRecord();
  // The record as it stands: the changed record after a change, else the
  // record given.
  const std::string& RecordOut() const { return record_; }
  // The access fields changed in the last record handed in; HandleItem(i)
  // writes the i-th change (0-based) of an unnamed record to the log. A
  // change nobody handles is written when the next record comes in, or at
  // the end; a named record's changes wait for its outcome.
  int ItemCount() const { return static_cast<int>(changes_.size()); }
  void HandleItem(int index);
  const std::vector<AccessFieldChange>& Changes() const { return changes_; }

  // The log file's full name ("" before row 18), and why it could not be
  // written ("" when it could).
  const std::string& LogFilePath() const { return logPath_; }
  const std::string& LogErrorText() const { return logError_; }
  // Set-up calls that came out of order, for the log and for tests.
  int SetUpCallsOutOfOrder() const { return outOfOrder_; }

 private:
  // A named record's changes, waiting for its outcome.
  struct HeldChanges {
    std::string Record;  // as the log names it
    std::vector<AccessFieldChange> Changes;
    // For each change, where it went ("" when nobody said).
    std::vector<std::string> WentTo;
  };

  void SetUpCall(int order, std::string_view name, std::string_view shown);
  void Log(std::string_view line);
  void LogChange(std::string_view record, std::size_t index, const AccessFieldChange& change, std::size_t count,
                 std::string_view mark);
  // Writes change `index` of the record in hand unless it was written.
  void LogChangeOnce(std::size_t index);
  void LogUnhandledChanges();
  void WriteHeld(AccessRecordKind kind, std::string_view mark);
  HeldChanges* HeldFor(AccessRecordKind kind);
  std::string RecordName() const;
  std::string RecordWithControlNumber() const;

  int lastSetUpCall_ = 0;
  int outOfOrder_ = 0;
  AccessPointRules rules_;
  std::string validationFolder_, dataSourceName_, tablePrefix_, userId_, reportsFolder_;
  bool passwordGiven_ = false;
  std::string pendingLog_;  // set-up lines written before the log was named
  std::string logPath_;
  std::string logError_;
  std::unique_ptr<NewFileStream> log_;
  std::string record_;
  AccessRecordKind kind_ = AccessRecordKind::kUnnamed;
  std::string number_;  // of a named record
  std::string controlNumber_;
  HeldChanges heldOclc_, heldCatalogue_;
  std::vector<AccessFieldChange> changes_;
  std::vector<bool> changeLogged_;
  long recordsSeen_ = 0;
  long recordsChanged_ = 0;
  long fieldsChanged_ = 0;
};

}  // namespace tamsel
