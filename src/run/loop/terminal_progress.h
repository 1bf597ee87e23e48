#pragma once
// The run's progress on a terminal: one line, rewritten in place, with the
// records read, the records changed and the rate; messages go to the error
// stream. For runs without windows.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "run/state/run_interfaces.h"

namespace tamsel {

class TerminalProgress : public RunProgress {
 public:
  // `interactive`: the line is rewritten in place ("\r"); otherwise only the
  // steps and the final counts are written, one line each.
  TerminalProgress(std::ostream& out, bool interactive);

  void ShowStarted(std::string_view startedText) override;
  void SetProcessingStep(std::string_view text) override;
  void SetRecordsRetrieved(std::string_view text) override;
  void SetRecordsChanged(std::string_view text) override;
  void SetCancelButton(CancelButton) override {}

  // Ends the progress line (the counts as they stand last).
  void Finish();

  long RecordsRead() const { return read_; }
  long RecordsChanged() const { return changed_; }

  // The line as it is shown: "Read: 1200  Changed: 35  (850 records/s)".
  std::string Line() const;

 private:
  void Show(bool force);

  std::ostream& out_;
  bool interactive_;
  long read_ = 0;
  long changed_ = 0;
  std::int64_t startMs_ = 0;
  std::int64_t lastShownMs_ = -1;
  std::size_t lastLength_ = 0;
  bool lineOpen_ = false;
  // The words of the wait said last, until another step comes.
  std::string lastWait_;
};

class TerminalMessages : public MessageBox {
 public:
  explicit TerminalMessages(std::ostream& err) : err_(err) {}
  void ShowMessage(std::string_view text, std::string_view caption) override;
  // Whether `text` was said already, so that the run's last line need not
  // say it twice.
  bool Said(std::string_view text) const;

 private:
  std::ostream& err_;
  std::vector<std::string> said_;
};

}  // namespace tamsel
