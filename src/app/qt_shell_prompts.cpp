/*
 * Shows the shell's prompts with Qt widgets parented to the window given at construction: plain
 * messages, yes/no questions and the file-open dialog. An empty caption is replaced by the program
 * title. A filter of the form "label|pattern" is rewritten as a Qt name filter whose letters match
 * either case.
 */
#include "app/qt_shell_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/qt_text.h"

namespace tamsel {
namespace {

QString Caption(std::string_view caption) { return ToQt(caption.empty() ? kProgramTitle : caption); }

// "*.ini" as "*.[iI][nN][iI]".
std::string EitherCase(std::string_view pattern) {
  std::string out;
  for (char c : pattern) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      out += c;
      continue;
    }
    // Setting bit 0x20 turns an ASCII capital into its small letter and leaves a small letter as
    // it is. The capital is then derived from that small letter, so both 'I' and 'i' give "[iI]".
    const char lower = static_cast<char>(c | 0x20);
    out += '[';
    out += lower;
    out += static_cast<char>(lower - 'a' + 'A');
    out += ']';
  }
  return out;
}

}  // namespace

std::string QtShellPrompts::QtNameFilter(std::string_view filter) {
  const std::size_t bar = filter.find('|');
  // Without a bar the filter text goes to Qt unchanged.
  if (bar == std::string_view::npos) return std::string(filter);
  std::string label(filter.substr(0, bar));
  const std::string_view pattern = filter.substr(bar + 1);
  // Qt takes the patterns from the last parentheses of the label.
  const std::size_t open = label.rfind(" (");
  // A parenthesised list already in the label is dropped, so "Settings (*.ini)|*.ini" becomes
  // "Settings (*.[iI][nN][iI])" rather than carrying two lists.
  if (open != std::string::npos) label.erase(open);
  // "*.*" is given as "*" so that names without a dot match too.
  return label + " (" + (pattern == "*.*" ? std::string("*") : EitherCase(pattern)) + ")";
}

void QtShellPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons) {
  const auto qtButtons = buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
  QMessageBox box(QMessageBox::NoIcon, Caption(caption), ToQt(text), qtButtons, parent_);
  box.setObjectName(QStringLiteral("ShellMessage"));
  box.exec();
}

bool QtShellPrompts::AskYesNo(std::string_view text, std::string_view caption, DefaultAnswer preset) {
  QMessageBox box(QMessageBox::Question, Caption(caption), ToQt(text), QMessageBox::Yes | QMessageBox::No, parent_);
  box.setObjectName(QStringLiteral("ShellQuestion"));
  box.setDefaultButton(preset == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
  // Any result other than Yes counts as No.
  return box.exec() == QMessageBox::Yes;
}

bool QtShellPrompts::ChooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                                std::string& chosen) {
  const QString file =
      QFileDialog::getOpenFileName(parent_, ToQt(title), ToQt(startFolder), ToQt(QtNameFilter(filter)));
  // An empty name means the dialog was cancelled, and `chosen` is then left untouched.
  if (file.isEmpty()) return false;
  chosen = FromQt(file);
  return true;
}

}  // namespace tamsel
