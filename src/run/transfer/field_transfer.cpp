#include "run/transfer/field_transfer.h"

#include "marc/utf8_marc_record.h"
#include "run/transfer/call_number_transfer.h"
#include "run/transfer/cip_records.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/oclc_number_transfer.h"
#include "run/state/record_formats.h"
#include "run/state/report_elements.h"
#include "run/reports/report_outputs.h"
#include "run/transfer/subject_fields.h"
#include "run/transfer/toc_urls.h"
#include "run/transfer/transfer_work.h"
#include "run/transfer/whole_field_transfer.h"

namespace tamsel {

void TransferFields(RunState& state, ResultWriter& results, Utf8MarcRecordClass& sourceRecord,
                    Utf8MarcRecordClass& baseRecord, std::string_view primaryOclcNumber,
                    std::string_view collected019Fields, bool& transferFlag, int& formatIndex,
                    std::vector<std::string>* copiedFields) {
  transferFlag = false;
  // Holdings, authority and other records without a format number are left
  // as they are.
  const int index = FormatIndexByCode(baseRecord.MarcRecordFormat());
  if (index == 0) return;
  formatIndex = index;

  TransferWork work{state, state.TransferOptions, sourceRecord, baseRecord, index};
  work.CopiedFields = copiedFields;
  RemoveReplacedFastHeadings(work);

  const bool resequenced = RenumberLinks(baseRecord, work.Running880Number);
  if (resequenced) {
    work.Changed = true;
    results.WriteResult(index, k880Resequenced, "880 fields resequenced", "");
  }
  TransferOclcNumbers(work, primaryOclcNumber, collected019Fields);
  const std::vector<CallNumberGroup> groups = CallNumberGroupsOn(work.Options);
  ReplaceCipData(work);
  TransferCallNumbers(work, groups);
  TransferSubjectHeadings(work);
  CopyTableOfContentsUrls(work);
  TransferWholeFields(work, results);
  CopyNote040Codes(work);
  if (work.Linked880Copied) work.Count(Counter::Added880Records);
  // A field of link 01 deleted on the way (CIP data replaced, say) leaves
  // numbers a later transfer would renumber; renumbered now, the saved
  // record is one a second transfer of the same record leaves alone.
  int highestLink = 0;
  if (RenumberLinks(baseRecord, highestLink)) {
    work.Changed = true;
    if (!resequenced) results.WriteResult(index, k880Resequenced, "880 fields resequenced", "");
  }

  transferFlag = work.Changed;
}

}  // namespace tamsel
