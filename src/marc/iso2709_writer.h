#pragma once
// Builds one ISO 2709 record text from fields given in order: the directory
// entries, the data and the leader's record length and base address.
#include <string>
#include <string_view>

namespace tamsel::iso2709 {

class RecordWriter {
 public:
  // Starts a new record; the buffers keep their capacity between records.
  void Clear();

  // Adds one field: `indicators` then `text`, then a field terminator unless
  // the text already ends with one. Returns false, adds nothing and records
  // the reason when the field or the record would outgrow the fixed widths
  // of the directory.
  bool AddField(std::string_view tag, std::string_view indicators, std::string_view text);

  // The record text: `leader` (24 octets) with its record length and base
  // address written in. "" when a field was refused or the record is too
  // long; Error() then says why.
  std::string Finish(std::string_view leader);

  // "" or the reason the last record could not be written.
  const std::string& Error() const { return error_; }

 private:
  std::string directory_;
  std::string data_;
  std::string error_;
};

}  // namespace tamsel::iso2709
