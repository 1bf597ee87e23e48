#pragma once
// The pairs of the vernacular property: a catalogue record and the OCLC
// record that meets it. Every real record of the shared data with linked
// 880s, in UTF-8 as the catalogue holds it, meets its twin and the twin's
// neighbours (vernacular_twins.h) of each linked field; again with its 245
// and the 245's 880s holding a designation; again with its 880s written in
// each script of the list (Armenian, Ethiopic and Tibetan among them); again
// with a field whose roman form is only its link, and with two of one tag
// (met with the second's link broken or malformed, the first's 880s
// reworded, in another script or with one added); the catalogue record made
// a CIP record, met by the record itself; and the cases made here of the
// faults the model mends. The sample takes one neighbour of each linked
// field, the kinds and the scripts taking turns, a few named neighbours
// besides (kAlsoSampled), and every third record's field of only its link,
// two of one tag (the second's link broken, the first's 880s in another
// script) and CIP record; the whole set takes every one.
#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "shared_record_texts.h"
#include "test_records.h"
#include "vernacular_edges.h"
#include "vernacular_twins.h"

namespace tamsel::testing {

struct VernacularPair {
  std::string where;
  std::string catalogue;  // its 001 "cat" and its number, its OCLC number 7000 and the number
  std::string oclc;
};

// The record with `id` as its 001 and `number` as its only OCLC number (in
// an 035), its 003, 019s and 035s taken out; an OCLC record gets 003 OCoLC.
inline std::string Numbered(const std::string& text, const std::string& id, int number, bool oclc) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(text);
  for (const char* tag : {"001", "003", "019", "035"}) {
    for (bool found = record.FldFindFirst(tag); found; found = record.FldFindNext(tag)) record.FldDelete();
  }
  record.FldAdd("001", "", id);
  if (oclc) record.FldAdd("003", "", "OCoLC");
  record.FldAdd("035", "  ", std::string(1, kTwinDelimiter) + "a(OCoLC)" + std::to_string(number));
  return record.MarcRecordOut();
}

// The shared records with linked 880s, each read and written once (in
// UTF-8, as the catalogue holds them), with where they come from.
inline const std::vector<std::pair<std::string, std::string>>& LinkedSharedRecords() {
  static const std::vector<std::pair<std::string, std::string>> records = [] {
    std::vector<std::pair<std::string, std::string>> found;
    for (const SharedRecordText& shared : SharedRecordFileTexts()) {
      if (shared.text.find("880") == std::string::npos) continue;
      Utf8MarcRecordClass probe;
      probe.SetMarcRecordIn(shared.text);
      if (probe.FldCount() == 0 || !probe.FldFindFirst("880")) continue;
      const std::string text = probe.MarcRecordOut();
      if (text.empty()) continue;
      probe.SetMarcRecordIn(text);
      if (LinkedFieldsOf(probe).empty()) continue;
      found.emplace_back(shared.file + " " + (probe.FldFindFirst("001") ? probe.FldText() : std::string()), text);
    }
    return found;
  }();
  return records;
}

enum class PairSet { kSample, kAll };

// Neighbours the sample holds besides the kind whose turn it is: cases the
// whole set found (a field without a link reading as a linked one of its
// tag; a link the OCLC tab's list took where the record's numbering began;
// two fields of only their link, the first emptied by that list).
struct SampledNeighbour {
  const char* where;
  std::size_t field;  // its place among the record's linked fields, from 1
  Neighbour neighbour;
};
inline constexpr SampledNeighbour kAlsoSampled[] = {
    {"cyrillic_capital_e.mrc u5278992", 3, Neighbour::k880sUnlinked},
    {"pride-and-prejudice-fixed.mrc cpy00034475", 2, Neighbour::k880LinkBroken},
    {"pride-and-prejudice-fixed.mrc cpy00034475", 4, Neighbour::k880sInAnotherScript},
    {"pride-and-prejudice-fixed.mrc cpy00034475", 5, Neighbour::k880LinkBroken},
};

inline std::vector<VernacularPair> VernacularPairs(PairSet set) {
  std::vector<VernacularPair> pairs;
  const bool all = set == PairSet::kAll;
  const auto add = [&pairs](const std::string& where, const std::string& catalogue, const std::string& oclc) {
    if (oclc.empty()) return;
    const int n = static_cast<int>(pairs.size()) + 1;
    pairs.push_back({where, Numbered(catalogue, "cat" + std::to_string(n), 7000 + n, false),
                     Numbered(oclc, "ocm0000" + std::to_string(7000 + n), 7000 + n, true)});
  };
  std::size_t turn = 0;
  // Each neighbour of each linked field of the record (one, the kinds
  // taking turns, in the sample).
  const auto neighbours = [&](const std::string& where, const std::string& text, const char* onlyTag) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(text);
    const std::vector<LinkedField> linked = LinkedFieldsOf(record);
    for (std::size_t f = 0; f < linked.size(); ++f) {
      record.SetFldPointer(linked[f].Field);
      const std::string tag = record.FldTag();
      if (onlyTag != nullptr && tag != onlyTag) continue;
      const std::size_t kinds = std::size(kNeighbours) - 1;
      const std::size_t first = turn++;
      for (std::size_t k = 0; k < (all ? kinds : 1); ++k) {
        const Neighbour neighbour = kNeighbours[1 + (all ? k : first % kinds)];
        add(where + ", " + tag + " #" + std::to_string(f + 1) + ", " + NeighbourName(neighbour), text,
            NeighbourOf(text, linked[f], neighbour, first + k));
      }
      if (all) continue;
      for (const SampledNeighbour& also : kAlsoSampled) {
        const std::size_t k = static_cast<std::size_t>(also.neighbour);  // its place among the kinds, from 1
        if (where != also.where || f + 1 != also.field || k - 1 == first % kinds) continue;
        add(where + ", " + tag + " #" + std::to_string(f + 1) + ", " + NeighbourName(also.neighbour), text,
            NeighbourOf(text, linked[f], also.neighbour, first + k - 1));
      }
    }
  };
  std::size_t records = 0;
  for (const auto& [where, text] : LinkedSharedRecords()) {
    add(where + ", the twin", text, text);
    neighbours(where, text, nullptr);
    const std::string designated = WithDesignation(text);
    if (designated != text) {
      add(where + ", 245 with a designation", designated, designated);
      neighbours(where + ", 245 with a designation", designated, "245");
    }
    // A field of only its link, in both records; the catalogue record a CIP
    // record.
    if (all || records % 3 == 0) {
      const std::string onlyTheLink = WithOnlyTheLink(text);
      if (!onlyTheLink.empty()) add(where + ", a field of only its link", onlyTheLink, onlyTheLink);
      const std::string cip = AsCipRecord(text);
      if (!cip.empty()) add(where + ", the catalogue record a CIP record", cip, text);
      // Two fields of one tag of only their link, met by the record with
      // the second's link broken (the OCLC tab's list empties the first
      // only, which comes back after the second) or the first's 880s in
      // another script (its own, in the tag form they name, stay beside
      // the other record's).
      const TwoOfOnlyTheLink two = WithTwoOfOnlyTheLink(text);
      if (!two.text.empty()) {
        const std::string in = where + ", two fields of only their link, ";
        add(in + "the second's link broken", two.text, NeighbourOf(two.text, two.second, Neighbour::k880LinkBroken));
        add(in + "the first's 880s in another script", two.text,
            NeighbourOf(two.text, two.first, Neighbour::k880sInAnotherScript, records));
        if (all) {
          add(in + "the second's links malformed", two.text,
              NeighbourOf(two.text, two.second, Neighbour::k880LinksMalformed));
          add(in + "the first's 880s reworded", two.text, NeighbourOf(two.text, two.first, Neighbour::k880Reworded));
          add(in + "an 880 added to the first", two.text,
              NeighbourOf(two.text, two.first, Neighbour::k880Added, records));
        }
      }
    }
    // Its 880s in a script of the list: every one of them in the whole set,
    // one of Armenian, Ethiopic and Tibetan (taking turns) in the sample.
    for (std::size_t s = 0; s < std::size(kScripts); ++s) {
      const Script& script = kScripts[s];
      const bool turnOfIt = std::string(script.name) == kScripts[5 + records % 3].name;
      if (!all && !turnOfIt) continue;
      const std::string written = WithVernacularIn(text, script);
      const std::string in = where + ", 880s in " + script.name;
      add(in, written, written);
      Utf8MarcRecordClass record;
      record.SetMarcRecordIn(written);
      for (const LinkedField& linked : LinkedFieldsOf(record)) {
        add(in + ", reworded", written, NeighbourOf(written, linked, Neighbour::k880Reworded));
        if (!all) break;
      }
    }
    ++records;
  }

  // The cases of the faults, made here, and the model's edges.
  const std::string& vor = kEdgeVor;
  const std::string& buida = kEdgeBuida;
  const std::string thief = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
  const std::string hebrew = "\xD7\x92\xD7\xA0\xD7\x91";                                  // גנב
  // Большая литература. Проза Юрия Буйды.
  const std::string big =
      "\xD0\x91\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xB0\xD1\x8F \xD0\xBB\xD0\xB8\xD1\x82\xD0\xB5\xD1\x80\xD0\xB0"
      "\xD1\x82\xD1\x83\xD1\x80\xD0\xB0. \xD0\x9F\xD1\x80\xD0\xBE\xD0\xB7\xD0\xB0 \xD0\xAE\xD1\x80\xD0\xB8\xD1\x8F "
      "\xD0\x91\xD1\x83\xD0\xB9\xD0\xB4\xD1\x8B.";
  const std::string moskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 :$b\xD0\xAD\xD0\x9A\xD0\xA1\xD0\x9C\xD0\x9E";
  const auto book = [](const Fields& linked) { return EdgeRecord(linked, kEdgeBook); };
  const Fields vor245 = {{"245", "10$6880-01$aVor /$cIurii Buida."},
                         {"500", "  $6880-02$aTranslated from the Russian."},
                         {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."},
                         {"880", "  $6500-02/(N$a" + vor + "."}};
  Fields vorOtherwise = vor245;
  vorOtherwise[0].second = "10$6880-01$aVor :$broman /$cIurii Buida.";
  vorOtherwise[1].second = "  $6880-02$aTranslated from Russian.";
  const Fields designated = {{"245", "10$6880-01$aVor$h[electronic resource] /$cIurii Buida."},
                             {"880", "10$6245-01/(N$a" + vor + "$h[electronic resource] /$c" + buida + "."},
                             {"880", "10$6245-01/(S$a" + thief + "$h[electronic resource] /$c" + thief + "."}};
  Fields moreScripts = {{"245", "10$6880-01$aVor /$cIurii Buida."}, {"500", "  $6880-02$aTranslated."},
                        {"650", " 0$6880-03$aThieves$vFiction."},   {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."},
                        {"880", "  $6500-02/(N$a" + vor + "."},     {"880", " 0$6650-03/(N$a" + vor + "."}};
  const Fields oneScript = moreScripts;
  for (const auto& [tag, number] : {std::pair<std::string, std::string>{"245", "01"}, {"500", "02"}, {"650", "03"}}) {
    const std::string indicators = tag == "245" ? "10" : tag == "650" ? " 0" : "  ";
    moreScripts.push_back({"880", indicators + "$6" + tag + "-" + number + "/(S$a" + thief + "."});
    moreScripts.push_back({"880", indicators + "$6" + tag + "-" + number + "/(2$a" + hebrew + "."});
  }
  const Fields series = {{"245", "10$aVor."},
                         {"490", "1 $6880-04$aBolshaia literatura. Proza Iuriia Buidy"},
                         {"830", " 0$6880-05$aBolshaia literatura. Proza Iuriia Buidy."},
                         {"880", "1 $6490-04/(N$a" + big},
                         {"880", " 0$6830-05/(N$a" + big}};
  Fields seriesCorrected = series;
  seriesCorrected[1].second = "1 $6880-04$aBolshaia literatura. Proza Iuriia Buidu";
  Fields seriesWithout880 = seriesCorrected;
  seriesWithout880[1].second = "1 $aBolshaia literatura. Proza Iuriia Buidu";
  seriesWithout880.erase(seriesWithout880.begin() + 3);
  const Fields titleOnly = {{"245", "10$6880-01$aVor /$cIurii Buida."}, {"880", "10$6245-01/(N$a" + vor + " /$c" + buida + "."}};
  const Fields noVernacular = {{"245", "10$aVor /$cIurii Buida."}};
  const Fields places = {{"245", "10$aVor."},
                         {"260", "  $6880-01$aMoskva :$bEksmo,$c1999."},
                         {"260", "  $6880-02$aMoskva :$bEKSMO"},
                         {"880", "  $6260-01/(N$a" + moskva + ",$c1999."},
                         {"880", "  $6260-02/(N$a" + moskva}};
  const Fields placesOtherwise = {{"245", "10$aVor."},
                                  {"260", "  $6880-01$aMoskva :$bEksmo :$bRossiia,$c1999."},
                                  {"260", "  $6880-02$aMoskva : EKSMO"},
                                  {"880", "  $6260-01/(N$a" + moskva + ",$c1999."},
                                  {"880", "  $6260-02/(N$a" + moskva}};
  const Fields abbreviated = {{"245", "10$aVor."},
                              {"260", "  $6880-01$a[S.l.] :$b[s.n.],$cc1999."},
                              {"880", "  $6260-01/(N$a[S.l.] :$b[s.n.],$cc1999."}};
  const struct {
    const char* what;
    Fields catalogue;
    Fields oclc;
  } made[] = {
      {"Vor, its 245 and 500 read otherwise in the OCLC record", vor245, vorOtherwise},
      {"Vor with a designation and two 880s", designated, designated},
      {"Vor, the OCLC record with a Greek and a Hebrew 880 for each field", oneScript, moreScripts},
      {"a 490 and 830 reading alike, the OCLC 490 with a word corrected", series, seriesCorrected},
      {"a 490 and 830 reading alike, the OCLC 490 without an 880", series, seriesWithout880},
      {"the catalogue record without 880s", noVernacular, titleOnly},
      {"the OCLC record with a Greek title 880 more", titleOnly, designated},
      {"a second 260 worded otherwise in the OCLC record", places, placesOtherwise},
      {"[S.l.], [s.n.] and c1999 in the 880 as in its field", abbreviated, abbreviated},
  };
  for (const auto& c : made) add(c.what, book(c.catalogue), book(c.oclc));
  for (const VernacularEdge& edge : VernacularEdges()) {
    add(edge.what, EdgeRecord(edge.catalogue, edge.catalogueExtent), EdgeRecord(edge.oclc, kEdgeBook));
  }

  return pairs;
}

}  // namespace tamsel::testing
