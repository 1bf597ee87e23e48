/*
 * Builds the run's record objects and sets the RDA assistant's switches from the run options.
 * MakeRunRecordServices gives a service set with the 502 recast service and, when a value check is
 * given, connects that check. A RunRecordObject hands one and the same value check both to its
 * record's services and to its display.
 */
#include "run/loop/run_record_objects.h"

#include "cathelpers/recast_502.h"

namespace tamsel {
namespace {

// The character set of the catalogue, in which the run holds every record.
constexpr std::string_view kCatalogueCharacterSet = "U";
constexpr std::string_view kCatalogueNormalization = "V";

}  // namespace

RecordServices MakeRunRecordServices(std::shared_ptr<FixedFieldValueCheck> valueCheck) {
  RecordServices services;
  AddRecast502Service(services);
  // With a null check the services get no value-check connection; the 502 recast is added either
  // way.
  if (valueCheck) ConnectFixedFieldValueCheck(services, std::move(valueCheck));
  return services;
}

// valueCheck_ is declared before record_ and display_, so it already exists when both are built
// from it; reordering those members would hand them an empty pointer.
RunRecordObject::RunRecordObject(std::string_view validationPath, const RecordOptionsSource& options)
    : valueCheck_(std::make_shared<FixedFieldValueCheck>()),
      record_(MakeRunRecordServices(valueCheck_), options),
      display_(valueCheck_.get()) {
  record_.SetCharacterSetIn(kCatalogueCharacterSet);
  record_.SetCharacterSetOut(kCatalogueCharacterSet);
  record_.SetFldOrderFolder(validationPath);
  record_.SetNormalizationScheme(kCatalogueNormalization);
}

void SetUpRunRdaAssistant(RdaAssistantBibClass& assistant, const RunOptions& options) {
  assistant.SetBibAdd33xFields(options.Add33x);
  assistant.SetBibAdd33xFieldsUseBothAandB(options.Add33xBothAandB);
  assistant.SetBibExpandAbbreviation245(options.Expand245);
  assistant.SetBibExpandAbbreviation255(options.Expand255);
  assistant.SetBibExpandAbbreviation260(options.Expand260);
  assistant.SetBibExpandAbbreviation300(options.Expand300);
  assistant.SetBibExpandAbbreviation5xx(options.Expand5xx);
  assistant.SetBibRecast502Fields(options.Recast502);
  assistant.SetBibRemove245SubfieldH(options.Remove245H);
}

}  // namespace tamsel
