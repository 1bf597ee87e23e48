#pragma once
// unrtf as an independent reader of the RTF we write: the plain text of an
// RTF document, every character outside ASCII as UTF-8. unrtf's text output
// is given one more rule (characters as "&#N;", which are then decoded), and
// an empty group follows each Unicode escape's fallback character, because
// unrtf skips the text glued to a fallback character.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "chardata/utf8_append.h"
#include "scoped_temp_folder.h"

namespace tamsel::testing {

inline bool UnrtfInstalled() { return std::filesystem::exists("/usr/bin/unrtf"); }

// The test program's own folder for unrtf: its configuration with our
// output form, written once, and the documents handed to it.
inline const ScopedTempFolder& UnrtfFolder() {
  static const ScopedTempFolder folder("tamsel-unrtf");
  static const bool configured = [] {
    std::ifstream text("/usr/share/unrtf/text.conf");
    std::stringstream s;
    s << text.rdbuf();
    std::ofstream conf(folder.Path() / "marctext.conf");
    conf << s.str() << "\nunisymbol_print\n\t&#%;\n";
    return true;
  }();
  (void)configured;
  return folder;
}

inline std::string WithEmptyGroupsAfterFallbacks(std::string_view rtf) {
  std::string out;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    out.push_back(rtf[i]);
    if (rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == '\\') {
      out.push_back(rtf[++i]);
      continue;
    }
    if (rtf[i] != '\\' || i + 1 >= rtf.size() || rtf[i + 1] != 'u') continue;
    std::size_t j = i + 2;
    if (j < rtf.size() && rtf[j] == '-') ++j;
    const std::size_t digits = j;
    while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9') ++j;
    if (j == digits || j >= rtf.size() || rtf[j] != '?') continue;
    out.append(rtf.substr(i + 1, j - i));
    out += "{}";
    i = j;
  }
  return out;
}

// "&#N;" back to UTF-8, surrogate pairs joined.
inline std::string DecodeNumericReferences(std::string_view text) {
  std::string out;
  char32_t high = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "&#") == 0) {
      const std::size_t end = text.find(';', i);
      if (end != std::string_view::npos) {
        const auto cp = static_cast<char32_t>(std::stoul(std::string(text.substr(i + 2, end - i - 2))));
        i = end + 1;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          high = cp;
          continue;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF && high != 0) {
          AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00));
          high = 0;
          continue;
        }
        AppendUtf8(out, cp);
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

// The text with each run of blanks made one blank, as unrtf shows text.
inline std::string BlanksCollapsed(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
  return out;
}

// The text unrtf reads from an RTF document: its lines after unrtf's head,
// joined by "\n"; nullopt when unrtf could not be run.
inline std::optional<std::string> UnrtfText(std::string_view rtf) {
  static int counter = 0;
  const std::filesystem::path file = UnrtfFolder().Path() / (std::to_string(++counter) + ".rtf");
  {
    std::ofstream out(file, std::ios::binary);
    out << WithEmptyGroupsAfterFallbacks(rtf);
  }
  const std::string command = "unrtf -P " + UnrtfFolder().Path().string() + " --marctext " + file.string() + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  std::filesystem::remove(file);
  if (status != 0) return std::nullopt;
  // unrtf's head ends with a line of hyphens.
  const std::size_t rule = output.find("-----------------\n");
  if (rule == std::string::npos) return std::nullopt;
  std::string body = output.substr(rule + 18);
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return DecodeNumericReferences(body);
}

}  // namespace tamsel::testing
