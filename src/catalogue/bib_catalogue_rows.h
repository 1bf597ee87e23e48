#pragma once
// The rows a bibliographic record gives the catalogue besides its master and
// history rows: its data segments and its index rows. The loader and the
// batch-cataloguing component both make them here, so that a replaced record
// is found by the same searches as a loaded one.
#include <string>
#include <string_view>
#include <vector>

#include "marc/utf8_marc_record.h"

namespace tamsel {

// Segment length of the bibliographic and authority data tables.
inline constexpr std::size_t kBibSegmentLength = 990;

// The record cut into segments of at most `length` octets, in order
// (SEQNUM 1 upward).
std::vector<std::string_view> RecordSegments(std::string_view record, std::size_t length);

// One BIB_INDEX row.
struct BibIndexRow {
  std::string indexCode;
  std::string normalHeading;
  std::string displayHeading;
};

struct BibIndexRows {
  // The 001 (catalogue_control_numbers.h), standard numbers (OCLC numbers
  // included), call numbers.
  std::vector<BibIndexRow> index;
  std::vector<std::string> links;  // ELINK_INDEX links (856 $u)
};

// The index rows of the record the object holds; moves its field cursor.
BibIndexRows BibIndexRowsOf(Utf8MarcRecordClass& record);

}  // namespace tamsel
