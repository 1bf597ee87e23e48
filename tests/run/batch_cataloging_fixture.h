#pragma once
// A catalogue made by the loader on each engine, with the two accounts
// granted their rights, and the batch-cataloguing component for it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "directory_fields.h"
#include "loaded_catalogue_fixture.h"
#include "marc/iso2709_writer.h"
#include "platform/clock.h"
#include "run/components/batch_cataloging_component.h"
#include "run/components/bib_dates_read.h"
#include "test_records.h"

namespace tamsel::testing {

// The clock a test sets for the component, put back to the real one when the
// test ends.
class FixedClock {
 public:
  explicit FixedClock(const DateTimeValue& now) { SetNowForTesting(now); }
  ~FixedClock() { SetNowForTesting(std::nullopt); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  void Set(const DateTimeValue& now) { SetNowForTesting(now); }
};

class BatchCatalogingTest : public LoadedCatalogueTest {
 public:
  static constexpr int kRecords = 3;
  // A cataloguing location of the loader's operator.
  static constexpr int kHappening = 1;

  std::vector<std::string> CatalogueRecords() override {
    std::vector<std::string> records;
    for (int n = 1; n <= kRecords; ++n) records.push_back(Version(n, 0));
    return records;
  }

  // Record n in its version v: OCLC number n * 1000 + v, a title and a note
  // naming the version; odd versions are long enough to take three segments.
  static std::string Version(int n, int v) {
    const std::string mark = std::to_string(n) + "/" + std::to_string(v);
    Fields fields = {{"001", "rec" + std::to_string(n)},
                     {"008", "240115s2024    xxu           000 0 eng d"},
                     {"035", "  $a(OCoLC)" + std::to_string(n * 1000 + v)},
                     {"245", "10$aTitle " + mark + "."}};
    fields.push_back({"500", "  $aVersion " + mark + " " + std::string(v % 2 == 1 ? 2100 : 10, 'x') + "."});
    return MakeRecord(fields);
  }

  // The dates a record is read with, as the run reads them: the master's
  // and every history row first, then the record with its date of last
  // change and its suppression flag.
  static BibDatesRead DatesRead(ZerudidReaderClass7& reader, int bibId) {
    BibDatesRead dates;
    int set = 0;
    std::optional<std::optional<DateTimeValue>> master;
    ReadBibMasterDateAndHistory(reader, set, std::to_string(bibId), master, dates.History);
    EXPECT_TRUE(master && dates.History) << bibId;
    dates.MasterUpdated = master.value_or(std::nullopt);
    reader.RetrieveBibRecord(std::to_string(bibId));
    dates.LastModified = reader.BibDateLastModifiedVB();
    dates.Suppressed = reader.BibRecordIsSuppressed();
    return dates;
  }

 protected:

  BatchCatalogingComponent& Component() {
    if (!component_) component_ = std::make_unique<BatchCatalogingComponent>(db_.dsn, db_.prefix);
    return *component_;
  }

  int SignOn() { return Component().SignOn("", db_.writeUser, db_.writePassword); }

  BibDatesRead DateRead(int bibId) { return DatesRead(Reader(), bibId); }

  int Update(int bibId, const std::string& record, const BibDatesRead& date, int library = 1,
             int location = kHappening) {
    return Component().UpdateBibRecord(bibId, record, date, library, location, resultText_, detailText_);
  }
  // The checks of Update alone, as a test run makes them.
  int Check(int bibId, const std::string& record, const BibDatesRead& date, int library = 1,
            int location = kHappening) {
    return Component().CheckBibRecordUpdate(bibId, record, date, library, location, resultText_, detailText_);
  }

  // The record text as the reader rebuilds it, less the 005 that a
  // replacement gave it: the text the component was given (no version has a
  // 005). That 005 must be the moment of the record's last change.
  std::string Stored(int bibId) {
    const std::string text = StoredAsItIs(bibId);
    const std::string undated = Undated(text);
    if (undated != text) {
      EXPECT_EQ(FieldText(text, "005"), FormatDateTime(Reader().BibDateLastModifiedVB(), "yyyymmddhhnnss") + ".0")
          << "record " << bibId;
    }
    return undated;
  }

  std::string StoredAsItIs(int bibId) {
    Reader().RetrieveBibRecord(std::to_string(bibId));
    return Reader().BibRecord();
  }

 public:
  // The record without its 005 fields, rebuilt by the writer.
  static std::string Undated(const std::string& record) {
    iso2709::RecordWriter writer;
    for (const auto& [tag, data] : DirectoryFields(record)) {
      if (tag != "005") writer.AddField(tag, "", data);
    }
    return writer.Finish(record.substr(0, 24));
  }

 protected:

  std::unique_ptr<BatchCatalogingComponent> component_;
  std::string resultText_;
  std::string detailText_;
};

}  // namespace tamsel::testing
