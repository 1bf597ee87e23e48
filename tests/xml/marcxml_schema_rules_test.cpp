// MARCXML of broken records: the rules for leader, tags, indicators and
// subfield codes agree with the schema itself, and every document written
// from a broken record (through a record object held in UTF-8 or MARC-8, or
// through the file converter) validates, with the subfield texts whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "charsets/field_translator.h"
#include "marc/utf8_marc_record.h"
#include "platform/hex_digits.h"
#include "xml/marcxml_file_converter.h"
#include "xml/marcxml_schema_values.h"
#include "xml/marcxml_writer.h"
#include "xml/xml_record_out.h"
#include "xml/xml_text.h"
#include "xml_test_support.h"

namespace tamsel {
namespace {

using xmltest::SchemaError;

constexpr std::string_view kGoodLeader = "00000nam a2200000 a 4500";

// A collection of one record with these values, written by hand.
std::string Document(std::string_view leader, std::string_view tag, char ind1, char code) {
  std::string doc;
  AppendMarcXmlCollectionStart(doc);
  doc += "<marc:record><marc:leader>" + std::string(leader) + "</marc:leader><marc:datafield tag=\"" +
         std::string(tag) + "\" ind1=\"" + std::string(1, ind1) + "\" ind2=\" \"><marc:subfield code=\"" +
         XmlConditionText(std::string(1, code)) + "\">x</marc:subfield></marc:datafield></marc:record>";
  AppendMarcXmlCollectionEnd(doc);
  return doc;
}

bool SchemaTakes(std::string_view leader, std::string_view tag, char ind1, char code) {
  return SchemaError(Document(leader, tag, ind1, code), "MARC21slim.xsd").empty();
}

// Every printable ASCII character as a code and as an indicator: kept
// exactly when the schema takes it, else replaced by one the schema takes.
TEST(MarcXmlSchemaRules, CodesAndIndicatorsAgreeWithTheSchema) {
  for (int c = 0x20; c < 0x7F; ++c) {
    const char ch = static_cast<char>(c);
    SCOPED_TRACE(std::string("character ") + ch);
    const bool codeTaken = SchemaTakes(kGoodLeader, "245", ' ', ch);
    EXPECT_EQ(MarcXmlSubfieldCode(std::string(1, ch)) == ch, codeTaken);
    EXPECT_TRUE(SchemaTakes(kGoodLeader, "245", ' ', MarcXmlSubfieldCode(std::string(1, ch))));
    const bool indicatorTaken = SchemaTakes(kGoodLeader, "245", ch, 'a');
    EXPECT_EQ(MarcXmlIndicator(ch) == ch, indicatorTaken);
    EXPECT_TRUE(SchemaTakes(kGoodLeader, "245", MarcXmlIndicator(ch), 'a'));
  }
  // Octets that are no graphic ASCII character, and codes of another length.
  for (int c : {0x00, 0x14, 0x1B, 0x7F, 0x80, 0xC3, 0xFF}) {
    EXPECT_EQ(MarcXmlSubfieldCode(std::string(1, static_cast<char>(c))), '9') << c;
    EXPECT_EQ(MarcXmlIndicator(static_cast<char>(c)), ' ') << c;
  }
  EXPECT_EQ(MarcXmlSubfieldCode(""), '9');
  EXPECT_EQ(MarcXmlSubfieldCode("ab"), '9');
}

TEST(MarcXmlSchemaRules, TagsAgreeWithTheSchema) {
  const std::string_view alphabet = "019AZaz -";
  for (char a : alphabet) {
    for (char b : alphabet) {
      for (char c : alphabet) {
        const std::string tag{a, b, c};
        if (tag.compare(0, 2, "00") == 0) continue;  // control field tags below
        EXPECT_EQ(IsMarcXmlDataTag(tag), SchemaTakes(kGoodLeader, tag, ' ', 'a')) << "\"" << tag << "\"";
      }
    }
  }
  for (std::string_view tag : {"001", "009", "00A", "00z"}) EXPECT_TRUE(IsMarcXmlControlTag(tag)) << tag;
  for (std::string_view tag : {"000", "00 ", "00-", "01", "0010", "010"}) EXPECT_FALSE(IsMarcXmlControlTag(tag)) << tag;
}

// Each position of the leader with each printable character: what is written
// validates, and a character the schema takes there stays (but 10-11 and
// 20-23, which are always "22" and "4500").
TEST(MarcXmlSchemaRules, LeaderAgreesWithTheSchema) {
  for (std::size_t at = 0; at < kGoodLeader.size(); ++at) {
    for (int c = 0x20; c < 0x7F; ++c) {
      std::string leader(kGoodLeader);
      leader[at] = static_cast<char>(c);
      if (c == '<' || c == '&') continue;  // markup: the schema never sees them
      const std::string written = MarcXmlLeader(leader);
      ASSERT_EQ(written.size(), 24U);
      SCOPED_TRACE("position " + std::to_string(at) + " \"" + leader + "\" written \"" + written + "\"");
      EXPECT_TRUE(SchemaTakes(written, "245", ' ', 'a'));
      const bool fixed = (at >= 10 && at <= 11) || at >= 20;
      if (!fixed) {
        EXPECT_EQ(written == leader, SchemaTakes(leader, "245", ' ', 'a'));
      }
    }
  }
}

TEST(MarcXmlSchemaRules, LeaderCases) {
  struct Case {
    const char* description;
    std::string leader;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"already valid", "01025cam a2200277Ia 4500", "01025cam a2200277Ia 4500"},
      {"control octet at 22", std::string("01025cam a2200277Ia 45\x02" "0", 24), "01025cam a2200277Ia 4500"},
      {"blank 06 and 20-23", "00127    a2200037       ", "00127 a  a2200037   4500"},
      {"blank 06, 10-11 and 20-21", "01794    a  00445     00", "01794 a  a2200445   4500"},
      {"blanks at 06 and 07", "01794n   a2200445   4500", "01794na  a2200445   4500"},
      {"punctuation in the numbers", "0#794nam a22.0445 a 4500", "0 794nam a22 0445 a 4500"},
      {"non-ASCII octets", "01794n\xC3\xA9 a2200445\xE2\x80\xA6" "4500", "01794na  a2200445   4500"},
      {"short", "01794nam", "01794nam  22        4500"},
      {"empty", "", "      a   22        4500"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarcXmlLeader(c.leader), c.written) << c.description;
}

// --- records loaded from broken ISO 2709 texts ---

std::string Digits(std::size_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width - text.size(), '0') + text;
}

struct RawField {
  std::string tag;
  std::string body;  // indicators and subfields, or a control field's text
};

// An ISO 2709 record with these leader positions 5-11 and 17-23 (the lengths
// computed) and fields taken octet for octet.
std::string IsoRecord(std::string_view leader, const std::vector<RawField>& fields) {
  std::string directory;
  std::string data;
  for (const RawField& f : fields) {
    directory += f.tag + Digits(f.body.size() + 1, 4) + Digits(data.size(), 5);
    data += f.body + '\x1E';
  }
  directory += '\x1E';
  const std::size_t base = 24 + directory.size();
  std::string out = Digits(base + data.size() + 1, 5) + std::string(leader.substr(5, 7)) + Digits(base, 5) +
                    std::string(leader.substr(17, 7));
  return out + directory + data + '\x1D';
}

// The documents of one record text: through a record held in UTF-8, one
// held as it came (MARC-8 stays MARC-8), and the file converter.
std::vector<std::string> Documents(const std::string& iso) {
  std::vector<std::string> docs;
  for (const char* set : {"U", "M"}) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut(set);
    r.SetMarcRecordIn(iso);
    EXPECT_GT(r.FldCount(), 0);
    docs.push_back(XMLRecordOut(r, 0));
  }
  FieldTextTranslator translator;
  std::string streamed;
  AppendMarcXmlCollectionStart(streamed);
  EXPECT_TRUE(AppendMarcXmlFromIso2709(streamed, iso, translator));
  AppendMarcXmlCollectionEnd(streamed);
  docs.push_back(streamed);
  return docs;
}

// A subfield code octet that is no graphic ASCII character (a control
// character, DEL, an octet of a multi-octet character) is written "9" by
// every road, in MARC-8 and UTF-8 records alike, and the subfield's text is
// all there: the code is never read as text, nor a text character as the
// code. So are "@" and "|", which the schema does not take.
TEST(MarcXmlSchemaRules, CodesOfBrokenRecords) {
  for (const char* leader : {"00000nam  2200000 a 4500", "00000nam a2200000 a 4500"}) {
    // Controls (ESC among them), blank, markup, the two graphic characters
    // the schema leaves out, DEL, and octets of multi-octet characters.
    std::vector<std::string> codes;
    for (int octet : {0x00, 0x09, 0x14, 0x1B, 0x20, 0x21, 0x22, 0x26, 0x3C, 0x3E, 0x40, 0x7C, 0x7E, 0x61, 0x5A, 0x39,
                      0x7F, 0x80, 0xA1, 0xC3, 0xE2, 0xFF})
      codes.emplace_back(1, static_cast<char>(octet));
    // In a UTF-8 record the code is the whole character, what there is of it.
    if (leader[9] == 'a') codes.insert(codes.end(), {"\xC3\xA9", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "\xE2\x82"});
    for (const std::string& codeText : codes) {
      const char code = codeText[0];
      const int octet = static_cast<unsigned char>(code);
      SCOPED_TRACE(std::string(leader[9] == 'a' ? "UTF-8" : "MARC-8") + " code octets " + HexOctets(codeText));
      const std::string iso =
          IsoRecord(leader, {{"001", "rec1"},
                             {"010", "  \x1F" + codeText + "  85012345 "},
                             {"245", "10\x1F" "aTitle /\x1F" + codeText + "Kept whole."}});
      const bool kept = codeText.size() == 1 && octet > 0x20 && octet < 0x7F && code != '@' && code != '|';
      const std::string written = kept ? xmltest::Escaped(std::string(1, code)) : "9";
      for (const std::string& doc : Documents(iso)) {
        EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "") << doc;
        if (code == '"' || code == '\'' || code == '>') continue;  // escaped differently; validity is enough
        EXPECT_NE(doc.find("<marc:subfield code=\"" + written + "\">  85012345 </marc:subfield>"), std::string::npos)
            << doc;
        EXPECT_NE(doc.find("<marc:subfield code=\"" + written + "\">Kept whole.</marc:subfield>"), std::string::npos)
            << doc;
      }
    }
  }
}

// A MARC-8 record's code octet 0x14: loading in UTF-8 keeps the subfield's
// text and gives the stand-in code, never the placeholder of a character
// MARC-8 lacks.
TEST(MarcXmlSchemaRules, ControlOctetCodeOfAMarc8RecordIsNeverTranslated) {
  const std::string iso =
      IsoRecord("00000nam  2200000 a 4500", {{"010", "  \x1F\x14  85012345 "}, {"245", "10\x1F" "aT"}});
  Utf8MarcRecordClass r;
  r.SetCharacterSetOut("U");
  r.SetMarcRecordIn(iso);
  ASSERT_TRUE(r.FldFindFirst("010"));
  ASSERT_TRUE(r.SfdMoveFirst(true));
  EXPECT_EQ(r.SfdCode(), "9");
  EXPECT_EQ(r.SfdText(), "  85012345 ");
  EXPECT_EQ(XMLRecordOut(r, 0).find("MARC+"), std::string::npos);
}

TEST(MarcXmlSchemaRules, LeadersTagsAndIndicatorsOfBrokenRecords) {
  struct Case {
    const char* description;
    std::string leader;
    std::vector<RawField> fields;
    std::vector<std::string> expected;    // pieces of every document
    std::vector<std::string> notExpected;  // pieces of none
  };
  const std::vector<Case> cases = {
      {"leader with a control octet at 22",
       std::string("00000cam a2200000Ia 45\x02" "0", 24),
       {{"245", "10\x1F" "aT"}},
       {"<marc:leader>", "a 4500</marc:leader>"},
       {}},
      {"leader blank at 06-11 and 20-23",
       "00000n      00000       ",
       {{"245", "10\x1F" "aT"}},
       {"na  a22", "   4500</marc:leader>"},
       {}},
      {"indicators the schema does not take",
       "00000nam a2200000 a 4500",
       {{"245", "A\"\x1F" "aT"}, {"500", "#|\x1F" "aN"}},
       {"<marc:datafield tag=\"245\" ind1=\" \" ind2=\" \">", "<marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">"},
       {}},
      {"tags the schema does not take",
       "00000nam a2200000 a 4500",
       {{"000", "zero"}, {"0 2", "  \x1F" "aBad tag"}, {"245", "10\x1F" "aT"}},
       {"<marc:datafield tag=\"245\""},
       {"zero", "Bad tag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    std::vector<RawField> fields = c.fields;
    fields.push_back({"500", "  \x1F" "aA note, so that the record is long enough."});
    for (const std::string& doc : Documents(IsoRecord(c.leader, fields))) {
      EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "") << doc;
      for (const std::string& piece : c.expected) EXPECT_NE(doc.find(piece), std::string::npos) << piece << "\n" << doc;
      for (const std::string& piece : c.notExpected) EXPECT_EQ(doc.find(piece), std::string::npos) << piece;
    }
  }
}

}  // namespace
}  // namespace tamsel
