#pragma once
// The catalogue records a run has worked on. Each is taken by the first
// input record whose match gets as far as the transfer; a later input record
// that meets it leaves it as that one left it, so that no record is written
// twice in a run.
//
// For the records the run replaced, their text and their OCLC-number index
// rows as the catalogue held them when the run began: the run's searches
// find those records by what they held then, not by what the run wrote, and
// a later match checks the record as it stood, as a test run, which writes
// nothing, finds and checks it. Everything stays to the end of the run, so it
// is kept in large blocks of its own, apart from each record's short-lived
// copies.
#include <cstddef>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamsel {

// The input record that took a catalogue record.
struct TakenBy {
  long InputPosition = 0;
  std::string_view OclcNumber;  // its primary OCLC number as it holds it
  bool Changed = false;         // it changed the record (or a test run would have)
};

// One row of the bibliographic index for an OCLC number: its index code
// ("035A" or "019A"), normalized heading and display heading.
struct OclcNumberIndexRow {
  std::string Code;
  std::string Heading;
  std::string Display;
};

class TakenRecords {
 public:
  // The input record that took `record`; null when none did.
  const TakenBy* Find(std::string_view record) const;
  // `record` is taken by the input record unless it was taken before.
  void Take(std::string_view record, long inputPosition, std::string_view oclcNumber);
  void MarkChanged(std::string_view record);

  // `record` was replaced by the run; `text` and `rows` are its text and
  // its index rows as they stood before.
  void KeepAsItStood(std::string_view record, std::string_view text, const std::vector<OclcNumberIndexRow>& rows);
  // The text of a record the run replaced, as it stood before.
  std::optional<std::string_view> TextAsItStood(std::string_view record) const;
  // The run replaced the record: its rows as they stand now are not the
  // catalogue as the run found it.
  bool Replaced(std::string_view record) const { return replaced_.find(record) != replaced_.end(); }
  // Each replaced record that held a row of `code` with the normalized
  // `heading` when the run began, with the row's display heading.
  template <typename Each>
  void ForEachAsItStood(std::string_view code, std::string_view heading, Each each) const {
    if (rows_.empty()) return;
    const auto [first, last] = rows_.equal_range(std::string_view(RowKey(code, heading)));
    for (auto at = first; at != last; ++at) each(at->second.record, at->second.display);
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  struct RowAsItStood {
    std::string_view record;
    std::string_view display;
  };

  std::string_view Kept(std::string_view text);
  const std::string& RowKey(std::string_view code, std::string_view heading) const;

  static constexpr std::size_t kFirstBlock = std::size_t{1} << 16;

  std::pmr::monotonic_buffer_resource blocks_{kFirstBlock};
  std::pmr::unordered_map<std::string_view, TakenBy, Hash, std::equal_to<>> taken_{&blocks_};
  // The texts of the records replaced, as they stood.
  std::pmr::unordered_map<std::string_view, std::string_view, Hash, std::equal_to<>> replaced_{&blocks_};
  // Keyed by the code, a delimiter no heading holds, and the heading.
  std::pmr::unordered_multimap<std::string_view, RowAsItStood, Hash, std::equal_to<>> rows_{&blocks_};
  mutable std::string key_;  // the last key made, its buffer kept
};

}  // namespace tamsel
