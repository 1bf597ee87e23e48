// The batch-cataloguing component against a loaded catalogue on each engine:
// sign-on, replacement seen through the reader and the OCLC-number search,
// the date check, refused texts and failures that leave the record whole.
#include "run/components/batch_cataloging_component.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "batch_cataloging_fixture.h"
#include "scoped_time_zone.h"
#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/odbc_session.h"
#include "commit_dropping_proxy.h"
#include "immutable_file.h"
#include "platform/string_basics.h"
#include "marc/iso2709_control_field.h"
#include "marc/utli_misc_non_utf8.h"
#include "run/loop/oclc_searching.h"

namespace tamsel::testing {
namespace {

using BatchCataloging = BatchCatalogingTest;

// Returns once a session waits for a lock (PostgreSQL shows it), or
// after a while on an engine that does not show its waiting writers.
void WaitUntilAWriterWaitsOn(const TestDatabase& db) {
  OdbcSession watcher;
  watcher.Connect(db.dsn, db.user, db.password);
  if (watcher.Dialect() != SqlDialect::PostgreSQL) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return;
  }
  for (int tries = 0; tries < 200; ++tries) {
    const std::vector<OdbcRow> rows = watcher.Query("SELECT COUNT(*) FROM pg_locks WHERE NOT granted");
    if (!rows.empty() && rows.front()[0].value_or("0") != "0") return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "the second writer never waited for the first";
}

std::string Search(ZerudidReaderClass7& reader, long oclcNumber) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(
      MakeRecord({{"035", "  $a(OCoLC)" + std::to_string(oclcNumber)}, {"245", "10$aOCLC record."}}));
  OclcSearchingClass search;
  int set = 0;
  std::string matches;
  search.SearchByOclcNumbers(record, reader, set, matches, " ", true);
  return matches;
}

TEST_P(BatchCataloging, SignsOnAsTheOperator) {
  EXPECT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  EXPECT_TRUE(Component().SignedOn());
  if (GetParam() == Engine::SQLite) {
    EXPECT_NE(Component().SignOnText().find("no accounts"), std::string::npos) << Component().SignOnText();
    EXPECT_NE(Component().SignOnText().find("operator's row"), std::string::npos);
  } else {
    EXPECT_NE(Component().SignOnText().find("server accepted the login"), std::string::npos)
        << Component().SignOnText();
  }
}

TEST_P(BatchCataloging, ReplacementIsSeenThroughTheReader) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  EXPECT_EQ(Search(Reader(), 2000), "2");
  const BibDatesRead read = DateRead(2);
  const std::string next = Version(2, 1);
  // The flag given is the one read, never written: the record stays shown.
  ASSERT_EQ(Update(2, next, read, 1, kHappening), kBatchSuccess) << detailText_;
  EXPECT_EQ(resultText_, "Success");
  EXPECT_EQ(Stored(2), next);
  EXPECT_FALSE(Reader().BibRecordIsSuppressed());
  EXPECT_EQ(Reader().BibUpdateOperatorID(), db_.writeUser);
  EXPECT_GT(FormatDateTime(Reader().BibDateLastModifiedVB(), "yyyy-mm-dd hh:mm:ss"),
            FormatDateTime(read.LastModified, "yyyy-mm-dd hh:mm:ss"));
  EXPECT_EQ(Stored(1), Version(1, 0));  // the others untouched
  EXPECT_EQ(Stored(3), Version(3, 0));

  // The new OCLC number finds the record, the old one no longer does.
  ZerudidReaderClass7& fresh = Reader();
  EXPECT_EQ(Search(fresh, 2001), "2");
  EXPECT_EQ(Search(fresh, 2000), "");

  // Back to a short version: fewer segments.
  const std::string back = Version(2, 2);
  ASSERT_EQ(Update(2, back, DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(2), back);
  EXPECT_FALSE(Reader().BibRecordIsSuppressed());
  EXPECT_EQ(Search(Reader(), 2002), "2");
  EXPECT_EQ(Search(Reader(), 2001), "");
}

// A replacement dates the record in its 005 at the moment of its history
// row: a 005 the text has is set, one it lacks is added; a refused
// replacement leaves the 005 as it was.
TEST_P(BatchCataloging, ReplacementSetsThe005ToItsMoment) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  std::string error;
  const std::string old005 = iso2709::WithControlField(Version(2, 2), "005", "20080115002730.0", error);
  ASSERT_EQ(error, "");
  for (const std::string& given : {old005, Version(2, 1)}) {
    ASSERT_EQ(Update(2, given, DateRead(2)), kBatchSuccess) << detailText_;
    const std::string stored = StoredAsItIs(2);
    // The caller is given the record as stored, for its reports.
    EXPECT_EQ(Component().WrittenRecord(), stored);
    EXPECT_EQ(FieldText(stored, "005"), FormatDateTime(Reader().BibDateLastModifiedVB(), "yyyymmddhhnnss") + ".0");
    EXPECT_EQ(Undated(stored), Undated(given));
    int entries = 0;
    for (const auto& field : DirectoryFields(stored)) entries += field.first == "005" ? 1 : 0;
    EXPECT_EQ(entries, 1);
  }
  const std::string before = StoredAsItIs(2);
  BibDatesRead stale = DateRead(2);
  stale.LastModified = DateTimeValue{2000, 1, 1, 0, 0, 0};
  EXPECT_EQ(Update(2, Version(2, 3), stale), kBatchUpdatedSinceRead);
  EXPECT_EQ(StoredAsItIs(2), before);
  EXPECT_EQ(Component().WrittenRecord(), "");
  EXPECT_EQ(FieldText(StoredAsItIs(1), "005"), "(none)");  // never replaced: as loaded
}

// The run's reader may leave a query with rows still to read while the
// component writes.
TEST_P(BatchCataloging, ReaderWithRowsLeftDoesNotBlockTheWrite) {
  ASSERT_EQ(SignOn(), kBatchSuccess);
  const BibDatesRead read = DateRead(3);
  int set = 0;
  // More rows than the reader fetches at a time.
  Reader().ExecuteSQL("SELECT T1.BIB_ID FROM " + db_.prefix + "BIB_MASTER T1, " + db_.prefix + "LOCATION T2, " +
                          db_.prefix + "CALL_NO_TYPE T3",
                      set);
  ASSERT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Update(3, Version(3, 1), read), kBatchSuccess) << detailText_;
  EXPECT_TRUE(Reader().GetNextRow(set));
  EXPECT_EQ(Stored(3), Version(3, 1));
}

// Index values longer than their columns are cut to fit: the record is
// still replaced on an engine that checks column lengths.
TEST_P(BatchCataloging, LongIndexValuesFit) {
  ASSERT_EQ(SignOn(), kBatchSuccess);
  const std::string record =
      MakeRecord({{"001", "rec2"},
                  {"020", "  $a" + std::string(400, '9')},
                  {"035", "  $a(OCoLC)2005"},
                  {"050", " 4$aQA" + std::string(320, '1') + "$b.B3"},
                  {"245", "10$aA record with long index values."},
                  {"856", "40$uhttp://example.org/" + std::string(1200, 'e')}});
  ASSERT_EQ(Update(2, record, DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(2), record);
  EXPECT_EQ(Search(Reader(), 2005), "2");
}

// The clock stands a little before the edits (another client's clock a
// little ahead): each change is dated one second after the newest row.
TEST_P(BatchCataloging, RecordChangedSinceItWasReadIsLeftAlone) {
  FixedClock clock(DateTimeValue{2030, 1, 1, 9, 0, 0});
  ASSERT_EQ(SignOn(), kBatchSuccess);
  const BibDatesRead read = DateRead(1);
  // A cataloguer's edit after the run read the record.
  Exec("INSERT INTO " + db_.prefix +
       "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (1, '2030-01-01 "
       "10:00:00', 'someone', 2, 1)");
  clock.Set(DateTimeValue{2030, 1, 1, 10, 0, 0});
  EXPECT_EQ(Update(1, Version(1, 1), read), kBatchUpdatedSinceRead);
  EXPECT_EQ(resultText_, "Record updated since last read");
  EXPECT_EQ(Stored(1), Version(1, 0));
  // Read again with the later date, the update goes through.
  const BibDatesRead again = DateRead(1);
  EXPECT_EQ(again.LastModified, (DateTimeValue{2030, 1, 1, 10, 0, 0}));
  EXPECT_EQ(Update(1, Version(1, 1), again), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(1), Version(1, 1));
  // Its own change is dated after the edit, so the old date is refused.
  EXPECT_EQ(Update(1, Version(1, 2), again), kBatchUpdatedSinceRead);
  EXPECT_EQ(DateRead(1).LastModified, (DateTimeValue{2030, 1, 1, 10, 0, 1}));

  // A change dated at the last second of a year: the next is the year after.
  clock.Set(DateTimeValue{2030, 12, 31, 23, 59, 59});
  Exec("INSERT INTO " + db_.prefix +
       "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (1, '2030-12-31 "
       "23:59:59', 'someone', 2, 1)");
  const BibDatesRead yearEnd = DateRead(1);
  EXPECT_EQ(yearEnd.LastModified, (DateTimeValue{2030, 12, 31, 23, 59, 59}));
  EXPECT_EQ(Update(1, Version(1, 2), yearEnd), kBatchSuccess) << detailText_;
  EXPECT_EQ(DateRead(1).LastModified, (DateTimeValue{2031, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Stored(1), Version(1, 2));
}

// The date compared is the one the reader hands on, from the history: a
// master row dated later (another client's or a damaged date) does not make
// the record look changed since it was read, while a real change between the
// read and the write still does.
TEST_P(BatchCataloging, MasterDatedAfterTheHistoryIsStillReplaced) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  Exec("UPDATE " + db_.prefix +
       "BIB_MASTER SET CREATE_DATE = '2099-01-01 00:00:00', UPDATE_DATE = '2099-06-01 12:00:00' WHERE BIB_ID = 2");
  const BibDatesRead read = DateRead(2);
  ASSERT_LT(FormatDateTime(read.LastModified, "yyyy-mm-dd"), "2099");
  ASSERT_EQ(Update(2, Version(2, 1), read), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(2), Version(2, 1));
  // The replacement's own date is taken from the history too, not the master.
  const BibDatesRead replaced = DateRead(2);
  EXPECT_GT(FormatDateTime(replaced.LastModified, "yyyy-mm-dd hh:mm:ss"),
            FormatDateTime(read.LastModified, "yyyy-mm-dd hh:mm:ss"));
  EXPECT_LT(FormatDateTime(replaced.LastModified, "yyyy-mm-dd"), "2099");

  // A cataloguer replaces the record after the run read it: the run's write
  // is refused and the cataloguer's version stays.
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = '2099-06-01 12:00:00' WHERE BIB_ID = 2");
  const BibDatesRead runRead = DateRead(2);
  BatchCatalogingComponent cataloguer(db_.dsn, db_.prefix);
  ASSERT_EQ(cataloguer.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << cataloguer.SignOnText();
  std::string text;
  std::string detail;
  ASSERT_EQ(cataloguer.UpdateBibRecord(2, Version(2, 2), runRead, 1, kHappening, text, detail), kBatchSuccess)
      << detail;
  EXPECT_EQ(Update(2, Version(2, 3), runRead), kBatchUpdatedSinceRead) << detailText_;
  EXPECT_EQ(resultText_, "Record updated since last read");
  EXPECT_EQ(Stored(2), Version(2, 2));
  // Read again, the run's write goes through.
  EXPECT_EQ(Update(2, Version(2, 3), DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(2), Version(2, 3));
}

// Another tool changes the master row alone (its suppression flag and its
// date, no history row) between the read and the write: the write is refused
// and the change kept. A date moved either way, or taken away or given,
// counts, and so does the flag changed with no date moved; read again, the
// record is replaced.
TEST_P(BatchCataloging, AChangeToTheMasterRowAloneIsRefusedWith41) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const std::string master = "UPDATE " + db_.prefix + "BIB_MASTER SET ";
  const struct {
    const char* why;
    std::string before;  // the master row as read
    std::string change;
    bool suppressed;     // the flag after the change
  } cases[] = {
      {"flag and a later date", "", "SUPPRESS_IN_OPAC = 'Y', UPDATE_DATE = '2031-05-05 05:05:05'", true},
      {"an earlier date", "UPDATE_DATE = '2040-01-01 00:00:00'", "UPDATE_DATE = '2031-05-05 05:05:05'", false},
      {"date taken away", "", "SUPPRESS_IN_OPAC = 'Y', UPDATE_DATE = NULL", true},
      {"date given", "UPDATE_DATE = NULL", "SUPPRESS_IN_OPAC = 'Y', UPDATE_DATE = '2031-05-05 05:05:05'", true},
      {"flag set alone", "", "SUPPRESS_IN_OPAC = 'Y'", true},
      {"flag cleared alone", "SUPPRESS_IN_OPAC = 'Y'", "SUPPRESS_IN_OPAC = 'N'", false},
      {"flag set alone, no date", "UPDATE_DATE = NULL", "SUPPRESS_IN_OPAC = 'Y'", true},
  };
  for (const auto& c : cases) {
    Exec(master + "SUPPRESS_IN_OPAC = 'N', UPDATE_DATE = '2030-03-03 03:03:03' WHERE BIB_ID = 2");
    if (!c.before.empty()) Exec(master + c.before + " WHERE BIB_ID = 2");
    const BibDatesRead read = DateRead(2);
    const std::string stored = Stored(2);
    Exec(master + c.change + " WHERE BIB_ID = 2");
    EXPECT_EQ(Update(2, Version(2, 7), read), kBatchUpdatedSinceRead) << c.why << ": " << detailText_;
    EXPECT_EQ(resultText_, "Record updated since last read") << c.why;
    EXPECT_NE(detailText_.find("master row"), std::string::npos) << c.why << ": " << detailText_;
    EXPECT_EQ(Stored(2), stored) << c.why;
    EXPECT_EQ(Reader().BibRecordIsSuppressed(), c.suppressed) << c.why;
    // Read again, the record is replaced with the flag as read.
    ASSERT_EQ(Update(2, Version(2, 7), DateRead(2), 1, kHappening), kBatchSuccess)
        << c.why << ": " << detailText_;
    EXPECT_EQ(Stored(2), Version(2, 7)) << c.why;
    EXPECT_EQ(Reader().BibRecordIsSuppressed(), c.suppressed) << c.why;
  }
}

// Another client changes the record's text between the read and the write
// and adds a history row that is not the newest (a client with a slow
// clock, or one that keeps dates without a time), the master row untouched,
// so that the date of the record's last change stays as read: the whole
// history is compared, and any row added, or taken away, since the read
// refuses the write; the other client's text stays. Read again, the record
// is replaced.
TEST_P(BatchCataloging, AHistoryRowAddedOrGoneSinceTheReadIsRefusedWith41) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const std::string history = db_.prefix + "BIB_HISTORY";
  const std::string insert =
      "INSERT INTO " + history + " (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) ";
  const struct {
    const char* why;
    std::string change;
    std::string detail;
  } cases[] = {
      {"a row dated before the newest", insert + "VALUES (2, '2001-02-03 04:05:06', 'slowclock', 2, 1)",
       "a history row dated 2001-02-03 04:05:06 by slowclock was added since the read"},
      {"a row of a date without a time", insert + "VALUES (2, '2001-02-03', 'dateonly', 2, 1)",
       " by dateonly was added since the read"},
      {"a row without a date", insert + "VALUES (2, NULL, 'nodate', 2, 1)",
       "a history row with no date by nodate was added since the read"},
      {"a second row like the newest",
       insert + "SELECT BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID FROM " + history +
           " WHERE BIB_ID = 2 AND ACTION_DATE = (SELECT MAX(ACTION_DATE) FROM " + history + " WHERE BIB_ID = 2)",
       " by " + db_.writeUser + " was added since the read"},
      {"the operator of the row of the record's creation altered",
       "UPDATE " + history + " SET OPERATOR_ID = 'altered' WHERE BIB_ID = 2 AND ACTION_TYPE_ID = 1",
       " was changed since the read: it is now dated "},
      {"the date of a row altered",
       "UPDATE " + history + " SET ACTION_DATE = '2001-01-01 00:00:00' WHERE BIB_ID = 2 AND OPERATOR_ID = 'slowclock'",
       "a history row dated 2001-02-03 04:05:06 by slowclock was changed since the read: it is now dated 2001-01-01 "
       "00:00:00 by slowclock"},
      // Nothing of one row left in the other: one taken away, one added.
      {"a row replaced by one with nothing of it",
       "UPDATE " + history + " SET ACTION_DATE = '1999-09-09 09:09:09', OPERATOR_ID = 'newcomer' WHERE BIB_ID = 2 AND "
                             "OPERATOR_ID = 'nodate'",
       "a history row with no date by nodate was removed and a history row dated 1999-09-09 09:09:09 by newcomer "
       "added since the read"},
      {"the row of the record's creation taken away", "DELETE FROM " + history + " WHERE BIB_ID = 2 AND ACTION_TYPE_ID = 1",
       " was removed since the read"},
  };
  // The record has been changed once: its newest row is a change, dated now.
  int version = 0;
  ASSERT_EQ(Update(2, Version(2, ++version), DateRead(2)), kBatchSuccess) << detailText_;
  for (const auto& c : cases) {
    const BibDatesRead read = DateRead(2);
    const std::string theirs = MakeRecord({{"001", "rec2"},
                                           {"008", "240115s2024    xxu           000 0 eng d"},
                                           {"035", "  $a(OCoLC)2999"},
                                           {"245", "10$aTitle 2 as another client left it."},
                                           {"590", "  $aA note of " + std::string(c.why) + "."}});
    writer_->Execute("DELETE FROM " + db_.prefix + "BIB_DATA WHERE BIB_ID = 2");
    long long seqnum = 0;
    for (std::string_view segment : RecordSegments(theirs, kBibSegmentLength)) {
      writer_->Insert("BIB_DATA", {"BIB_ID", "SEQNUM", "RECORD_SEGMENT"},
                      {SqlValue(2LL), SqlValue(++seqnum), SqlValue(SqlRaw{std::string(segment)})});
    }
    Exec(c.change);
    // What the other checks see has not moved.
    const BibDatesRead after = DateRead(2);
    EXPECT_EQ(after.LastModified, read.LastModified) << c.why;
    EXPECT_EQ(after.MasterUpdated, read.MasterUpdated) << c.why;
    EXPECT_EQ(after.Suppressed, read.Suppressed) << c.why;

    const std::string mine = Version(2, ++version);
    EXPECT_EQ(Update(2, mine, read), kBatchUpdatedSinceRead) << c.why << ": " << detailText_;
    EXPECT_NE(detailText_.find(c.detail), std::string::npos) << c.why << ": " << detailText_;
    EXPECT_EQ(Stored(2), theirs) << c.why;
    ASSERT_EQ(Update(2, mine, DateRead(2)), kBatchSuccess) << c.why << ": " << detailText_;
    EXPECT_EQ(Stored(2), mine) << c.why;
  }
}

// The master's date and the history read in one query are those read
// apart: a record with its row of creation alone, one with undated,
// date-only and twin rows, one with no history at all, a history without
// its master row, and no record number. The operator's session, signed on,
// reads them as the reader does.
TEST_P(BatchCataloging, TheMasterDateAndHistoryReadTogetherAreThoseReadApart) {
  {
    std::optional<std::optional<DateTimeValue>> master;
    std::optional<BibHistoryRows> rows;
    EXPECT_FALSE(Component().ReadDatesBeforeRecord(1, master, rows)) << "not signed on";
  }
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const std::string history = db_.prefix + "BIB_HISTORY";
  const std::string insert =
      "INSERT INTO " + history + " (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES ";
  Exec(insert + "(2, NULL, 'nodate', 2, 1)");
  Exec(insert + "(2, '2001-02-03', 'dateonly', 2, NULL)");
  Exec(insert + "(2, '2030-01-01 00:00:00', 'twin', 2, 1)");
  Exec(insert + "(2, '2030-01-01 00:00:00', 'twin', 2, 1)");
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL WHERE BIB_ID = 2");
  Exec("DELETE FROM " + history + " WHERE BIB_ID = 3");
  Exec(insert + "(9, '2030-01-01 00:00:00', 'orphan', 2, 1)");
  const struct {
    std::string bibId;
    std::size_t rows;
  } cases[] = {{"1", 1}, {"2", 5}, {"3", 0}, {"9", 1}, {"2x", 0}};
  for (const auto& c : cases) {
    int set = 0;
    std::optional<std::optional<DateTimeValue>> master;
    std::optional<BibHistoryRows> together;
    ReadBibMasterDateAndHistory(Reader(), set, c.bibId, master, together);
    std::optional<DateTimeValue> masterApart;
    const bool masterFound = ReadBibMasterDate(Reader(), set, c.bibId, masterApart);
    BibHistoryRows apart;
    const bool historyRead = ReadBibHistory(Reader(), set, c.bibId, apart);
    EXPECT_EQ(master.has_value(), masterFound) << c.bibId;
    if (master) {
      EXPECT_EQ(*master, masterApart) << c.bibId;
    }
    ASSERT_EQ(together.has_value(), historyRead) << c.bibId;
    if (together) {
      EXPECT_EQ(*together, apart) << c.bibId;
      EXPECT_EQ(together->size(), c.rows) << c.bibId;
    }
    if (c.bibId == "2x") continue;  // no record number to bind
    std::optional<std::optional<DateTimeValue>> sessionMaster;
    std::optional<BibHistoryRows> sessionHistory;
    ASSERT_TRUE(Component().ReadDatesBeforeRecord(std::stoi(c.bibId), sessionMaster, sessionHistory)) << c.bibId;
    EXPECT_EQ(sessionMaster, master) << c.bibId;
    EXPECT_EQ(sessionHistory, together) << c.bibId;
  }
  // The read left nothing open: another writer changes a record at once.
  Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = NULL WHERE BIB_ID = 1");
}

// A replacement leaves the master row's suppression flag as it stood, octet
// for octet, whatever the flag it is given: the run does not set out to
// hide or show a record. The record reads as it did (anything but N or n
// hides it).
TEST_P(BatchCataloging, AReplacementLeavesTheSuppressionFlagAsItStood) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  OdbcSession session;
  session.Connect(db_.dsn, db_.user, db_.password);
  const auto flag = [&]() -> std::optional<std::string> {
    const std::vector<OdbcRow> rows =
        session.Query("SELECT SUPPRESS_IN_OPAC FROM " + db_.prefix + "BIB_MASTER WHERE BIB_ID = 2");
    session.Rollback();
    return rows.empty() ? std::optional<std::string>("(no row)") : rows.front()[0];
  };
  const struct {
    const char* value;  // as SQL
    std::optional<std::string> stored;  // without the blanks an engine pads a CHAR(1) with
    bool suppressed;
  } cases[] = {
      {"NULL", std::nullopt, true}, {"''", "", true},     {"' '", "", true},     {"'x'", "x", true},
      {"'n'", "n", false},          {"'N'", "N", false},  {"'Y'", "Y", true},    {"'y'", "y", true},
  };
  int version = 0;
  for (const auto& c : cases) {
    Exec("UPDATE " + db_.prefix + "BIB_MASTER SET SUPPRESS_IN_OPAC = " + c.value + " WHERE BIB_ID = 2");
    const std::optional<std::string> before = flag();
    ASSERT_EQ(before ? std::optional<std::string>(Trim(*before)) : std::nullopt, c.stored) << c.value;
    const BibDatesRead read = DateRead(2);
    ASSERT_EQ(read.Suppressed, c.suppressed) << c.value;
    for (int time = 1; time <= 2; ++time) {
      const std::string next = Version(2, ++version);
      ASSERT_EQ(Update(2, next, DateRead(2), 1, kHappening), kBatchSuccess) << c.value << ": " << detailText_;
      EXPECT_EQ(Stored(2), next) << c.value;
      EXPECT_EQ(flag(), before) << c.value << ", replacement " << time;
      EXPECT_EQ(Reader().BibRecordIsSuppressed(), c.suppressed) << c.value;
    }
  }
}

// A history row without a date is no change on either engine: the record
// read with one is dated by its dated rows, and a real change after the read
// is still refused (PostgreSQL would sort the undated row first and miss it).
TEST_P(BatchCataloging, AnUndatedHistoryRowOrdersAlikeOnBothEngines) {
  FixedClock clock(DateTimeValue{2030, 2, 2, 1, 0, 0});
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const std::string history =
      "INSERT INTO " + db_.prefix +
      "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (1, ";
  const BibDatesRead created = DateRead(1);
  Exec(history + "NULL, 'someone', 2, 1)");
  const BibDatesRead read = DateRead(1);
  EXPECT_EQ(read.LastModified, created.LastModified);
  Exec(history + "'2030-02-02 02:02:02', 'someone', 2, 1)");
  Exec(history + "NULL, 'someone', 2, 1)");
  clock.Set(DateTimeValue{2030, 2, 2, 2, 2, 2});
  EXPECT_EQ(Update(1, Version(1, 1), read), kBatchUpdatedSinceRead) << detailText_;
  EXPECT_EQ(Stored(1), Version(1, 0));
  const BibDatesRead again = DateRead(1);
  EXPECT_EQ(again.LastModified, (DateTimeValue{2030, 2, 2, 2, 2, 2}));
  EXPECT_EQ(Update(1, Version(1, 1), again), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(1), Version(1, 1));
  EXPECT_EQ(DateRead(1).LastModified, (DateTimeValue{2030, 2, 2, 2, 2, 3}));
}

// No replacement is dated ahead of the clock. A history row at most a
// minute ahead (changes one after another within a second, a clock a little
// out) still dates the change one second after it; a row further ahead (two
// hours, a day, a date read wrongly: "50" as 2050) leaves the record as it
// is, refused with its date, and nothing of it is written; up to 26 hours
// ahead, the words name a client's clock in another zone as the likely cause.
TEST_P(BatchCataloging, AHistoryRowFarAheadOfTheClockLeavesTheRecordAsItIs) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  const ScopedTimeZone zone("UTC");
  FixedClock clock(DateTimeValue{2030, 6, 1, 12, 0, 0});
  const std::string history =
      "INSERT INTO " + db_.prefix +
      "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (";
  const auto historyRows = [this](int bibId) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = " + std::to_string(bibId),
                        set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1) : std::string("none");
  };

  Exec(history + "1, '2030-06-01 12:01:00', 'someone', 2, 1)");  // a minute ahead, not more
  ASSERT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchSuccess) << detailText_;
  EXPECT_EQ(DateRead(1).LastModified, (DateTimeValue{2030, 6, 1, 12, 1, 1}));
  EXPECT_EQ(Stored(1), Version(1, 1));

  // No further ahead than a zone's clock can be (UTC+14, a minute fast),
  // a client east of the library is the likely cause.
  const std::string anotherZone =
      " (most likely a save by a client whose clock keeps the time of a zone east of the one this program runs in)";
  const struct {
    int bibId;
    const char* row;  // the newest history row's date
    std::string sql;  // what puts it there
    bool anotherZone;
  } cases[] = {
      {2, "2030-06-01 12:01:01", history + "2, '2030-06-01 12:01:01', 'someone', 2, 1)", true},
      {2, "2030-06-01 14:00:00", history + "2, '2030-06-01 14:00:00', 'someone', 2, 1)", true},
      {2, "2030-06-02 02:00:00", history + "2, '2030-06-02 02:00:00', 'someone', 2, 1)", true},
      {2, "2030-06-02 02:01:00", history + "2, '2030-06-02 02:01:00', 'someone', 2, 1)", true},
      {2, "2030-06-02 02:01:01", history + "2, '2030-06-02 02:01:01', 'someone', 2, 1)", false},
      {2, "2030-06-02 12:00:00", history + "2, '2030-06-02 12:00:00', 'someone', 2, 1)", false},
      {2, "2030-06-02 14:00:00", history + "2, '2030-06-02 14:00:00', 'someone', 2, 1)", false},
      {2, "2050-01-01 00:00:00", history + "2, '2050-01-01 00:00:00', 'someone', 2, 1)", false},
      // Created "in 2050" (a two-digit year of its 008 read so), never changed.
      {3, "2050-01-01 00:00:00",
       "UPDATE " + db_.prefix + "BIB_HISTORY SET ACTION_DATE = '2050-01-01 00:00:00' WHERE BIB_ID = 3", false},
  };
  for (const auto& c : cases) {
    Exec(c.sql);
    const std::string before = StoredAsItIs(c.bibId);
    const std::string rows = historyRows(c.bibId);
    const std::string refusal = std::string(kHistoryAheadOfClock) + c.row +
                                ", more than a minute ahead of the clock (2030-06-01 12:00:00); the record is left "
                                "as it is rather than dated after that row" +
                                (c.anotherZone ? anotherZone : "");
    // A test run's check forecasts the refusal.
    EXPECT_EQ(Check(c.bibId, Version(c.bibId, 1), DateRead(c.bibId)), kBatchCannotUpdate) << c.row << detailText_;
    EXPECT_EQ(detailText_, refusal) << c.row;
    EXPECT_EQ(Update(c.bibId, Version(c.bibId, 1), DateRead(c.bibId)), kBatchCannotUpdate) << c.row << detailText_;
    EXPECT_EQ(detailText_, refusal) << c.row;
    EXPECT_EQ(StoredAsItIs(c.bibId), before) << c.row;
    EXPECT_EQ(historyRows(c.bibId), rows) << c.row;
    EXPECT_EQ(Component().WrittenRecord(), "") << c.row;
    EXPECT_TRUE(Component().SignedOn()) << c.row;
  }
}

// The server ends the writer's session between two replacements (here for
// being idle; an administrator or a restart alike): the next replacement
// finds the connection lost, whatever the driver answers first, and signs
// off; the record is whole.
TEST_P(BatchCataloging, ASessionEndedBetweenReplacementsIsALostConnection) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "the embedded SQLite catalogue has no sessions to end";
  // The writer's session, once it has written a history row, names itself
  // and is ended by the server as soon as it is idle.
  const std::string& p = db_.prefix;
  Exec("CREATE TABLE " + p + "WRITER_SESSION (PID INTEGER)");
  Exec("CREATE FUNCTION " + p + "end_when_idle() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ BEGIN " +
       "INSERT INTO " + p + "WRITER_SESSION VALUES (pg_backend_pid()); " +
       "PERFORM set_config('idle_session_timeout', '50', false); RETURN NEW; END $$");
  Exec("CREATE TRIGGER end_when_idle AFTER INSERT ON " + p + "BIB_HISTORY FOR EACH ROW EXECUTE FUNCTION " + p +
       "end_when_idle()");
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  ASSERT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchSuccess) << detailText_;
  Exec("DROP TRIGGER end_when_idle ON " + p + "BIB_HISTORY");
  const BibDatesRead read = DateRead(2);
  OdbcSession watcher;
  watcher.Connect(db_.dsn, db_.user, db_.password);
  const std::string alive = "SELECT COUNT(*) FROM pg_stat_activity WHERE pid IN (SELECT PID FROM " + p +
                            "WRITER_SESSION)";
  bool ended = false;
  for (int tries = 0; tries < 400 && !ended; ++tries) {
    const std::vector<OdbcRow> rows = watcher.Query(alive);
    watcher.Rollback();
    ended = !rows.empty() && rows.front()[0].value_or("") == "0";
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(ended) << "the server did not end the writer's session";

  EXPECT_EQ(Update(2, Version(2, 1), read), kBatchCannotConnect) << detailText_;
  EXPECT_FALSE(Component().SignedOn());
  EXPECT_NE(Component().SignOnText().find("lost"), std::string::npos) << Component().SignOnText();
  EXPECT_EQ(Stored(2), Version(2, 0));
  // Signed on again, the component writes again.
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  EXPECT_EQ(Update(2, Version(2, 1), DateRead(2)), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(2), Version(2, 1));
}

// The connection is lost after the commit was sent and before its answer
// came (forced here just after the commit): the catalogue is looked at
// through a new connection. Where the server tells that the unit of work
// was committed (PostgreSQL), the replacement is reported as made, also
// when another writer changed the record after it, the component signed
// off all the same. The embedded SQLite catalogue does not tell: its text
// and its history row there may be another session's of the same operator,
// so the record may have been replaced, as when nothing can be found out
// within the limit (tried again on the way). A commit never sent is known
// not to have been made. SQLite shows the looking only: its commit is a
// call in the run's own process, whose answer no network can lose.
TEST_P(BatchCataloging, ACommitWhoseAnswerIsLostIsLookedForAfterwards) {
  const bool told = GetParam() == Engine::PostgreSQL;
  const std::string cannotTell =
      "; the answer to the commit was lost; whether the catalogue committed the replacement could not be found out: ";
  const struct {
    const char* why;
    const char* step;   // where the connection goes
    bool database;      // lost as the driver says it, else another failure
    bool looks;         // the new connection can look
    bool changedAfter;  // another writer replaces the record before the look
    int code;
    bool replaced;      // the catalogue holds the new version
    bool mayHave;
    std::string words;
  } cases[] = {
      {"answer lost, found replaced", "answer", true, true, false, told ? kBatchSuccess : kBatchCannotConnect, true,
       !told,
       told ? "; the answer to the commit was lost; the catalogue committed the replacement: a new connection found it "
              "committed, with its text and its history row there"
            : cannotTell + "a new connection found a history row dated "},
      {"answer lost to another failure, found replaced", "answer", false, true, false,
       told ? kBatchSuccess : kBatchCannotConnect, true, !told,
       told ? "; the answer to the commit was lost; the catalogue committed the replacement" : cannotTell},
      {"answer lost, changed by another writer after it", "answer", true, true, true,
       told ? kBatchSuccess : kBatchCannotConnect, true, !told,
       told ? "; the answer to the commit was lost; the catalogue committed the replacement: a new connection found it "
              "committed, and the record changed by another writer since (a history row dated "
            : cannotTell + "a new connection found a history row dated "},
      {"answer lost, no new connection", "answer", true, false, false, kBatchCannotConnect, true, true, cannotTell},
      {"commit never sent", "commit", true, false, false, kBatchCannotConnect, false, false, ""},
  };
  int version = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(SignOn(), kBatchSuccess) << c.why;
    // Tried again every tenth of a second; a look that cannot tell is given
    // up after ten seconds (more than a connection takes on a busy machine),
    // one that can has time.
    Component().SetRecheckLimitForTesting(std::chrono::milliseconds(c.looks ? 15000 : 10000),
                                          std::chrono::milliseconds(100));
    const std::string theirs = Version(2, 90 + version);
    int tries = 0;
    Component().SetStepHookForTesting([&](std::string_view step) {
      if (step == c.step) {
        if (c.database) throw OdbcFailure("08S01", "forced: server closed the connection unexpectedly");
        throw std::runtime_error("forced: no answer");
      }
      if (step != "recheck") return;
      ++tries;
      if (!c.looks) throw OdbcFailure("08001", "no server to reach");
      if (c.changedAfter && tries == 1) {
        BatchCatalogingComponent other(db_.dsn, db_.prefix);
        ASSERT_EQ(other.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << other.SignOnText();
        std::string text;
        std::string detail;
        ASSERT_EQ(other.UpdateBibRecord(2, theirs, DateRead(2), 1, kHappening, text, detail), kBatchSuccess)
            << detail;
      }
    });
    const std::string before = StoredAsItIs(2);
    const std::string next = Version(2, ++version);
    EXPECT_EQ(Update(2, next, DateRead(2)), c.code) << c.why << ": " << detailText_;
    Component().SetStepHookForTesting(nullptr);
    EXPECT_FALSE(Component().SignedOn()) << c.why;
    EXPECT_EQ(Component().MayHaveReplaced(), c.mayHave) << c.why;
    // The failure first, then what was found.
    EXPECT_EQ(detailText_.rfind("forced: ", 0), 0u) << c.why << ": " << detailText_;
    EXPECT_NE(detailText_.find(c.words), std::string::npos) << c.why << ": " << detailText_;
    // A look that cannot tell was made more than once.
    if (!c.looks && std::string(c.step) == "answer") {
      EXPECT_GT(tries, 1) << c.why;
    }
    if (c.changedAfter) {
      EXPECT_EQ(Stored(2), theirs) << c.why;
    } else if (c.replaced) {
      EXPECT_EQ(Stored(2), next) << c.why;
    } else {
      EXPECT_EQ(StoredAsItIs(2), before) << c.why;
    }
    EXPECT_EQ(Component().WrittenRecord() == "", c.code != kBatchSuccess) << c.why;
    if (c.code == kBatchSuccess && !c.changedAfter) {
      EXPECT_EQ(Component().WrittenRecord(), StoredAsItIs(2)) << c.why;
    }
  }
}

// The same with a real connection that drops between the COMMIT and its
// answer: a proxy in front of the server passes the COMMIT on and closes
// the client's side at once (the server commits), or closes both sides
// before the COMMIT goes (the server never commits); afterwards it takes new
// connections, refuses them, refuses them for a second, takes them and
// never answers, or never answers for a while and then takes them again.
// Before the look, another writer may act: a session of the same operator
// that replaces the record in the same second (its history row like this
// write's own), one that adds only such a row, that row and then a third
// writer's replacement, or a writer that replaces the record after this
// write landed. The server's word on the unit of work decides; a look that
// gets no answer ends within its limit, and a try that gets none gives way
// to the next within its own.
TEST_P(BatchCataloging, ACommitWhoseAnswerTheNetworkLoses) {
  if (GetParam() != Engine::PostgreSQL) {
    GTEST_SKIP() << "the embedded SQLite catalogue has no connection to lose: its commit is a call in the run's own "
                    "process";
  }
  using AtCommit = CommitDroppingProxy::AtCommit;
  using After = CommitDroppingProxy::AfterTheDrop;
  enum class Other {
    None,
    SameSecondReplacement,
    SameSecondRowAlone,
    SameSecondRowThenLaterReplacement,
    LaterReplacement,
    HoldsTheRecord,  // a writer holds the record's master row all the while
  };
  // A look whose new connections are all refused tries again until its
  // limit: one refused connection may take seconds on a loaded machine, so
  // the limit leaves room for several on a machine as loaded as may be.
  constexpr int kRefusedLookMs = 20000;
  const struct {
    const char* why;
    AtCommit atCommit;
    After after;
    Other other;
    int code;
    bool mine;      // the catalogue holds this write's text
    bool theirs;    // the catalogue holds the other writer's text
    int rowsAdded;  // history rows
    bool mayHave;
    const char* words;
    // Time for a look that gets its answers, which it does not wait out:
    // enough for another writer's whole sign-on and write inside its first
    // try on a machine as loaded as may be.
    int limitMs = 120000;
  } cases[] = {
      {"committed, then found", AtCommit::PassItThenDrop, After::Take, Other::None, kBatchSuccess, true, false, 1,
       false,
       "; the answer to the commit was lost; the catalogue committed the replacement: a new connection found it "
       "committed, with its text and its history row there"},
      {"committed, no new connection", AtCommit::PassItThenDrop, After::Refuse, Other::None, kBatchCannotConnect, true,
       false, 1, true,
       "; the answer to the commit was lost; whether the catalogue committed the replacement could not be found "
       "out: ", kRefusedLookMs},
      {"committed, new connections refused for a second", AtCommit::PassItThenDrop, After::RefuseForABreak,
       Other::None, kBatchSuccess, true, false, 1, false, "the catalogue committed the replacement"},
      {"committed, a new connection taken and never answered", AtCommit::PassItThenDrop, After::TakeAndNeverAnswer,
       Other::None, kBatchCannotConnect, true, false, 1, true,
       "; the answer to the commit was lost; whether the catalogue committed the replacement could not be found "
       "out: ", 3000},
      {"committed, new connections never answered for three seconds", AtCommit::PassItThenDrop,
       After::TakeAndNeverAnswerForABreak, Other::None, kBatchSuccess, true, false, 1, false,
       "the catalogue committed the replacement: a new connection found it committed"},
      {"committed, then replaced by another writer", AtCommit::PassItThenDrop, After::Take, Other::LaterReplacement,
       kBatchSuccess, false, true, 2, false,
       "the catalogue committed the replacement: a new connection found it committed, and the record changed by "
       "another writer since"},
      {"never committed, found as it was", AtCommit::DropItUnsent, After::Take, Other::None, kBatchCannotConnect,
       false, false, 0, false,
       "; the answer to the commit was lost; the catalogue did not commit the replacement: a new connection found "
       "no history row of it"},
      {"never committed, no new connection", AtCommit::DropItUnsent, After::Refuse, Other::None, kBatchCannotConnect,
       false, false, 0, true,
       "; the answer to the commit was lost; whether the catalogue committed the replacement could not be found "
       "out: ", kRefusedLookMs},
      // The server's own time-out ends the look's wait for the record, and
      // says so, however long its connection took.
      {"committed, the record held by another writer all the while", AtCommit::PassItThenDrop, After::Take,
       Other::HoldsTheRecord, kBatchCannotConnect, true, false, 1, true, "due to statement timeout (", 10000},
      {"never committed, the same operator replaces it in the same second", AtCommit::DropItUnsent, After::Take,
       Other::SameSecondReplacement, kBatchCannotConnect, false, true, 1, false,
       "the catalogue did not commit the replacement: a new connection found it rolled back; a history row dated "},
      {"never committed, the same operator adds a row in the same second", AtCommit::DropItUnsent, After::Take,
       Other::SameSecondRowAlone, kBatchCannotConnect, false, false, 1, false,
       ", like its own, is another session's"},
      {"never committed, the same operator adds a row in the same second, a third writer replaces it",
       AtCommit::DropItUnsent, After::Take, Other::SameSecondRowThenLaterReplacement, kBatchCannotConnect, false, true,
       2, false, "the catalogue did not commit the replacement: a new connection found it rolled back"},
  };
  OdbcSession session;
  session.Connect(db_.dsn, db_.user, db_.password);
  const auto historyRows = [&] {
    const std::vector<OdbcRow> rows =
        session.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = 2");
    session.Rollback();
    return std::stoi(rows.front()[0].value_or("0"));
  };
  OdbcSession holder;
  holder.Connect(db_.dsn, db_.user, db_.password);
  holder.SetAutoCommit(false);
  int version = 0;
  int day = 0;
  for (const auto& c : cases) {
    // A clock of its own for each case: this write, and a writer of the
    // same second, date their rows at it.
    const DateTimeValue now{2031, 1, ++day, 12, 0, 0};
    FixedClock clock(now);
    CommitDroppingProxy proxy(db_.proxyFolder, db_.serverPort, c.atCommit, 1, c.after,
                              std::chrono::seconds(c.after == After::TakeAndNeverAnswerForABreak ? 3 : 1));
    BatchCatalogingComponent writer(db_.proxyDsn, db_.prefix);
    ASSERT_EQ(writer.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << c.why << ": " << writer.SignOnText();
    // Another writer acts inside the first try: that try may take all of
    // the look's time, however loaded the machine, rather than give way to
    // a second try that would read before the other writer has written.
    const bool writesInTheTry = c.other != Other::None && c.other != Other::HoldsTheRecord;
    writer.SetRecheckLimitForTesting(std::chrono::milliseconds(c.limitMs), std::chrono::milliseconds(200),
                                     writesInTheTry ? std::chrono::milliseconds(c.limitMs)
                                                    : std::chrono::milliseconds(BatchCatalogingComponent::kRecheckTryLimit));
    const std::string theirs = Version(2, 50 + day);
    int tries = 0;
    writer.SetStepHookForTesting([&](std::string_view step) {
      if (step != "recheck" || ++tries > 1) return;
      if (c.other == Other::SameSecondRowAlone || c.other == Other::SameSecondRowThenLaterReplacement) {
        Exec("INSERT INTO " + db_.prefix +
             "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (2, '" +
             FormatDateTime(now, "yyyy-mm-dd hh:mm:ss") + "', '" + db_.writeUser + "', 2, " +
             std::to_string(kHappening) + ")");
      }
      if (c.other == Other::HoldsTheRecord) {
        holder.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 2");
      } else if (c.other == Other::SameSecondRowThenLaterReplacement) {
        // Dated a second after that row, the newest.
        BatchCatalogingComponent third(db_.dsn, db_.prefix);
        ASSERT_EQ(third.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << third.SignOnText();
        std::string text;
        std::string detail;
        ASSERT_EQ(third.UpdateBibRecord(2, theirs, DateRead(2), 1, kHappening, text, detail), kBatchSuccess)
            << c.why << ": " << detail;
      } else if (c.other == Other::SameSecondReplacement || c.other == Other::LaterReplacement) {
        BatchCatalogingComponent other(db_.dsn, db_.prefix);
        ASSERT_EQ(other.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << other.SignOnText();
        std::string text;
        std::string detail;
        ASSERT_EQ(other.UpdateBibRecord(2, theirs, DateRead(2), 1, kHappening, text, detail), kBatchSuccess)
            << c.why << ": " << detail;
      }
    });
    const std::string before = StoredAsItIs(2);
    const int rowsBefore = historyRows();
    const std::string next = Version(2, ++version);
    std::string text;
    std::string detail;
    EXPECT_EQ(writer.UpdateBibRecord(2, next, DateRead(2), 1, kHappening, text, detail), c.code)
        << c.why << ": " << detail;
    holder.Rollback();
    // The driver's message keeps no separator of its own before the count.
    EXPECT_EQ(detail.find("; ("), std::string::npos) << c.why << ": " << detail;
    WaitForUnitsOfWorkToEnd(db_);
    EXPECT_TRUE(proxy.Dropped()) << c.why;
    EXPECT_EQ(proxy.Commits(), 1) << c.why;
    EXPECT_EQ(proxy.Fault(), "") << c.why;
    EXPECT_FALSE(writer.SignedOn()) << c.why;
    EXPECT_EQ(writer.MayHaveReplaced(), c.mayHave) << c.why;
    EXPECT_NE(detail.find(c.words), std::string::npos) << c.why << ": " << detail;
    // Tried again while new connections were refused, and found once they
    // were taken again.
    if (c.after == After::Refuse) {
      EXPECT_NE(detail.find(" tries in "), std::string::npos) << c.why << ": " << detail;
    }
    if (c.after == After::RefuseForABreak) {
      EXPECT_GE(proxy.ConnectionsAfterTheDrop(), 1) << c.why;
    }
    EXPECT_EQ(Undated(StoredAsItIs(2)), c.mine ? next : c.theirs ? theirs : Undated(before)) << c.why;
    EXPECT_EQ(historyRows(), rowsBefore + c.rowsAdded) << c.why;
    EXPECT_EQ(writer.WrittenRecord() == "", c.code != kBatchSuccess) << c.why;
    writer.SetStepHookForTesting(nullptr);
  }
}

// Two writers that read the record at the same time: the second one checks
// while the first one's replacement is still open, and must wait for it and
// then be refused, not pass its check on the old dates and write over it.
TEST_P(BatchCataloging, SecondWriterOfTheSameReadIsRefusedWith41) {
  ASSERT_EQ(SignOn(), kBatchSuccess);
  BatchCatalogingComponent second(db_.dsn, db_.prefix);
  ASSERT_EQ(second.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess) << second.SignOnText();
  const BibDatesRead read = DateRead(1);
  reader_.reset();  // no open reads while the writers work

  std::promise<void> secondAtLock;
  second.SetStepHookForTesting([&secondAtLock](std::string_view step) {
    if (step == "lock") secondAtLock.set_value();
  });
  int secondCode = -1;
  std::string secondDetail;
  std::thread secondWriter;
  Component().SetStepHookForTesting([&](std::string_view step) {
    if (step != "segments") return;
    // The first writer has passed its check and holds its unit of work open.
    secondWriter = std::thread([&] {
      std::string text;
      secondCode = second.UpdateBibRecord(1, Version(1, 2), read, 1, kHappening, text, secondDetail);
    });
    secondAtLock.get_future().wait();
    WaitUntilAWriterWaitsOn(db_);
  });
  EXPECT_EQ(Update(1, Version(1, 1), read), kBatchSuccess) << detailText_;
  Component().SetStepHookForTesting(nullptr);
  secondWriter.join();
  EXPECT_EQ(secondCode, kBatchUpdatedSinceRead) << secondDetail;
  EXPECT_EQ(Stored(1), Version(1, 1));
  // One replacement in the history, the first writer's.
  OdbcSession session;
  session.Connect(db_.dsn, db_.user, db_.password);
  const std::vector<OdbcRow> rows =
      session.Query("SELECT COUNT(*) FROM " + db_.prefix + "BIB_HISTORY WHERE BIB_ID = 1 AND ACTION_TYPE_ID = 2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front()[0].value_or(""), "1");
}

TEST_P(BatchCataloging, RefusedTextsAndValuesChangeNothing) {
  ASSERT_EQ(SignOn(), kBatchSuccess);
  const BibDatesRead read = DateRead(1);
  std::string marc8 = Version(1, 1);
  marc8[9] = ' ';
  struct Case {
    const char* why;
    int bibId;
    std::string text;
    int library;
    int location;
    int code;
  } cases[] = {
      {"no leader", 1, "0012", 1, kHappening, kBatchNoLeader},
      {"not MARC", 1, std::string(80, 'x'), 1, kHappening, kBatchNotMarc},
      {"length", 1, Version(1, 1) + "x", 1, kHappening, kBatchLeaderLengthIncorrect},
      {"MARC-8", 1, marc8, 1, kHappening, kBatchStructureIncorrect},
      {"no 001", 1, MakeRecord({{"245", "10$aThe title of a record."}}), 1, kHappening, kBatchNo001},
      {"two 001", 1, MakeRecord({{"001", "a"}, {"001", "b"}, {"245", "10$aThe title of a record."}}), 1, kHappening, kBatchMoreThanOne001},
      {"no 245 $a", 1, MakeRecord({{"001", "a"}, {"245", "10$bThe title of a record."}}), 1, kHappening, kBatchNo245a},
      {"authority", 1, MakeRecord({{"001", "a"}, {"245", "10$aThe title of a record."}}, "nz  a"), 1, kHappening, kBatchWrongRecordType},
      {"no such record", 99, Version(1, 1), 1, kHappening, kBatchRecordNumberNotValid},
      {"record number 0", 0, Version(1, 1), 1, kHappening, kBatchRecordNumberNotValid},
      {"negative record number", -1, Version(1, 1), 1, kHappening, kBatchRecordNumberNotValid},
      {"no such library", 1, Version(1, 1), 9, kHappening, kBatchOwningLibraryNotValid},
      {"no such location", 1, Version(1, 1), 1, 99, kBatchCatalogingLocationNotValid},
      {"no location", 1, Version(1, 1), 1, 0, kBatchCatalogingLocationNotValid},
      {"not a cataloguing location", 1, Version(1, 1), 1, 2, kBatchCatalogingLocationNotValid},
  };
  for (const Case& c : cases) {
    // A test run's check refuses as the write does, in the same words.
    EXPECT_EQ(Check(c.bibId, c.text, read, c.library, c.location), c.code) << c.why << ": " << detailText_;
    const std::string checked = detailText_;
    EXPECT_EQ(Update(c.bibId, c.text, read, c.library, c.location), c.code) << c.why << ": " << detailText_;
    EXPECT_EQ(resultText_, UtliMiscNonUtf8::BatchReturnCodeText(c.code)) << c.why;
    EXPECT_EQ(detailText_, checked) << c.why;
  }
  EXPECT_EQ(Stored(1), Version(1, 0));
  EXPECT_EQ(Search(Reader(), 1001), "");
  // Nothing was left half done: the next update goes through.
  EXPECT_EQ(Update(1, Version(1, 1), read), kBatchSuccess) << detailText_;
}

// A check that passes writes nothing: the record, its history, its index
// and its master row stay as they were, and the write that follows is made
// as the check said. A record changed since the read is refused by the
// check as by the write.
TEST_P(BatchCataloging, ACheckMakesTheChecksOfTheWriteAndWritesNothing) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  FixedClock clock(DateTimeValue{2030, 6, 1, 12, 0, 0});
  const auto rows = [this](const std::string& table) {
    int set = 0;
    Reader().ExecuteSQL("SELECT COUNT(*) FROM " + db_.prefix + table + " WHERE BIB_ID = 1", set);
    return Reader().GetNextRow(set) ? Reader().CurrentRow(set, 1) : std::string("none");
  };
  const BibDatesRead read = DateRead(1);
  const std::string before = StoredAsItIs(1);
  const std::string history = rows("BIB_HISTORY");
  const std::string index = rows("BIB_INDEX");
  ASSERT_EQ(Check(1, Version(1, 1), read), kBatchSuccess) << detailText_;
  EXPECT_EQ(detailText_, "record 1 would be replaced, dated 2030-06-01 12:00:00");
  EXPECT_EQ(resultText_, UtliMiscNonUtf8::BatchReturnCodeText(kBatchSuccess));
  EXPECT_EQ(Component().WrittenRecord(), "");
  EXPECT_EQ(StoredAsItIs(1), before);
  EXPECT_EQ(rows("BIB_HISTORY"), history);
  EXPECT_EQ(rows("BIB_INDEX"), index);
  EXPECT_EQ(DateRead(1).LastModified, read.LastModified);
  EXPECT_EQ(DateRead(1).MasterUpdated, read.MasterUpdated);
  // Checked again, the same; the write then goes through, and a check with
  // the old read is refused with 41 as the write is.
  ASSERT_EQ(Check(1, Version(1, 1), read), kBatchSuccess) << detailText_;
  ASSERT_EQ(Update(1, Version(1, 1), read), kBatchSuccess) << detailText_;
  EXPECT_EQ(Stored(1), Version(1, 1));
  EXPECT_EQ(Check(1, Version(1, 2), read), kBatchUpdatedSinceRead) << detailText_;
  EXPECT_EQ(Stored(1), Version(1, 1));
}

TEST_P(BatchCataloging, UpdateWithoutSignOn) {
  EXPECT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchCannotConnect);
  EXPECT_EQ(detailText_, "not signed on");
  EXPECT_EQ(Stored(1), Version(1, 0));
}

TEST_P(BatchCataloging, SignOnRefusals) {
  // Unknown data source.
  BatchCatalogingComponent nowhere("tamsel_no_such_source", db_.prefix);
  EXPECT_EQ(nowhere.SignOn("", db_.writeUser, db_.writePassword), kBatchCannotConnect);
  EXPECT_FALSE(nowhere.SignedOn());
  // A prefix that would change the statements.
  BatchCatalogingComponent injected(db_.dsn, "x; DROP TABLE BIB_DATA; --.");
  EXPECT_EQ(injected.SignOn("", db_.writeUser, db_.writePassword), kBatchCannotConnect);
  // A catalogue without the operator's tables.
  BatchCatalogingComponent otherSchema(db_.dsn, GetParam() == Engine::SQLite ? "temp." : "public.");
  EXPECT_NE(otherSchema.SignOn("", db_.writeUser, db_.writePassword), kBatchSuccess);

  Exec("INSERT INTO " + db_.prefix +
       "CAT_PROFILE (CAT_PROFILE_ID, CAT_PROFILE_NAME, BIB_UPDATE) VALUES (2, 'Viewing', 'N')");
  if (GetParam() == Engine::SQLite) {
    // No accounts: the operator's row decides.
    EXPECT_EQ(Component().SignOn("", "nobody", ""), kBatchInvalidUserOrPassword);
    EXPECT_NE(Component().SignOnText().find("no cataloguing operator nobody"), std::string::npos);
    Exec("INSERT INTO " + db_.prefix + "CAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID) VALUES ('viewer', 2)");
    EXPECT_EQ(Component().SignOn("", "viewer", ""), kBatchNoSecurity);
    // A file opened read-only.
    BatchCatalogingComponent readOnly(db_.readOnlyDsn, db_.prefix);
    EXPECT_EQ(readOnly.SignOn("", db_.writeUser, ""), kBatchServerReadOnly) << readOnly.SignOnText();
  } else {
    EXPECT_EQ(Component().SignOn("", db_.writeUser, "wrong password"), kBatchInvalidUserOrPassword);
    EXPECT_EQ(Component().SignOn("", "nobody", "x"), kBatchInvalidUserOrPassword);
    // The read account, even when listed as an operator allowed to update,
    // has no write rights.
    Exec("INSERT INTO " + db_.prefix + "CAT_OPERATOR (OPERATOR_ID, CAT_PROFILE_ID) VALUES ('" + db_.readUser +
         "', 1)");
    EXPECT_EQ(Component().SignOn("", db_.readUser, db_.readPassword), kBatchNoSecurity)
        << Component().SignOnText();
    EXPECT_NE(Component().SignOnText().find("may not change"), std::string::npos);
  }
  EXPECT_FALSE(Component().SignedOn());
  EXPECT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchCannotConnect);
  EXPECT_EQ(SignOn(), kBatchSuccess);
}

TEST_P(BatchCataloging, ReadAccountOnlyReads) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite has no accounts";
  ZerudidReaderClass7 reader;
  reader.SetDSN(db_.dsn);
  reader.SetTableNamePrefix(db_.prefix);
  reader.SetuID(db_.readUser);
  reader.SetPWD(db_.readPassword);
  reader.RetrieveBibRecord("1");
  EXPECT_EQ(reader.BibRecord(), Version(1, 0));
  EXPECT_EQ(Search(reader, 1000), "1");
  reader.Disconnect();

  OdbcSession session;
  session.Connect(db_.dsn, db_.readUser, db_.readPassword);
  try {
    session.Execute("DELETE FROM " + db_.prefix + "BIB_DATA");
    FAIL() << "the read account could delete";
  } catch (const OdbcFailure& failure) {
    EXPECT_EQ(failure.SqlState(), "42501") << failure.Description();
  }
  EXPECT_EQ(Stored(1), Version(1, 0));
}

// A failure at any step of a replacement leaves the record as it was.
TEST_P(BatchCataloging, FailureAtAnyStepLeavesTheRecordWhole) {
  ASSERT_EQ(SignOn(), kBatchSuccess);
  struct Case {
    const char* step;
    bool database;  // an ODBC failure, else any other
    const char* state;
    int code;
    const char* words = "";  // more of the driver's message
    bool silent = false;     // the connection no longer answers afterwards
  } cases[] = {
      {"lock", true, "HY000", kBatchCannotUpdate},     {"segments", true, "HY000", kBatchCannotUpdate},
      {"master", true, "HY000", kBatchCannotUpdate},   {"index", true, "HY000", kBatchCannotUpdate},
      {"history", true, "HY000", kBatchCannotUpdate},  {"commit", true, "HY000", kBatchCannotUpdate},
      {"history", true, "25006", kBatchServerReadOnly}, {"segments", true, "42501", kBatchNoSecurity},
      {"index", false, "", kBatchUnknownError},
      // The connection lost (the server ended the session): signed off.
      {"segments", true, "08S01", kBatchCannotConnect}, {"commit", true, "57P01", kBatchCannotConnect},
      // A failure that names no cause (whatever the driver's words) is the
      // lost connection only when the connection no longer answers.
      {"master", true, "HY000", kBatchCannotConnect, ": server closed the connection unexpectedly", true},
      {"segments", true, "HY000", kBatchCannotConnect, ": internal SAVEPOINT failed", true},
      {"history", true, "", kBatchCannotConnect, "", true},
      {"index", true, "42P01", kBatchCannotUpdate, ": a cause named", true},
  };
  for (const Case& c : cases) {
    Component().SetStepHookForTesting([&c](std::string_view step) {
      if (step == "probe" && c.silent) throw OdbcFailure("08006", "no answer");
      if (step != c.step) return;
      if (c.database) throw OdbcFailure(c.state, std::string("forced failure") + c.words);
      throw std::runtime_error("forced failure");
    });
    EXPECT_EQ(Update(2, Version(2, 1), DateRead(2), 1, kHappening), c.code) << c.step;
    EXPECT_EQ(detailText_.find("forced failure") != std::string::npos, true) << c.step << ": " << detailText_;
    EXPECT_EQ(Stored(2), Version(2, 0)) << c.step;
    EXPECT_FALSE(Reader().BibRecordIsSuppressed()) << c.step;
    EXPECT_EQ(Search(Reader(), 2000), "2") << c.step;
    EXPECT_EQ(Search(Reader(), 2001), "") << c.step;
    if (c.code == kBatchCannotConnect) {
      EXPECT_FALSE(Component().SignedOn()) << c.step;
      EXPECT_EQ(Update(2, Version(2, 1), DateRead(2)), kBatchCannotConnect) << c.step;
      Component().SetStepHookForTesting(nullptr);
      ASSERT_EQ(SignOn(), kBatchSuccess) << c.step;
    }
  }
  Component().SetStepHookForTesting(nullptr);
  EXPECT_EQ(Update(2, Version(2, 1), DateRead(2)), kBatchSuccess) << detailText_;

  // A failing sign-on check.
  Component().SetStepHookForTesting([](std::string_view step) {
    if (step == "sign-on") throw OdbcFailure("08S01", "forced failure");
  });
  EXPECT_EQ(SignOn(), kBatchCannotConnect);
  EXPECT_FALSE(Component().SignedOn());
}

// A SQLite catalogue file made read-only (immutable, as "chattr +i" makes
// it) in the middle of a run. A statement or a commit that then fails is
// the catalogue's own answer, given in this process: the replacement did
// not land (the file's journal undoes it), nothing is looked for
// afterwards, and the file is said to take no writes, as at the sign-on. When the
// answer to a commit that landed is lost, the look cannot hold the record
// in a file that takes no writes: it reads the record as it stands, at
// once, rather than try for the whole of its time to hold it.
TEST_P(BatchCataloging, ACatalogueFileMadeReadOnlyMidRunIsJudgedByWhatItSaysAndHolds) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "a server has no file to make read-only";
  const struct {
    const char* why;
    const char* step;      // where the file is made read-only
    bool answerLost;       // the answer to a commit that landed is lost
    int code;
    bool replaced;         // the catalogue holds the new version
    bool mayHave;
    std::vector<std::string> words;
  } cases[] = {
      {"a statement fails", "segments", false, kBatchServerReadOnly, false, false, {"cannot be written: "}},
      {"the commit fails", "commit", false, kBatchServerReadOnly, false, false,
       {"cannot be written: ", "commit failed"}},
      {"the answer to a commit that landed is lost", "answer", true, kBatchCannotConnect, true, true,
       {"a new connection found a history row dated "}},
  };
  int version = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(SignOn(), kBatchSuccess);
    // Every try of a look is counted; none would give up within the time.
    Component().SetRecheckLimitForTesting(std::chrono::seconds(60), std::chrono::milliseconds(100));
    std::unique_ptr<ScopedImmutableFile> readOnly;
    int tries = 0;
    Component().SetStepHookForTesting([&](std::string_view step) {
      if (step == "recheck") ++tries;
      if (step != c.step) return;
      readOnly = std::make_unique<ScopedImmutableFile>(db_.file);
      if (c.answerLost) throw OdbcFailure("08S01", "forced: the answer was lost");
    });
    const BibDatesRead read = DateRead(2);
    reader_.reset();  // no reader holds the file when it is made read-only
    const std::string before = StoredAsItIs(2);
    reader_.reset();
    const std::string next = Version(2, ++version);
    const int code = Update(2, next, read);
    Component().SetStepHookForTesting(nullptr);
    ASSERT_TRUE(readOnly);
    if (!readOnly->Refusal().empty()) {
      if (ScopedImmutableFile::InContinuousIntegration()) FAIL() << readOnly->Refusal();
      GTEST_SKIP() << readOnly->Refusal();
    }
    EXPECT_EQ(code, c.code) << detailText_;
    EXPECT_EQ(Component().MayHaveReplaced(), c.mayHave) << detailText_;
    for (const std::string& words : c.words) EXPECT_NE(detailText_.find(words), std::string::npos) << detailText_;
    EXPECT_EQ(tries, c.answerLost ? 1 : 0) << detailText_;
    readOnly.reset();
    EXPECT_EQ(Undated(StoredAsItIs(2)), c.replaced ? next : Undated(before));
    reader_.reset();
  }
}

// A column of the history changes its type while a run is under way
// (PostgreSQL: a kept statement that reads it would now give another type of
// column, which the server refuses; SQLite: a column added): the statements
// kept from the records before are prepared again, and every later record
// is checked and replaced as before.
TEST_P(BatchCataloging, AColumnChangedDuringARunIsMetByItsStatementsPreparedAgain) {
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  ASSERT_EQ(Check(1, Version(1, 1), DateRead(1)), kBatchSuccess) << detailText_;
  ASSERT_EQ(Update(1, Version(1, 1), DateRead(1)), kBatchSuccess) << detailText_;
  reader_.reset();  // nothing of the reader's in the way of the change
  Exec(GetParam() == Engine::PostgreSQL
           ? "ALTER TABLE " + db_.prefix + "BIB_HISTORY ALTER COLUMN ACTION_TYPE_ID TYPE BIGINT"
           : "ALTER TABLE " + db_.prefix + "BIB_HISTORY ADD COLUMN NOTE VARCHAR(20)");
  for (int bibId = 1; bibId <= kRecords; ++bibId) {
    EXPECT_EQ(Check(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << bibId << ": " << detailText_;
    EXPECT_EQ(Update(bibId, Version(bibId, 2), DateRead(bibId)), kBatchSuccess) << bibId << ": " << detailText_;
    EXPECT_EQ(Stored(bibId), Version(bibId, 2)) << bibId;
  }
}

// Another program holds the catalogue for writing while the operator signs
// on. A SQLite catalogue file takes one writer at a time: the sign-on waits
// for it and says so first, and goes on once the file is free (here the
// other program lets go when told of the wait). A server does not keep the
// sign-on waiting for a writer of a record, and says nothing.
TEST_P(BatchCataloging, ASignOnThatWaitsForAnotherWriterSaysSo) {
  OdbcSession holder;
  holder.Connect(db_.dsn, db_.user, db_.password);
  holder.SetAutoCommit(false);
  holder.Execute("UPDATE " + db_.prefix + "BIB_MASTER SET BIB_ID = BIB_ID WHERE BIB_ID = 1");
  std::vector<std::string> notices;
  Component().SetWaitNotice([&](std::string_view text) {
    notices.emplace_back(text);
    holder.Rollback();
  });
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  holder.Rollback();
  if (GetParam() == Engine::SQLite) {
    EXPECT_EQ(notices, std::vector<std::string>{"Waiting for the catalogue: another program is writing to it, and a "
                                                "SQLite catalogue takes one writer at a time"});
  } else {
    EXPECT_EQ(notices, std::vector<std::string>{});
  }
  // Nobody writing: no wait, nothing said.
  notices.clear();
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  EXPECT_EQ(notices, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCataloging, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineParamName);

}  // namespace
}  // namespace tamsel::testing
