#pragma once
// A folder of its own for each test (the test programs run in parallel), and
// the reading and writing of whole files in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "scoped_temp_folder.h"

namespace tamsel {

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_ = std::make_unique<ScopedTempFolder>("tamsel-run-" + std::string(info->test_suite_name()) + "-" +
                                               info->name());
    folder_ = temp_->Path();
  }
  void TearDown() override { temp_.reset(); }

  std::string PathOf(std::string_view name) const { return (folder_ / name).string(); }

  static std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteWhole(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::unique_ptr<ScopedTempFolder> temp_;
  std::filesystem::path folder_;
};

}  // namespace tamsel
