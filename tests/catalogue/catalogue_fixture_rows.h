/*
 * Fills a catalogue, through the writer, with hand-made rows that the retrieval and search tests
 * read. AddRetrievalRows first lays down the demo catalogue's rows, then adds record data
 * segments, master and history rows, index rows, items, links, headings and subdivisions, and
 * commits once at the end. Rows point at one another only by number: bibliographic records 1, 2
 * and 4, holdings 1, items 10 to 12, headings 1 to 3. Changing one id means changing every row
 * that names it.
 */
#pragma once
// Hand-made rows in every catalogue table the retrievals and searches read,
// on top of the demo catalogue's own rows (libraries, locations, operator,
// call-number types, base currency, item status, item and note types).
#include <string>

#include "demo_catalogue.h"
#include "catalogue/catalogue_writer.h"

namespace tamsel::testing {

// The caller keeps ownership of the writer. The single Commit at the end covers the demo rows and
// every row below.
inline void AddRetrievalRows(CatalogueWriter& w) {
  // This must come first: per the file's header, the libraries, locations, call-number types and
  // item and note types that the rows below refer to come from here.
  AddDemoCatalogueRows(w);
  // The same lambda serves BIB_DATA, AUTH_DATA and MFHD_DATA, with `key` naming the id column. The
  // octets are moved into SqlRaw, so they are stored as raw data rather than text. A reader
  // rebuilds a record by joining its segments in SEQNUM order.
  auto segment = [&](const char* table, const char* key, long long id, long long seq, std::string octets) {
    w.Insert(table, {key, "SEQNUM", "RECORD_SEGMENT"}, {id, seq, SqlRaw{std::move(octets)}});
  };
  // Bibliographic 1: segments of 990 and 410 octets.
  segment("BIB_DATA", "BIB_ID", 1, 1, std::string(990, 'a'));
  // Record 1 totals 990 + 410 = 1400 octets across two segments.
  segment("BIB_DATA", "BIB_ID", 1, 2, std::string(410, 'b'));
  // Bibliographic 2: a first segment of 985 octets, padded to 990.
  segment("BIB_DATA", "BIB_ID", 2, 1, std::string(985, 'c'));
  // Record 2's second segment is short and non-ASCII, and it follows a first segment five octets
  // shorter than record 1's.
  segment("BIB_DATA", "BIB_ID", 2, 2, "\xC3\xA9nd");
  // Bibliographic 3 has no master row; 4 is suppressed and has no history.
  segment("BIB_DATA", "BIB_ID", 3, 1, "three");
  segment("BIB_DATA", "BIB_ID", 4, 1, "four");
  const std::vector<std::string> master = {"BIB_ID", "LIBRARY_ID", "SUPPRESS_IN_OPAC"};
  // SUPPRESS_IN_OPAC is "n", "N" and "Y" across these rows, so both cases of the flag appear.
  w.Insert("BIB_MASTER", master, {1LL, 1LL, std::string("n")});
  w.Insert("BIB_MASTER", master, {2LL, 1LL, std::string("N")});
  w.Insert("BIB_MASTER", master, {4LL, 2LL, std::string("Y")});
  const std::vector<std::string> history = {"BIB_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID"};
  // The history rows are inserted out of date order (January, March, then February), so an ORDER
  // BY ACTION_DATE differs from insertion order. Only the first row has action type 1.
  w.Insert("BIB_HISTORY", history, {1LL, std::string("2024-01-02 10:00:00"), std::string("alice"), 1LL});
  w.Insert("BIB_HISTORY", history, {1LL, std::string("2024-03-01 11:30:00"), std::string("carol"), 2LL});
  w.Insert("BIB_HISTORY", history, {1LL, std::string("2024-02-01 09:00:00"), std::string("bob"), 2LL});
  w.Insert("BIB_HISTORY", history, {2LL, std::string("2023-05-06 07:08:09"), std::string("dave"), 1LL});

  // Authority 1.
  segment("AUTH_DATA", "AUTH_ID", 1, 1, "authority record");
  w.Insert("AUTH_MASTER", {"AUTH_ID"}, {1LL});
  w.Insert("AUTH_HISTORY", {"AUTH_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID"},
           {1LL, std::string("2022-02-02 02:02:02"), std::string("erin"), 1LL});

  // Holdings 1: segments of 290 and 20 octets, aligned on 300; linked to
  // bibliographic records 2 and 1, in the law stacks, suppressed ("y").
  segment("MFHD_DATA", "MFHD_ID", 1, 1, std::string(290, 'h'));
  segment("MFHD_DATA", "MFHD_ID", 1, 2, std::string(20, 'i'));
  w.Insert("MFHD_MASTER",
           {"MFHD_ID", "LOCATION_ID", "SUPPRESS_IN_OPAC", "CALL_NO_TYPE", "DISPLAY_CALL_NO", "NORMALIZED_CALL_NO"},
           {1LL, 5LL, std::string("y"), std::string("0"), std::string("QA76.73 .C15 2020"),
            std::string("QA 0076.73 C15 2020")});
  w.Insert("MFHD_HISTORY", {"MFHD_ID", "ACTION_DATE", "OPERATOR_ID", "ACTION_TYPE_ID"},
           {1LL, std::string("2021-01-01 00:00:00"), std::string("frank"), 1LL});
  // Holdings 1 is linked to two records, and the later bibliographic number is inserted first.
  w.Insert("BIB_MFHD", {"BIB_ID", "MFHD_ID"}, {2LL, 1LL});
  w.Insert("BIB_MFHD", {"BIB_ID", "MFHD_ID"}, {1LL, 1LL});

  // Standard-number and call-number index rows.
  const std::vector<std::string> index = {"BIB_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"};
  w.Insert("BIB_INDEX", index,
           {1LL, std::string("035A"), std::string("OCM00012345"), std::string("(OCoLC)ocm00012345")});
  // Record 2 shares record 1's normal heading, but under code 035Z rather than 035A.
  w.Insert("BIB_INDEX", index, {2LL, std::string("035Z"), std::string("OCM00012345"), std::string("(OCoLC)ocm00012345")});
  w.Insert("BIB_INDEX", index, {2LL, std::string("019A"), std::string("777"), std::string("777")});
  w.Insert("BIB_INDEX", index,
           {1LL, std::string("2450"), std::string("PRIDE AND PREJUDICE"), std::string("Pride and prejudice")});
  w.Insert("BIB_INDEX", index, {2LL, std::string("100H"), std::string("AUSTEN JANE 1775 1817"),
                                std::string("Austen, Jane, 1775-1817")});
  w.Insert("AUTH_INDEX", {"AUTH_ID", "INDEX_CODE", "NORMAL_HEADING", "DISPLAY_HEADING"},
           {1LL, std::string("A10A"), std::string("N 79032879"), std::string("n 79032879")});

  // Items 10, 11 and 12 on holdings 1.
  const std::vector<std::string> item = {"ITEM_ID",     "PERM_LOCATION", "TEMP_LOCATION", "COPY_NUMBER",
                                         "SPINE_LABEL", "ITEM_TYPE_ID",  "PIECES",        "PRICE",
                                         "CREATE_DATE", "CREATE_OPERATOR_ID"};
  w.Insert("ITEM", item, {10LL, 1LL, 2LL, 1LL, std::string("SPINE"), 1LL, 1LL, 1250LL,
                          std::string("2024-04-04 04:04:04"), std::string("gina")});
  // Item 11 has no temporary location, an item type of 99, and permanent location 5.
  w.Insert("ITEM", item, {11LL, 5LL, SqlValue{SqlNull{}}, 2LL, std::string(), 99LL, 1LL, 50LL,
                          std::string("2024-04-05 00:00:00"), std::string("gina")});
  // Item 12 gets no barcode, status, MFHD_ITEM or BIB_ITEM row below, so it is reachable only by
  // its ITEM row.
  w.Insert("ITEM", item, {12LL, 1LL, SqlValue{SqlNull{}}, 3LL, std::string(), 1LL, 1LL, 5LL,
                          std::string("2024-04-06 00:00:00"), std::string("gina")});
  const std::vector<std::string> barcode = {"ITEM_ID", "ITEM_BARCODE", "BARCODE_STATUS"};
  w.Insert("ITEM_BARCODE", barcode, {10LL, std::string("39000000000010"), 1LL});
  w.Insert("ITEM_BARCODE", barcode, {11LL, std::string("39000000000011"), 2LL});
  // Only status type 3 is described here. Items 10 and 11 also carry statuses 2 and 12, whose type
  // rows this function does not add.
  w.Insert("ITEM_STATUS_TYPE", {"ITEM_STATUS_TYPE", "ITEM_STATUS_DESC"}, {3LL, std::string("Lost")});
  // Items 10 and 11 each have two status rows, so a join on ITEM_STATUS yields two rows per item.
  w.Insert("ITEM_STATUS", {"ITEM_ID", "ITEM_STATUS"}, {10LL, 2LL});
  w.Insert("ITEM_STATUS", {"ITEM_ID", "ITEM_STATUS"}, {10LL, 12LL});
  w.Insert("ITEM_STATUS", {"ITEM_ID", "ITEM_STATUS"}, {11LL, 3LL});
  w.Insert("ITEM_STATUS", {"ITEM_ID", "ITEM_STATUS"}, {11LL, 12LL});
  const std::vector<std::string> mfhdItem = {"MFHD_ID", "ITEM_ID", "ITEM_ENUM", "CHRON", "YEAR", "CAPTION", "FREETEXT"};
  w.Insert("MFHD_ITEM", mfhdItem, {1LL, 10LL, std::string("v.1"), std::string("Jan."), std::string("2020"),
                                   std::string("Volume"), std::string("free")});
  w.Insert("MFHD_ITEM", mfhdItem, {1LL, 11LL, std::string("v.2"), std::string(), std::string(), std::string(),
                                   std::string()});
  // Item 10 is linked to both bibliographic records, and item 11 to none.
  w.Insert("BIB_ITEM", {"BIB_ID", "ITEM_ID"}, {2LL, 10LL});
  w.Insert("BIB_ITEM", {"BIB_ID", "ITEM_ID"}, {1LL, 10LL});
  w.Insert("ITEM_NOTE", {"ITEM_ID", "ITEM_NOTE", "ITEM_NOTE_TYPE"}, {10LL, std::string("kept apart"), 2LL});

  // Electronic links.
  w.Insert("ELINK_INDEX", {"RECORD_ID", "RECORD_TYPE", "LINK"},
           {1LL, std::string("B"), std::string("http://example.org/o'brien")});

  // Headings and subdivisions.
  const std::vector<std::string> heading = {"HEADING_ID", "INDEX_TYPE", "HEADING_TYPE", "NORMAL_HEADING",
                                            "OPACBIBS",   "STAFFBIBS",  "STAFFREFS"};
  // The OPACBIBS, STAFFBIBS and STAFFREFS counts are stored values, not derived from the
  // BIB_HEADING rows. Heading 2 has a NULL STAFFREFS.
  w.Insert("HEADING", heading, {1LL, std::string("A"), std::string("p"), std::string("AUSTEN JANE"), 3LL, 3LL, 1LL});
  w.Insert("HEADING", heading,
           {2LL, std::string("A"), std::string("s"), std::string("AUSTEN JANE CRITICISM"), 1LL, 1LL, SqlValue{SqlNull{}}});
  // This normal heading is made of non-ASCII UTF-8 octets, under index type B.
  w.Insert("HEADING", heading, {3LL, std::string("B"), std::string("p"), std::string("\xD0\x9F\xD0\xA3\xD0\xA8\xD0\x9A\xD0\x98\xD0\x9D"), 1LL,
                                1LL, 1LL});
  w.Insert("AUTH_HEADING",
           {"AUTH_ID", "HEADING_ID_POINTER", "HEADING_ID_POINTEE", "REFERENCE_TYPE", "SCOPE_NOTE_PRESENT",
            "DISPLAY_HEADING"},
           {1LL, 1LL, 1LL, std::string("A"), std::string("N"), std::string("Austen, Jane")});
  w.Insert("BIB_HEADING", {"BIB_ID", "HEADING_ID", "DISPLAY_HEADING"},
           {2LL, 1LL, std::string("Austen, Jane, 1775-1817")});
  w.Insert("SUBDIVISION", {"SUBDIV_ID", "SUBDIV_TYPE", "NORMAL_SUBDIV", "AUTHORIZED", "HEADING_TYPE"},
           {1LL, std::string("x"), std::string("CRITICISM AND INTERPRETATION"), std::string("Y"), std::string("a")});
  w.Insert("AUTH_SUBDIVISION", {"AUTH_ID", "SUBDIV_ID_POINTER", "DISPLAY_SUBDIV", "REFERENCE_TYPE"},
           {1LL, 1LL, std::string("Criticism and interpretation"), std::string("A")});
  w.Insert("BIB_SUBDIVISION", {"BIB_ID", "SUBDIV_ID", "DISPLAY_SUBDIV"},
           {2LL, 1LL, std::string("Criticism and interpretation")});
  // This row ties heading 2 (the one with the subdivision) to subdivision 1.
  w.Insert("HEADING_SUBDIVISION", {"HEADING_ID", "SUBDIV_ID"}, {2LL, 1LL});
  // Nothing above is committed until here.
  w.Commit();
}

}  // namespace tamsel::testing
