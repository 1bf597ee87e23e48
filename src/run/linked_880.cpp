/*
 * Both 880 routines only reset their text outputs. Pairing always returns kNoLinkedFields with
 * empty detail, and the transfer leaves the records and running number unchanged.
 */
#include "run/linked_880.h"

#include "marc/utf8_marc_record.h"

namespace tamsel {

int Check880Pairing(std::ostream* /*trace*/, Utf8MarcRecordClass& /*firstRecord*/,
                    Utf8MarcRecordClass& /*secondRecord*/, std::string& detailText) {
  detailText.clear();
  return kNoLinkedFields;
}

void Transfer880Fields(RunState& /*state*/, int& /*running880Number*/, Utf8MarcRecordClass& /*sourceRecord*/,
                       Utf8MarcRecordClass& /*baseRecord*/, std::string& unmatchedText, int /*formatIndex*/) {
  unmatchedText.clear();
}

}  // namespace tamsel
