// MARCXML output: the exact layout, what is left out, escaping, records held
// in MARC-8, and the caller's record left as it was.
#include <gtest/gtest.h>

#include "marc/utf8_marc_record.h"
#include "xml/xml_layout.h"
#include "xml/xml_record_out.h"
#include "xml_test_support.h"

namespace tamsel {
namespace {

using xmltest::MakeRecord;
using xmltest::SchemaError;

constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim "
    "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\r\n"
    "\t<marc:record>";
constexpr const char* kTail = "\r\n\t</marc:record>\r\n</marc:collection>";

// The expected document is pinned character for character: CRLF line ends, tabs for nesting, and
// the leader taken from r.Leader() so its contents are not fixed here.
TEST(MarcXmlOut, ExactLayout) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m",
             {{"001", "", "ocm12345"},
              {"008", "", "850101s1985    nyu           000 0 eng d"},
              {"245", "10", "$aA title /$cby someone."}});
  // The expected text puts the 008 before the 001, though MakeRecord was given the 001 first, so
  // this comparison also fixes the order in which control fields come out.
  const std::string expected = std::string(kHead) + "\r\n\t\t<marc:leader>" + r.Leader() + "</marc:leader>" +
                               "\r\n\t\t<marc:controlfield tag=\"008\">850101s1985    nyu           000 0 eng "
                               "d</marc:controlfield>" +
                               "\r\n\t\t<marc:controlfield tag=\"001\">ocm12345</marc:controlfield>" +
                               "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">" +
                               "\r\n\t\t\t<marc:subfield code=\"a\">A title /</marc:subfield>" +
                               "\r\n\t\t\t<marc:subfield code=\"c\">by someone.</marc:subfield></marc:datafield>" +
                               kTail;
  const std::string doc = XMLRecordOut(r, XmlRecordForm::kMarcXml);
  EXPECT_EQ(doc, expected);
  // SchemaError returns an empty string when the document validates, so an empty result means it
  // passed.
  EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "");
}

// A field whose only subfield was deleted is left out entirely, so no empty 650 element is
// written.
TEST(MarcXmlOut, DeletedFieldsAndSubfieldsAreLeftOut) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"245", "10", "$aTitle"}, {"500", "  ", "$aGone"}, {"650", " 0", "$aAlso gone"}});
  ASSERT_TRUE(r.FldFindFirst("500"));
  r.FldDelete();
  ASSERT_TRUE(r.FldFindFirst("650"));
  ASSERT_TRUE(r.SfdFindFirst("a"));
  r.SfdDelete();
  // Form 0 gives MARCXML, as the schema checks on form 0 documents in this file show.
  const std::string doc = XMLRecordOut(r, 0);
  EXPECT_EQ(doc.find("Gone"), std::string::npos);
  EXPECT_EQ(doc.find("tag=\"650\""), std::string::npos);
  EXPECT_NE(doc.find("tag=\"245\""), std::string::npos);
}

TEST(MarcXmlOut, TextAndAttributesEscaped) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"001", "", "A&B<1>"}, {"245", "10", "$aTom & Jerry <1>"}});
  ASSERT_TRUE(r.FldFindFirst("245"));
  // The second indicator becomes a double quote, which would otherwise need escaping inside the
  // attribute.
  r.SetFldInd("1\"");
  const std::string doc = XMLRecordOut(r, 0);
  EXPECT_NE(doc.find(">A&amp;B&lt;1&gt;</marc:controlfield>"), std::string::npos);
  EXPECT_NE(doc.find(">Tom &amp; Jerry &lt;1&gt;</marc:subfield>"), std::string::npos);
  // An indicator the schema does not take is written as a blank.
  EXPECT_NE(doc.find("ind1=\"1\" ind2=\" \""), std::string::npos);
  EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "");
}

TEST(MarcXmlOut, MissingIndicatorIsABlank) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"245", "", "$aTitle"}});
  ASSERT_TRUE(r.FldFindFirst("245"));
  // An empty indicator string leaves both indicator positions unset, and each comes out as a
  // blank.
  r.SetFldInd("");
  const std::string doc = XMLRecordOut(r, 0);
  EXPECT_NE(doc.find("<marc:datafield tag=\"245\" ind1=\" \" ind2=\" \">"), std::string::npos) << doc;
  EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "");
}

// The three forbidden bytes are a C0 control, an escape and a byte that is not valid UTF-8; each
// is replaced by the same three-byte sequence.
TEST(MarcXmlOut, ForbiddenCharactersNeverReachTheDocument) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"500", "  ", "$aBell\x07 escape\x1B stray\xFF end"}});
  const std::string doc = XMLRecordOut(r, 0);
  EXPECT_EQ(xmltest::WellFormedError(doc), "");
  EXPECT_NE(doc.find("Bell\xEF\xBF\xBD escape\xEF\xBF\xBD stray\xEF\xBF\xBD end"), std::string::npos);
}

TEST(MarcXmlOut, CursorAndOutputSetUnchanged) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"245", "10", "$aTitle$bSub"}, {"650", " 0", "$aTopic$xSub"}});
  ASSERT_TRUE(r.FldFindFirst("650"));
  ASSERT_TRUE(r.SfdFindFirst("x"));
  // The cursor sits on the 650's $x, not the first field or subfield, so a writer that walks the
  // record and does not restore the cursor would fail here.
  const int field = r.FldPointer();
  const int subfield = r.SfdPointer();
  // Forms 0 to 5 are the whole accepted range; each must leave the cursor and the output character
  // set "U" as they were.
  for (int form : {0, 1, 2, 3, 4, 5}) {
    XMLRecordOut(r, form);
    EXPECT_EQ(r.FldPointer(), field) << form;
    EXPECT_EQ(r.SfdPointer(), subfield) << form;
    EXPECT_EQ(r.CharacterSetOut(), "U");
  }
}

TEST(MarcXmlOut, FormsOutsideTheRangeGiveNothing) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"245", "10", "$aTitle"}});
  // Values above 5 and negative values both yield an empty string rather than a document.
  for (int form : {6, -1, 100}) EXPECT_EQ(XMLRecordOut(r, form), "") << form;
}

TEST(MarcXmlOut, FormatsOutsideAFormGiveNothing) {
  Utf8MarcRecordClass r;
  // Type "z" makes the record format "A": forms 2 and 4 give nothing for it, while MARCXML (form
  // 0) is still written.
  MakeRecord(r, "z", " ", {{"100", "1 ", "$aName"}});
  ASSERT_EQ(r.MarcRecordFormat(), "A");
  EXPECT_EQ(XMLRecordOut(r, 2), "");
  EXPECT_EQ(XMLRecordOut(r, 4), "");
  EXPECT_NE(XMLRecordOut(r, 0), "");
  // Rebuilding r as type "x" gives format "H", for which every form but MARCXML gives nothing.
  MakeRecord(r, "x", " ", {{"852", "  ", "$aPlace"}});
  ASSERT_EQ(r.MarcRecordFormat(), "H");
  for (int form : {1, 2, 3, 4, 5}) EXPECT_EQ(XMLRecordOut(r, form), "") << form;
}

// A MARC-8 record: every script reaches the document in UTF-8, and the
// record is held in MARC-8 afterwards, unchanged.
TEST(MarcXmlOut, Marc8RecordGivesUtf8AndStaysMarc8) {
  Utf8MarcRecordClass r;
  // The character set is set before NewRecord, so the fields added below are held as MARC-8 bytes.
  r.SetCharacterSetOut("M");
  r.NewRecord("a", "m");
  // MARC-8: combining acute before "e" (E2 65), then Cyrillic small de and
  // capital a through an escape.
  r.FldAdd("245", "10", xmltest::Sfd("$aCaf\xE2" "e \x1B(NDa\x1B(B."), false);
  r.FldAdd("500", "  ", xmltest::Sfd("$a10\x1Bp0\x1Bs"), false);
  // The ISO 2709 output taken before writing is compared at the end to show the record was not
  // changed.
  const std::string before = r.MarcRecordOut();
  const std::string doc = XMLRecordOut(r, 0);
  // The combining mark that came before the "e" in MARC-8 comes after it in the document, as UTF-8
  // orders combining marks.
  EXPECT_NE(doc.find("Cafe\xCC\x81 \xD0\xB4\xD0\x90."), std::string::npos) << doc;
  // A superscript zero of MARC-8 text becomes the degree sign.
  EXPECT_NE(doc.find("10\xC2\xB0"), std::string::npos) << doc;
  EXPECT_EQ(SchemaError(doc, "MARC21slim.xsd"), "");
  EXPECT_EQ(r.CharacterSetOut(), "M");
  EXPECT_EQ(r.MarcRecordOut(), before);
}

// In a UTF-8 record the superscript zero is kept as is; only MARC-8 text maps it to the degree
// sign.
TEST(MarcXmlOut, SuperscriptZeroOfAUtf8RecordStays) {
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"500", "  ", "$a10\xE2\x81\xB0"}});
  // The "<" after the expected text shows nothing follows the character before the end tag.
  EXPECT_NE(XMLRecordOut(r, 0).find("10\xE2\x81\xB0<"), std::string::npos);
}

}  // namespace
}  // namespace tamsel
