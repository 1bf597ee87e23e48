// The faults a record is loaded with, as the loader lists them: each with
// its place in the catalogue record, a repeated directory fault said once
// with its count, and a MARC-8 record kept as it came with what its
// translation would have lost.
#include "catalogue/loaded_record_faults.h"

#include <gtest/gtest.h>

#include <string>

#include "chardata/utf8_sequence.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::MakeRecord;

TEST(LoadedRecordFaults, EachFaultWithItsPlace) {
  const std::string sound = MakeRecord({{"001", "370589"}, {"245", "10$aTitle /$cby someone."}});
  const std::string illFormed = MakeRecord({{"001", "370589"}, {"245", "10$aTitle /$cby some\xF8one."}});
  const std::string cats = "CAT: tag is not three digits; field left out\n";
  LoadedRecordForm asItCame;
  LoadedRecordForm translated;
  translated.translated = true;
  LoadedRecordForm kept;
  kept.whyAsItCame = "leave out a field it cannot hold (tag \"CAT\")";
  kept.runLeavesIt = true;
  LoadedRecordForm changed;
  changed.whyAsItCame = "change what its fields hold (040: its subfields)";
  struct Case {
    const char* name;
    std::string stored;
    std::string fieldsNotLoaded;
    LoadedRecordForm form;
    std::string faults;
  };
  const Case cases[] = {
      {"sound", sound, "", asItCame, ""},
      {"sound, from MARC-8", sound, "", translated, ""},
      {"not well-formed", illFormed, "", asItCame,
       "not well-formed UTF-8 (245 $c: octet 0xF8 at offset " + std::to_string(illFormed.find('\xF8')) +
           " of the catalogue record), loaded as it came: a run leaves it as it is"},
      {"directory", sound, cats + cats + cats + cats + "245: starts beyond the end of the data\n", asItCame,
       "directory entries that do not read as they stand (CAT: tag is not three digits (4 times), "
       "245: starts beyond the end of the data), loaded as it came"},
      // The record is stored as it came: what the record object leaves out is in the catalogue all the same.
      {"directory, fields the record object leaves out", sound,
       "XY1: field left out\n008: no data before the terminator; field left out\n245: field left out (negative start)\n",
       asItCame,
       "directory entries that do not read as they stand (XY1: a field the record object cannot hold, 008: no data "
       "before the terminator, 245: a field the record object cannot hold (negative start)), loaded as it came"},
      {"directory, many", sound, "100: a\n200: b\n300: c\n400: d\n400: d\n500: e\n", asItCame,
       "directory entries that do not read as they stand (100: a, 200: b, 300: c, and 2 more), loaded as it came"},
      {"kept in MARC-8", sound, cats, kept,
       "directory entries that do not read as they stand (CAT: tag is not three digits), loaded as "
       "it came; stored in MARC-8 as it came, since its translation into UTF-8 would leave out a field it cannot "
       "hold (tag \"CAT\"): a run leaves it as it is"},
      {"kept in MARC-8, which a run writes", sound, "", changed,
       "stored in MARC-8 as it came, since its translation into UTF-8 would change what its fields hold (040: its "
       "subfields): a run that changes it writes it in UTF-8 as it reads it"},
  };
  for (const Case& c : cases) {
    const std::size_t illFormedAt = c.stored[9] == 'a' ? FirstIllFormedUtf8(c.stored) : std::string::npos;
    EXPECT_EQ(LoadedRecordFaults(c.stored, illFormedAt, c.fieldsNotLoaded, c.form), c.faults) << c.name;
  }
}

}  // namespace
}  // namespace tamsel
