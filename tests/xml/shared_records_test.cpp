// Every shared record in every form: MARCXML validates and reads back to the
// same record, OAI Dublin Core validates, RDF Dublin Core is well-formed.
#include <gtest/gtest.h>

#include <algorithm>

#include "marc/utf8_marc_record.h"
#include "charsets/field_translator.h"
#include "xml/marcxml_file_converter.h"
#include "xml/marcxml_reader.h"
#include "xml/marcxml_writer.h"
#include "xml/xml_record_out.h"
#include "xml_test_support.h"

namespace tamsel {
namespace {

using xmltest::SchemaError;
using xmltest::SharedRecords;
using xmltest::WellFormedError;

// Fields as sorted "tag|indicators|text" lines (005 left out: reading makes
// its own when the text has none, and both keep the same one otherwise).
std::vector<std::string> FieldLines(Utf8MarcRecordClass& r) {
  std::vector<std::string> lines;
  for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
    std::string line = r.FldTag() + "|" + r.FldInd() + "|";
    if (r.FldIsControl()) {
      line += r.FldText();
    } else {
      // Subfields as the record's order rules place them on reading.
      std::vector<std::string> subfields;
      for (bool s = r.SfdMoveTop() && r.SfdMoveNext(true); s; s = r.SfdMoveNext(true)) {
        subfields.push_back(r.SfdCode() + r.SfdText());
      }
      std::sort(subfields.begin(), subfields.end());
      for (const std::string& sf : subfields) line += "$" + sf;
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Text XML can carry (well-formed UTF-8, no C0 controls but TAB), with
// subfield codes MARCXML allows: the comparison and the validation hold
// only for such records (the writer replaces what XML forbids).
bool CarriedWhole(const std::string& line) {
  if (xmltest::WellFormedError("<a>" + xmltest::Escaped(line) + "</a>") != "") return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 && c != '\t') return false;
    if (c == '$' && i + 1 < line.size() && i > 6) {
      const auto code = static_cast<unsigned char>(line[i + 1]);
      if (!((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))) return false;
    }
  }
  return true;
}

TEST(SharedRecords, EveryFormOfEveryRecord) {
  int loaded = 0;
  for (const auto& [file, text] : SharedRecords()) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut("U");
    r.SetMarcRecordIn(text);
    if (r.FldCount() == 0) continue;  // refused by the structural check
    ++loaded;
    SCOPED_TRACE(file + " " + r.Leader());
    const std::string marcxml = XMLRecordOut(r, 0);
    ASSERT_FALSE(marcxml.empty());
    // Valid whatever the record holds: broken leaders, indicators and codes
    // are written by the writer's rules.
    EXPECT_EQ(SchemaError(marcxml, "MARC21slim.xsd"), "");
    std::vector<std::string> original = FieldLines(r);
    const bool carried = std::all_of(original.begin(), original.end(), CarriedWhole);
    // Read back as written: no decomposition of what was already stored.
    Utf8MarcRecordClass back;
    back.SetDisableUtf8Decomposition(true);
    const XmlRecordInResult in = XmlRecordIn(back, marcxml);
    EXPECT_EQ(in.Error, "");
    std::vector<std::string> read = FieldLines(back);
    if (carried) {
      // Reading makes a 005 and an 008 when the text has none.
      for (const char* made : {"005|", "008|"}) {
        auto has = [&](const std::string& l) { return l.rfind(made, 0) == 0; };
        if (std::none_of(original.begin(), original.end(), has) || std::string_view(made) == "005|") {
          std::erase_if(original, has);
          std::erase_if(read, has);
        }
      }
      EXPECT_EQ(read, original);
    }
    for (int form : {1, 5}) {
      const std::string doc = XMLRecordOut(r, form);
      if (r.MarcRecordFormat() == "A") {
        EXPECT_EQ(SchemaError(doc, "mads-1-0.xsd"), "") << doc;
      } else if (std::string_view("BDFMPSU").find(r.MarcRecordFormat()) != std::string_view::npos) {
        EXPECT_EQ(SchemaError(doc, "mods-3-2.xsd"), "") << doc;
      } else {
        EXPECT_EQ(doc, "");
      }
    }
    for (int form : {2, 4}) {
      const std::string dc = XMLRecordOut(r, form);
      if (std::string_view("BDFMPSU").find(r.MarcRecordFormat()) == std::string_view::npos) {
        EXPECT_EQ(dc, "");
        continue;
      }
      if (form == 4) {
        EXPECT_EQ(SchemaError(dc, "oai_dc.xsd"), "");
      } else {
        EXPECT_EQ(WellFormedError(dc), "");
      }
    }
  }
  EXPECT_GT(loaded, 400);
}

// Control fields all before the data fields, as a document holds them.
bool ControlFieldsFirst(Utf8MarcRecordClass& r) {
  bool data = false;
  for (bool more = r.FldMoveTop() && r.FldMoveNext(true); more; more = r.FldMoveNext(true)) {
    if (r.FldIsControl() && data) return false;
    data = data || !r.FldIsControl();
  }
  return true;
}

// Written as MARCXML and read back, a record gives the same ISO 2709
// octets: control fields in tag order as they stand, data fields in the
// document's order. Left out are records whose text XML cannot carry whole,
// those without an 008 or with a data field among the control fields, and
// those whose leader holds what the document does not carry; of a record
// without an 005 the 005 that reading makes is left out.
TEST(SharedRecords, MarcXmlReadBackGivesTheSameIso2709) {
  int compared = 0;
  for (const auto& [file, text] : SharedRecords()) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut("U");
    r.SetMarcRecordIn(text);
    if (r.FldCount() == 0) continue;
    const std::vector<std::string> lines = FieldLines(r);
    if (!std::all_of(lines.begin(), lines.end(), CarriedWhole) || !r.FldFindFirst("008") || !ControlFieldsFirst(r))
      continue;
    const bool has005 = r.FldFindFirst("005");
    SCOPED_TRACE(file + " " + r.Leader());
    Utf8MarcRecordClass back;
    back.SetDisableUtf8Decomposition(true);
    ASSERT_EQ(XmlRecordIn(back, XMLRecordOut(r, 0)).Error, "");
    if (!has005 && back.FldFindFirst("005")) back.FldDelete();
    const std::string original = r.MarcRecordOut(), read = back.MarcRecordOut();
    if (original.empty()) continue;  // too long to write
    ASSERT_GE(read.size(), 24u);
    // Leader positions 5 to 11 and 17 to 23 (the rest are lengths).
    if (original.substr(5, 7) != read.substr(5, 7) || original.substr(17, 7) != read.substr(17, 7)) continue;
    EXPECT_EQ(read, original);
    ++compared;
  }
  EXPECT_GT(compared, 400);
}

// The same records held as read (MARC-8 ones in MARC-8): the documents are
// still UTF-8, the MARCXML valid, and the record is unchanged.
TEST(SharedRecords, RecordsHeldInMarc8) {
  for (const auto& [file, text] : SharedRecords()) {
    Utf8MarcRecordClass r;
    r.SetCharacterSetOut("M");
    r.SetMarcRecordIn(text);
    if (r.FldCount() == 0) continue;
    SCOPED_TRACE(file + " " + r.Leader());
    const std::string before = r.MarcRecordOut();
    for (int form : {0, 1, 2, 4, 5}) {
      const std::string doc = XMLRecordOut(r, form);
      if (form == 0) {
        EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "");
      } else if (!doc.empty()) {
        EXPECT_EQ(WellFormedError(doc), "");
      }
    }
    EXPECT_EQ(r.MarcRecordOut(), before);
    EXPECT_EQ(r.CharacterSetOut(), "M");
  }
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

// The file converter writes each record of a file as it stands (no
// load-time changes of a record object): every document valid; a plain
// record exactly as XMLRecordOut has it.
TEST(SharedRecords, FileConverter) {
  FieldTextTranslator translator;
  int converted = 0;
  for (const auto& [file, text] : SharedRecords()) {
    std::string streamed;
    AppendMarcXmlCollectionStart(streamed);
    if (!AppendMarcXmlFromIso2709(streamed, text, translator)) continue;
    AppendMarcXmlCollectionEnd(streamed);
    ++converted;
    SCOPED_TRACE(file);
    EXPECT_EQ(SchemaError(streamed, "MARC21slim.xsd"), "");
    Utf8MarcRecordClass back;
    EXPECT_EQ(XmlRecordIn(back, streamed).Error, "");
  }
  EXPECT_GT(converted, 400);

  Utf8MarcRecordClass r;
  xmltest::MakeRecord(r, "a", "m", {{"001", "", "x&y"}, {"245", "10", "$aA <b>$cC"}, {"999", "  ", ""}});
  std::string streamed;
  AppendMarcXmlCollectionStart(streamed);
  EXPECT_TRUE(AppendMarcXmlFromIso2709(streamed, r.MarcRecordOut(), translator));
  AppendMarcXmlCollectionEnd(streamed);
  std::string written = XMLRecordOut(r, 0);
  // The leader differs only in the lengths that writing the record fills in.
  const std::size_t at = written.find("<marc:leader>") + 13;
  written.replace(at, 24, r.Leader());
  const std::size_t atStreamed = streamed.find("<marc:leader>") + 13;
  streamed.replace(atStreamed, 24, r.Leader());
  EXPECT_EQ(streamed, written);
}

}  // namespace
}  // namespace tamsel
