#pragma once
// What the run needs of the person at the screen: a progress display, a
// Cancel query, a message box and a file chooser. The windows implement them
// with Qt; the command-line runner and the tests implement them without.
#include <string>
#include <string_view>

namespace tamsel {

// The progress display of a run (the progress window, or a terminal line).
class RunProgress {
 public:
  enum class CancelButton { Disabled, Enabled, Hidden };

  virtual ~RunProgress() = default;
  // The run has started: "Started: yyyy-mm-dd hh:mm:ss". The display shows
  // itself (centred on the screen) without blocking.
  virtual void ShowStarted(std::string_view startedText) = 0;
  // "Performing task", "Retrieving records", "Preparing report".
  virtual void SetProcessingStep(std::string_view text) = 0;
  // "Read:  12"; empty at the start.
  virtual void SetRecordsRetrieved(std::string_view text) = 0;
  // "Changed:  3"; empty at the start.
  virtual void SetRecordsChanged(std::string_view text) = 0;
  virtual void SetCancelButton(CancelButton state) = 0;
};

// Whether the person has asked the run to stop (the Cancel button, Ctrl-C).
class CancelQuery {
 public:
  virtual ~CancelQuery() = default;
  virtual bool CancelRequested() const = 0;
};

// A modal message with an OK button. An empty caption means the window's
// own (the program's name).
class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

// A file chooser: true with `chosen` set when a file was chosen, false when
// the person cancelled.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual bool ChooseFile(std::string_view title, std::string_view startPath, std::string_view filter,
                          std::string& chosen) = 0;
};

// The four together, as the run and the Perform command take them.
struct RunUi {
  RunProgress& Progress;
  CancelQuery& Cancel;
  MessageBox& Messages;
  FileChooser& Files;
};

// Implementations that show nothing, never cancel and choose nothing; for
// tests and for callers that want only part of the interfaces.
class SilentProgress : public RunProgress {
 public:
  void ShowStarted(std::string_view) override {}
  void SetProcessingStep(std::string_view) override {}
  void SetRecordsRetrieved(std::string_view) override {}
  void SetRecordsChanged(std::string_view) override {}
  void SetCancelButton(CancelButton) override {}
};

class NeverCancel : public CancelQuery {
 public:
  bool CancelRequested() const override { return false; }
};

// Keeps every message shown, for callers that print or test them.
class RecordedMessages : public MessageBox {
 public:
  void ShowMessage(std::string_view text, std::string_view caption) override {
    Last = std::string(text);
    LastCaption = std::string(caption);
    ++Count;
  }
  std::string Last;
  std::string LastCaption;
  int Count = 0;
};

class NoFileChooser : public FileChooser {
 public:
  bool ChooseFile(std::string_view, std::string_view, std::string_view, std::string&) override { return false; }
};

}  // namespace tamsel
