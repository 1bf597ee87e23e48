#pragma once
// The return codes the batch-cataloguing component gives; their texts are
// UtliMiscNonUtf8::BatchReturnCodeText.
namespace tamsel {

enum BatchReturnCode : int {
  kBatchSuccess = 0,
  kBatchUnknownError = 1,             // an unforeseen failure inside the component
  kBatchNotMarc = 2,                  // not an ISO 2709 record at all
  kBatchWrongRecordType = 3,          // an authority or holdings record, or no known type
  kBatchNo245a = 4,                   // no 245 with a non-blank $a
  kBatchMoreThanOne001 = 7,
  kBatchNo001 = 8,
  kBatchRecordNumberNotValid = 13,    // no such bibliographic record
  kBatchLeaderLengthIncorrect = 15,   // leader/00-04 is not the text's length
  kBatchNoLeader = 16,                // shorter than a leader
  kBatchOwningLibraryNotValid = 22,
  kBatchCatalogingLocationNotValid = 24,
  kBatchCannotConnect = 26,           // the data source cannot be reached, or not signed on
  kBatchInvalidUserOrPassword = 27,   // the login was refused, or no such operator
  kBatchNoSecurity = 28,              // the account or operator may not update records
  kBatchStructureIncorrect = 36,      // directory or fields broken, or not UTF-8
  kBatchUpdatedSinceRead = 41,        // the record changed after the given date
  kBatchCannotUpdate = 42,            // the catalogue refused the replacement
  kBatchServerReadOnly = 203,         // the catalogue takes no writes
};

}  // namespace tamsel
