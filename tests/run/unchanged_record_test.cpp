// When the record a match would write is the catalogue record as read: the
// same leader and fields, whatever the 005 says and however the data lies.
#include "run/loop/unchanged_record.h"

#include <gtest/gtest.h>

#include <string>

#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::MakeRecord;

// Fields 1, 3 and 4 are the 005, 245 and 650 that the cases below replace or drop by index.
const Fields kRead = {{"001", "12"},
                      {"005", "20200101120000.0"},
                      {"008", "990115s1999    nyua          000 0 eng d"},
                      {"245", "10$aGardens."},
                      {"650", " 0$aGardens."},
                      {"880", "10$6245-01$aVernacular."}};

// Takes the fields by value, so kRead itself is never changed by With, Plus or Without.
Fields With(Fields fields, std::size_t at, const std::string& tag, const std::string& text) {
  fields[at] = {tag, text};
  return fields;
}

Fields Plus(Fields fields, const std::string& tag, const std::string& text) {
  fields.push_back({tag, text});
  return fields;
}

Fields Without(Fields fields, std::size_t at) {
  fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at));
  return fields;
}

// The record with its data laid out in another order than its directory:
// the 245's data after the 650's.
std::string DataOutOfOrder() {
  const std::string plain = MakeRecord(kRead);
  // Leader positions 12 to 16 give where the data starts; everything between the 24-octet leader
  // and there is the directory.
  const std::size_t base = std::stoul(plain.substr(12, 5));
  std::string directory = plain.substr(24, base - 24);
  std::string data = plain.substr(base, plain.size() - base - 1);
  // Directory entries are 12 octets: a 3-octet tag, a 4-octet length and a 5-octet start; entry 3
  // is the 245 and entry 4 the 650, after 001, 005 and 008.
  const auto entry = [&](std::size_t n) { return directory.substr(n * 12, 12); };
  const std::size_t length245 = std::stoul(entry(3).substr(3, 4));
  const std::size_t start245 = std::stoul(entry(3).substr(7, 5));
  const std::size_t length650 = std::stoul(entry(4).substr(3, 4));
  const std::string field245 = data.substr(start245, length245);
  // The 650 is read as lying right after the 245's data; with the 245 at 40 for 13 octets and a
  // 650 of 15, the 650 is put at 40 and the 245 at 55.
  const std::string field650 = data.substr(start245 + length245, length650);
  data.replace(start245, length245 + length650, field650 + field245);
  // Only the two start positions change, since the swap keeps every length and the record's total
  // size.
  directory.replace(3 * 12 + 7, 5, testing::Digits(start245 + length650, 5));
  directory.replace(4 * 12 + 7, 5, testing::Digits(start245, 5));
  return plain.substr(0, 24) + directory + data + '\x1D';
}

TEST(SameRecordApartFrom005, Rows) {
  const std::string read = MakeRecord(kRead);
  const struct {
    const char* why;
    std::string written;
    bool same;
  } cases[] = {
      {"the record as read", read, true},
      {"another 005", MakeRecord(With(kRead, 1, "005", "20250607080910.0")), true},
      {"no 005", MakeRecord(Without(kRead, 1)), true},
      {"the data laid out in another order", DataOutOfOrder(), true},
      {"a field's text", MakeRecord(With(kRead, 4, "650", " 0$aGardens, Japanese.")), false},
      {"an indicator", MakeRecord(With(kRead, 4, "650", " 7$aGardens.")), false},
      {"a field less", MakeRecord(Without(kRead, 4)), false},
      {"a field more", MakeRecord(Plus(kRead, "999", "  $aLocal.")), false},
      {"two fields changed places",
       MakeRecord(With(With(kRead, 3, "650", " 0$aGardens."), 4, "245", "10$aGardens.")), false},
      {"another record status", MakeRecord(kRead, "cam a"), false},
      {"another encoding level", MakeRecord(kRead, "nam a", "4a "), false},
      {"not a record", "not a record", false},
      {"cut short", read.substr(0, read.size() - 10), false},
  };
  // Each case is checked in both orders, so the answer may not depend on which record is the one
  // written.
  for (const auto& c : cases) {
    EXPECT_EQ(SameRecordApartFrom005(c.written, read), c.same) << c.why;
    EXPECT_EQ(SameRecordApartFrom005(read, c.written), c.same) << c.why << ", the other way";
  }
}

}  // namespace
}  // namespace tamsel
