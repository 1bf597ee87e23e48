#include "run/loop/terminal_progress.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/numeric_value.h"

namespace tamsel {
namespace {

// Progress lines are shown at most this often; each costs a terminal write.
constexpr std::int64_t kShowEveryMs = 200;

// The number at the end of a label text ("Read:  12" gives 12).
long CountOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  return colon == std::string_view::npos ? 0 : ValInt(text.substr(colon + 1));
}

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& out, bool interactive) : out_(out), interactive_(interactive) {}

void TerminalProgress::ShowStarted(std::string_view startedText) {
  startMs_ = TickCountMs();
  out_ << startedText << '\n';
}

void TerminalProgress::SetProcessingStep(std::string_view text) {
  // A wait is said again, every second or so while it lasts, by the one
  // that waits: the terminal gets its words once, and again when they
  // change.
  if (text.starts_with("Waiting")) {
    if (text == lastWait_) return;
    lastWait_ = text;
  } else {
    lastWait_.clear();
  }
  if (text == "Preparing report") Finish();
  if (!interactive_ || text == "Preparing report") {
    out_ << text << '\n' << std::flush;
  } else if (text.starts_with("Waiting")) {
    // A wait that another program decides is said at once, on a line of
    // its own: the counts stand still meanwhile.
    if (lineOpen_) out_ << '\n';
    lineOpen_ = false;
    lastLength_ = 0;
    out_ << text << '\n' << std::flush;
  }
}

void TerminalProgress::SetRecordsRetrieved(std::string_view text) {
  read_ = CountOf(text);
  Show(false);
}

void TerminalProgress::SetRecordsChanged(std::string_view text) {
  changed_ = CountOf(text);
  Show(false);
}

std::string TerminalProgress::Line() const {
  std::string line = "Read: " + std::to_string(read_) + "  Changed: " + std::to_string(changed_);
  const std::int64_t elapsed = TickCountMs() - startMs_;
  if (elapsed > 0 && read_ > 0) line += "  (" + std::to_string(read_ * 1000 / elapsed) + " records/s)";
  return line;
}

void TerminalProgress::Show(bool force) {
  if (!interactive_ && !force) return;
  const std::int64_t now = TickCountMs();
  if (!force && lastShownMs_ >= 0 && now - lastShownMs_ < kShowEveryMs) return;
  lastShownMs_ = now;
  const std::string line = Line();
  if (interactive_) {
    out_ << '\r' << line;
    if (line.size() < lastLength_) out_ << std::string(lastLength_ - line.size(), ' ');
    out_ << std::flush;
    lastLength_ = line.size();
    lineOpen_ = true;
  } else {
    out_ << line << '\n' << std::flush;
  }
}

void TerminalProgress::Finish() {
  if (interactive_) {
    Show(true);
    if (lineOpen_) out_ << '\n' << std::flush;
    lineOpen_ = false;
  } else {
    Show(true);
  }
}

void TerminalMessages::ShowMessage(std::string_view text, std::string_view caption) {
  err_ << (caption.empty() ? "Tamsel" : caption) << ": " << text << '\n' << std::flush;
  said_.emplace_back(text);
}

bool TerminalMessages::Said(std::string_view text) const {
  return std::find(said_.begin(), said_.end(), text) != said_.end();
}

}  // namespace tamsel
