/*
 * Lets a test answer the shell's prompts without any dialog. ShowMessage records each message.
 * AskYesNo records each question and returns the next queued answer. ChooseFile records its
 * arguments and hands back the next queued path. A test fills answers and files before the call
 * that prompts, then reads messages and questions afterwards.
 */
#pragma once
// Message boxes and file dialogs answered by the test: every message kept,
// Yes/No answers and chosen files taken from queues.
#include <deque>
#include <string>
#include <vector>

#include "app/shell_prompts.h"

namespace tamsel {

class ScriptedPrompts : public ShellPrompts {
 public:
  // One recorded prompt; every question is stored with MessageButtons::Ok, since AskYesNo takes no
  // buttons argument.
  struct Shown {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    DefaultAnswer preset = DefaultAnswer::Yes;  // questions only
  };

  void ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons) override {
    messages.push_back({std::string(text), std::string(caption), buttons});
  }
  bool AskYesNo(std::string_view text, std::string_view caption,
                DefaultAnswer preset = DefaultAnswer::Yes) override {
    questions.push_back({std::string(text), std::string(caption), MessageButtons::Ok, preset});
    // With no answer queued, the question counts as answered No.
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  bool ChooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                  std::string& chosen) override {
    chooserTitle = title;
    chooserFolder = startFolder;
    chooserFilter = filter;
    // With no path queued, the chooser counts as cancelled and chosen is left untouched; title,
    // folder and filter are kept either way, but only from the latest call.
    if (files.empty()) return false;
    chosen = files.front();
    files.pop_front();
    return true;
  }

  // Returns an empty string when nothing was shown, so it can go into an assertion's trace before
  // any message exists.
  std::string LastMessage() const { return messages.empty() ? std::string() : messages.back().text; }

  std::vector<Shown> messages;
  std::vector<Shown> questions;
  std::deque<bool> answers;
  std::deque<std::string> files;
  std::string chooserTitle;
  std::string chooserFolder;
  std::string chooserFilter;
};

}  // namespace tamsel
