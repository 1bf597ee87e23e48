#pragma once
// Builds a catalogue from ISO 2709 records: the libraries, locations, an
// operator with a cataloguing profile and the other rows every catalogue
// has, then each record cut into RECORD_SEGMENT rows with its master,
// history and index rows. Each record is read through the record class: a
// UTF-8 record is stored exactly as given, a MARC-8 one as its UTF-8
// translation (the catalogue keeps UTF-8).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_writer.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

struct CatalogueLoadReport {
  long bibliographic = 0;
  long authority = 0;
  long holdings = 0;
  // One line per record left out: the file, its place in the file, why.
  std::vector<std::string> skipped;
};

class CatalogueLoader {
 public:
  explicit CatalogueLoader(CatalogueWriter& writer);

  // The rows of a small library system: version, two libraries with their
  // locations, the cataloguing operator "cataloger" (password-free: the
  // database checks logins) with a profile allowed to add and update,
  // call-number types, base currency, item status, item type and note types.
  void AddStandardRows();

  // Adds one record; returns its record number, or 0 when it is left out
  // (it fails the structural check, or its translation cannot be written),
  // with the reason in the report.
  long AddRecord(std::string_view record, long libraryId = 1, std::string_view origin = {});

  // Adds every record of a file; a file that cannot be read is reported.
  void LoadFile(const std::string& path, long libraryId = 1);

  const CatalogueLoadReport& Report() const { return report_; }

  // Segment lengths of the data tables.
  static constexpr std::size_t kBibSegment = kBibSegmentLength;
  static constexpr std::size_t kHoldingsSegment = 300;

 private:
  long AddBibliographic(std::string_view record, long libraryId);
  long AddAuthority(std::string_view record);
  long AddHoldings(std::string_view record);
  // Text of the first field with the tag in the record object; "" if none.
  std::string FirstFieldText(std::string_view tag);
  void AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                   std::size_t segment);

  CatalogueWriter& writer_;
  CatalogueLoadReport report_;
  Utf8MarcRecordClass record_;  // the record being added
  std::string translated_;      // its UTF-8 text when it came in another set
  long nextBib_ = 1;
  long nextAuth_ = 1;
  long nextHoldings_ = 1;
  // 001 of each bibliographic record loaded, for the holdings' 004 links.
  std::map<std::string, long> bibByControlNumber_;
};

// Command-line entry of the loader program:
//   <dsn> <user> <password> <schema> [--create] [--grant R W] [--library N] <file>...
// --grant gives the read account R SELECT only and the write account W the
// rights to replace bibliographic records (PostgreSQL; SQLite has no
// accounts).
// A password of "-" is taken from the environment variable
// TAMSEL_DB_PASSWORD instead, so that it need not show in process lists.
// Returns the process exit code; messages go to the two streams.
int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tamsel
