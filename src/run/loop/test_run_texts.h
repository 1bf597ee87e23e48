#pragma once
// The record texts a test run would have written, by catalogue record
// number. They stay to the end of the run, so they are kept in large blocks
// of their own: mixed in among the short-lived copies that each record
// makes, thousands of them would slow every allocation of the run.
#include <cstddef>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tamsel {

class TestRunTexts {
 public:
  // Keeps `text` for `record`, in place of any kept before.
  void Keep(std::string_view record, std::string_view text);
  // The text kept for `record`, if any.
  std::optional<std::string_view> Find(std::string_view record) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  static constexpr std::size_t kFirstBlock = std::size_t{1} << 20;

  std::pmr::monotonic_buffer_resource blocks_{kFirstBlock};
  std::pmr::unordered_map<std::pmr::string, std::string_view, Hash, std::equal_to<>> texts_{&blocks_};
};

}  // namespace tamsel
