/*
 * Runs a record text through checks in a fixed order and returns the first failure's code, with
 * its words in `detail`. The cheap byte checks on the raw text come first: its length, the
 * leader's declared length, its ISO 2709 structure, leader/09, UTF-8 and leader/06. Only then is
 * the text loaded, and the 001 and 245 checks are made on that load.
 */
#include "run/components/bib_record_text_check.h"

#include "chardata/utf8_sequence.h"
#include "marc/iso2709_structure.h"
#include "platform/hex_digits.h"
#include "run/components/batch_return_codes.h"

namespace tamsel {
namespace {

// Leader/06 codes taken as bibliographic; any other gives kBatchWrongRecordType.
constexpr std::string_view kBibliographicTypes = "acdefgijkmoprt";

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// Directory entries with the tag; the structural check has made sure that
// the directory ends at the base address.
int EntriesWithTag(std::string_view record, std::string_view tag) {
  // The base address comes from leader/12-16, and the directory runs up to the byte before it, its
  // terminator. With a 24-octet leader and 12-octet entries, base 97 gives 72 octets, which is six
  // entries.
  const long base = iso2709::NumberOf(record.substr(12, 5));
  const std::string_view directory =
      record.substr(iso2709::kLeaderLength, static_cast<std::size_t>(base) - iso2709::kLeaderLength - 1);
  int count = 0;
  for (std::size_t at = 0; at + 3 <= directory.size(); at += iso2709::kEntryLength) {
    if (directory.substr(at, 3) == tag) ++count;
  }
  return count;
}

bool Has245a(Utf8MarcRecordClass& record) {
  // A 245 whose $a is missing or all spaces does not count, but a later 245 still may.
  for (bool found = record.FldFindFirst("245"); found; found = record.FldFindNext("245")) {
    if (record.SfdFindFirst("a") && record.SfdText().find_first_not_of(' ') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int CheckBibRecordText(std::string_view record, Utf8MarcRecordClass& loaded, std::string& detail) {
  detail.clear();
  if (record.size() < iso2709::kLeaderLength) {
    detail = "the text is " + std::to_string(record.size()) + " octets long";
    return kBatchNoLeader;
  }
  // Found here so that the not-MARC case and the structure case report the same words.
  const std::string structure = iso2709::StructureError(record);
  if (!AllDigits(record.substr(0, 5)) || record.size() < 50) {
    detail = structure;
    return kBatchNotMarc;
  }
  const long declared = iso2709::NumberOf(record.substr(0, 5));
  // Checked before the structure, so leader 00950 on a 948-octet text reports both lengths.
  if (declared != static_cast<long>(record.size())) {
    detail = "the leader gives " + std::to_string(declared) + " octets, the text has " + std::to_string(record.size());
    return kBatchLeaderLengthIncorrect;
  }
  if (!structure.empty()) {
    detail = structure;
    return kBatchStructureIncorrect;
  }
  if (record[9] != 'a') {
    detail = "leader/09 is not \"a\": the catalogue holds UTF-8 records only";
    return kBatchStructureIncorrect;
  }
  detail = IllFormedUtf8Detail(record);
  if (!detail.empty()) {
    detail.insert(0, "not well-formed UTF-8: ");
    return kBatchStructureIncorrect;
  }
  if (kBibliographicTypes.find(record[6]) == std::string_view::npos) {
    detail = std::string("leader/06 is \"") + record[6] + "\", not a bibliographic record type";
    return kBatchWrongRecordType;
  }
  // The empty load comes before the settings, which keep the text as given: UTF-8 in and out, no
  // decomposition, and duplicate 035 fields kept.
  loaded.SetMarcRecordIn({});
  loaded.SetCharacterSetIn("U");
  loaded.SetCharacterSetOut("U");
  loaded.SetDisableUtf8Decomposition(true);
  loaded.SetRemoveDuplicative035Fields(false);
  loaded.SetMarcRecordIn(record);
  if (!loaded.IsMarcErrorText().empty() || !loaded.FieldsNotLoaded().empty() || loaded.Leader().empty()) {
    // The load's error text is preferred over the list of fields not loaded.
    detail = loaded.IsMarcErrorText().empty() ? loaded.FieldsNotLoaded() : loaded.IsMarcErrorText();
    if (!detail.empty() && detail.back() == '\n') detail.pop_back();
    return kBatchStructureIncorrect;
  }
  // Counted in the raw directory; none gives kBatchNo001 with an empty detail.
  const int controlNumbers = EntriesWithTag(record, "001");
  if (controlNumbers == 0) return kBatchNo001;
  if (controlNumbers > 1) {
    detail = std::to_string(controlNumbers) + " 001 fields";
    return kBatchMoreThanOne001;
  }
  if (!Has245a(loaded)) return kBatchNo245a;
  return kBatchSuccess;
}

std::string IllFormedUtf8Detail(std::string_view text) {
  const std::size_t at = FirstIllFormedUtf8(text);
  if (at == std::string_view::npos) return {};
  std::string detail = "octet 0x";
  AppendHexOctets(detail, text.substr(at, 1));
  return detail.append(" at offset ").append(std::to_string(at));
}

}  // namespace tamsel
