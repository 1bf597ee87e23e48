/*
 * Finds the catalogue's bibliographic records that carry any OCLC number of an OCLC record, and
 * gives the 035/019 index rows a record is found by. SearchByOclcNumbers walks the record's fields
 * and sends each number to SearchOneNumber. That method runs SearchIndex on several spellings of
 * the number, and SearchIndex hands each hit to Accept, which filters the hits and keeps each one
 * once in matches_. searchedNumbers_ persists across calls until Reset, while the reader and
 * result set are lent only for the length of one search.
 */
#include "run/loop/oclc_searching.h"

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/zerudid_reader_class7.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"

namespace tamsel {
namespace {

std::string Framed(std::string_view text) { return " " + std::string(text) + " "; }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The numeric value of the leading digits; the numbers searched are at most
// the digits of one OCLC number, so a long run of digits only needs to be
// known as "large".
long long LeadingValue(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Stops growing past 100 billion, so the value cannot overflow; callers only compare it with
    // limits up to one billion. For example, "12345678901234" returns 123456789012 at its
    // thirteenth digit.
    if (value > 100'000'000'000LL) return value;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string OclcNumberDigits(std::string_view text) {
  return UtliMiscNonUtf8::NormalizeOclcNumber(text, false, false, false);
}

}  // namespace

void OclcSearchingClass::SearchByOclcNumbers(Utf8MarcRecordClass& record, ZerudidReaderClass7& reader,
                                             int& resultSet, std::string& matchingIds,
                                             std::string_view idsToIgnore, bool searchThe001) {
  primaryOclcNumber_.clear();
  collected019Fields_.clear();
  // Starting with a blank, and adding each id followed by a blank, keeps every id framed, so
  // Contains(" 12 ") never hits inside " 512 ".
  matches_ = " ";
  ignoreList_ = Framed(idsToIgnore);
  reader_ = &reader;
  resultSet_ = &resultSet;
  // Clears the lent pointers however the search ends, including when the reader throws.
  struct Unlend {
    OclcSearchingClass* self;
    ~Unlend() {
      self->reader_ = nullptr;
      self->resultSet_ = nullptr;
    }
  } unlend{this};

  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    YieldToEvents();
    const std::string tag = record.FldTag();
    if (tag == "001") {
      if (!searchThe001) continue;
      const std::string number = record.FldText();
      // The 003 is looked up without losing the place of the visit.
      bool oclc = false;
      {
        // FldFindFirst moves the cursor; the keeper puts it back so FldMoveNext goes on from the
        // 001.
        const Utf8MarcRecordClass::CursorKeeper keeper(record);
        oclc = record.FldFindFirst("003") && record.FldNorm() == "OCOLC";
      }
      if (oclc) {
        // The 001 sets the primary number unconditionally, while a 035 $a sets it only when still
        // empty, so an OCOLC 001 wins even when it comes after a 035.
        primaryOclcNumber_ = number;
        SearchOneNumber(number, "");
      }
    } else if (tag == "019") {
      if (!collected019Fields_.empty()) collected019Fields_ += '\n';
      collected019Fields_ += record.FldText();
      for (bool sfd = record.SfdMoveFirst(); sfd; sfd = record.SfdMoveNext()) {
        YieldToEvents();
        SearchOneNumber(record.SfdText(), "*");
      }
    } else if (tag == "035") {
      const std::string text = UCase(record.FldText());
      if (!Contains(text, "(OCOLC)") && !Contains(text, "(OCLC)")) continue;
      for (bool sfd = record.SfdMoveFirst(); sfd; sfd = record.SfdMoveNext()) {
        YieldToEvents();
        const std::string code = record.SfdCode();
        if (code == "a") {
          // The first OCLC 035 $a supplies the primary number, in normalized digits, when no
          // earlier field set it.
          if (primaryOclcNumber_.empty()) primaryOclcNumber_ = OclcNumberDigits(record.SfdText());
          SearchOneNumber(record.SfdText(), "");
        } else if (code == "z") {
          SearchOneNumber(record.SfdText(), "*");
        }
      }
    }
  }
  // Drops the framing blanks; the result is empty when nothing matched.
  matchingIds = Trim(matches_);
}

void OclcSearchingClass::SearchOneNumber(std::string_view text, std::string_view marker) {
  const std::string number = OclcNumberDigits(text);
  if (number.empty()) return;
  // A number already searched since the last Reset is skipped, so a number in both the 001 and a
  // 035 is searched once, with the marker of its first occurrence. A freshly built object has an
  // empty list, hence the blank added below.
  if (Contains(searchedNumbers_, Framed(number))) return;
  if (searchedNumbers_.empty()) searchedNumbers_ = " ";
  searchedNumbers_ += number + " ";

  SearchIndex("035", number, marker);
  SearchIndex("019", number, marker);
  const long long value = LeadingValue(number);
  // For example, "1234567" also tries "ocm1234567", "01234567" and "ocm01234567"; "123456789"
  // tries "ocn123456789"; "1234567890" tries "on1234567890".
  if (value < 10'000'000LL) {
    const std::string padded = Right("00000000" + number, 8);
    SearchIndex("035", "ocm" + number, marker);
    SearchIndex("035", padded, marker);
    SearchIndex("035", "ocm" + padded, marker);
  } else if (value < 100'000'000LL) {
    SearchIndex("035", "ocm" + number, marker);
  } else if (value < 1'000'000'000LL) {
    SearchIndex("035", "ocn" + number, marker);
  } else {
    SearchIndex("035", "on" + number, marker);
  }
}

void OclcSearchingClass::SearchIndex(std::string_view tag, std::string_view key, std::string_view marker) {
  reader_->SearchStandardNumber("B", tag, "a", key, *resultSet_, false, false);
  CollectMatchingRows(tag, marker);
  if (asTheyStood_ != nullptr) CollectRowsTakenOut(tag, marker);
}

void OclcSearchingClass::CollectMatchingRows(std::string_view tag, std::string_view marker) {
  // The index code the taken records are kept under, e.g. "035A".
  const std::string code = std::string(tag) + "A";
  while (reader_->GetNextRow(*resultSet_)) {
    YieldToEvents();
    const std::string id = reader_->CurrentRow(*resultSet_, 1);
    // What the run wrote is not what it found; the heading is the one the
    // reader normalized for the search just made.
    if (asTheyStood_ != nullptr && asTheyStood_->PutInByRun(id, code, reader_->StandardNumberNormalized())) continue;
    // Column 2 tells whether the row came from the 019 index; column 3 is the heading as
    // displayed.
    Accept(id, Contains(reader_->CurrentRow(*resultSet_, 2), "019"), reader_->CurrentRow(*resultSet_, 3), marker);
  }
}

void OclcSearchingClass::CollectRowsTakenOut(std::string_view tag, std::string_view marker) {
  const std::string code = std::string(tag) + "A";
  asTheyStood_->ForEachTakenOut(code, reader_->StandardNumberNormalized(),
                                [&](std::string_view id, std::string_view display) {
                                  Accept(std::string(id), tag == "019", display, marker);
                                });
}

void OclcSearchingClass::Accept(const std::string& id, bool indexOf019, std::string_view display,
                                std::string_view marker) {
  const std::string framed = Framed(id);
  if (Contains(ignoreList_, framed)) return;
  // A 035 hit counts only when its displayed heading names OCOLC (in any case), so equal digits
  // from another source are not taken. Hits through the 019 index need no such test.
  if (!indexOf019 && !Contains(UCase(display), "OCOLC")) return;
  // An id already kept, with or without "*", is not added again, so its first marker stands.
  if (Contains(matches_, framed) || Contains(matches_, "*" + id + " ")) return;
  matches_ += std::string(marker) + id + " ";
}

std::vector<OclcNumberIndexRow> ReadOclcNumberRows(ZerudidReaderClass7& reader, int& resultSet,
                                                   std::string_view bibId) {
  std::vector<OclcNumberIndexRow> rows;
  // The display heading is read as hex and turned back into text below.
  reader.ExecuteSQL("SELECT INDEX_CODE, NORMAL_HEADING, RAWTOHEX(DISPLAY_HEADING) FROM " + reader.TableNamePrefix() +
                        "BIB_INDEX WHERE BIB_ID = " + std::string(bibId) + " AND INDEX_CODE IN ('035A', '019A')",
                    resultSet);
  while (reader.GetNextRow(resultSet)) {
    YieldToEvents();
    rows.push_back({Trim(reader.CurrentRow(resultSet, 1)), reader.CurrentRow(resultSet, 2),
                    UtliMiscNonUtf8::HexPairsToText(reader.CurrentRow(resultSet, 3))});
  }
  return rows;
}

std::vector<OclcNumberIndexRow> OclcNumberRowsOf(Utf8MarcRecordClass& record) {
  // BibIndexRowsOf moves the record's cursors; all four positions are restored when the keeper
  // goes.
  const Utf8MarcRecordClass::CursorKeeper keeper(
      record, Utf8MarcRecordClass::CursorKeeper::kField | Utf8MarcRecordClass::CursorKeeper::kSubfield |
                  Utf8MarcRecordClass::CursorKeeper::kFieldSearch | Utf8MarcRecordClass::CursorKeeper::kSubfieldSearch);
  std::vector<OclcNumberIndexRow> rows;
  for (BibIndexRow& row : BibIndexRowsOf(record).index) {
    if (row.indexCode == "035A" || row.indexCode == "019A") {
      rows.push_back({std::move(row.indexCode), std::move(row.normalHeading), std::move(row.displayHeading)});
    }
  }
  return rows;
}

}  // namespace tamsel
