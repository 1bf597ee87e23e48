#include "run/loop/run_context.h"

#include "catalogue/table_name_prefix.h"
#include "catalogue/zerudid_reader_class7.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/rda_access_point_component.h"

namespace tamsel {
namespace {

// The folder of the reports: the setting up to its last "/" (it may end
// with the start of the files' names), the current folder when it has none.
std::string FolderOf(const std::string& folderForReports) {
  const std::size_t slash = folderForReports.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : folderForReports.substr(0, slash);
}

}  // namespace

RunContext::RunContext(RunState& state, ZerudidReaderClass7& reader, RunUi& ui, RunComponents* components,
                       ClockWatch& clock)
    : State(state),
      Reader(reader),
      Ui(ui),
      Clock(clock),
      OclcRecordObject(state.Settings.Connection.ValidationPath),
      BaseRecordObject(state.Settings.Connection.ValidationPath),
      ConversionRecordObject(state.Settings.Connection.ValidationPath),
      SharedRecordObject(state.Settings.Connection.ValidationPath),
      Taken(FolderOf(state.Settings.Connection.FolderForReports)),
      lent_(components ? *components : RunComponents{}) {
  Search.SetRecordsAsTheyStood(&Taken);
}

RunContext::~RunContext() {
  // A lent component outlives the run and its watch.
  if (lent_.Batch) lent_.Batch->WatchClock(nullptr);
}

RdaAccessPointComponent& RunContext::AccessPoints() {
  if (lent_.AccessPoints) return *lent_.AccessPoints;
  if (!ownAccessPoints_) ownAccessPoints_ = std::make_unique<RdaAccessPointComponent>();
  return *ownAccessPoints_;
}

BatchCatalogingComponent& RunContext::Batch() {
  if (lent_.Batch) {
    lent_.Batch->WatchClock(&Clock);
    return *lent_.Batch;
  }
  // The catalogue the settings name, which the reader was signed on to.
  const ConnectionSettings& connection = State.Settings.Connection;
  if (!ownBatch_) {
    ownBatch_ = std::make_unique<BatchCatalogingComponent>(connection.Dsn, WithFinalPoint(connection.TableNamePrefix));
    ownBatch_->WatchClock(&Clock);
  }
  return *ownBatch_;
}

}  // namespace tamsel
