#pragma once
// A record made to carry given dates, for tests of what a load makes of them.
#include <gtest/gtest.h>

#include <string>

#include "marc/iso2709_control_field.h"
#include "marc/utf8_marc_record.h"

namespace tamsel::testing {

// `record` (UTF-8) with its 008 date entered set to `entered` and its 005 to
// `f005`; an empty `f005` takes the 005 away (a change the record carries
// dates its creation too).
inline std::string RecordWithDates(const std::string& record, const std::string& entered, const std::string& f005) {
  Utf8MarcRecordClass r;
  r.SetCharacterSetIn("U");
  r.SetCharacterSetOut("U");
  r.SetMarcRecordIn(record);
  r.Change008Value(0, entered);
  if (f005.empty()) {
    while (r.FldFindFirst("005")) r.FldDelete();
    return r.MarcRecordOut();
  }
  std::string error;
  std::string out = iso2709::WithControlField(r.MarcRecordOut(), "005", f005, error);
  EXPECT_EQ(error, "");
  return out;
}

}  // namespace tamsel::testing
