/*
 * Builds the vernacular edge cases, each a pair of linked-field sets for a catalogue record and an
 * OCLC record, and turns a set into a whole record. VernacularEdges assembles every case from a
 * few local Fields, often copying one and changing only the text of one field so that the two
 * records differ in just that field. EdgeNamed finds a case by matching its `what` exactly.
 * EdgeRecord wraps the linked fields in a fixed book record through MakeRecord.
 */
#pragma once
// The vernacular model's edges, as pairs of a catalogue record's and an
// OCLC record's linked fields: an 880 in two scripts, the base record's 880
// of no field (unlinked, linked to no field, with malformed links) beside
// the same text linked, an imprint's 880 held unlinked while the RDA
// changes change it, a note written only in its 880, a CIP record's imprint
// with its 880, and link numbers the record keeps. The vernacular property
// meets each among its pairs (vernacular_pairs.h); vernacular_edges_runs_test
// says what each run writes of them.
#include <string>
#include <vector>

#include "test_records.h"

namespace tamsel::testing {

inline const std::string kEdgeVor = "\xD0\x92\xD0\xBE\xD1\x80";  // Вор
inline const std::string kEdgeBuida =
    "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9 \xD0\x91\xD1\x83\xD0\xB9\xD0\xB4\xD0\xB0";        // Юрий Буйда
inline const std::string kEdgeMoskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // Москва
inline const std::string kEdgeIzd = "\xD0\x98\xD0\xB7\xD0\xB4-\xD0\xB2\xD0\xBE";            // Изд-во
// Հայերեն-ռուսերեն բառարան =
inline const std::string kEdgeArmenian =
    "\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA5\xD6\x80\xD5\xA5\xD5\xB6-\xD5\xBC\xD5\xB8\xD6\x82\xD5\xBD\xD5\xA5\xD6\x80\xD5\xA5"
    "\xD5\xB6 \xD5\xA2\xD5\xA1\xD5\xBC\xD5\xA1\xD6\x80\xD5\xA1\xD5\xB6 = ";
// ... Армяно-русский словарь /$cՍ. Մալխասյան.: most letters Armenian.
inline const std::string kEdgeBilingual =
    kEdgeArmenian +
    "\xD0\x90\xD1\x80\xD0\xBC\xD1\x8F\xD0\xBD\xD0\xBE-\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x81"
    "\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C /$c\xD5\x8D. \xD5\x84\xD5\xA1\xD5\xAC\xD5\xAD\xD5\xA1\xD5\xBD\xD5"
    "\xB5\xD5\xA1\xD5\xB6.";
// ... Армяно-русский толковый словарь /$cС. Малхасян, под ред. Ивановой.:
// most letters Cyrillic.
inline const std::string kEdgeBilingualMostlyRussian =
    kEdgeArmenian +
    "\xD0\x90\xD1\x80\xD0\xBC\xD1\x8F\xD0\xBD\xD0\xBE-\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x82"
    "\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C "
    "/$c\xD0\xA1. \xD0\x9C\xD0\xB0\xD0\xBB\xD1\x85\xD0\xB0\xD1\x81\xD1\x8F\xD0\xBD, \xD0\xBF\xD0\xBE\xD0\xB4 \xD1\x80"
    "\xD0\xB5\xD0\xB4. \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB9.";
inline const std::string kEdgeTranslatedFrom = "\xE8\xAD\xAF\xE8\x87\xAA: Sense and sensibility.";  // 譯自: ...
inline const std::string kEdgeBook = "300 pages ;$c21 cm.";

// One case: its description, the linked fields each record adds, and the extent the catalogue
// record's 300 carries.
struct VernacularEdge {
  const char* what;
  Fields catalogue;  // the linked fields of each record
  Fields oclc;
  // Only the CIP case overrides this, with "p. cm."; every other case and the OCLC record use
  // kEdgeBook.
  std::string catalogueExtent = kEdgeBook;  // its 300 $a onward
};

inline std::vector<VernacularEdge> VernacularEdges() {
  // The two fields point at each other: the 245's $6 names 880 occurrence 01 and the 880's $6
  // names 245 occurrence 01.
  const Fields title = {{"245", "10$6880-01$aVor /$cIurii Buida."},
                        {"880", "10$6245-01/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."}};
  // Occurrence 00, and a 245 without $6, leave the 880 tied to no particular field.
  const Fields titleUnlinked = {{"245", "10$aVor /$cIurii Buida."},
                                {"880", "10$6245-00/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."}};
  // Occurrence 99 appears in no field's $6 in this record, so the 880 points nowhere.
  const Fields titleOfNoField = {{"245", "10$aVor /$cIurii Buida."},
                                 {"880", "10$6245-99/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."}};
  // Both links stop at the hyphen with no occurrence number.
  const Fields titleMalformed = {{"245", "10$6880-$aVor /$cIurii Buida."},
                                 {"880", "10$6245-/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."}};
  const Fields bilingual = {{"245", "10$6880-01$aHayeren-rruseren bararan = Armiano-russkii slovar /$cS. Malkhasyan."},
                            {"880", "10$6245-01$a" + kEdgeBilingual}};
  // Copying and replacing only the 880's text, at index 1, keeps the 245 identical across the
  // pair; this depends on the 880 staying second.
  Fields bilingualOtherwise = bilingual;
  bilingualOtherwise[1].second = "10$6245-01$a" + kEdgeBilingualMostlyRussian;
  // The 880 names 246 occurrence 03, but this set has no 246. linked246 supplies the missing 246.
  const Fields orphan246 = {{"245", "10$aVor /$cIurii Buida."}, {"880", "1 $6246-03/(N$a" + kEdgeVor + "."}};
  const Fields linked246 = {{"245", "10$aVor /$cIurii Buida."},
                            {"246", "1 $6880-03$aVor."},
                            {"880", "1 $6246-03/(N$a" + kEdgeVor + "."}};
  // The "$b" is embedded so that the 880 carries a place in $a and a publisher in $b, as its 260
  // does.
  const std::string publisher = kEdgeMoskva + " :$b" + kEdgeIzd;
  const Fields imprint = {{"245", "10$aVor."},
                          {"260", "  $6880-02$aMoskva :$bIzd-vo,$cc1999."},
                          {"880", "  $6260-02/(N$a" + publisher + ",$cc1999."}};
  const Fields imprintUnlinked = {{"245", "10$aVor."},
                                  {"260", "  $aMoskva :$bIzd-vo,$cc1999."},
                                  {"880", "  $6260-00/(N$a" + publisher + ",$cc1999."}};
  // Only the third field, the 880, changes, from occurrence 00 to 99; the 260 stays unlinked.
  Fields imprintOfNoField = imprintUnlinked;
  imprintOfNoField[2].second = "  $6260-99/(N$a" + publisher + ",$cc1999.";
  const Fields placeUnknown = {{"245", "10$aVor."},
                               {"260", "  $6880-02$a[S.l.] :$bIzd-vo,$c1999."},
                               {"880", "  $6260-02/(N$a[S.l.] :$b" + kEdgeIzd + ",$c1999."}};
  const Fields placeUnknownUnlinked = {{"245", "10$aVor."},
                                       {"260", "  $a[S.l.] :$bIzd-vo,$c1999."},
                                       {"880", "  $6260-00/(N$a[S.l.] :$b" + kEdgeIzd + ",$c1999."}};
  // The 500 carries nothing but its link, so the note's text lives only in the 880. The case pairs
  // this set with itself.
  const Fields translatedFrom = {{"245", "10$aSense and sensibility."},
                                 {"500", "  $6880-02"},
                                 {"880", "  $6500-02$a" + kEdgeTranslatedFrom}};
  // Matches imprint except for the date, 2000 here against c1999. The published record's 260 has
  // neither link nor 880.
  const Fields cipImprint = {{"245", "10$aVor."},
                             {"260", "  $6880-02$aMoskva :$bIzd-vo,$c2000."},
                             {"880", "  $6260-02/(N$a" + publisher + ",$c2000."}};
  const Fields published = {{"245", "10$aVor."}, {"260", "  $aMoskva :$bIzd-vo,$cc1999."}};
  // The links are numbered out of order, 02 for the 245 and 01 for the 260, and the 880s follow in
  // 260-then-245 order. The 500 starts out unlinked.
  const Fields kept = {{"245", "10$6880-02$aVor /$cIurii Buida."},
                       {"260", "  $6880-01$aMoskva :$bEksmo,$c1999."},
                       {"500", "  $aTranslated from the Russian."},
                       {"880", "  $6260-01/(N$a" + kEdgeMoskva + ",$c1999."},
                       {"880", "10$6245-02/(N$a" + kEdgeVor + " /$c" + kEdgeBuida + "."}};
  // The note gains link 03 at index 2, and its 880 is appended last, after the two kept 880s.
  Fields keptWithNote = kept;
  keptWithNote[2].second = "  $6880-03$aTranslated from the Russian.";
  keptWithNote.push_back({"880", "  $6500-03/(N$a" + kEdgeVor + "."});
  // Each entry holds its description, the catalogue fields and the OCLC fields. A fourth value,
  // given only to the CIP case, sets catalogueExtent.
  return {
      {"the OCLC record's title 880 unlinked", title, titleUnlinked},
      {"the OCLC record's title 880 linked to no field", title, titleOfNoField},
      {"a title in Armenian and Russian, the OCLC record's mostly in Russian", bilingual, bilingualOtherwise},
      {"the catalogue record's title 880 unlinked", titleUnlinked, title},
      {"the catalogue record's title 880 linked to no field", titleOfNoField, title},
      {"the catalogue record's title links malformed", titleMalformed, title},
      {"the catalogue record's 880 of a 246 it lacks, the OCLC record's 246", orphan246, linked246},
      {"c1999, the OCLC record's imprint 880 unlinked", imprint, imprintUnlinked},
      {"c1999, the OCLC record's imprint 880 linked to no field", imprint, imprintOfNoField},
      {"[S.l.], the OCLC record's imprint 880 unlinked", placeUnknown, placeUnknownUnlinked},
      {"a note written only in its 880", translatedFrom, translatedFrom},
      {"links 02 and 01, the OCLC record's note linked", kept, keptWithNote},
      {"a CIP record's imprint with its 880, the published record's without", cipImprint, published, "p. cm."},
  };
}

// The edge of that name.
inline VernacularEdge EdgeNamed(const std::string& what) {
  // Every call rebuilds the whole list. When descriptions repeat, the first match wins and a copy
  // of it is returned.
  for (VernacularEdge& edge : VernacularEdges()) {
    if (edge.what == what) return edge;
  }
  // If nothing matches, the result has a null `what`, empty field sets and kEdgeBook as its
  // extent, so a caller can test catalogue.empty().
  return {};
}

// A book of the edge's fields, with its 300 $a onward.
inline std::string EdgeRecord(const Fields& linked, const std::string& extent) {
  // The control fields are the same for every edge. The 300 takes the given extent after its
  // indicators and "$a".
  Fields fields = {{"001", "x"},
                   {"008", "990115s1999    ru            000 1 rus d"},
                   {"040", "  $aDLC$beng$cDLC"},
                   {"300", "  $a" + extent}};
  // The linked fields follow the 300 in the order the edge lists them.
  fields.insert(fields.end(), linked.begin(), linked.end());
  return MakeRecord(fields);
}

}  // namespace tamsel::testing
