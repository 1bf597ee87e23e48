#include "run/transfer/field_transfer.h"

#include "marc/utf8_marc_record.h"
#include "run/transfer/call_number_transfer.h"
#include "run/transfer/cip_records.h"
#include "run/transfer/link_numbering.h"
#include "run/transfer/oclc_number_transfer.h"
#include "run/state/record_formats.h"
#include "run/state/report_elements.h"
#include "run/reports/report_outputs.h"
#include "run/transfer/subject_fields.h"
#include "run/transfer/taken_vernacular.h"
#include "run/transfer/toc_urls.h"
#include "run/transfer/transfer_work.h"
#include "run/transfer/whole_field_transfer.h"

namespace tamsel {

void TransferFields(RunState& state, ResultWriter& results, Utf8MarcRecordClass& sourceRecord,
                    Utf8MarcRecordClass& baseRecord, std::string_view primaryOclcNumber,
                    std::string_view collected019Fields, bool& transferFlag, int& formatIndex,
                    std::vector<std::string>* copiedFields, const BaseVernacular* beforeRemoveList) {
  transferFlag = false;
  // Holdings, authority and other records without a format number are left
  // as they are, but for the vernacular text the remove list took.
  const int index = FormatIndexByCode(baseRecord.MarcRecordFormat());
  if (index == 0) {
    if (beforeRemoveList == nullptr) return;
    TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, 0};
    work.Running880Number = HighestOccurrenceNumber(baseRecord);
    transferFlag = GiveBackTakenVernacular(work, *beforeRemoveList);
    return;
  }
  formatIndex = index;

  TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, index};
  work.CopiedFields = copiedFields;
  RemoveReplacedFastHeadings(work);

  // New links take the numbers above the record's own until the end.
  const int highestLink = HighestOccurrenceNumber(baseRecord);
  work.Running880Number = highestLink;
  TransferOclcNumbers(work, primaryOclcNumber, collected019Fields);
  const std::vector<CallNumberGroup> groups = CallNumberGroupsOn(work.Options);
  ReplaceCipData(work);
  TransferCallNumbers(work, groups);
  TransferSubjectHeadings(work);
  CopyTableOfContentsUrls(work);
  TransferWholeFields(work, results);
  CopyNote040Codes(work);
  // The fields that stay keep their vernacular text.
  if (beforeRemoveList != nullptr) GiveBackTakenVernacular(work, *beforeRemoveList);
  if (work.Linked880Copied) work.Count(Counter::Added880Records);
  // Links are numbered once, now that every field has come or gone, so
  // that a second transfer (the remove list taking the same fields away and
  // this one bringing them back) finds nothing to renumber.
  const LinkNumbering numbering = NumberLinks(baseRecord, highestLink);
  if (numbering.Rewritten) work.Changed = true;
  if (numbering.OwnRenumbered) results.WriteResult(index, k880Resequenced, "880 fields resequenced", "");

  transferFlag = work.Changed;
}

}  // namespace tamsel
