// The catalogue's dates in a time zone other than UTC: the library's client
// dates its edits in local time, and a replacement is dated by the same
// clock, east of UTC as west of it. A cataloguer's edit is written here as
// the client writes it: plain SQL with the local date and time.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "batch_cataloging_fixture.h"
#include "scoped_time_zone.h"

namespace tamsel::testing {
namespace {

using BatchCatalogingInTimeZones = BatchCatalogingTest;

// The local date and time `secondsFromNow` from now, as the catalogue holds it.
std::string LocalText(long secondsFromNow) {
  const std::time_t when = std::time(nullptr) + secondsFromNow;
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Text(const DateTimeValue& value) { return FormatDateTime(value, "yyyy-mm-dd hh:mm:ss"); }

TEST_P(BatchCatalogingInTimeZones, ACataloguersEditAndAReplacementFollowOneClock) {
  const char* const zones[] = {"Asia/Tokyo", "America/New_York"};
  ASSERT_EQ(SignOn(), kBatchSuccess) << Component().SignOnText();
  int bibId = 0;
  for (const char* name : zones) {
    const ScopedTimeZone zone(name);
    ++bibId;
    const auto edit = [&](const std::string& when) {
      Exec("INSERT INTO " + db_.prefix +
           "BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) VALUES (" +
           std::to_string(bibId) + ", '" + when + "', 'cataloguer', 2, 1)");
      Exec("UPDATE " + db_.prefix + "BIB_MASTER SET UPDATE_DATE = '" + when + "' WHERE BIB_ID = " +
           std::to_string(bibId));
    };
    // Saved by a cataloguer a minute ago: no row ahead of the clock.
    const std::string saved = LocalText(-60);
    edit(saved);
    const BibDatesRead read = DateRead(bibId);
    EXPECT_EQ(Text(read.LastModified), saved) << name;
    EXPECT_EQ(Check(bibId, Version(bibId, 1), read), kBatchSuccess) << name << ": " << detailText_;
    ASSERT_EQ(Update(bibId, Version(bibId, 1), read), kBatchSuccess) << name << ": " << detailText_;
    // The replacement is dated now, after the cataloguer's save: its
    // history row, its master row (which goes forward) and its 005.
    const BibDatesRead replaced = DateRead(bibId);
    const std::string stamp = Text(replaced.LastModified);
    EXPECT_GT(stamp, saved) << name;
    EXPECT_LE(stamp, LocalText(0)) << name;
    ASSERT_TRUE(replaced.MasterUpdated) << name;
    EXPECT_EQ(Text(*replaced.MasterUpdated), stamp) << name;
    EXPECT_EQ(Stored(bibId), Version(bibId, 1)) << name;
    // The cataloguer's next save is dated after the replacement, and the
    // next replacement after that save.
    const std::string next = LocalText(0);
    EXPECT_GE(next, stamp) << name;
    edit(next);
    const BibDatesRead again = DateRead(bibId);
    ASSERT_EQ(Update(bibId, Version(bibId, 2), again), kBatchSuccess) << name << ": " << detailText_;
    const std::string later = Text(DateRead(bibId).LastModified);
    EXPECT_GT(later, next) << name;
    EXPECT_LE(later, LocalText(1)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchCatalogingInTimeZones, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
