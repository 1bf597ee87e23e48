#pragma once
// Builds a catalogue from ISO 2709 records: the libraries, locations, an
// operator with a cataloguing profile and the other rows every catalogue
// has, then each record cut into RECORD_SEGMENT rows with its master,
// history and index rows. Records are stored exactly as given.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_writer.h"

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
  explicit CatalogueLoader(CatalogueWriter& writer) : writer_(writer) {}

  // The rows of a small library system: version, two libraries with their
  // locations, the cataloguing operator "cataloger" (password-free: the
  // database checks logins) with a profile allowed to add and update,
  // call-number types, base currency, item status, item type and note types.
  void AddStandardRows();

  // Adds one record; returns its record number, or 0 when it is left out
  // (not well-formed, or not UTF-8), with the reason in the report.
  long AddRecord(std::string_view record, long libraryId = 1, std::string_view origin = {});

  // Adds every record of a file; a file that cannot be read is reported.
  void LoadFile(const std::string& path, long libraryId = 1);

  const CatalogueLoadReport& Report() const { return report_; }

  // Segment lengths of the data tables.
  static constexpr std::size_t kBibSegment = 990;
  static constexpr std::size_t kHoldingsSegment = 300;

 private:
  long AddBibliographic(std::string_view record, long libraryId);
  long AddAuthority(std::string_view record);
  long AddHoldings(std::string_view record);
  void AddSegments(std::string_view table, std::string_view key, long id, std::string_view record,
                   std::size_t segment);

  CatalogueWriter& writer_;
  CatalogueLoadReport report_;
  long nextBib_ = 1;
  long nextAuth_ = 1;
  long nextHoldings_ = 1;
  // 001 of each bibliographic record loaded, for the holdings' 004 links.
  std::map<std::string, long> bibByControlNumber_;
};

// Command-line entry of the loader program:
//   <dsn> <user> <password> <schema> [--create] [--library N] <file>...
// Returns the process exit code; messages go to the two streams.
int RunCatalogueLoader(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tamsel
