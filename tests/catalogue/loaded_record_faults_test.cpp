// The faults a record is loaded with, as the loader lists them: each with
// its place in the catalogue record, a repeated directory fault said once
// with its count, and markers that the MARC-8 text brought itself not taken
// for the translation's.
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
  const std::string marked = MakeRecord({{"001", "370589"}, {"245", "10$aSoci[MARC+1B]te /$c[MARC+1B]."}});
  const std::string typed = MakeRecord({{"001", "370589"}, {"500", "  $aA note on [MARC+41]."}});
  const std::string cats = "CAT: tag is not three digits; field left out\n";
  struct Case {
    const char* name;
    std::string stored;
    std::string fieldsNotLoaded;
    std::string marc8;
    std::string faults;
  };
  const Case cases[] = {
      {"sound", sound, "", "", ""},
      {"sound, from MARC-8", sound, "", sound, ""},
      {"not well-formed", illFormed, "", "",
       "not well-formed UTF-8 (245 $c: octet 0xF8 at offset " + std::to_string(illFormed.find('\xF8')) +
           " of the catalogue record), loaded as it came: a run leaves it as it is"},
      {"directory", sound, cats + cats + cats + cats + "245: starts beyond the end of the data\n", "",
       "directory entries that do not read as they stand (CAT: tag is not three digits, field left out (4 times), "
       "245: starts beyond the end of the data), loaded as it came"},
      {"directory, many", sound, "100: a\n200: b\n300: c\n400: d\n400: d\n500: e\n", sound,
       "directory entries that do not read as they stand (100: a, 200: b, 300: c, and 2 more), translated as far "
       "as it reads"},
      {"markers", marked, "", "the MARC-8 text",
       "MARC-8 octets that no character set reads, stored as markers (245 $a: [MARC+1B] at offset " +
           std::to_string(marked.find("[MARC+")) + " of the catalogue record, 2 markers in all)"},
      {"markers it came with", typed, "", typed, ""},
      {"every fault", illFormed + "", "245: cut short at the end of the data\n", "the MARC-8 text",
       "not well-formed UTF-8 (245 $c: octet 0xF8 at offset " + std::to_string(illFormed.find('\xF8')) +
           " of the catalogue record), so translated: a run leaves it as it is; directory entries that do not "
           "read as they stand (245: cut short at the end of the data), translated as far as it reads"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadedRecordFaults(c.stored, FirstIllFormedUtf8(c.stored), c.fieldsNotLoaded, c.marc8), c.faults)
        << c.name;
  }
}

}  // namespace
}  // namespace tamsel
