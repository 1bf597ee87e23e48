#include "run/loop/taken_records.h"

#include <algorithm>

namespace tamsel {

std::string_view TakenRecords::Kept(std::string_view text) {
  char* const kept = static_cast<char*>(blocks_.allocate(std::max<std::size_t>(text.size(), 1), 1));
  std::copy(text.begin(), text.end(), kept);
  return {kept, text.size()};
}

const std::string& TakenRecords::RowKey(std::string_view code, std::string_view heading) const {
  key_.assign(code);
  key_ += '\x1F';
  key_ += heading;
  return key_;
}

const TakenBy* TakenRecords::Find(std::string_view record) const {
  const auto found = taken_.find(record);
  return found == taken_.end() ? nullptr : &found->second;
}

void TakenRecords::Take(std::string_view record, long inputPosition, std::string_view oclcNumber) {
  if (taken_.find(record) != taken_.end()) return;
  taken_.emplace(Kept(record), TakenBy{inputPosition, Kept(oclcNumber), false});
}

void TakenRecords::MarkChanged(std::string_view record) {
  if (const auto found = taken_.find(record); found != taken_.end()) found->second.Changed = true;
}

std::optional<std::string_view> TakenRecords::TextAsItStood(std::string_view record) const {
  const auto found = replaced_.find(record);
  if (found == replaced_.end()) return std::nullopt;
  return found->second;
}

void TakenRecords::KeepAsItStood(std::string_view record, std::string_view text,
                                 const std::vector<OclcNumberIndexRow>& rows) {
  if (replaced_.find(record) != replaced_.end()) return;
  const std::string_view id = Kept(record);
  replaced_.emplace(id, Kept(text));
  for (const OclcNumberIndexRow& row : rows) {
    rows_.emplace(Kept(RowKey(row.Code, row.Heading)), RowAsItStood{id, Kept(row.Display)});
  }
}

}  // namespace tamsel
