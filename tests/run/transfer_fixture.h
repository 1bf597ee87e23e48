#pragma once
// A field transfer between two small records made by hand: "$" stands for
// the subfield delimiter in field texts and in the base record's lines.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "run/transfer/field_transfer.h"
#include "run/reports/report_outputs.h"
#include "test_records.h"

namespace tamsel::testing {

struct WrittenResult {
  int format;
  int category;
  std::string text;
};

class ResultList : public ResultWriter {
 public:
  void WriteResult(int format, int category, std::string_view text, std::string_view) override {
    results.push_back({format, category, std::string(text)});
  }
  std::vector<WrittenResult> results;
};

inline std::string Dollars(std::string text) {
  for (char& c : text) {
    if (c == '\x1F') c = '$';
  }
  return text;
}

// Every live field as tag, blank, indicators and text ("245 10$aTitle.").
inline std::vector<std::string> Lines(const Utf8MarcRecordClass& record) {
  std::vector<std::string> lines;
  for (const RecordField& field : record.LiveFields()) {
    lines.push_back(field.Tag() + " " + field.Indicators() + Dollars(field.Text()));
  }
  return lines;
}

// The lines with one of the tags, sorted: where an added field stands is
// the record's own business.
inline std::vector<std::string> Lines(const Utf8MarcRecordClass& record, std::string_view tags) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(record)) {
    if (tags.find(line.substr(0, 3)) != std::string_view::npos) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

inline constexpr int kLibrary = 2;

struct TransferRun {
  TransferRun() {
    state.Counters.LibraryCounters.resize(4);
    state.CurrentLibraryId = kLibrary;
  }

  void Load(const Fields& sourceFields, const Fields& baseFields, std::string_view typeAndLevel = "nam a") {
    source.SetMarcRecordIn(MakeRecord(sourceFields, typeAndLevel));
    base.SetMarcRecordIn(MakeRecord(baseFields, typeAndLevel));
  }

  void Transfer(std::string_view primary = "", std::string_view collected019 = "") {
    TransferFields(state, results, source, base, primary, Delimiters(std::string(collected019)), flag, format);
  }

  int Count(Counter counter) const { return state.Counters.FormatCounters[1][counter]; }
  int LibraryCount(Counter counter) const {
    return state.Counters.LibraryCounters[static_cast<std::size_t>(kLibrary)][counter];
  }

  DirectionOptionSet& Options() { return state.TransferOptions; }

  RunState state;
  ResultList results;
  Utf8MarcRecordClass source;
  Utf8MarcRecordClass base;
  bool flag = false;
  int format = 0;
};

}  // namespace tamsel::testing
