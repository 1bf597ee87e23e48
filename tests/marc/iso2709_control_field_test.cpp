// Setting one control field in a record text: the field is replaced or put
// in its place, every other field keeps its octets.
#include "marc/iso2709_control_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marc/iso2709_writer.h"

namespace tamsel {
namespace {

using FieldList = std::vector<std::pair<std::string, std::string>>;

std::string Build(const FieldList& fields) {
  iso2709::RecordWriter writer;
  for (const auto& [tag, text] : fields) writer.AddField(tag, "", text);
  return writer.Finish("00000nam a2200000 a 4500");
}

// A title long enough for a record of one field.
const std::string kTitle = "10\x1F" "aA title long enough to make a record.";

TEST(Iso2709ControlField, ReplacedOrPutInItsPlace) {
  const std::string stamp = "20240607080910.0";
  const struct {
    const char* why;
    FieldList in;
    FieldList out;
  } rows[] = {
      {"replaced",
       {{"001", "1"}, {"005", "20080115002730.0"}, {"008", "x"}, {"245", kTitle}},
       {{"001", "1"}, {"005", stamp}, {"008", "x"}, {"245", kTitle}}},
      {"replaced though of another length",
       {{"001", "1"}, {"005", "2008"}, {"245", kTitle}},
       {{"001", "1"}, {"005", stamp}, {"245", kTitle}}},
      {"added after 001 and 003",
       {{"001", "1"}, {"003", "OCoLC"}, {"008", "x"}, {"245", kTitle}},
       {{"001", "1"}, {"003", "OCoLC"}, {"005", stamp}, {"008", "x"}, {"245", kTitle}}},
      {"added first", {{"245", kTitle}}, {{"005", stamp}, {"245", kTitle}}},
      {"added last", {{"001", "1"}, {"003", "X"}}, {{"001", "1"}, {"003", "X"}, {"005", stamp}}},
      {"never a second one, wherever the first stands",
       {{"001", "1"}, {"245", kTitle}, {"005", "old"}},
       {{"001", "1"}, {"245", kTitle}, {"005", stamp}}},
  };
  for (const auto& row : rows) {
    std::string error = "unset";
    const std::string in = Build(row.in);
    EXPECT_EQ(iso2709::WithControlField(in, "005", stamp, error), Build(row.out)) << row.why;
    EXPECT_EQ(error, "") << row.why;
  }
}

TEST(Iso2709ControlField, RecordThatCannotTakeItIsRefusedWithTheReason) {
  std::string error;
  EXPECT_EQ(iso2709::WithControlField("not a record", "005", "x", error), "");
  EXPECT_NE(error, "");

  std::string pastTheData = Build({{"001", "1"}, {"245", kTitle}});
  pastTheData.replace(24 + 12 + 3, 4, "0099");  // the 245 claims 99 octets
  EXPECT_EQ(iso2709::WithControlField(pastTheData, "005", "x", error), "");
  EXPECT_EQ(error, "Field 245 lies outside the record's data");

  // A record of 99,990 octets: the 005 and its entry would take it past
  // the 99,999 that the leader can give.
  FieldList fields = {{"001", "1"}};
  for (int i = 0; i < 10; ++i) fields.push_back({"500", "  \x1F" "a" + std::string(9000, 'x')});
  const std::size_t size = Build(fields).size();
  fields.push_back({"500", "  \x1F" "a" + std::string(99990 - size - 12 - 5, 'y')});
  const std::string full = Build(fields);
  ASSERT_EQ(full.size(), 99990u);
  EXPECT_EQ(iso2709::WithControlField(full, "005", "20240607080910.0", error), "");
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

}  // namespace
}  // namespace tamsel
