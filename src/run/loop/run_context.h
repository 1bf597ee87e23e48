#pragma once
// What one run holds from its set-up to its end: the state and the reader it
// was given, the person's interfaces, its record objects, the search object,
// the RDA assistant, the outside components, the report files, and the
// values of the OCLC record in hand.
#include <memory>
#include <string>

#include "platform/clock_watch.h"
#include "rda/rda_assistant_bib_class.h"
#include "run/loop/earlier_oclc_numbers.h"
#include "run/loop/oclc_searching.h"
#include "run/reports/report_outputs.h"
#include "run/state/run_components.h"
#include "run/state/run_interfaces.h"
#include "run/loop/run_record_objects.h"
#include "run/loop/taken_records.h"
#include "run/state/run_state.h"
#include "run/transfer/match_vernacular.h"

namespace tamsel {

class ZerudidReaderClass7;

// The OCLC record in hand; reset at the start of every record.
struct OclcRecordInHand {
  long InputPosition = 0;  // 1 for the first record of the file
  int OclcFormatIndex = 1;
  bool OclcChangedByComponent = false;
  bool BaseStageReached = false;
  bool CatalogueRetrieved = false;  // a catalogue record was retrieved for it
  // A match of its own library was left as it is for a fault of its own
  // text, or as another OCLC record's, and listed: a relevant match all the
  // same.
  bool CatalogueLeftAlone = false;
  std::string PrimaryOclcNumber;
  std::string Collected019Fields;
  // What the match's vernacular model needs of the record beyond its text:
  // the forms the RDA changes give its fields, and the 880s its tab's
  // remove list took as it was read.
  OclcRecordForms Forms;
};

class RunContext {
 public:
  RunContext(RunState& state, ZerudidReaderClass7& reader, RunUi& ui, RunComponents* components, ClockWatch& clock);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  RunState& State;
  ZerudidReaderClass7& Reader;
  RunUi& Ui;
  // The run's clock, read at its start, at each input record, at each
  // change dated and at its end: the steps of the computer's clock it met.
  ClockWatch& Clock;

  // The OCLC record; after the base choice, the source record.
  RunRecordObject OclcRecordObject;
  // The catalogue record; after the base choice, the base record.
  RunRecordObject BaseRecordObject;
  // Character-set conversion of input records.
  RunRecordObject ConversionRecordObject;
  RunRecordObject SharedRecordObject;
  RdaAssistantBibClass Assistant;
  OclcSearchingClass Search;
  std::unique_ptr<ReportOutputs> Outputs;  // from the indexing of the report elements on

  RdaAccessPointComponent& AccessPoints();
  // The batch-cataloguing component, made on first use with the reader's
  // data source and table-name prefix.
  BatchCatalogingComponent& Batch();

  bool CancelRequested() const { return Ui.Cancel.CancelRequested(); }

  // The reader's result set for the run's own queries and the search.
  int SharedResultSet = 0;
  // Format number of the last catalogue record retrieved (0 before the first).
  int CatalogueFormatIndex = 0;
  bool SignedOn = false;
  // A test run whose sign-on failed: it forecasts the rest without the
  // component's checks and never tries again.
  bool SignOnFailed = false;
  // Input records the record class took as MARC records.
  long MarcRecordsRead = 0;
  // The catalogue records the run has worked on, each with the input record
  // that took it, and what it keeps of those it replaced as they stood: a
  // later input record that meets one leaves it alone, and every search and
  // check meets them as they stood before the run replaced them, in a test
  // run as in a production run. Their texts are kept in the reports folder.
  TakenRecords Taken;
  // The OCLC numbers the input records read so far hold or cancel.
  EarlierOclcNumbers Earlier;
  OclcRecordInHand Record;

 private:
  RunComponents lent_;
  std::unique_ptr<RdaAccessPointComponent> ownAccessPoints_;
  std::unique_ptr<BatchCatalogingComponent> ownBatch_;
};

}  // namespace tamsel
