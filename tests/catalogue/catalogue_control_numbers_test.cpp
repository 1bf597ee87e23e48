// Reading a control field straight from a stored record text, as the loader
// does for the catalogue's records: a damaged record gives nothing, never a
// read outside the text.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_control_numbers.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::MakeRecord;

TEST(CatalogueControlNumbers, ControlFieldTextOfSoundAndDamagedRecords) {
  const std::string record = MakeRecord({{"001", "370589 "}, {"005", "20240101000000.0"}, {"245", "10$aTitle."}});
  EXPECT_EQ(ControlFieldText(record, "001"), "370589 ");
  EXPECT_EQ(ControlFieldText(record, "005"), "20240101000000.0");
  EXPECT_EQ(ControlFieldText(record, "004"), "");
  // A 001 past the directory's first entries, as in a long record.
  Fields many;
  for (int i = 0; i < 120; ++i) many.push_back({"500", "  $aNote " + std::to_string(i) + "."});
  many.push_back({"001", "late"});
  EXPECT_EQ(ControlFieldText(MakeRecord(many), "001"), "late");
  // Cut anywhere, or with numbers that point outside, it reads nothing it has not.
  for (std::size_t length = 0; length <= record.size(); ++length) {
    const std::string_view cut = ControlFieldText(std::string_view(record).substr(0, length), "001");
    EXPECT_TRUE(cut.empty() || cut == "370589 ") << length;
  }
  std::string outside = record;
  outside.replace(24 + 7, 5, "99999");  // the 001's starting position
  EXPECT_EQ(ControlFieldText(outside, "001"), "");
  std::string negative = record;
  negative.replace(24 + 3, 4, "  -3");  // the 001's length
  EXPECT_EQ(ControlFieldText(negative, "001"), "");
  std::string base = record;
  base.replace(12, 5, "99999");
  EXPECT_EQ(ControlFieldText(base, "001"), "");
  EXPECT_EQ(ControlFieldText("", "001"), "");
}

}  // namespace
}  // namespace tamsel
