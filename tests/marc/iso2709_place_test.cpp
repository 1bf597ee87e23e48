// Where an octet of a record text lies: leader, directory, a control field,
// a data field's indicators or one of its subfields; nothing for an octet
// that the directory does not place.
#include "marc/iso2709_place.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chardata/utf8_sequence.h"
#include "marc/iso2709_writer.h"
#include "shared_record_texts.h"

namespace tamsel {
namespace {

std::string Build(const std::vector<std::pair<std::string, std::string>>& fields) {
  iso2709::RecordWriter writer;
  for (const auto& [tag, text] : fields) writer.AddField(tag, "", text);
  return writer.Finish("00000nam a2200000 a 4500");
}

TEST(Iso2709Place, EachPartOfARecordIsNamed) {
  const std::string record = Build({{"001", "cat1"},
                                    {"245", "10\x1F" "aGardens /\x1F" "cG\xE8osta Berling."},
                                    {"500", "  A note before any subfield.\x1F" "aNote."},
                                    {"650", " 0\x1F\xE8" "Odd code."}});
  const std::size_t base = static_cast<std::size_t>(std::stoul(record.substr(12, 5)));
  const auto at = [&record](std::string_view piece) { return record.find(piece); };
  const struct {
    const char* why;
    std::size_t offset;
    std::string place;
  } rows[] = {
      {"leader", 9, "the leader"},
      {"directory", 30, "the directory"},
      {"directory terminator", base - 1, "the directory"},
      {"control field", at("cat1") + 2, "001"},
      {"first indicator", at("10\x1F" "aGardens"), "245 indicators"},
      {"second indicator", at("10\x1F" "aGardens") + 1, "245 indicators"},
      {"delimiter", at("\x1F" "aGardens"), "245, a subfield delimiter"},
      {"subfield code", at("\x1F" "aGardens") + 1, "245, a subfield code"},
      {"first subfield", at("Gardens"), "245 $a"},
      {"octet inside a later subfield", at("\xE8osta"), "245 $c"},
      {"field terminator", at(".\x1E") + 1, "245 $c"},
      {"text before any subfield", at("A note"), "500, before its first subfield"},
      {"octet as the subfield code", at("\xE8" "Odd"), "650, a subfield code"},
      {"subfield with a code that is no letter", at("Odd code"), "650, a subfield with an odd code"},
      {"record terminator", record.size() - 1, ""},
      {"beyond the record", record.size(), ""},
  };
  for (const auto& row : rows) EXPECT_EQ(iso2709::PlaceOfOctet(record, row.offset), row.place) << row.why;
}

TEST(Iso2709Place, ADamagedDirectoryPlacesNothingInTheData) {
  std::string record = Build({{"245", "10\x1F" "aGardens."}});
  const std::size_t title = record.find("Gardens");
  std::string letters = record;
  letters[24 + 5] = 'x';  // a length that is no number
  EXPECT_EQ(iso2709::PlaceOfOctet(letters, title), "");
  EXPECT_EQ(iso2709::PlaceOfOctet(letters, 3), "the leader");
  std::string noBase = record;
  noBase.replace(12, 5, "99999");
  EXPECT_EQ(iso2709::PlaceOfOctet(noBase, title), "");
  EXPECT_EQ(iso2709::PlaceOfOctet("short", 2), "the leader");
  EXPECT_EQ(iso2709::PlaceOfOctet("", 0), "");
}

// A damaged entry places nothing, but the entries after it still place
// their fields, and one whose length runs past the data places its field up
// to the end of the data, as the record is loaded.
TEST(Iso2709Place, EntriesAfterADamagedOnePlaceTheirFields) {
  const std::string record = Build({{"001", "cat1"},
                                    {"005", "20240101000000.0"},
                                    {"080", "  \x1F" "a821.111-3\x1F" "2MRF"},
                                    {"245", "10\x1F" "aGardens."}});
  const std::size_t udc = record.find("821.111");
  const std::size_t title = record.find("Gardens");
  const auto damaged = [&record](std::size_t entry, std::size_t at, std::string_view octets) {
    std::string text = record;
    text.replace(24 + 12 * entry + at, octets.size(), octets);
    return text;
  };
  const struct {
    const char* why;
    std::string record;
    std::size_t offset;
    std::string place;
  } rows[] = {
      {"a length that is no number before the field", damaged(1, 3, "00x7"), udc, "080 $a"},
      {"a start that is no number before the field", damaged(1, 7, "0000x"), udc, "080 $a"},
      {"a start past the data before the field", damaged(0, 7, "99999"), title, "245 $a"},
      {"a length past the data before the field", damaged(1, 3, "9999"), udc, "080 $a"},
      {"a length past the next field", damaged(1, 3, "0040"), udc, "080 $a"},
      {"the field's own length runs past the data", damaged(2, 3, "9999"), record.find("MRF"), "080 $2"},
      {"the field after one whose length runs past the data", damaged(2, 3, "9999"), title, "245 $a"},
      {"the field's own length is no number", damaged(2, 3, "0x20"), udc, ""},
      {"the field's own start is past the data", damaged(2, 7, "99999"), udc, ""},
  };
  for (const auto& row : rows) EXPECT_EQ(iso2709::PlaceOfOctet(row.record, row.offset), row.place) << row.why;
}

// A real record whose directory is damaged before its 080: the octet in the
// 080 $a is still named with its field.
TEST(Iso2709Place, ARealRecordWithADamagedEntryNamesTheFieldsAfterIt) {
  std::string record = testing::SharedRecordOf("pride-and-prejudice-fixed.mrc", 19);
  const std::size_t udc = record.find("821.111-3AUSj7pri");
  ASSERT_NE(udc, std::string::npos);
  ASSERT_EQ(record.substr(24 + 12, 3), "008");
  EXPECT_EQ(iso2709::PlaceOfOctet(record, udc + 12), "080 $a");
  record.replace(24 + 12 + 7, 5, "9999x");  // the 008 starts nowhere
  EXPECT_EQ(iso2709::PlaceOfOctet(record, udc + 12), "080 $a");
  record.replace(24 + 12 + 3, 4, "99x9");  // nor has it a length
  EXPECT_EQ(iso2709::PlaceOfOctet(record, udc + 12), "080 $a");
}

// The shared record that is marked UTF-8 but holds an octet F8: in the
// statement of responsibility of its 245.
TEST(Iso2709Place, TheSharedIllFormedRecordNamesItsField) {
  int found = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    if (shared.text.size() < 10 || shared.text[9] != 'a') continue;
    const std::size_t bad = FirstIllFormedUtf8(shared.text);
    if (bad == std::string::npos) continue;
    ++found;
    EXPECT_EQ(shared.file, "sample1.mrc");
    EXPECT_EQ(iso2709::PlaceOfOctet(shared.text, bad), "245 $c");
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace tamsel
