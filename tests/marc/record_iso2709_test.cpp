// Loading and writing ISO 2709 record texts with the record object.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chardata/utf8_sequence.h"
#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_file.h"
#include "marc/utf8_marc_record.h"
#include "shared_record_texts.h"

namespace tamsel {
namespace {

std::string SharedFile(const std::string& name) { return std::string(TAMSEL_SHARED_DATA) + "/records/" + name; }

std::vector<std::string> RecordsOf(const std::string& name) {
  Utf8MarcFileClass file;
  file.OpenFile(SharedFile(name));
  std::vector<std::string> records;
  std::string record;
  while (file.ReadNextRecord(record)) records.push_back(record);
  return records;
}

// A record built from fields with the writer; leader/09 from `coding`.
std::string Build(const std::vector<std::pair<std::string, std::string>>& fields, char coding = 'a',
                  std::string leader = "00000nam a2200000 a 4500") {
  iso2709::RecordWriter writer;
  for (const auto& [tag, text] : fields) writer.AddField(tag, "", text);
  leader[9] = coding;
  return writer.Finish(leader);
}

const char* const kWellFormedUtf8[] = {
    "pride-and-prejudice-fixed.mrc", "u17_utf8.mrc", "utf8_with_leader_flag.mrc", "chabon.mrc", "summerland.mrc",
};

const char* const kWellFormedMarc8[] = {
    "185258.mrc",         "chabon-loc.mrc", "cyrillic_capital_e.mrc", "diacritic4.mrc", "marc8.mrc",
    "selectedRecs.mrc",   "test.mrc",       "one.mrc",                "u335.mrc",       "utf8_without_leader_flag.mrc",
    "greekmissingcharsetchange.mrc",
};

// True when the field and subfield adders repair something of the record on
// the way in (an 008 of another length, blanks around subfield texts, a
// field without a leading subfield code, indicators that are not digits or
// blanks), so that it cannot come back octet for octet.
bool RepairedOnLoad(const std::string& text) {
  const std::size_t base = std::stoul(text.substr(12, 5));
  for (std::size_t at = 24; at + 12 <= base - 1; at += 12) {
    const std::string tag = text.substr(at, 3);
    const std::size_t length = std::stoul(text.substr(at + 3, 4));
    const std::size_t start = std::stoul(text.substr(at + 7, 5));
    const std::string field = text.substr(base + start, length - 1);
    if (tag == "008" && field.size() != 40) return true;
    if (tag < "010") continue;
    if (field.size() < 3 || field[2] != '\x1f') return true;
    for (char c : field.substr(0, 2)) {
      if (c != ' ' && (c < '0' || c > '9')) return true;
    }
    std::size_t from = 2;
    while (from < field.size()) {
      const std::size_t next = field.find('\x1f', from + 1);
      const std::string sub = field.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1);
      if (sub.empty() || sub[0] == ' ' || sub.back() == ' ' || (sub.size() > 1 && sub[1] == ' ')) return true;
      from = next == std::string::npos ? field.size() : next;
    }
  }
  return false;
}

// Loads and writes every record of a file; returns how many came back with
// other octets than they went in with.
int RoundTripDifferences(Utf8MarcRecordClass& record, const std::string& name, int* loaded) {
  int differences = 0;
  for (const std::string& text : RecordsOf(name)) {
    record.SetMarcRecordIn(text);
    if (record.FldCount() == 0) continue;
    // A record translated into another set on the way in cannot come back.
    if (record.CharacterSetIn() != record.CharacterSetOut()) continue;
    ++*loaded;
    const std::string out = record.MarcRecordOut();
    if (out == text || RepairedOnLoad(text)) continue;
    if (differences++ == 0) {
      std::size_t at = 0;
      while (at < out.size() && at < text.size() && out[at] == text[at]) ++at;
      ADD_FAILURE() << name << ": first difference at octet " << at << " of " << text.size() << ": read \""
                    << text.substr(at > 20 ? at - 20 : 0, 60) << "\" written \""
                    << out.substr(at > 20 ? at - 20 : 0, 60) << "\"";
    }
  }
  return differences;
}

TEST(RecordIso2709, Utf8RecordsComeBackOctetForOctet) {
  for (const char* name : kWellFormedUtf8) {
    Utf8MarcRecordClass record;
    record.SetTestSubfieldOrder(false);
    record.SetDisableUtf8Decomposition(true);  // precomposed letters stay as they came
    record.SetRemoveDuplicative035Fields(false);
    record.SetDisableUtf8Decomposition(true);
    int loaded = 0;
    EXPECT_EQ(RoundTripDifferences(record, name, &loaded), 0) << name;
    EXPECT_GT(loaded, 0) << name;
  }
}

TEST(RecordIso2709, Marc8RecordsHeldAsTheyCameComeBack) {
  for (const char* name : kWellFormedMarc8) {
    Utf8MarcRecordClass record;
    record.SetTestSubfieldOrder(false);
    record.SetRemoveDuplicative035Fields(false);
    record.SetCharacterSetIn("M");
    record.SetCharacterSetOut("M");
    int loaded = 0;
    EXPECT_EQ(RoundTripDifferences(record, name, &loaded), 0) << name;
    EXPECT_GT(loaded, 0) << name;
  }
}

TEST(RecordIso2709, StructuralMessagesAndEmptyRecord) {
  Utf8MarcRecordClass record;
  const std::string good = Build({{"001", "12345"}, {"245", "10\x1f" "aTitle."}});
  record.SetMarcRecordIn(good);
  ASSERT_EQ(record.FldCount(), 2);
  EXPECT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.CharacterEncodingScheme(), "a");

  record.SetMarcRecordIn(std::string(49, '0'));
  EXPECT_EQ(record.FldCount(), 0);
  EXPECT_EQ(record.IsMarcErrorText(), "Too short to be a MARC record");
  EXPECT_EQ(record.Leader(), std::string(24, '0'));
  EXPECT_EQ(record.CharacterEncodingScheme(), " ");
  EXPECT_EQ(record.MarcRecordIn(), "");

  std::string notNumeric = good;
  notNumeric.replace(0, 5, "0071a");
  record.SetMarcRecordIn(notNumeric);
  EXPECT_EQ(record.IsMarcErrorText(), "First 5 characters not all numeric");
  EXPECT_EQ(record.Leader(), notNumeric.substr(0, 24));

  // An empty text empties the record and keeps the last message.
  record.SetMarcRecordIn("");
  EXPECT_EQ(record.FldCount(), 0);
  EXPECT_EQ(record.IsMarcErrorText(), "First 5 characters not all numeric");
  EXPECT_EQ(record.MarcRecordOut(), "");
}

TEST(RecordIso2709, LeaderRepairIsWhatTheRecordHolds) {
  std::string text = Build({{"001", "12345"}, {"245", "10\x1f" "aTitle."}});
  // Lose two octets of the leader before its entry map.
  std::string damaged = text;
  damaged.erase(17, 2);
  damaged.replace(0, 5, "00" + std::to_string(damaged.size()).insert(0, 3 - std::to_string(damaged.size()).size(), '0'));
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(damaged);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.MarcRecordIn().substr(17, 7), "   4500");
  EXPECT_EQ(record.MarcRecordIn().size(), damaged.size() + 2);
}

TEST(RecordIso2709, SoundRecordWithoutEntryMapIsNotRepaired) {
  // Ten fields put the base address at 00145; with no entry map in the
  // leader, the only "45" of the leader is among those digits.
  std::vector<std::pair<std::string, std::string>> fields{{"001", "1"}};
  for (int i = 0; i < 9; ++i) fields.push_back({"500", "  \x1f" "aNote."});
  std::string text = Build(fields, 'a', "00000nam a2200000 a 4500");
  ASSERT_EQ(text.substr(12, 5), "00145");
  text.replace(20, 4, "    ");
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.MarcRecordIn(), text);
  EXPECT_EQ(record.FldCount(), 10);
}

TEST(RecordIso2709, DirectoryAndFieldDirectory) {
  const std::string text = Build({{"001", "12345"}, {"245", "10\x1f" "aTitle."}});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.Directory(), text.substr(24, 24));
  EXPECT_EQ(record.FldTag(), "001");
  EXPECT_EQ(record.FldDirectory(), text.substr(24, 12));
  record.FldMoveNext();
  EXPECT_EQ(record.FldDirectory(), text.substr(36, 12));
  record.FldAdd("500", "  ", "\x1f" "aNote.");
  EXPECT_EQ(record.FldDirectory(), "");
}

TEST(RecordIso2709, Duplicate035OfThe001IsLeftOutWhenAsked) {
  const std::string text =
      Build({{"001", "ocm123"}, {"035", "  \x1f" "aocm123"}, {"245", "10\x1f" "aTitle."}});
  Utf8MarcRecordClass record;
  record.SetRemoveDuplicative035Fields(true);
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.FldCount(), 2);
  EXPECT_FALSE(record.FldFindFirst("035"));
  record.SetRemoveDuplicative035Fields(false);
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.FldCount(), 3);
  EXPECT_TRUE(record.FldFindFirst("035"));
}

TEST(RecordIso2709, Subfielded007IsRebuilt) {
  const std::string text = Build({{"001", "1"}, {"007", "\x1f" "ac\x1f" "br\x1f" "dc"}, {"245", "10\x1f" "aT."}});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("007"));
  EXPECT_EQ(record.FldText(), "cr|c||||||||||");
}

TEST(RecordIso2709, RightHalfRingBecomesModifierApostrophe) {
  const std::string text = Build({{"001", "1"}, {"245", "10\x1f" "aKa\xCA\xBE" "bah."}});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245"));
  EXPECT_EQ(record.FldText(), "\x1f" "aKa\xCA\xBC" "bah.");
}

TEST(RecordIso2709, RefusedFieldIsReported) {
  const std::string text = Build({{"001", "1"}, {"24A", "10\x1f" "aT."}, {"245", "10\x1f" "aT."}});
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.FldCount(), 2);
  EXPECT_NE(record.FieldsNotLoaded().find("24A"), std::string::npos);
  EXPECT_EQ(record.FieldsNotHeld(), std::vector<std::string>{"24A"});
  EXPECT_TRUE(record.MarcRecordModified());
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aT."}}));
  EXPECT_EQ(record.FieldsNotLoaded(), "");
  EXPECT_TRUE(record.FieldsNotHeld().empty());
  EXPECT_FALSE(record.MarcRecordModified());

  // Every field whose data the record cannot hold is named, in directory
  // order; a duplicative 035 left out on purpose and an empty field are not.
  std::string odd = Build({{"001", "1"},
                           {"0 2", "  \x1f" "a9780253325525 (alk. paper)"},
                           {"008", std::string(40, 'a')},
                           {"008", std::string(40, 'b')},
                           {"035", "  \x1f" "a1"},
                           {"245", "10\x1f" "aT."},
                           {"500", "  \x1e"},
                           {"CAT", "  \x1f" "aLocal."}});
  record.SetMarcRecordIn(odd);
  EXPECT_EQ(record.FieldsNotHeld(), (std::vector<std::string>{"0 2", "008", "CAT"})) << record.FieldsNotLoaded();
}

// A data field whose data does not begin with indicators and a delimiter is
// held with blank indicators and its text after two octets as a $a: the
// load names the octet where the delimiter belongs (the first octet of a
// field shorter than that), in the text it was given. error.mrc has a 250
// keyed with three blanks before its first delimiter.
TEST(RecordIso2709, FieldNotHeldAsReadIsNamed) {
  constexpr std::size_t kHeld = std::string::npos;
  const struct {
    const char* why;
    std::string data;
    std::size_t into;  // where in the data the octet named stands
  } rows[] = {
      {"indicators and a delimiter", "  \x1f" "aA note.", kHeld},
      {"indicators alone", "  ", kHeld},
      {"text from the first octet", "religious texts", 2},
      {"a blank too many", "   \x1f" "aA note.", 2},
      {"one octet", "r", 0},
  };
  Utf8MarcRecordClass record;
  for (const auto& row : rows) {
    const std::string text = Build({{"001", "1"}, {"245", "10\x1f" "aT."}, {"500", row.data}});
    record.SetMarcRecordIn(text);
    const std::size_t data = text.rfind(row.data + "\x1e");
    EXPECT_EQ(record.FieldOctetNotHeldAsRead(), row.into == kHeld ? kHeld : data + row.into) << row.why;
  }
  const std::string error = testing::SharedRecordOf("error.mrc", 0);
  record.SetMarcRecordIn(error);
  EXPECT_EQ(record.FieldOctetNotHeldAsRead(), error.find("   \x1f" "a1st ed.") + 2);
  // A tag the record cannot hold is not held at all, and is named so.
  record.SetMarcRecordIn(Build({{"001", "1"}, {"0 2", "\x1f" "a9780253325525"}, {"245", "10\x1f" "aT."}}));
  EXPECT_EQ(record.FieldOctetNotHeldAsRead(), std::string::npos);
  EXPECT_EQ(record.FieldsNotHeld(), std::vector<std::string>{"0 2"});
  // Each load starts afresh.
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aT."}}));
  EXPECT_EQ(record.FieldOctetNotHeldAsRead(), std::string::npos);
}

TEST(RecordIso2709, EntryPastTheEndOfTheDataIsReported) {
  std::string text = Build({{"001", "12345"}, {"245", "10\x1f" "aTitle."}});
  text.replace(24 + 12 + 3, 4, "0099");  // the 245 claims 99 octets
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.FieldsNotLoaded(), "245: cut short at the end of the data\n");
  EXPECT_TRUE(record.MarcRecordModified());
  text.replace(24 + 12 + 3, 9, "001100900");  // and starts past the end
  record.SetMarcRecordIn(text);
  EXPECT_EQ(record.FieldsNotLoaded(), "245: starts beyond the end of the data\n");
}

TEST(RecordIso2709, WriterEdgeCases) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.MarcRecordOut(), "");
  record.SetMarcRecordIn(Build({{"001", "ocm12345678"}, {"245", "10\x1f" "aT."}}, 'a', "00000nam a2200000 a 4510"));
  EXPECT_EQ(record.Leader().substr(20), "4510");
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(out.substr(20, 4), "4500");
  EXPECT_EQ(record.Leader().substr(20), "4500");
  EXPECT_EQ(out.substr(24, 12), "001001200000");
  EXPECT_EQ(record.MarcRecordOut(), out);  // twice the same
  EXPECT_EQ(record.FldTag(), "001");      // cursor where it was

  // All fields deleted: leader and an empty directory would be no record
  // any reader takes, so nothing is written and the reason is given.
  record.FldMoveFirst();
  do {
    record.FldDelete();
  } while (record.FldMoveNext(false));
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_EQ(record.MarcRecordOutError(), "Record has no field to write");
}

TEST(RecordIso2709, WrittenRecordIsValidOrEmptyWithTheReason) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    bool written;
  } cases[] = {
      // one short field: 40 octets, below what any reader of records takes
      {{{"001", "1"}}, false},
      {{{"001", "1"}, {"245", "10\x1f" "aT."}}, true},
  };
  for (const Case& c : cases) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aTitle long enough."}}));
    while (record.FldMoveFirst()) record.FldDelete();
    for (const auto& [tag, text] : c.fields)
      record.FldAdd(tag, tag < "010" ? "" : text.substr(0, 2), tag < "010" ? text : text.substr(2));
    const std::string out = record.MarcRecordOut();
    if (c.written) {
      EXPECT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
      EXPECT_EQ(record.MarcRecordOutError(), "");
    } else {
      EXPECT_EQ(out, "");
      EXPECT_NE(record.MarcRecordOutError(), "");
    }
  }
  // A terminator that editing put inside a field's data is refused.
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aTitle long enough."}}));
  record.FldAdd("500", "  ", "\x1f" "aone\x1e" "two");
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_NE(record.MarcRecordOutError().find("500"), std::string::npos);
}

// A directory entry one digit short: every entry after it shifts, and the
// 010 read from it claims 130 octets that hold the next fields.
TEST(RecordIso2709, FieldDataEndsAtItsFirstTerminator) {
  const std::string good = Build({{"001", "BTJ11184529X"},
                                  {"008", "850320n        us                  eng"},
                                  {"020", "  \x1f" "a0-394-60758-9"},
                                  {"028", "42\x1f" "a978-0-394-60758-0"},
                                  {"245", "14\x1f" "aThe complete novels of Jane Austen"}},
                                 ' ');
  // Drop the first octet of the directory and the leader's base address and
  // length follow: "001001300000" becomes "01001300000" + the next entry.
  std::string damaged = good;
  damaged.erase(24, 1);
  const long base = std::stol(good.substr(12, 5)) - 1;
  damaged.replace(12, 5, std::string(base < 100 ? "000" : "00") + std::to_string(base));
  const std::string length = std::to_string(damaged.size());
  damaged.replace(0, 5, std::string(5 - length.size(), '0') + length);
  Utf8MarcRecordClass record;
  record.SetCharacterSetOut("M");
  record.SetMarcRecordIn(damaged);
  ASSERT_EQ(record.IsMarcErrorText(), "");
  EXPECT_TRUE(record.MarcRecordModified());
  EXPECT_NE(record.FieldsNotLoaded().find("010: data holds a terminator"), std::string::npos);
  // No field holds a terminator, and the texts of the stretch the 010
  // claimed are still in the record (what the field adder makes of a text
  // read as indicators aside).
  std::string all;
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    EXPECT_EQ(record.FldText().find_first_of("\x1e\x1d"), std::string::npos) << record.FldTag();
    all += record.FldInd() + record.FldText() + "|";
  }
  for (const char* text : {"J11184529X", "0320n        us", "0-394-60758-9", "978-0-394-60758-0"})
    EXPECT_NE(all.find(text), std::string::npos) << text;
  // What is written passes the check, and reading it again gives the same.
  const std::string out = record.MarcRecordOut();
  ASSERT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
  Utf8MarcRecordClass again;
  again.SetCharacterSetOut("M");
  again.SetMarcRecordIn(out);
  EXPECT_EQ(again.FieldsNotLoaded(), "");
  EXPECT_EQ(again.MarcRecordOut(), out);
}

TEST(RecordIso2709, FieldWithAllSubfieldsDeletedIsLeftOut) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(Build({{"001", "1"}, {"500", "  \x1f" "aGone."}, {"245", "10\x1f" "aT."}}));
  ASSERT_TRUE(record.FldFindFirst("500"));
  ASSERT_TRUE(record.SfdFindFirst("a"));
  record.SfdDelete();
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(out.substr(24, 24), "001000200000245000700002");
}

TEST(RecordIso2709, OversizedFieldIsRefusedWithAnError) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aT."}}));
  record.FldAdd("520", "  ", "\x1f" "a" + std::string(10000, 'x'));
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_NE(record.MarcRecordOutError().find("520"), std::string::npos);
}

TEST(RecordIso2709, OversizedRecordIsRefusedWithAnError) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aT."}}));
  for (int i = 0; i < 11; ++i) record.FldAdd("500", "  ", "\x1f" "a" + std::string(9500, 'x'));
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_NE(record.MarcRecordOutError().find("too long"), std::string::npos);
}

TEST(RecordIso2709, FieldsPlacedByOrderRulesMarkTheRecordModified) {
  const std::string outOfOrder = Build({{"001", "1"}, {"245", "10\x1f" "aT."}, {"100", "1 \x1f" "aN."}});
  const std::string inOrder = Build({{"001", "1"}, {"100", "1 \x1f" "aN."}, {"245", "10\x1f" "aT."}});
  Utf8MarcRecordClass record;
  record.SetDefaultFldOrderBib();
  record.SetMarcRecordIn(outOfOrder);
  EXPECT_TRUE(record.MarcRecordModified());
  record.SetMarcRecordIn(inOrder);
  EXPECT_FALSE(record.MarcRecordModified());
}

TEST(RecordIso2709, LeaderSetterGoesThroughTheGuardedPositions) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(Build({{"001", "1"}, {"245", "10\x1f" "aT."}}));
  record.SetLeader("short");
  EXPECT_EQ(record.Leader().substr(20), "4500");
  record.SetLeader("00000cas  2200000 a 4500");
  EXPECT_EQ(record.Leader(), "00000cas  2200000 a 4500");
  EXPECT_EQ(record.MarcRecordFormat(), "S");
  EXPECT_EQ(record.CharacterSetOut(), "V");
}

// Every record of every shared file is loaded and written without a crash;
// records that fail the check leave an empty record and a message.
TEST(RecordIso2709, EverySharedRecordLoadsOrIsRefused) {
  const char* const names[] = {
      "bad_records.mrc",        "bad_leaders_10_11.mrc", "bad_subfield_code.mrc",         "bad_indicator.mrc",
      "bad_too_long_plus_2.mrc", "error.mrc",            "unordered-directory-entries.mrc", "alphatag.mrc",
      "utf8_invalid.mrc",       "bad_marc8_escape.mrc",  "bad_eacc_encoding.mrc",          "incomplete_esc_seq.mrc",
      "chinese_mangled_multibyte.mrc", "sample1.mrc",    "rec1.mrc", "rec2.mrc", "rec3.mrc", "field700_4_test.mrc",
      "multi_isbn.mrc",         "diacritic.mrc",
  };
  Utf8MarcRecordClass record;
  for (const char* name : names) {
    for (const std::string& text : RecordsOf(name)) {
      record.SetMarcRecordIn(text);
      if (record.FldCount() == 0) {
        EXPECT_TRUE(!record.IsMarcErrorText().empty() || !record.FieldsNotLoaded().empty()) << name;
      } else {
        EXPECT_EQ(record.IsMarcErrorText(), "") << name;
        const std::string out = record.MarcRecordOut();
        // What came in as well-formed UTF-8 goes out so.
        if (text[9] == 'a' && FirstIllFormedUtf8(text) == std::string::npos) {
          EXPECT_EQ(FirstIllFormedUtf8(out), std::string::npos) << name;
        }
      }
    }
  }
}

// utf8_invalid.mrc: a 260 subfield whose code is U+FFFD. The code is the
// whole character, given up for "9"; the text after it is whole.
TEST(RecordIso2709, SubfieldCodeOfSeveralOctetsIsTakenWhole) {
  const std::vector<std::string> texts = RecordsOf("utf8_invalid.mrc");
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_NE(texts[0].find("\x1F\xEF\xBF\xBD" "bAssociation"), std::string::npos);
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(texts[0]);
  ASSERT_TRUE(record.FldFindFirst("260"));
  EXPECT_EQ(record.FldText(), "\x1F" "a[Washington, D.C.:\x1F" "c1994.\x1F" "9bAssociation of Teacher Educators]");
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(FirstIllFormedUtf8(out), std::string::npos);
  EXPECT_NE(out.find("\x1F" "9bAssociation of Teacher Educators]"), std::string::npos);
}

TEST(RecordIso2709, KnownBrokenRecordsGiveTheirMessages) {
  Utf8MarcRecordClass record;
  std::vector<std::string> errors;
  for (const std::string& text : RecordsOf("error.mrc")) {
    record.SetMarcRecordIn(text);
    errors.push_back(record.IsMarcErrorText());
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Record does not end with end-of-record character");

  errors.clear();
  for (const std::string& text : RecordsOf("bad_records.mrc")) {
    record.SetMarcRecordIn(text);
    errors.push_back(record.IsMarcErrorText());
  }
  // The sixth piece has a letter in its base address: no leader, so the file
  // reader passes over it as a stretch rather than handing it on.
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_EQ(errors[5], "Too short to be a MARC record");
}

}  // namespace
}  // namespace tamsel
