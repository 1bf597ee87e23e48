// The 880 pairing check and the 880 transfer between the two records of a
// match.
#include "run/transfer/linked_880.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run/transfer/field_lines.h"
#include "transfer_fixture.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::Lines;
using testing::MakeRecord;

using LineList = std::vector<std::string>;

// Puts a 001 of "1" ahead of the given fields, so every test record carries a control number
// before its own fields. The list is taken by value, so the caller's list is left as it was.
Fields Record(Fields fields) {
  fields.insert(fields.begin(), {"001", "1"});
  return fields;
}

// The cases show the result codes. 0 means no non-880 field carries a $6 link. 1 means each linked
// field's partner in the second record is linked too. 2 means only some partners are linked, and 3
// means none are. 4, 5 and 6 mean some linked fields have no partner, with the partners found
// linked fully, partly or not at all. 7 means no linked field has a partner. The detail names the
// tags concerned, each tag once.
TEST(Check880Pairing, Results) {
  struct Case {
    const char* why;
    Fields first;
    Fields second;
    int result;
    const char* detail;
  } cases[] = {
      {"no linked fields", {{"245", "10$aTitle."}}, {{"245", "10$aTitle."}}, 0, ""},
      {"880 fields alone are not examined", {{"880", "10$6245-00$aTitle."}}, {}, 0, ""},
      {"every partner linked", {{"245", "10$6880-01$aTitle."}}, {{"245", "10$6880-05$aTitle."}}, 1, ""},
      {"one of two partners linked",
       {{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}},
       {{"245", "10$6880-01$aTitle."}, {"500", "  $aNote."}},
       2,
       "some paired: 245 500"},
      {"two partners for one field, one linked", {{"500", "  $6880-01$aNote."}},
       {{"500", "  $6880-01$aNote."}, {"500", "  $aNote."}}, 2, "some paired: 500"},
      {"no partner linked", {{"245", "10$6880-01$aTitle."}}, {{"245", "10$aTitle."}}, 3, "none paired"},
      {"some unpaired, partners linked",
       {{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}, {"500", "  $6880-03$aOther."}},
       {{"245", "10$6880-01$aTitle."}},
       4,
       "500"},
      {"some unpaired, partners partly linked",
       {{"245", "10$6880-01$aTitle."}, {"250", "  $6880-02$aEd."}, {"500", "  $6880-03$aNote."}},
       {{"245", "10$6880-01$aTitle."}, {"250", "  $aEd."}},
       5,
       "500"},
      {"some unpaired, no partner linked",
       {{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}},
       {{"245", "10$aTitle."}},
       6,
       "500"},
      {"nothing paired", {{"245", "10$6880-01$aTitle."}, {"490", "0 $6880-02$aSeries"}},
       {{"245", "10$aOther title."}}, 7, "245 490"},
      {"440 pairs with an 830", {{"440", " 0$6880-01$aSeries."}}, {{"830", " 0$6880-01$aSeries."}}, 1, ""},
      {"830 pairs with a 440", {{"830", " 0$6880-01$aSeries."}}, {{"440", " 0$aSeries."}}, 3, "none paired"},
      {"tags named once", {{"500", "  $6880-01$aA."}, {"500", "  $6880-02$aB."}}, {}, 7, "500"},
  };
  // Each case builds two fresh records. Setting detail to "stale" first proves the check always
  // rewrites it, even to the empty string.
  for (const Case& c : cases) {
    Utf8MarcRecordClass first;
    Utf8MarcRecordClass second;
    first.SetMarcRecordIn(MakeRecord(Record(c.first)));
    second.SetMarcRecordIn(MakeRecord(Record(c.second)));
    std::string detail = "stale";
    // Passing nullptr as the trace stream means no trace is written; only the result and the
    // detail are checked.
    EXPECT_EQ(Check880Pairing(nullptr, first, second, detail), c.result) << c.why;
    EXPECT_EQ(detail, c.detail) << c.why;
  }
}

// The first record links a 245 and a 500, and the second holds one unlinked 245. That gives 6: the
// 500 has no partner, and the one partner found is not linked. The test checks that the trace
// names this case.
TEST(Check880Pairing, Trace) {
  Utf8MarcRecordClass first;
  Utf8MarcRecordClass second;
  first.SetMarcRecordIn(MakeRecord(Record({{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}})));
  second.SetMarcRecordIn(MakeRecord(Record({{"245", "10$aTitle."}})));
  std::ostringstream trace;
  std::string detail;
  EXPECT_EQ(Check880Pairing(&trace, first, second, detail), 6);
  const std::string text = trace.str();
  // rfind with position 0 only matches at the start, so this checks that the trace opens with a
  // 46-asterisk banner and then the MATCH line.
  EXPECT_EQ(text.rfind(std::string(46, '*') + "\nMATCH: 245:10:", 0), 0u) << text;
  EXPECT_NE(text.find("\n       245:10:"), std::string::npos) << text;
  EXPECT_NE(text.find("SOME FIELDS UNMATCHED: 500\n\nFROM:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTO:\n"), std::string::npos) << text;

  std::ostringstream matched;
  // Now both fields in the second record carry links and each has a partner, so the same first
  // record yields 1 and the all-matched line.
  second.SetMarcRecordIn(MakeRecord(Record({{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}})));
  EXPECT_EQ(Check880Pairing(&matched, first, second, detail), 1);
  EXPECT_NE(matched.str().find("ALL FIELDS WITH $6 WERE MATCHED\n"), std::string::npos);
}

// A harness for one Transfer880Fields call. Run must come before Count or before reading any
// field. Count reads row 1 of FormatCounters, and row 1 is the index Run passes as the last
// argument.
struct Transfer880 {
  void Run(const Fields& source, const Fields& base, int running) {
    // Row 0 of LibraryCounters is read at 323, so the vector is sized before the call.
    state.Counters.LibraryCounters.resize(2);
    sourceRecord.SetMarcRecordIn(MakeRecord(Record(source)));
    baseRecord.SetMarcRecordIn(MakeRecord(Record(base)));
    runningNumber = running;
    // runningNumber is passed by reference and comes back advanced by each new link the transfer
    // makes. unmatched collects the report text.
    changed = Transfer880Fields(state, runningNumber, sourceRecord, baseRecord, unmatched, 1);
  }
  int Count(Counter counter) const { return state.Counters.FormatCounters[1][counter]; }

  RunState state;
  Utf8MarcRecordClass sourceRecord;
  Utf8MarcRecordClass baseRecord;
  int runningNumber = 0;
  std::string unmatched;
  bool changed = false;
};

// Worked example from the first case. The running number starts at 3. The source 245 links -01,
// and the base 245 is unlinked. The base 245 gains $6880-04, and the copied 880 becomes 245-04,
// keeping its script code "/(N". The running number ends at 4, so each new link takes the next
// number. 880s with occurrence 00 are copied without using a number.
TEST(Transfer880Fields, Examples) {
  struct Case {
    const char* why;
    Fields source;
    Fields base;
    int running;
    LineList lines;  // the base record's lines afterwards (but the 001), sorted
    int runningAfter;
    std::string unmatchedTags;  // the first word of each unmatched entry
  } cases[] = {
      {"245 partner receives the link and the 880",
       {{"245", "10$6880-01$aTitle."}, {"880", "10$6245-01/(N$aVernacular."}},
       {{"245", "10$aTitle."}},
       3,
       {"245 10$6880-04$aTitle.", "880 10$6245-04/(N$aVernacular."},
       4,
       ""},
      {"the 880 keeps its own indicators",
       {{"245", "14$6880-01$aThe title."}, {"880", "10$6245-01/(N$aVernacular."}},
       {{"245", "14$aThe title."}},
       0,
       {"245 14$6880-01$aThe title.", "880 10$6245-01/(N$aVernacular."},
       1,
       ""},
      {"440 pairs with an unlinked 830",
       {{"440", " 0$6880-02$aSeries."}, {"880", " 0$6440-02$aVernacular series."}},
       {{"830", " 0$aSeries."}},
       0,
       {"830  0$6880-01$aSeries.", "880  0$6830-01$aVernacular series."},
       1,
       ""},
      {"an 830 with a $6 is no partner for a 440",
       {{"440", " 0$6880-02$aSeries."}, {"880", " 0$6440-02$aVernacular series."}},
       {{"830", " 0$6880-05$aSeries."}},
       5,
       {"830  0$6880-05$aSeries."},
       5,
       "440"},
      {"a partner with a $6 stops the search",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01$aVernacular."}},
       {{"500", "  $6880-02$aNote."}, {"500", "  $aNote."}, {"880", "  $6500-02$aOwn."}},
       2,
       {"500   $6880-02$aNote.", "500   $aNote.", "880   $6500-02$aOwn."},
       2,
       ""},
      {"each field decides for itself",
       {{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNo partner."}, {"880", "10$6245-01$aV."}},
       {{"245", "10$aTitle."}},
       0,
       {"245 10$6880-01$aTitle.", "880 10$6245-01$aV."},
       1,
       "500"},
      {"no source 880 for the link: nothing", {{"245", "10$6880-01$aTitle."}}, {{"245", "10$aTitle."}}, 0,
       {"245 10$aTitle."}, 0, ""},
      {"unlinked 880 copied", {{"880", "  $6500-00$aNote."}}, {}, 0, {"880   $6500-00$aNote."}, 0, ""},
      {"unlinked 880 with a script code copied whole", {{"880", "  $6500-00/(N$aNote."}}, {}, 0,
       {"880   $6500-00/(N$aNote."}, 0, ""},
      {"unlinked 880 already in the base", {{"880", "  $6500-00/(N$aNote."}},
       {{"880", "  $6500-00/(N$aNote."}}, 0, {"880   $6500-00/(N$aNote."}, 0, ""},
      {"text after the occurrence number: the link still holds",
       {{"500", "  $6880-02.$aNote."}, {"880", "  $6500-02/(N$aVernacular."}},
       {{"500", "  $aNote."}},
       0,
       {"500   $6880-01.$aNote.", "880   $6500-01/(N$aVernacular."},
       1,
       ""},
      {"the partner's $6 keeps what follows its number",
       {{"500", "  $6880-21.$aNote."}, {"880", "  $6500-21$aVernacular."}},
       {{"500", "  $aNote."}},
       3,
       {"500   $6880-04.$aNote.", "880   $6500-04$aVernacular."},
       4,
       ""},
      {"the 880 copy keeps what follows its number",
       {{"245", "10$6880-03$aTitle."}, {"880", "10$6245-03/r.$aVernacular."}},
       {{"245", "10$aTitle."}},
       1,
       {"245 10$6880-02$aTitle.", "880 10$6245-02/r.$aVernacular."},
       2,
       ""},
      {"zeros before the number do not count",
       {{"500", "  $6880-2$aNote."}, {"880", "  $6500-002$aVernacular."}},
       {{"500", "  $aNote."}},
       4,
       {"500   $6880-05$aNote.", "880   $6500-05$aVernacular."},
       5,
       ""},
      {"unlinked 880 with text after 00 copied", {{"880", "  $6500-00.$aNote."}}, {}, 0,
       {"880   $6500-00.$aNote."}, 0, ""},
      {"an 880 naming a tag no field of its number carries goes with the field of that number",
       {{"500", "  $6880-21.$aNote."}, {"880", "  $6998-21/(N$aVernacular."}},
       {{"500", "  $aNote."}},
       0,
       {"500   $6880-01.$aNote.", "880   $6500-01/(N$aVernacular."},
       1,
       ""},
      {"both 880s of one link come, each linked to the field",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01/(N$aOne."}, {"880", "  $6500-01/(S$aTwo."}},
       {{"500", "  $aNote."}},
       0,
       {"500   $6880-01$aNote.", "880   $6500-01/(N$aOne.", "880   $6500-01/(S$aTwo."},
       1,
       ""},
      {"two 880s naming absent tags go with the field of their number",
       {{"500", "  $6880-21.$aNote."}, {"880", "  $6998-21/(B$aOne."}, {"880", "  $6999-21$aTwo."}},
       {{"500", "  $aNote."}},
       2,
       {"500   $6880-03.$aNote.", "880   $6500-03$aTwo.", "880   $6500-03/(B$aOne."},
       3,
       ""},
      {"an 880 naming a tag no field of either record holds is kept without a link",
       {{"245", "10$6880-01$aTitle."}, {"880", "10$6245-01$aV."}, {"880", "0 $6490-07/(N$aSeries."}},
       {{"245", "10$aTitle."}},
       0,
       {"245 10$6880-01$aTitle.", "880 0 $6490-00/(N$aSeries.", "880 10$6245-01$aV."},
       1,
       ""},
      {"an 880 without a link that the base record says already is not brought again",
       {{"880", "0 $6490-07/(N$aSeries."}},
       {{"880", "0 $6490-03/(N$aSERIES"}},
       0,
       {"880 0 $6490-03/(N$aSERIES"},
       0,
       ""},
      {"880 fields without a usable $6 are kept without a link",
       {{"880", "  $aNo link."}, {"880", "  $6500$aNo hyphen."}, {"880", "  $6500-$aNo number."}},
       {},
       0,
       {"880   $6500-00$aNo hyphen.", "880   $6500-00$aNo number.", "880   $aNo link."},
       0,
       ""},
      {"an 880 whose field has no partner goes with the field's entry",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01$aVernacular."}}, {}, 0, {}, 0, "500"},
      {"a partner whose $6 leads to no 880 takes the source's 880",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01$aVernacular."}},
       {{"500", "  $6880-07$aNote."}},
       7,
       {"500   $6880-08$aNote.", "880   $6500-08$aVernacular."},
       8,
       ""},
      {"an 880 whose field's partner has its own link is not reported",
       {{"500", "  $6880-01$aNote."}, {"880", "  $6500-01$aVernacular."}},
       {{"500", "  $6880-07$aNote."}, {"880", "  $6500-07$aOwn vernacular."}},
       7,
       {"500   $6880-07$aNote.", "880   $6500-07$aOwn vernacular."},
       7,
       ""},
      {"a partner with its own 880 takes the source's 880 in a script it lacks, on its link",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a\xD0\x92\xD0\xBE\xD1\x80"},
        {"880", "10$6245-01/(S$a\xCE\x9A\xCE\x9B\xCE\x95"}},
       {{"245", "10$6880-03$aVor."}, {"880", "10$6245-03/(N$a\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B"}},
       3,
       {"245 10$6880-03$aVor.", "880 10$6245-03/(N$a\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B",
        "880 10$6245-03/(S$a\xCE\x9A\xCE\x9B\xCE\x95"},
       3,
       ""},
      {"a source 880 in a script the partner's 880s hold is the partner's to say",
       {{"245", "10$6880-01$aVor."}, {"880", "10$6245-01/(N$a\xD0\x92\xD0\xBE\xD1\x80"}},
       {{"245", "10$6880-03$aVor."}, {"880", "10$6245-03/(N$a\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B"}},
       3,
       {"245 10$6880-03$aVor.", "880 10$6245-03/(N$a\xD0\x92\xD0\xBE\xD1\x80\xD1\x8B"},
       3,
       ""},
      {"fields of one form take a partner each, in order",
       {{"500", "  $6880-01$aNote."}, {"500", "  $6880-02$aNOTE."}, {"880", "  $6500-01$aOne."},
        {"880", "  $6500-02$aTwo."}},
       {{"500", "  $aNote."}, {"500", "  $aNOTE."}},
       0,
       {"500   $6880-01$aNote.", "500   $6880-02$aNOTE.", "880   $6500-01$aOne.", "880   $6500-02$aTwo."},
       2,
       ""},
      {"a field of one form left without a partner of its own has its 880 reported",
       {{"500", "  $6880-01$aNote."}, {"500", "  $6880-02$aNOTE."}, {"880", "  $6500-01$aOne."},
        {"880", "  $6500-02$aTwo."}},
       {{"500", "  $aNote."}},
       0,
       {"500   $6880-01$aNote.", "880   $6500-01$aOne."},
       1,
       "880"},
  };
  // Lines keeps only the listed tags of the base record, sorted, so the 001 and any other tags
  // drop out of the comparison.
  for (const Case& c : cases) {
    Transfer880 run;
    run.Run(c.source, c.base, c.running);
    LineList lines = Lines(run.baseRecord, "245 440 500 830 880");
    EXPECT_EQ(lines, c.lines) << c.why;
    EXPECT_EQ(run.runningNumber, c.runningAfter) << c.why;
    std::string tags;
    std::istringstream entries(run.unmatched);
    // Entries are separated by "\r\n". getline splits on the '\n' and leaves a trailing '\r',
    // which does no harm because only the first three characters, the tag, are kept.
    for (std::string entry; std::getline(entries, entry);) {
      if (!tags.empty()) tags += ' ';
      tags += entry.substr(0, 3);
    }
    EXPECT_EQ(tags, c.unmatchedTags) << c.why << ": " << run.unmatched;
    // changed must be true exactly when the base gained lines. For example, an unlinked 880 that
    // the base already holds leaves the size at 1, so changed is false.
    EXPECT_EQ(run.changed, lines.size() > c.base.size()) << c.why;
  }
}

// Counters for one record: the linked 880 counts once as non-zero, and both 880s with occurrence
// 00 count as zero. The record counts once, and only in the format row, never in the library row.
TEST(Transfer880Fields, Counters) {
  Transfer880 run;
  run.Run({{"245", "10$6880-01$aTitle."},
           {"880", "10$6245-01$aV."},
           {"880", "  $6500-00$aA."},
           {"880", "  $6500-00/(N$aB."}},
          {{"245", "10$aTitle."}}, 0);
  EXPECT_EQ(run.Count(Counter::Own880NonZeroFields), 1);
  EXPECT_EQ(run.Count(Counter::Own880ZeroFields), 2);
  EXPECT_EQ(run.Count(Counter::Own880Records), 1);
  EXPECT_EQ(run.state.Counters.LibraryCounters[0][Counter::Own880Records], 0) << "format row only";

  Transfer880 unmatchedOnly;
  // Two linked 500s with no base partner and no 880. Both land in unmatched as two "\r\n"-joined
  // entries starting with "500 ". Since nothing was added, no record is counted and changed stays
  // false.
  unmatchedOnly.Run({{"500", "  $6880-01$aA."}, {"500", "  $6880-02$aB."}}, {}, 0);
  EXPECT_EQ(unmatchedOnly.unmatched.find("\r\n") != std::string::npos, true);
  EXPECT_EQ(unmatchedOnly.unmatched.rfind("500 ", 0), 0u);
  EXPECT_EQ(unmatchedOnly.Count(Counter::Own880Records), 0);
  EXPECT_FALSE(unmatchedOnly.changed);
}

// The base 500 "Note." pairs with the source's first 500, which leaves "NOTE." without a partner.
// Its 880 is the one reported, as a single entry opening "880 ", and only the placed 880 is
// counted.
TEST(Transfer880Fields, ReportsAnUnplaced880ByItsDisplayText) {
  Transfer880 run;
  run.Run({{"500", "  $6880-01$aNote."}, {"500", "  $6880-02$aNOTE."}, {"880", "  $6500-01$aOne."},
           {"880", "  $6500-02$aStray note."}},
          {{"500", "  $aNote."}}, 0);
  EXPECT_EQ(run.unmatched.rfind("880 ", 0), 0u) << run.unmatched;
  EXPECT_NE(run.unmatched.find("Stray note."), std::string::npos) << run.unmatched;
  EXPECT_EQ(run.unmatched.find("\r\n"), std::string::npos) << "one entry";
  EXPECT_EQ(run.Count(Counter::Own880NonZeroFields), 1);
}

// Each 880 that found no place is named, in the script it was written in,
// whether its own entry or its field's speaks for it in the report.
TEST(Transfer880Fields, NamesEveryUnplaced880Readably) {
  const std::string greek = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3.";  // ΚΛΕΦΤΗΣ.
  const std::string chinese = "\xE5\xAD\x99\xE8\x87\xB4\xE7\xA4\xBC\xE8\xAF\x91";    // 孙致礼译
  Transfer880 run;
  run.sourceRecord.SetMarcRecordIn(MakeRecord(Record({{"245", "10$6880-01$aTitle."},
                                                      {"500", "  $6880-02$aNote."},
                                                      {"500", "  $6880-03$aNOTE."},
                                                      {"880", "10$6245-01/(S$a" + greek},
                                                      {"880", "  $6500-02$aOne."},
                                                      {"880", "  $6500-03$a" + chinese}})));
  run.baseRecord.SetMarcRecordIn(MakeRecord(Record({{"245", "10$aOther title."}, {"500", "  $aNote."}})));
  // The optional last argument receives one display line per unplaced 880, with "|" before each
  // subfield code. Presetting it to "stale" shows that the list is replaced, not appended to.
  std::vector<std::string> unplaced = {"stale"};
  // The base 245 reads otherwise, so the 245 goes unmatched and its own entry speaks for its 880.
  // The 500 "NOTE." is left without a partner, so its 880 is reported under "880". Both 880s still
  // appear in unplaced.
  Transfer880Fields(run.state, run.runningNumber, run.sourceRecord, run.baseRecord, run.unmatched, 1, &unplaced);
  EXPECT_EQ(unplaced, (std::vector<std::string>{"880 |6 245-01/(S |a " + greek, "880 |6 500-03 |a " + chinese}));
  EXPECT_EQ(run.unmatched.substr(0, 4), "245 ") << run.unmatched;
  EXPECT_NE(run.unmatched.find("\r\n880 "), std::string::npos) << run.unmatched;
}

// The 880s of one link come in the order the source record holds them,
// whether they go with a field the transfer adds or with a partner.
TEST(Transfer880Fields, KeepsTheOrderOfTwoScripts) {
  // Both 880s of link -02 go to the base 245. With the running number at 0, both are renumbered to
  // 01 and stay in source order, N before S.
  Transfer880 run;
  run.Run({{"245", "10$6880-02$aVor /$cAuthor."},
           {"880", "10$6245-02/(N$a\xD0\x92\xD0\xBE\xD1\x80 /$cAuthor."},
           {"880", "10$6245-02/(S$a\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3."}},
          {{"245", "10$aVor /$cAuthor."}}, 0);
  std::vector<std::string> order;
  // FirstSubfieldText is dereferenced without a check. That works here because every 880 in this
  // record carries a $6.
  for (const RecordField& field : run.baseRecord.LiveFields()) {
    if (field.Tag() == "880") order.push_back(*FirstSubfieldText(field, "6"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"245-01/(N", "245-01/(S"}));
  EXPECT_EQ(run.Count(Counter::Own880NonZeroFields), 2);
  EXPECT_EQ(run.unmatched, "");
}

// A script is one however many blocks of 128 code points it spans: the
// partner's Armenian, Amharic (Ethiopic) or Tibetan 880 stands for the
// other record's, worded otherwise, in the same script.
TEST(Transfer880Fields, TellsOneScriptOverItsBlocks) {
  // In each case the base's own 880 and the source's differently worded 880 share a script but may
  // use characters from different 128-code-point blocks. The base's text must stand, with nothing
  // added.
  const struct {
    const char* script;
    std::string own;
    std::string other;
  } cases[] = {
      // Հայաստան / and Հայաստանի պատմություն / (ր ց ւ past U+057F).
      {"Armenian", "\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA1\xD5\xBD\xD5\xBF\xD5\xA1\xD5\xB6 /",
       "\xD5\x80\xD5\xA1\xD5\xB5\xD5\xA1\xD5\xBD\xD5\xBF\xD5\xA1\xD5\xB6\xD5\xAB "
       "\xD5\xBA\xD5\xA1\xD5\xBF\xD5\xB4\xD5\xB8\xD6\x82\xD5\xA9\xD5\xB5\xD5\xB8\xD6\x82\xD5\xB6 /"},
      // ሰላም / and ሰላም ታሪክ / (U+1273 and U+12AD in other blocks).
      {"Ethiopic", "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D /",
       "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D \xE1\x89\xB3\xE1\x88\xAA\xE1\x8A\xAD /"},
      // བོད / and བོད་ཀྱི / (a subjoined letter past U+0F7F).
      {"Tibetan", "\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91 /",
       "\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91\xE0\xBC\x8B\xE0\xBD\x80\xE0\xBE\xB1\xE0\xBD\xB2 /"},
  };
  // The running number is 1 and both 245s already link -01, so no new number is needed, and
  // changed must stay false.
  for (const auto& c : cases) {
    Transfer880 run;
    run.Run({{"245", "10$6880-01$aHayastan."}, {"880", "10$6245-01$a" + c.other}},
            {{"245", "10$6880-01$aHayastan."}, {"880", "10$6245-01$a" + c.own}}, 1);
    EXPECT_EQ(Lines(run.baseRecord, "880"), (LineList{"880 10$6245-01$a" + c.own})) << c.script;
    EXPECT_FALSE(run.changed) << c.script;
  }
}

// This is the full TransferFields path. The added link sets flag. The 500 without a partner yields
// one result, in category 5, whose text opens with "Unmatched fields:" and then the 500 entry.
TEST(TransferFields, Runs880TransferAndReportsUnmatchedFields) {
  testing::TransferRun run;
  // Names 880 among the other fields taken, the setting under which this run is expected to
  // transfer the 880.
  run.Options().OtherFieldsExpanded = "880";
  run.Load(Record({{"245", "10$6880-01$aTitle."}, {"500", "  $6880-02$aNote."}, {"880", "10$6245-01$aV."}}),
           Record({{"245", "10$aTitle."}}));
  run.Transfer();
  EXPECT_TRUE(run.flag) << "the links made are saved";
  ASSERT_EQ(run.results.results.size(), 1u);
  EXPECT_EQ(run.results.results[0].category, 5);
  EXPECT_EQ(run.results.results[0].text.rfind("Unmatched fields:\r\n500 ", 0), 0u) << run.results.results[0].text;
}

}  // namespace
}  // namespace tamsel
