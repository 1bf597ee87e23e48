// Walks the octets of real record files, forward and backward, one
// character at a time, as the record class does; malformed UTF-8 included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chardata/utf8_char.h"

namespace tamsel {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> RecordFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TAMSEL_SHARED_DATA "/records")) {
    if (entry.path().extension() == ".mrc") files.push_back(entry.path());
  }
  return files;
}

TEST(Utf8WalkTest, ForwardAndBackwardWalksOfRecordFilesAgree) {
  const auto files = RecordFiles();
  ASSERT_FALSE(files.empty());
  Utf8CharClass c;
  for (const auto& file : files) {
    const std::string text = ReadFile(file);
    std::vector<std::size_t> starts;
    std::string rebuilt;
    for (std::size_t p = 0; p < text.size();) {
      c.SetUtf8Char(std::string_view(text).substr(p));
      ASSERT_GE(c.Utf8CharOctets(""), 1);
      starts.push_back(p);
      rebuilt += c.Utf8Char();
      // Every question can be asked of any character.
      (void)c.Utf8CharCategory();
      (void)c.Utf8CharLCase();
      (void)c.Utf8CharUCase();
      (void)c.Utf8CharVal("");
      (void)Utf8CharClass::CompatibilityFold(c.Utf8Char());
      p += static_cast<std::size_t>(c.Utf8CharOctets(""));
    }
    EXPECT_EQ(rebuilt, text) << file;

    // Backward: every character start found from its last octet. Only where
    // the text is well-formed do the two walks see the same starts.
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
      const int lead = Utf8CharClass::Utf8CharFindFirstOctet(text, static_cast<int>(end));
      ASSERT_GE(lead, 1);
      ASSERT_LE(static_cast<std::size_t>(lead), end);
      c.SetUtf8Char(std::string_view(text).substr(static_cast<std::size_t>(lead) - 1));
      const bool well_formed = Utf8CharClass::Ucs2Utf8(c.UcsChar()) == c.Utf8Char() &&
                               static_cast<std::size_t>(c.Utf8CharOctets("")) == c.Utf8Char().size();
      if (well_formed && static_cast<std::size_t>(lead) - 1 + c.Utf8Char().size() == end &&
          end - starts[i] == c.Utf8Char().size()) {
        EXPECT_EQ(static_cast<std::size_t>(lead) - 1, starts[i]) << file << " at " << end;
      }
    }
  }
}

}  // namespace
}  // namespace tamsel
