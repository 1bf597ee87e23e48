#include "run/transfer/field_transfer.h"

#include <algorithm>
#include <optional>

#include "marc/utf8_marc_record.h"
#include "run/transfer/call_number_transfer.h"
#include "run/transfer/cip_records.h"
#include "run/transfer/link_numbering.h"
#include "run/transfer/oclc_number_transfer.h"
#include "run/state/record_formats.h"
#include "run/state/report_elements.h"
#include "run/reports/report_outputs.h"
#include "run/transfer/subject_fields.h"
#include "run/transfer/match_vernacular.h"
#include "run/transfer/toc_urls.h"
#include "run/transfer/transfer_work.h"
#include "run/transfer/whole_field_transfer.h"

namespace tamsel {

namespace {

// The summary names the record with the text of each of `vernacular` (880s
// as "880 " and their text with "|" codes) under `table`: the other record's
// that found no place, also where no report takes the unmatched fields'
// result, and the base record's that went with a field the transfer took
// away or replaced.
void NameInSummary(RunState& state, RecordTable& table, std::string_view what,
                   const std::vector<std::string>& vernacular) {
  if (vernacular.empty()) return;
  const std::string& number = state.CurrentZerudidBibId;
  std::string line = "B " + number + ".  880 field(s) " + std::string(what) + ": ";
  for (std::size_t i = 0; i < vernacular.size(); ++i) line += (i == 0 ? "" : " // ") + vernacular[i];
  table.Add(number, line);
}

}  // namespace

void TransferFields(RunState& state, ResultWriter& results, Utf8MarcRecordClass& sourceRecord,
                    Utf8MarcRecordClass& baseRecord, std::string_view primaryOclcNumber,
                    std::string_view collected019Fields, bool& transferFlag, int& formatIndex,
                    std::vector<std::string>* copiedFields, MatchVernacular* vernacular) {
  transferFlag = false;
  std::optional<MatchVernacular> ownModel;
  if (vernacular == nullptr) vernacular = &ownModel.emplace(baseRecord, sourceRecord);
  vernacular->TransferBegins();
  // New links take the numbers above the record's own until the end.
  const int highestLink = std::max(HighestOccurrenceNumber(baseRecord), vernacular->HighestNumber());
  // Holdings, authority and other records without a format number are left
  // as they are, but for the vernacular text the remove list took.
  const int index = FormatIndexByCode(baseRecord.MarcRecordFormat());
  if (index == 0) {
    TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, 0};
    work.Running880Number = highestLink;
    transferFlag = vernacular->Write(work).Changed;
    return;
  }
  formatIndex = index;

  TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, index};
  work.CopiedFields = copiedFields;
  work.Vernacular = vernacular;
  RemoveReplacedFastHeadings(work);

  work.Running880Number = highestLink;
  TransferOclcNumbers(work, primaryOclcNumber, collected019Fields);
  const std::vector<CallNumberGroup> groups = CallNumberGroupsOn(work.Options);
  ReplaceCipData(work);
  TransferCallNumbers(work, groups);
  TransferSubjectHeadings(work);
  CopyTableOfContentsUrls(work);
  TransferWholeFields(work, results);
  CopyNote040Codes(work);
  // Every field has come or gone: the 880s are written once, now.
  const VernacularWritten written = vernacular->Write(work);
  if (written.Changed) work.Changed = true;
  NameInSummary(state, state.Counters.Tallies.Unplaced880, "not placed", written.Unplaced);
  NameInSummary(state, state.Counters.Tallies.Gone880, "gone with their field", written.Gone);
  if (work.Linked880Copied) work.Count(Counter::Added880Records);
  // Links are numbered once, now that every field has come or gone, so
  // that a second transfer (the remove list taking the same fields away and
  // this one bringing them back) finds nothing to renumber.
  const LinkNumbering numbering = NumberLinks(baseRecord, highestLink, vernacular->LowestNumber());
  if (numbering.Rewritten) work.Changed = true;
  if (numbering.OwnRenumbered) results.WriteResult(index, k880Resequenced, "880 fields resequenced", "");

  transferFlag = work.Changed;
}

}  // namespace tamsel
