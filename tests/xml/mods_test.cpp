// MODS documents on the examples of their rules; every document valid
// against MODS 3.2.
#include <gtest/gtest.h>

#include <cstring>

#include "marc/utf8_marc_record.h"
#include "xml/mods_writer.h"
#include "xml/xml_layout.h"
#include "xml/xml_record_out.h"
#include "xml_test_support.h"

namespace tamsel {
namespace {

using xmltest::FieldSpec;
using xmltest::MakeRecord;

// A 40-character 008 of a book from 1985, New York, English, with the
// given characters put in at their positions.
std::string F008(std::initializer_list<std::pair<int, const char*>> changes = {}) {
  // The base 008 is exactly 40 characters; each change overwrites strlen(text) characters starting
  // at its 0-based position. For example, {22, "j"} puts "j" at position 22, and {6, "t19901989"}
  // overwrites positions 6 to 14.
  std::string f = "850101s1985    nyu           000 0 eng d";
  // A change that reaches past position 39 would make the string longer, so callers keep changes
  // within the 40 characters.
  for (const auto& [position, text] : changes) f.replace(static_cast<std::size_t>(position), std::strlen(text), text);
  return f;
}

// Position 22 set to "j" is what yields the "juvenile" target audience checked in
// LanguageDescriptionNotes.
const std::string k008 = F008({{22, "j"}});

// The MODS document of a book with these fields (form 1, or 5), checked
// against the schema.
std::string Mods(const std::vector<FieldSpec>& fields, int form = 1, const char* type = "a", const char* level = "m") {
  Utf8MarcRecordClass r;
  MakeRecord(r, type, level, fields);
  const std::string doc = XMLRecordOut(r, form);
  // Validation happens inside the helper, so every call also checks the document against MODS 3.2;
  // the document is returned even when that check fails.
  EXPECT_EQ(xmltest::SchemaError(doc, "mods-3-2.xsd"), "") << doc;
  return doc;
}

// Plain substring search; the pieces include CRLF and tabs where a test fixes the layout.
bool Has(const std::string& doc, const std::string& piece) { return doc.find(piece) != std::string::npos; }

TEST(Mods, FrameAndLayout) {
  const std::string doc = Mods({{"008", "", k008}, {"245", "14", "$aThe cat"}});
  // The first 75 characters cover the XML declaration and the start of the root element, which
  // declares xlink first.
  EXPECT_EQ(doc.substr(0, 75), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n<modsCollection xmlns:xlink=\"http");
  EXPECT_TRUE(Has(doc, "xsi:schemaLocation=\"http://www.loc.gov/mods/v3 http://www.loc.gov/standards/mods/v3/mods-3-2.xsd\">\r\n\t<mods>"));
  // The second indicator 4 moves the first four characters, "The ", into nonSort.
  EXPECT_TRUE(Has(doc, "\r\n\t\t<titleInfo><nonSort>The </nonSort><title>cat</title></titleInfo>"));
  // The last 29 characters are the closing mods and modsCollection tags with their CRLF and tab
  // layout.
  EXPECT_EQ(doc.substr(doc.size() - 29), "\r\n\t</mods>\r\n</modsCollection>");
  // Form 3 is form 1.
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", {{"008", "", k008}, {"245", "14", "$aThe cat"}});
  // Both forms are run on the same record, so any difference in output fails.
  EXPECT_EQ(XMLRecordOut(r, 3), XMLRecordOut(r, 1));
}

TEST(Mods, Titles) {
  EXPECT_TRUE(Has(Mods({{"245", "10", "$aMain title :$bsub /"}}), "<title>Main title :</title><subTitle>sub /</subTitle>"));
  // Form 5 drops the trailing " :" and " /" that form 1 keeps in the title and subtitle.
  EXPECT_TRUE(Has(Mods({{"245", "10", "$aMain title :$bsub /"}}, 5), "<title>Main title</title><subTitle>sub</subTitle>"));
  EXPECT_TRUE(Has(Mods({{"245", "10", "$aA$nPart 1$pName$n2"}}),
                  "<titleInfo><title>A</title><partNumber>Part 1</partNumber><partName>Name</partName>"
                  "<partNumber>2</partNumber></titleInfo>"));
  // A 246 with second indicator 1 gives a translated title and one with 3 gives an alternative
  // title; a 740 with second indicator 2 gives neither.
  EXPECT_TRUE(Has(Mods({{"246", "31", "$aX"}}), "<titleInfo type=\"translated\">"));
  EXPECT_TRUE(Has(Mods({{"246", "33", "$aX"}}), "<titleInfo type=\"alternative\">"));
  EXPECT_FALSE(Has(Mods({{"740", "02", "$aX"}}), "<titleInfo type=\"alternative\">"));
  // $i becomes the displayLabel, and the title comes from $a alone.
  EXPECT_TRUE(Has(Mods({{"246", "1 ", "$iCover title:$aX"}}),
                  "<titleInfo type=\"alternative\" displayLabel=\"Cover title:\"><title>X</title>"));
  // A tab in the 240's $a splits the title from a display label, and the label's ampersand is
  // escaped in the attribute.
  EXPECT_TRUE(Has(Mods({{"240", "10", "$aTitle\tLabel & more"}}),
                  "<titleInfo type=\"uniform\" displayLabel=\"Label &amp; more\"><title>Title</title></titleInfo>"));
}

TEST(Mods, Names) {
  // The 100 gets the text role Creator ahead of its name parts, and $d becomes a date namePart.
  EXPECT_TRUE(Has(Mods({{"100", "1 ", "$aSmith, John,$d1900-"}}),
                  "<name type=\"personal\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
                  "<namePart>Smith, John,</namePart><namePart type=\"date\">1900-</namePart></name>"));
  // Form 5 adds authority="naf" to the personal name.
  EXPECT_TRUE(Has(Mods({{"100", "1 ", "$aSmith, John,$d1900-"}}, 5), "<name type=\"personal\" authority=\"naf\">"));
  EXPECT_TRUE(Has(Mods({{"700", "1 ", "$aA.$eeditor"}}), "<roleTerm type=\"text\">editor</roleTerm>"));
  // A 700 that carries a $t is not written as a plain personal name; RelatedItems shows it as a
  // constituent item instead.
  EXPECT_FALSE(Has(Mods({{"700", "1 ", "$aA.$tWorks."}}), "<name type=\"personal\"><namePart>"));
  // Each repeated $b of a corporate name becomes its own namePart after the $a.
  EXPECT_TRUE(Has(Mods({{"710", "2 ", "$aA$bB$bC"}}), "<namePart>A</namePart><namePart>B</namePart><namePart>C</namePart>"));
  // A 720 with first indicator 2 gets no type attribute; the expected text keeps the space left
  // before ">".
  EXPECT_TRUE(Has(Mods({{"720", "2 ", "$aA"}}), "<name ><namePart>A</namePart></name>"));
  // A relator code and an affiliation as MODS has them; role texts escaped.
  const std::string doc = Mods({{"100", "1 ", "$aA$4aut$uUniv. <X>"}, {"700", "1 ", "$aB$eeditor & translator"}});
  EXPECT_TRUE(Has(doc, "<role><roleTerm type=\"code\" authority=\"marcrelator\">aut</roleTerm></role>"));
  EXPECT_TRUE(Has(doc, "<affiliation>Univ. &lt;X&gt;</affiliation>"));
  EXPECT_TRUE(Has(doc, "editor &amp; translator"));
}

// A name's role is never taken from $8 (field link and sequence number) or
// $6: it is Creator, Contributor, a personal name's $e or, as a code, $4.
TEST(Mods, RolesOfNames) {
  struct Case {
    const char* description;
    FieldSpec field;
    int form;
    // Each name field is written on a line of its own, so the whole element, from "<name" to
    // "</name>", is compared.
    std::string name;  // the whole name element
  };
  const std::vector<Case> cases = {
      {"700 $8 alone", {"700", "1 ", "$811$aA."}, 1, "<name type=\"personal\"><namePart>A.</namePart></name>"},
      {"700 $8 and $e", {"700", "1 ", "$81.2\\x$aA.$eeditor."}, 1,
       "<name type=\"personal\"><role><roleTerm type=\"text\">editor.</roleTerm></role><namePart>A.</namePart></name>"},
      {"700 $8 in form 5", {"700", "1 ", "$811$aA."}, 5,
       "<name type=\"personal\" authority=\"naf\"><role><roleTerm type=\"text\">Contributor</roleTerm></role>"
       "<namePart>A.</namePart></name>"},
      {"100 $6 and $8", {"100", "1 ", "$6880-01$83$aA."}, 1,
       "<name type=\"personal\"><role><roleTerm type=\"text\">Creator</roleTerm></role><namePart>A.</namePart></name>"},
      {"710 $8, $e and $4", {"710", "2 ", "$811$aCo.$bDept.$epublisher.$4pbl"}, 1,
       "<name type=\"corporate\"><namePart>Co.</namePart><namePart>Dept.</namePart><namePart>publisher.</namePart>"
       "<role><roleTerm type=\"code\" authority=\"marcrelator\">pbl</roleTerm></role></name>"},
      {"711 $8, $e and $j", {"711", "2 ", "$811$aMeeting$eCommittee$jchair."}, 1,
       "<name type=\"conference\"><namePart>Meeting Committee</namePart></name>"},
      {"111 $j under Creator", {"111", "2 ", "$aMeeting$jhost."}, 1,
       "<name type=\"conference\"><role><roleTerm type=\"text\">Creator</roleTerm></role>"
       "<namePart>Meeting</namePart></name>"},
      {"720 $8", {"720", "1 ", "$82$aA."}, 1, "<name type=\"personal\"><namePart>A.</namePart></name>"},
  };
  // SCOPED_TRACE labels each failure with its case description, since every case runs in the same
  // test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const std::string doc = Mods({c.field}, c.form);
    // Framing the element with CRLF and two tabs on the left and CRLF on the right rules out a
    // match on a fragment of a longer element.
    EXPECT_TRUE(Has(doc, "\r\n\t\t" + c.name + "\r\n")) << doc;
  }
}

TEST(Mods, TypeGenreOrigin) {
  // Bibliographic level "c" adds collection="yes", and type "t" adds manuscript="yes"; types "i"
  // and "j" give nonmusical and musical sound recordings.
  EXPECT_TRUE(Has(Mods({}, 1, "a", "c"), "<typeOfResource collection=\"yes\">text</typeOfResource>"));
  EXPECT_TRUE(Has(Mods({}, 1, "t"), "<typeOfResource manuscript=\"yes\">text</typeOfResource>"));
  EXPECT_TRUE(Has(Mods({}, 1, "i"), ">sound recording-nonmusical</typeOfResource>"));
  EXPECT_TRUE(Has(Mods({}, 1, "j"), ">sound recording-musical</typeOfResource>"));
  // The 008 positions 24 to 27 ("bi  ") and 29 ("1") are the sources of the three marcgt genres
  // checked below.
  const std::string book = Mods({{"008", "", F008({{24, "bi  "}, {29, "1"}})},
                                 {"655", " 7", "$aDetective fiction.$2lcgft"},
                                 {"260", "  ", "$aNew York :$bPub,$c1985."}});
  // The bibliography and index genres come out next to each other, in the order their codes appear
  // in positions 24 to 27.
  EXPECT_TRUE(Has(book, "<genre authority=\"marcgt\">bibliography</genre>\r\n\t\t<genre authority=\"marcgt\">index</genre>"));
  EXPECT_TRUE(Has(book, "<genre authority=\"marcgt\">conference publication</genre>"));
  EXPECT_TRUE(Has(book, "<genre authority=\"lcgft\">Detective fiction.</genre>"));
  EXPECT_TRUE(Has(book, "<placeTerm type=\"code\" authority=\"marccountry\">nyu</placeTerm>"));
  EXPECT_TRUE(Has(book, "<publisher>Pub,</publisher>"));
  // dateIssued comes from the 008's first date, 1985, as does the marccountry code "nyu".
  EXPECT_TRUE(Has(book, "<dateIssued encoding=\"marc\">1985</dateIssued>"));
  // Issuance comes from bibliographic level "m" and is the last child of originInfo.
  EXPECT_TRUE(Has(book, "\t\t\t<issuance>monographic</issuance>\r\n\t\t</originInfo>"));
  // Form 5 adds keyDate="yes" to the 008 date.
  EXPECT_TRUE(Has(Mods({{"008", "", F008()}}, 5),
                  "<dateIssued keyDate=\"yes\" encoding=\"marc\">1985</dateIssued>"));
  EXPECT_TRUE(Has(Mods({{"008", "", F008({{6, "t19901989"}})}}),
                  "<dateIssued encoding=\"marc\">1990</dateIssued>\r\n\t\t\t<copyrightDate>1989</copyrightDate>"));
}

TEST(Mods, LanguageDescriptionNotes) {
  const std::string doc = Mods({{"041", "0 ", "$aengfre$dger"},
                                {"300", "  ", "$3v. 1$a200 p. :$bill. ;$c24 cm.$nCondition//Worn"},
                                {"520", "  ", "$aSummary.$uhttp://example.org/a?b=1&c=2"},
                                {"505", "0 ", "$tA /$rX --$tB"},
                                {"500", "  ", "$aOne$aTwo"},
                                {"511", "0 ", "$aCast."},
                                {"245", "10", "$aT /$cby A. Author."}});
  // The packed $a "engfre" still yields "eng" as its own code, and the $d "ger" gives another
  // languageTerm.
  EXPECT_TRUE(Has(doc, "<languageTerm type=\"code\" authority=\"iso639-2b\">eng</languageTerm>"));
  EXPECT_TRUE(Has(doc, "<languageTerm type=\"code\" authority=\"iso639-2b\">ger</languageTerm>"));
  // $a, $b and $c of the 300 are joined with single spaces into one extent.
  EXPECT_TRUE(Has(doc, "<extent>200 p. : ill. ; 24 cm.</extent>"));
  // A $n holding "//" is split there into the note's type and its text.
  EXPECT_TRUE(Has(doc, "<note type=\"Condition\">Worn</note>"));
  // The 520's $u becomes the abstract's xlink:href, with its "&" escaped.
  EXPECT_TRUE(Has(doc, "<abstract xlink:href=\"http://example.org/a?b=1&amp;c=2\">Summary.</abstract>"));
  EXPECT_TRUE(Has(doc, "<tableOfContents>A / X -- B</tableOfContents>"));
  // Repeated $a of a 500 are joined with a space into one note.
  EXPECT_TRUE(Has(doc, "<note>One Two</note>"));
  EXPECT_TRUE(Has(doc, "<note type=\"performers\">Cast.</note>"));
  // The 245's $c is written as a statement of responsibility note.
  EXPECT_TRUE(Has(doc, "<note type=\"statement of responsibility\">by A. Author.</note>"));
  EXPECT_TRUE(Has(Mods({{"041", "0 ", "$aen-US$2rfc3066"}}), "authority=\"rfc3066\">en-US</languageTerm>"));
  // An 041 whose $2 is iso639-3, with an 008 that holds "eng", produces no language element at
  // all.
  EXPECT_FALSE(Has(Mods({{"041", "0 ", "$aeng$2iso639-3"}, {"008", "", k008}}), "<language>"));
  EXPECT_TRUE(Has(Mods({{"008", "", k008}}), "<targetAudience authority=\"marctarget\">juvenile</targetAudience>"));
  // In form 5 even a record with no fields gets this internetMediaType element.
  EXPECT_TRUE(Has(Mods({}, 5), "<internetMediaType>image</internetMediaType>"));
}

TEST(Mods, SubjectsAndClassification) {
  const std::string doc = Mods({{"650", " 0", "$aCats$xBehavior$vJuvenile literature"},
                                {"600", "10", "$aA$eauthor$4aut"},
                                {"630", "00", "$aBible.$pN.T.$lEnglish."},
                                {"045", "2 ", "$bd1900$bd1950"},
                                {"043", "  ", "$an-us---"},
                                {"752", "  ", "$aUnited States$bIllinois$dChicago"},
                                {"255", "  ", "$aScale 1:24,000$bPolyconic proj."},
                                {"082", "00", "$a025.3$222"},
                                {"050", "00", "$aZ693$b.S6"}});
  // With second indicator 0 the 650 is an lcsh subject; $x becomes a topic and $v becomes a genre.
  EXPECT_TRUE(Has(doc, "<subject authority=\"lcsh\"><topic>Cats</topic><topic>Behavior</topic>"
                       "<genre>Juvenile literature</genre></subject>"));
  // The 600's $e gives a text role and its $4 a coded role, in that order.
  EXPECT_TRUE(Has(doc, "<role><roleTerm type=\"text\">author</roleTerm></role>"
                       "<role><roleTerm type=\"code\" authority=\"marcrelator\">aut</roleTerm></role>"));
  // The 630's $p and $l are joined with a space into one partName.
  EXPECT_TRUE(Has(doc, "<titleInfo><title>Bible.</title><partName>N.T. English.</partName></titleInfo>"));
  // With first indicator 2 the 045 gives a range, and the second $b is the end point.
  EXPECT_TRUE(Has(doc, "<temporal encoding=\"iso8601\" point=\"end\">d1950</temporal>"));
  EXPECT_TRUE(Has(doc, "<geographicCode authority=\"marcgac\">n-us---</geographicCode>"));
  EXPECT_TRUE(Has(doc, "<hierarchicalGeographic><country>United States</country><state>Illinois</state>"
                       "<city>Chicago</city></hierarchicalGeographic>"));
  // An empty coordinates element is written, though the 255 has no coordinates subfield.
  EXPECT_TRUE(Has(doc, "<cartographics><scale>Scale 1:24,000</scale><coordinates></coordinates></cartographics>"));
  // The 082's $2 becomes the edition attribute.
  EXPECT_TRUE(Has(doc, "<classification authority=\"ddc\" edition=\"22\">025.3</classification>"));
  // For the 050, $a and $b are joined with a space.
  EXPECT_TRUE(Has(doc, "<classification authority=\"lcc\">Z693 .S6</classification>"));
}

TEST(Mods, RelatedItems) {
  const std::string doc = Mods({{"490", "0 ", "$aSeries one ;$v1$aSeries two"},
                                {"700", "12", "$aAuthor, A.$tWorks.$nVol. 2"},
                                {"773", "0 ", "$tHost journal$gVol. 5$q12:3:45:67:89$9doi:10.1/x"},
                                {"787", "0 ", "$aSomeone"},
                                {"534", "  ", "$pOriginally:$tOld title$cOld pub$v2nd"},
                                {"856", "42", "$qimage/jpeg$uhttp://x"}});
  // Each $a of a 490 starts its own series item, and $v gives the part number of the series before
  // it.
  EXPECT_TRUE(Has(doc, "<relatedItem type=\"series\"><titleInfo><title>Series one ;</title>"
                       "<partNumber>1</partNumber></titleInfo></relatedItem>"));
  EXPECT_TRUE(Has(doc, "<relatedItem type=\"series\"><titleInfo><title>Series two</title></titleInfo></relatedItem>"));
  // A 700 with second indicator 2 and a $t becomes a constituent item titled by $t, with $n as its
  // part number.
  EXPECT_TRUE(Has(doc, "<relatedItem type=\"constituent\"><titleInfo><title>Works.</title>"
                       "<partNumber>Vol. 2</partNumber></titleInfo>"));
  EXPECT_TRUE(Has(doc, "<part><detail level=\"1\"><number>12</number></detail>"));
  EXPECT_TRUE(Has(doc, "<extent><start>67:89</start></extent></part>"));
  EXPECT_TRUE(Has(doc, "<identifier type=\"doi\">:10.1/x</identifier>"));
  // The 534's $v becomes a part number.
  EXPECT_TRUE(Has(doc, "<partNumber>2nd</partNumber>"));
  // An 856 with second indicator 2 becomes a related item, and its $q gives the internetMediaType.
  EXPECT_TRUE(Has(doc, "<relatedItem><physicalDescription><internetMediaType>image/jpeg</internetMediaType>"));
}

TEST(Mods, IdentifiersLocationsRecordInfo) {
  // The handle prefix is global state, so it is set empty here and again at the end so that other
  // tests do not inherit it.
  SetHandleUrlPrefix("");
  const std::string doc = Mods({{"001", "", "ocm1"},
                                {"003", "", "OCoLC"},
                                {"020", "  ", "$a0140434267$z123"},
                                {"024", "1 ", "$a0123$b45"},
                                {"040", "  ", "$aDLC$beng"},
                                {"852", "  ", "$3Main$aLib$bStacks"},
                                {"856", "40", "$uhttp://x.org/a&b$yLink"},
                                {"856", "  ", "$9obj1"},
                                {"506", "  ", "$aOpen."}},
                               5);
  EXPECT_TRUE(Has(doc, "<identifier type=\"isbn\">0140434267</identifier>"));
  // The 020's $z gives an ISBN marked invalid.
  EXPECT_TRUE(Has(doc, "<identifier type=\"isbn\" invalid=\"yes\">123</identifier>"));
  // An 024 with first indicator 1 is a UPC, and its $b is not part of the identifier.
  EXPECT_TRUE(Has(doc, "<identifier type=\"upc\">0123</identifier>"));
  // The 852's $3 becomes the displayLabel, and $a and $b are joined into one physicalLocation.
  EXPECT_TRUE(Has(doc, "<location><physicalLocation displayLabel=\"Main\">Lib Stacks</physicalLocation></location>"));
  // The 856's $y becomes the URL's displayLabel, and the "&" in the URL is escaped.
  EXPECT_TRUE(Has(doc, "<location><url displayLabel=\"Link\" usage=\"primary display\">http://x.org/a&amp;b</url>"));
  // With an empty prefix, the 856's $9 is written bare as a hdl identifier.
  EXPECT_TRUE(Has(doc, "<identifier displayLabel=\"Handle\" type=\"hdl\">obj1</identifier>"));
  EXPECT_TRUE(Has(doc, "<accessCondition type=\"restrictionOnAccess\">Open.</accessCondition>"));
  // The 001 is the record identifier, and the 003 gives its source.
  EXPECT_TRUE(Has(doc, "<recordIdentifier source=\"OCoLC\">ocm1</recordIdentifier>"));
  // The 040's $b gives the language of cataloging.
  EXPECT_TRUE(Has(doc, "<languageTerm authority=\"iso639-2b\">eng</languageTerm></languageOfCataloging>"));
  SetHandleUrlPrefix("http://hdl.example/1/");
  // With a prefix set, the handle identifier is the prefix followed directly by $9.
  EXPECT_TRUE(Has(Mods({{"856", "  ", "$9obj1"}}), ">http://hdl.example/1/obj1</identifier>"));
  SetHandleUrlPrefix("");
}

// Awkward text in every field that reaches XML: every form well-formed, and
// valid where a schema is given.
TEST(Mods, AwkwardTextInEveryField) {
  // The text holds XML's special characters, both quote kinds, a tab before "label" (which splits
  // off a display label where the writer does that), two C0 controls, and multi-byte UTF-8 of two
  // and four bytes.
  const std::string awkward = "A & B < C > \"D\" 'E' \tlabel & <x> \x07\x1B \xD7\xA9\xD7\x9C \xD8\xB3 \xF0\x9F\x98\x80";
  std::vector<FieldSpec> fields;
  for (const char* tag : {"010", "020", "022", "024", "028", "034", "037", "040", "041", "043", "044", "045", "046",
                          "050", "082", "084", "086", "100", "110", "111", "130", "210", "240", "242", "245", "246",
                          "250", "255", "256", "260", "300", "310", "321", "440", "490", "500", "505", "506", "511",
                          "520", "521", "534", "540", "600", "610", "611", "630", "650", "651", "653", "655", "656",
                          "700", "710", "711", "720", "730", "740", "752", "760", "773", "775", "786", "800", "830",
                          "852", "856"}) {
    std::string text;
    // The digit codes 2, 3, 4, 8 and 9 are included, because they feed authorities, display
    // labels, relator codes, links and handles.
    for (const char* code : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "n", "p", "q", "t", "u", "v", "x", "y", "z",
                             "2", "3", "4", "8", "9"}) {
      text += "$" + std::string(code) + awkward;
    }
    // The indicators "07" go on every field, so the code for each indicator value is exercised
    // too.
    fields.push_back({tag, "07", text});
  }
  fields.push_back({"001", "", awkward});
  fields.push_back({"003", "", awkward});
  fields.push_back({"005", "", awkward});
  // The 007 starts with "cr" before the awkward text.
  fields.push_back({"007", "", "cr" + awkward});
  // The 008 starts with XML special characters and holds the awkward text twice, so every 008
  // position read by the writer meets bad input.
  fields.push_back({"008", "", "&<>\"'s" + awkward + awkward});
  Utf8MarcRecordClass r;
  MakeRecord(r, "a", "m", fields);
  // Form 3 is left out, as FrameAndLayout shows it matches form 1.
  for (int form : {0, 1, 2, 4, 5}) {
    const std::string doc = XMLRecordOut(r, form);
    EXPECT_EQ(xmltest::WellFormedError(doc), "") << form;
    // Only forms 1 and 5 are checked against MODS, and form 4 against OAI Dublin Core; the others
    // must only be well-formed.
    if (form == 1 || form == 5) {
      EXPECT_EQ(xmltest::SchemaError(doc, "mods-3-2.xsd"), "") << form;
    }
    if (form == 4) {
      EXPECT_EQ(xmltest::SchemaError(doc, "oai_dc.xsd"), "");
    }
  }
}

}  // namespace
}  // namespace tamsel
