// What the run leaves as it is before it works on a catalogue record, for
// every shared record as a catalogue record: one marked UTF-8 whose text is
// not well-formed UTF-8, one marked MARC-8 whose text holds octets that no
// MARC-8 set makes characters of (the field translation would write its
// "[MARC+..]" markers in their place), and one with a data field that does
// not begin with indicators and a subfield delimiter. Each is named with its
// field, subfield, octet and offset; every other shared record passes.
#include "run/loop/record_write_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "shared_record_texts.h"

namespace tamsel {
namespace {

// A record object as the run holds catalogue records: read in, and written
// in, UTF-8 (a record not marked UTF-8 is read in the set guessed for it).
std::string ReadingRefusal(const std::string& text) {
  Utf8MarcRecordClass record;
  record.SetCharacterSetIn("U");
  record.SetCharacterSetOut("U");
  record.SetMarcRecordIn(text);
  return CatalogueReadingRefusal(text, record);
}

std::string Marc8Reason(const std::string& place, const std::string& octet, std::size_t offset) {
  return "the catalogue record's MARC-8 text cannot be read (" + place + ": octet 0x" + octet + " at offset " +
         std::to_string(offset) + " of the catalogue record, which no MARC-8 set makes a character of); it is left "
         "as it is";
}

std::string FieldReason(const std::string& place, const std::string& octet, std::size_t offset) {
  return "the catalogue record has a field that does not begin with indicators and a subfield delimiter (" + place +
         ": octet 0x" + octet + " at offset " + std::to_string(offset) +
         " of the catalogue record); it is left as it is so that nothing of it is changed";
}

TEST(RecordWriteChecks, CatalogueRecordsLeftAsTheyAreAreNamedWithFieldSubfieldAndOctet) {
  struct Row {
    const char* file;
    std::size_t index;
    // Text just before the octet named, found in the record.
    std::string before;
    const char* place;
    const char* octet;
    bool marc8;
  };
  const Row rows[] = {
      // UTF-8 text under a blank leader/09 ("à" decomposed: a, CC 80), read
      // as the single-byte variant: 80 is no character of it.
      {"utf8_without_leader_flag.mrc", 0, "De la solitude a\xCC", "240 $a", "80", true},
      // an escape that starts no sequence
      {"bad_marc8_escape.mrc", 0, "aBulletin de la Soci", "222 $a", "1B", true},
      // East Asian characters that no table holds, and a last one cut short
      {"bad_eacc_encoding.mrc", 0, "!PVK7oi$N!Q1!G4i$N!0p!Q+", "880 $a", "7B", true},
      {"chinese_mangled_multibyte.mrc", 0, "\x1F" "a\x1B$1!2!", "880 $a", "4A", true},
      {"incomplete_esc_seq.mrc", 0, "\x1B(B, \x1B$1'=*'D&'c'", "880 $c", "62", true},
      // Greek read as Basic Latin after a set that was never named back
      {"greekmissingcharsetchange.mrc", 0, "adru\"a vxj Ofv\"rdflr ", "880 $a", "3A", true},
      // three blanks before the first delimiter: the third is no delimiter
      {"error.mrc", 0, "Chabon.\x1E  ", "250, before its first subfield", "20", false},
      // a directory the record length outgrew: entries point into the middle
      // of other fields
      {"bad_too_long_plus_2.mrc", 0, "\x1E" "360944\x1E  \x1F" "a36", "035 $a", "30", false},
  };
  std::size_t named = 0;
  std::string lastFile;
  std::size_t index = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    index = shared.file == lastFile ? index + 1 : 0;
    lastFile = shared.file;
    SCOPED_TRACE(shared.file + " #" + std::to_string(index));
    const Row* row = nullptr;
    for (const Row& r : rows) {
      if (shared.file == r.file && index == r.index) row = &r;
    }
    const std::string refusal = ReadingRefusal(shared.text);
    if (row == nullptr) {
      EXPECT_EQ(refusal, "");
      continue;
    }
    ++named;
    const std::size_t found = shared.text.find(row->before);
    ASSERT_NE(found, std::string::npos) << "the record is not what the row says";
    const std::size_t offset = found + row->before.size();
    EXPECT_EQ(refusal, row->marc8 ? Marc8Reason(row->place, row->octet, offset)
                                  : FieldReason(row->place, row->octet, offset));
  }
  EXPECT_EQ(named, std::size(rows));
}

// The field check speaks of the text given, also when the leader lost an
// octet and the load put it back; a field that holds only indicators, or
// whose subfields start after them, is held as read.
TEST(RecordWriteChecks, FieldWithoutIndicatorsAndDelimiterIsNamedInTheTextGiven) {
  const auto build = [](const std::string& note) {
    iso2709::RecordWriter writer;
    writer.AddField("001", "", "1");
    writer.AddField("245", "", "10\x1F" "aGardens.");
    writer.AddField("500", "", note);
    return writer.Finish("00000nam a2200000 a 4500");
  };
  EXPECT_EQ(ReadingRefusal(build("  \x1F" "aA note.")), "");
  EXPECT_EQ(ReadingRefusal(build("  ")), "");
  const std::string noIndicators = build("religi\xC3\xB6s konnotierten Auseinandersetzungen");
  EXPECT_EQ(ReadingRefusal(noIndicators),
            FieldReason("500, before its first subfield", "6C", noIndicators.find("ligi\xC3\xB6s")));
  const std::string oneOctet = build("r");
  EXPECT_EQ(ReadingRefusal(oneOctet), FieldReason("500 indicators", "72", oneOctet.rfind("r\x1E")));
  // A leader one blank short before its entry map: the load puts the blank
  // back, and the offset is still one in the text as retrieved.
  std::string shortLeader = noIndicators;
  shortLeader.erase(19, 1);
  EXPECT_NE(ReadingRefusal(shortLeader).find(" at offset " + std::to_string(shortLeader.find("ligi\xC3\xB6s")) +
                                             " of the catalogue record"),
            std::string::npos)
      << ReadingRefusal(shortLeader);
}

}  // namespace
}  // namespace tamsel
