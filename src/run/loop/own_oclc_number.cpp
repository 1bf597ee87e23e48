/*
 * Reads the record's own OCLC number from its 035 fields and the cancelled numbers from the OCLC
 * record's 019 texts, and decides whether the record holds a current number other than the OCLC
 * record's. AnotherCurrentOclcNumber normalizes both numbers with OclcNumberDigits, finds the
 * record's number with OwnOclcNumber, and checks it against each 019 subfield that
 * Collected019Subfields splits out.
 */
#include "run/loop/own_oclc_number.h"

#include "marc/record_walk.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"

namespace tamsel {

std::string OclcNumberDigits(std::string_view text) {
  std::string digits = UtliMiscNonUtf8::NormalizeOclcNumber(text, false, false, false);
  // Empty, non-digit and all-zero results give "", so "000" yields "".
  const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
                      digits.find_first_not_of('0') != std::string::npos;
  return number ? digits : std::string();
}

std::vector<std::string_view> Collected019Subfields(std::string_view collected019Fields) {
  std::vector<std::string_view> subfields;
  constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;
  std::size_t at = collected019Fields.find(kDelimiter);
  while (at != std::string_view::npos) {
    // Skips the delimiter and the one-byte subfield code.
    const std::size_t start = at + 2;
    // A delimiter in the last byte has no code after it, so the scan stops there.
    if (start > collected019Fields.size()) break;
    // A subfield runs to the next 0x1F byte or to the line feed that joins two field texts.
    std::size_t end = collected019Fields.find_first_of(std::string_view("\x1F\n", 2), start);
    if (end == std::string_view::npos) end = collected019Fields.size();
    subfields.push_back(collected019Fields.substr(start, end - start));
    at = collected019Fields.find(kDelimiter, end);
  }
  return subfields;
}

namespace {

// Whether a subfield of the 019 field texts holds the number.
bool Cancels(std::string_view collected019Fields, std::string_view number) {
  for (const std::string_view subfield : Collected019Subfields(collected019Fields)) {
    if (UtliMiscNonUtf8::NormalizeOclcNumber(subfield, false, false, false) == number) return true;
  }
  return false;
}

}  // namespace

std::string OwnOclcNumber(const Utf8MarcRecordClass& record) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "035") continue;
    for (const RecordSubfield& subfield : field.Subfields()) {
      if (subfield.Code() != "a") continue;
      // The first $a tells whether the field is an OCLC 035.
      if (LCase(subfield.Text()).find("ocolc") == std::string::npos) break;
      return OclcNumberDigits(subfield.Text());
    }
  }
  return {};
}

std::string AnotherCurrentOclcNumber(const Utf8MarcRecordClass& catalogueRecord, std::string_view primaryOclcNumber,
                                     std::string_view collected019Fields) {
  const std::string primary = OclcNumberDigits(primaryOclcNumber);
  // Without a number to write, the transfer leaves the record's own.
  if (primary.empty()) return {};
  const std::string own = OwnOclcNumber(catalogueRecord);
  // For example, own "123" with primary "456" gives "123", unless a 019 subfield normalizes to
  // "123", which gives "".
  if (own.empty() || own == primary || Cancels(collected019Fields, own)) return {};
  return own;
}

}  // namespace tamsel
