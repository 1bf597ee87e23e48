// The field transfer step by step: 880 renumbering, OCLC numbers and 019
// fields, CIP data, call numbers, subject headings, table-of-contents links,
// whole fields and the 040 $d codes.
#include "run/transfer/field_transfer.h"

#include <gtest/gtest.h>

#include <map>

#include "linkage_check.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/transfer/cip_records.h"
#include "run/transfer/collected_fields.h"
#include "run/transfer/toc_urls.h"
#include "transfer_fixture.h"

namespace tamsel {
namespace {

using testing::Fields;
using testing::Lines;
using testing::TransferRun;

using LineList = std::vector<std::string>;

// Puts 001 first and a 245 last, so each fixture has a control number and a title around the
// fields under test.
Fields WithTitle(Fields fields) {
  fields.insert(fields.begin(), {"001", "1"});
  fields.push_back({"245", "10$aTitle."});
  return fields;
}

// A second run over the base record as the first transfer left it: the
// remove list takes the same fields, the transfer brings them back, and the
// record is as the first left it; with `asItWas`, that is as it was loaded
// (`loaded`).
void ExpectASecondRunToChangeNothing(TransferRun& run, const std::string& removeList, const std::string& loaded,
                                     bool asItWas, const std::string& why) {
  // The octets are kept from before the second run's deletion. Deleting the same listed fields and
  // transferring again must restore those exact octets.
  const std::string once = run.base.MarcRecordOut();
  if (asItWas) {
    EXPECT_EQ(once, loaded) << why << ": the record did not come back as it was";
  }
  DeleteListedFields(run.base, removeList);
  run.Transfer();
  EXPECT_EQ(run.base.MarcRecordOut(), once) << why << ": the second run changed the record";
}

TEST(TransferFields, RenumbersTheBaseRecordsLinks) {
  struct Case {
    const char* why;
    Fields base;
    LineList linked;  // the lines with $6 afterwards
    bool reported;
  } cases[] = {
      {"02 03 05 become 01 02 03",
       {{"100", "1 $6880-02$aName."}, {"245", "10$6880-03$aTitle."}, {"260", "  $6880-05$aPlace."},
        {"880", "1 $6100-02/(N$aName."}, {"880", "10$6245-03/(N$aTitle."}, {"880", "  $6260-05$aPlace."}},
       {"100 1 $6880-01$aName.", "245 10$6880-02$aTitle.", "260   $6880-03$aPlace.", "880 1 $6100-01/(N$aName.",
        "880 10$6245-02/(N$aTitle.", "880   $6260-03$aPlace."},
       true},
      {"02 03 04 become 01 02 03",
       {{"245", "10$6880-02$aTitle."}, {"250", "  $6880-03$aEd."}, {"260", "  $6880-04$aPlace."}},
       {"245 10$6880-01$aTitle.", "250   $6880-02$aEd.", "260   $6880-03$aPlace."},
       true},
      {"01 03 stay",
       {{"245", "10$6880-01$aTitle."}, {"260", "  $6880-03$aPlace."}},
       {"245 10$6880-01$aTitle.", "260   $6880-03$aPlace."},
       false},
      {"a link without a hyphen stops the renumbering",
       {{"245", "10$6880-02$aTitle."}, {"260", "  $6880$aPlace."}},
       {"245 10$6880-02$aTitle.", "260   $6880$aPlace."},
       false},
      {"text after the number: a field and its 880 keep one link and what follows the number",
       {{"245", "10$6880-02$aTitle."}, {"500", "  $6880-03.$aNote."}, {"880", "10$6245-02/(N$aTitle."},
        {"880", "  $6500-03/(N$aNote."}},
       {"245 10$6880-01$aTitle.", "500   $6880-02.$aNote.", "880 10$6245-01/(N$aTitle.",
        "880   $6500-02/(N$aNote."},
       true},
      {"an 880 whose tag names no field keeps its field's number",
       {{"245", "10$6880-02$aTitle."}, {"500", "  $6880-03.$aNote."}, {"880", "10$6245-02/r$aTitle."},
        {"880", "  $6998-03/(N$aNote."}},
       {"245 10$6880-01$aTitle.", "500   $6880-02.$aNote.", "880 10$6245-01/r$aTitle.", "880   $6998-02/(N$aNote."},
       true},
      {"a number of one digit, blanks before it",
       {{"245", "10$6880- 3$aTitle."}, {"880", "10$6245-3/(N$aTitle."}},
       {"245 10$6880- 01$aTitle.", "880 10$6245-01/(N$aTitle."},
       true},
      {"links that share a number are told apart by tag",
       {{"100", "1 $6880-02$aName."}, {"245", "10$6880-02$aTitle."}, {"880", "1 $6100-02$aName."},
        {"880", "10$6245-02$aTitle."}},
       {"100 1 $6880-01$aName.", "245 10$6880-02$aTitle.", "880 1 $6100-01$aName.", "880 10$6245-02$aTitle."},
       true},
      {"unlinked 880 keeps 00",
       {{"245", "10$6880-03$aTitle."}, {"880", "  $6500-00/(N$aNote."}},
       {"245 10$6880-01$aTitle.", "880   $6500-00/(N$aNote."},
       true},
  };
  // Each base is paired with a source holding only 001 and 245, so the renumbering of the base's
  // own links is the only step that acts. The cases leave numbers that start at 01 alone ("01 03
  // stay") and renumber from 01 in field order otherwise. For example, 100, 245 and 260 at 02, 03,
  // 05 become 01, 02, 03, and each 880 follows its field's new number.
  for (const Case& c : cases) {
    TransferRun run;
    run.Load(WithTitle({}), c.base);
    run.Transfer();
    LineList linked;
    // Only the lines carrying a $6 are compared, in record order.
    for (const std::string& line : Lines(run.base)) {
      if (line.find("$6") != std::string::npos) linked.push_back(line);
    }
    EXPECT_EQ(linked, c.linked) << c.why;
    // A renumbered record gives exactly one result, of category 9 and format 1. A record left
    // alone gives none.
    EXPECT_EQ(run.results.results.size(), c.reported ? 1u : 0u) << c.why;
    if (c.reported) {
      EXPECT_EQ(run.results.results[0].category, 9) << c.why;
      EXPECT_EQ(run.results.results[0].format, 1) << c.why;
    }
    // The renumbered record must be saved.
    EXPECT_EQ(run.flag, c.reported) << c.why;
  }
}

// A run deletes the fields of the remove list from the base record and the
// transfer brings them back with their 880s. Each row is a pair: a first
// run, then a second with the same remove list, which must give the same
// octets and renumber nothing; a base record that held what the source
// record holds gets back the very octets it had. Each pair runs in the order
// of the run's records (fields kept in the order they came in) and in the
// built-in order of bibliographic records.
TEST(TransferFields, ASecondRunWithTheSameRemoveListChangesNothing) {
  // 245, a FAST 650, a 505 and a 700, each with its 880, the 880s in the
  // order of their fields before a local field.
  const Fields linkedBook = {{"001", "1"},
                             {"245", "10$6880-01$aTitle."},
                             {"505", "0 $6880-02$aContents."},
                             {"650", " 7$6880-03$aFowl.$2fast"},
                             {"700", "1 $6880-04$aName."},
                             {"880", "10$6245-01/(N$aVernacular title."},
                             {"880", "0 $6505-02/(N$aVernacular contents."},
                             {"880", " 7$6650-03/(N$aVernacular fowl.$2fast"},
                             {"880", "1 $6700-04/(N$aVernacular name."},
                             {"999", "  $aLocal."}};
  const LineList bookLinks = {"245 10$6880-01$aTitle.",
                              "505 0 $6880-02$aContents.",
                              "650  7$6880-03$aFowl.$2fast",
                              "700 1 $6880-04$aName.",
                              "880  7$6650-03/(N$aVernacular fowl.$2fast",
                              "880 0 $6505-02/(N$aVernacular contents.",
                              "880 1 $6700-04/(N$aVernacular name.",
                              "880 10$6245-01/(N$aVernacular title."};
  // A 245, a 500 and a FAST 650, each with an 880 in each of two scripts
  // (the 500's name tags no field holds), and an 880 whose field is in
  // neither record.
  const std::string cyrillic = "\xD0\x92\xD0\xBE\xD1\x80";                             // Вор
  const std::string greek = "\xCE\x9A\xCE\x9B\xCE\x95\xCE\xA6\xCE\xA4\xCE\x97\xCE\xA3";  // ΚΛΕΦΤΗΣ
  const std::string traditional = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE\xE8\xAD\xAF.";    // 孫致禮譯.
  const std::string simplified = "\xE5\xAD\x99\xE8\x87\xB4\xE7\xA4\xBC\xE8\xAF\x91.";     // 孙致礼译.
  const Fields twoScripts = {{"001", "1"},
                             {"245", "10$6880-01$aVor."},
                             {"500", "  $6880-02.$aTranslated by Sun Zhili."},
                             {"650", " 7$6880-03$aThieves.$2fast"},
                             {"880", "10$6245-01/(N$a" + cyrillic + "."},
                             {"880", "10$6245-01/(S$a" + greek + "."},
                             {"880", "  $6998-02$a" + traditional},
                             {"880", "  $6999-02$a" + simplified},
                             {"880", " 7$6650-03/(N$a" + cyrillic + "y.$2fast"},
                             {"880", " 7$6650-03/(S$a" + greek + ".$2fast"},
                             {"880", "0 $6490-07/(N$a" + cyrillic + " series"},
                             {"999", "  $aLocal."}};
  // The same without the 880 of no field: its number would follow the
  // record's order.
  Fields twoScriptsAlone = twoScripts;
  // Removes the 880 linked to 490-07, which is the next-to-last field and the one whose field is
  // in neither record.
  twoScriptsAlone.erase(twoScriptsAlone.end() - 2);
  // With every 880 removed and brought back from the source, the 880s tagged 998 and 999 come back
  // tagged 500, which is the field that holds 880-02. The 880 of no field comes back numbered 00.
  const LineList twoScriptLinks = {"245 10$6880-01$aVor.",
                                   "500   $6880-02.$aTranslated by Sun Zhili.",
                                   "650  7$6880-03$aThieves.$2fast",
                                   "880  7$6650-03/(N$a" + cyrillic + "y.$2fast",
                                   "880  7$6650-03/(S$a" + greek + ".$2fast",
                                   "880   $6500-02$a" + simplified,
                                   "880   $6500-02$a" + traditional,
                                   "880 0 $6490-00/(N$a" + cyrillic + " series",
                                   "880 10$6245-01/(N$a" + cyrillic + ".",
                                   "880 10$6245-01/(S$a" + greek + "."};
  struct Case {
    const char* why;
    Fields base;
    Fields source;
    const char* removeList;
    const char* otherFields;
    LineList linked;  // the lines with $6 after the first run
    bool asItWas = false;  // the first run gives back the base record's octets
  } cases[] = {
      {"880s in two scripts for a field, and one whose field neither record holds, come back",
       twoScripts, twoScripts, "880", "880", twoScriptLinks},
      {"a heading's 880s in two scripts come back with it", twoScriptsAlone, twoScriptsAlone, "650", "880",
       {"245 10$6880-01$aVor.", "500   $6880-02.$aTranslated by Sun Zhili.", "650  7$6880-03$aThieves.$2fast",
        "880  7$6650-03/(N$a" + cyrillic + "y.$2fast", "880  7$6650-03/(S$a" + greek + ".$2fast",
        "880   $6998-02$a" + traditional, "880   $6999-02$a" + simplified, "880 10$6245-01/(N$a" + cyrillic + ".",
        "880 10$6245-01/(S$a" + greek + "."}},
      {"a heading's 880s in two scripts come back with it, no 880 transfer", twoScriptsAlone, twoScriptsAlone, "650", "",
       {"245 10$6880-01$aVor.", "500   $6880-02.$aTranslated by Sun Zhili.", "650  7$6880-03$aThieves.$2fast",
        "880  7$6650-03/(N$a" + cyrillic + "y.$2fast", "880  7$6650-03/(S$a" + greek + ".$2fast",
        "880   $6998-02$a" + traditional, "880   $6999-02$a" + simplified, "880 10$6245-01/(N$a" + cyrillic + ".",
        "880 10$6245-01/(S$a" + greek + "."}},
      {"880s in two scripts with no remove list stay as they are", twoScripts, twoScripts, "", "880",
       {"245 10$6880-01$aVor.", "500   $6880-02.$aTranslated by Sun Zhili.", "650  7$6880-03$aThieves.$2fast",
        "880  7$6650-03/(N$a" + cyrillic + "y.$2fast", "880  7$6650-03/(S$a" + greek + ".$2fast",
        "880   $6998-02$a" + traditional, "880   $6999-02$a" + simplified,
        "880 0 $6490-07/(N$a" + cyrillic + " series", "880 10$6245-01/(N$a" + cyrillic + ".",
        "880 10$6245-01/(S$a" + greek + "."},
       true},
      {"a FAST heading with its 880 comes back before the 880 pairing",
       WithTitle({}),
       {{"001", "1"}, {"245", "10$6880-01$aTitle."}, {"650", " 7$6880-02$aFowl.$2fast"},
        {"880", "10$6245-01/(N$aVernacular title."}, {"880", " 7$6650-02/(N$aVernacular fowl.$2fast"}},
       "650", "880",
       {"245 10$6880-01$aTitle.", "650  7$6880-02$aFowl.$2fast", "880  7$6650-02/(N$aVernacular fowl.$2fast",
        "880 10$6245-01/(N$aVernacular title."}},
      {"numbers an earlier run left: the heading held 01",
       {{"001", "1"}, {"245", "10$6880-02$aTitle."}, {"650", " 7$6880-01$aFowl.$2fast"},
        {"880", "10$6245-02/(N$aVernacular title."}, {"880", " 7$6650-01/(N$aVernacular fowl.$2fast"}},
       {{"001", "1"}, {"245", "10$6880-01$aTitle."}, {"650", " 7$6880-02$aFowl.$2fast"},
        {"880", "10$6245-01/(N$aVernacular title."}, {"880", " 7$6650-02/(N$aVernacular fowl.$2fast"}},
       "650", "880",
       {"245 10$6880-01$aTitle.", "650  7$6880-02$aFowl.$2fast", "880  7$6650-02/(N$aVernacular fowl.$2fast",
        "880 10$6245-01/(N$aVernacular title."}},
      {"a 505 under other fields, between two kept links",
       {{"001", "1"}, {"245", "10$6880-01$aTitle."}, {"505", "0 $6880-02$aContents."}, {"700", "1 $6880-03$aName."},
        {"880", "10$6245-01/(N$aVernacular title."}, {"880", "0 $6505-02/(N$aVernacular contents."},
        {"880", "1 $6700-03/(N$aVernacular name."}},
       {{"001", "1"}, {"245", "10$aTitle."}, {"505", "0 $6880-05.$aContents."},
        {"880", "0 $6505-05/(N$aVernacular contents."}},
       "505", "505 880",
       {"245 10$6880-01$aTitle.", "505 0 $6880-02.$aContents.", "700 1 $6880-03$aName.",
        "880 0 $6505-02/(N$aVernacular contents.", "880 1 $6700-03/(N$aVernacular name.",
        "880 10$6245-01/(N$aVernacular title."}},
      {"a FAST heading and its 880 taken away come back where they stood", linkedBook, linkedBook, "650", "",
       bookLinks, true},
      {"a 505 and its 880 taken away come back where they stood", linkedBook, linkedBook, "505", "505 880",
       bookLinks, true},
  };
  // Each case runs twice: once in the order the run's records keep, and once after
  // ClearFldOrder("B"), in the built-in order for bibliographic records.
  for (const bool orderRules : {false, true}) {
    for (const Case& c : cases) {
      const std::string why = std::string(c.why) + (orderRules ? ", built-in order" : ", the run's order");
      TransferRun run;
      // With the catalogue as the base, the base's FAST headings are not given up to the source's,
      // so the FAST 650 comes back only through the remove list.
      run.state.CatalogueIsBase = true;
      run.Options().SubjectKinds = "7 fast";
      run.Options().OtherFieldsExpanded = c.otherFields;
      if (orderRules) run.base.ClearFldOrder("B");
      run.Load(c.source, c.base);
      const std::string loaded = run.base.MarcRecordOut();
      // The first run deletes the listed fields before transferring, as a run does, and so has
      // them to bring back.
      DeleteListedFields(run.base, c.removeList);
      run.Transfer();
      LineList linked;
      for (const std::string& line : Lines(run.base, "245 500 505 650 700 880")) {
        if (line.find("$6") != std::string::npos) linked.push_back(line);
      }
      LineList expected = c.linked;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(linked, expected) << why;
      // An 880 the record held without its field stays as it was.
      Utf8MarcRecordClass before;
      before.SetMarcRecordIn(loaded);
      // A link already broken in the loaded record may stay broken, but the transfer must break no
      // link that held.
      EXPECT_TRUE(testing::NewOnes(testing::BrokenLinks(run.base), testing::BrokenLinks(before)).empty()) << why;
      // The results are cleared so the check below sees only what the second run reported.
      // Category 9 is what a renumbering reports.
      run.results.results.clear();
      ExpectASecondRunToChangeNothing(run, c.removeList, loaded, c.asItWas, why);
      for (const testing::WrittenResult& result : run.results.results) {
        EXPECT_NE(result.category, 9) << why << ": the second run renumbered the links";
      }
    }
  }
}

TEST(TransferFields, OclcNumbersIn035) {
  struct Case {
    const char* why;
    bool prefix, zeros;
    int retention;
    Fields base;
    std::string primary;
    std::string collected019;
    LineList lines035;
    int reformatted, subfieldsDeleted, fieldsDeleted, added035z;
  } cases[] = {
      {"both options off", false, false, 3,
       {{"035", "  $a(OCoLC)ocm00012345$z(OCoLC)999"}}, "12345", "",
       {"035   $a(OCoLC)12345"}, 1, 1, 0, 0},
      {"prefix", true, false, 3,
       {{"035", "  $a(OCoLC)ocm00012345$z(OCoLC)999"}}, "12345", "",
       {"035   $a(OCoLC)ocm12345"}, 1, 1, 0, 0},
      {"prefix and zeros: already so", true, true, 3,
       {{"035", "  $a(OCoLC)ocm00012345$z(OCoLC)999"}}, "12345", "",
       {"035   $a(OCoLC)ocm00012345"}, 0, 1, 0, 0},
      {"cancelled numbers as $z", false, false, 1,
       {{"035", "  $a(OCoLC)ocm00012345$z(OCoLC)999"}}, "12345", "$a777$a888\n$a999",
       {"035   $a(OCoLC)12345$z(OCoLC)777$z(OCoLC)888$z(OCoLC)999"}, 1, 1, 0, 3},
      {"the $z already as wanted", false, false, 1,
       {{"035", "  $a(OCoLC)12345$z(OCoLC)777$z(OCoLC)888"}}, "12345", "$a777$a888",
       {"035   $a(OCoLC)12345$z(OCoLC)777$z(OCoLC)888"}, 0, 0, 0, 0},
      {"second OCLC 035 deleted, other source kept", false, false, 3,
       {{"035", "  $a(OCoLC)12345"}, {"035", "  $a(OCoLC)ocm54321"}, {"035", "  $a(DLC)123"}}, "12345", "",
       {"035   $a(DLC)123", "035   $a(OCoLC)12345"}, 0, 0, 1, 0},
      {"empty primary number never empties the $a", false, false, 3,
       {{"035", "  $a(OCoLC)ocm00012345"}}, "", "",
       {"035   $a(OCoLC)ocm00012345"}, 0, 0, 0, 0},
      {"no OCLC 035: a new one receives the $z", false, false, 2,
       {{"035", "  $a(DLC)123"}}, "12345", "$a777",
       {"035   $a(DLC)123", "035   $a(OCoLC)12345$z(OCoLC)777"}, 0, 0, 0, 1},
  };
  // Each case sets the three OCLC options, transfers with its primary number and collected 019s,
  // and checks the 035 lines and four counts. For example, "both options off" turns ocm00012345
  // into 12345 (one reformat) and drops the old $z 999 (one subfield deletion). An empty primary
  // number leaves the 035 as it was.
  for (const Case& c : cases) {
    TransferRun run;
    run.state.Settings.Options.IncludeOclcPrefix = c.prefix;
    run.state.Settings.Options.IncludeLeadingZeroes = c.zeros;
    run.state.Settings.Options.CancelledOclcRetention = c.retention;
    run.Load(WithTitle({}), WithTitle(c.base));
    run.Transfer(c.primary, c.collected019);
    EXPECT_EQ(Lines(run.base, "035"), c.lines035) << c.why;
    EXPECT_EQ(run.Count(Counter::OclcNumbersReformatted), c.reformatted) << c.why;
    EXPECT_EQ(run.Count(Counter::RedundantOclcSubfieldADeleted), c.subfieldsDeleted) << c.why;
    EXPECT_EQ(run.Count(Counter::RedundantOclc035Deleted), c.fieldsDeleted) << c.why;
    EXPECT_EQ(run.Count(Counter::Added019As035z), c.added035z) << c.why;
    // The reformat count is kept both overall and for the library, and the two must agree.
    EXPECT_EQ(run.LibraryCount(Counter::OclcNumbersReformatted), c.reformatted) << c.why;
    // The save flag is expected exactly when at least one of the four counts is above zero.
    EXPECT_EQ(run.flag, c.reformatted + c.subfieldsDeleted + c.fieldsDeleted + c.added035z > 0) << c.why;
  }
}

TEST(TransferFields, CancelledNumbersIn019) {
  struct Case {
    const char* why;
    int retention;
    Fields base;
    std::string collected;
    LineList lines019;
    int deleted, added;
  } cases[] = {
      {"same single 019 left alone", 0, {{"019", "  $a111"}}, "$a111", {"019   $a111"}, 0, 0},
      {"two OCLC 019s replace the base's", 0, {{"019", "  $a111"}}, "$a111\n$a222",
       {"019   $a111", "019   $a222"}, 1, 2},
      {"the base's 019 that comes back keeps its place, a new one goes after it", 0, {{"019", "  $a111"}},
       "$a222\n$a111", {"019   $a111", "019   $a222"}, 1, 2},
      {"the same two 019s left alone", 2, {{"019", "  $a111"}, {"019", "  $a222"}}, "$a111\n$a222",
       {"019   $a111", "019   $a222"}, 0, 0},
      {"retain in 035 $z only deletes the 019s", 1, {{"019", "  $a111"}}, "$a222", {}, 1, 0},
      {"do not retain deletes the 019s", 3, {{"019", "  $a111"}}, "$a222", {}, 1, 0},
      {"no OCLC 019: retain in 019 keeps the base's", 0, {{"019", "  $a111"}}, "", {"019   $a111"}, 0, 0},
      {"no OCLC 019: retain in both keeps the base's", 2, {{"019", "  $a111"}}, "", {"019   $a111"}, 0, 0},
      {"no OCLC 019: do not retain deletes them", 3, {{"019", "  $a111"}}, "", {}, 1, 0},
      {"unknown option value changes nothing", 7, {{"019", "  $a111"}}, "$a222", {"019   $a111"}, 0, 0},
  };
  // The case names give each retention value's effect. With 0 and 2 the 019s stay or are replaced
  // by the collected ones. With 1 and 3 they are deleted. With 7 nothing is touched.
  for (const Case& c : cases) {
    TransferRun run;
    run.state.Settings.Options.CancelledOclcRetention = c.retention;
    run.Load(WithTitle({}), WithTitle(c.base));
    run.Transfer("", c.collected);
    // The 019s are compared in record order because one case checks where a returning 019 stands.
    // With "$a222\n$a111" collected, 111 keeps its place and 222 goes after it.
    LineList lines019;  // in the record's order
    for (const std::string& line : Lines(run.base)) {
      if (line.rfind("019", 0) == 0) lines019.push_back(line);
    }
    EXPECT_EQ(lines019, c.lines019) << c.why;
    EXPECT_EQ(run.Count(Counter::Deleted019), c.deleted) << c.why;
    EXPECT_EQ(run.Count(Counter::Added019), c.added) << c.why;
    // A deletion or an addition is expected to raise the save flag, and nothing else is.
    EXPECT_EQ(run.flag, c.deleted + c.added > 0) << c.why;
  }
}

TEST(IsCipRecord, FormsOfThe300) {
  struct Case {
    const char* field300;  // nullptr: no 300
    bool cip;
  } cases[] = {
      {"  $ap. cm.", true},       {"  $a p. ;$c cm.", true}, {"  $apages cm", true},
      {"  $aPAGE CM.", true},     {"  $a245 p. ;$c24 cm.", false}, {"  $av. cm.", false},
      {"  $ap. :$bill. ;$ccm.", false}, {nullptr, false},
  };
  // The cases accept "p." or "pages" with "cm." in any case and spacing. A page count, "v." or a
  // $b makes the 300 not CIP, and so does having no 300 at all.
  for (const Case& c : cases) {
    testing::Fields fields = {{"001", "1"}};
    if (c.field300 != nullptr) fields.push_back({"300", c.field300});
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(testing::MakeRecord(fields));
    EXPECT_EQ(IsCipRecord(record), c.cip) << (c.field300 ? c.field300 : "no 300");
  }
}

// Six leading characters, then the dates from position 6, padded with blanks to the 40 characters
// of an 008. Get008Value(6, 9) reads back the nine date characters.
std::string Field008(std::string_view dates) {
  std::string f = "240101";
  f += dates;
  f.resize(40, ' ');
  return f;
}

// Replacing a CIP record's 300, 26X and 504 takes their 880 fields along:
// the base record's own 880s go with the fields they belong to, the source
// record's come over, and every link holds both ways afterwards.
TEST(TransferFields, CipReplacementKeepsLinks) {
  const Fields cipBase = WithTitle({{"264", " 1$6880-01$aPlace :$bPublisher,$c[2024]"},
                                    {"300", "  $6880-02$ap. cm."},
                                    {"880", " 1$6264-01$aOld place"},
                                    {"880", "  $6300-02$aold extent"}});
  const Fields published = WithTitle({{"264", " 1$6880-03$aNew place :$bPublisher,$c2025."},
                                      {"300", "  $6880-04$a245 p. ;$c24 cm."},
                                      {"880", " 1$6264-03$aNew vernacular place"},
                                      {"880", "  $6300-04$avernacular extent"}});
  TransferRun run;
  run.Options().CipReplace300 = run.Options().CipReplace26x = true;
  run.Load(published, cipBase);
  run.Transfer();
  // Regular fields map link number to their own tag, and 880s map link number to the tag their $6
  // names. Equal maps mean each field and its 880 point at each other.
  std::vector<std::string> vernacular;
  std::map<std::string, std::string> regularByNumber;  // "880-NN" -> tag
  std::map<std::string, std::string> vernacularByNumber;
  for (const std::string& line : Lines(run.base)) {
    const std::size_t at = line.find("$6");
    if (at == std::string::npos) continue;
    // The six characters after "$6" hold the linked tag, a hyphen and two digits. substr(4, 2)
    // takes the digits, and substr(0, 3) takes the tag.
    const std::string link = line.substr(at + 2, 6);  // "880-01" or "264-01"
    if (line.compare(0, 3, "880") == 0) {
      vernacular.push_back(line.substr(line.find("$a") + 2));
      // emplace fails on a repeated number, so the check also forbids two 880s with one number.
      EXPECT_TRUE(vernacularByNumber.emplace(link.substr(4, 2), link.substr(0, 3)).second) << line;
    } else {
      // The same check, on the regular-field side.
      EXPECT_TRUE(regularByNumber.emplace(link.substr(4, 2), line.substr(0, 3)).second) << line;
    }
  }
  EXPECT_EQ(regularByNumber, vernacularByNumber) << "every link holds both ways";
  std::sort(vernacular.begin(), vernacular.end());
  EXPECT_EQ(vernacular, (std::vector<std::string>{"New vernacular place", "vernacular extent"}));

  // The links of the replaced fields (01, 02) went: the new ones are
  // numbered from 01 again, as a second transfer would number them. No link
  // the record kept got another number, so no renumbering is reported.
  for (const auto& [number, tag] : regularByNumber) EXPECT_TRUE(number == "01" || number == "02") << tag;
  EXPECT_TRUE(run.results.results.empty());

  // A second transfer of the same record changes nothing and reports nothing.
  const std::string once = run.base.MarcRecordOut();
  run.results.results.clear();
  run.Transfer();
  EXPECT_EQ(run.base.MarcRecordOut(), once) << "a second transfer leaves the record as it is";
  EXPECT_FALSE(run.flag) << "nothing to save";
  EXPECT_TRUE(run.results.results.empty()) << "no \"880 fields resequenced\"";

  // The 300's 880 alone counts the record among those given 880 fields.
  TransferRun only300;
  only300.Options().CipReplace300 = true;
  only300.Load(published, cipBase);
  only300.Transfer();
  // With only CipReplace300 on, the 300's 880 alone counts the record as given 880 fields.
  EXPECT_EQ(only300.Count(Counter::Added880Records), 1);
}

TEST(TransferFields, CipReplacement) {
  const Fields cipBase = WithTitle({{"008", Field008("s2024    ")},
                                    {"264", " 1$aPlace :$bPublisher,$c[2024]"},
                                    {"300", "  $ap. cm."},
                                    {"504", "  $aIncludes bibliographical references."}});
  const Fields published = WithTitle({{"008", Field008("s2025    ")},
                                      {"260", "  $aNew place :$bPublisher,$c2025."},
                                      {"264", " 4$c©2025"},
                                      {"300", "  $a245 p. :$bill. ;$c24 cm."},
                                      {"504", "  $aIncludes index."}});
  const Fields publishedBare = WithTitle({{"008", Field008("s2025    ")}});

  TransferRun run;
  run.Options().CipReplace300 = run.Options().CipReplace26x = true;
  run.Options().CipReplace008Dates = run.Options().CipReplace504 = true;
  run.Load(published, cipBase);
  run.Transfer();
  EXPECT_EQ(Lines(run.base, "260 264 300 504"),
            (LineList{"260   $aNew place :$bPublisher,$c2025.", "264  4$c©2025", "300   $a245 p. :$bill. ;$c24 cm.",
                      "504   $aIncludes index."}));
  EXPECT_EQ(run.base.Get008Value(6, 9), "s2025    ");
  EXPECT_TRUE(run.flag) << "a CIP replacement is saved";
  EXPECT_EQ(run.LibraryCount(Counter::Cip300Replaced), 1);
  // The source's 260 and 264 both replace the base's 264, which makes two 26X replacements.
  EXPECT_EQ(run.LibraryCount(Counter::Cip26xReplaced), 2);
  EXPECT_EQ(run.LibraryCount(Counter::Cip008DatesReplaced), 1);
  EXPECT_EQ(run.LibraryCount(Counter::Cip504Replaced), 1);
  // The CIP counts go to the library counters only, not to the format counters.
  EXPECT_EQ(run.Count(Counter::Cip300Replaced), 0) << "counted by library only";

  // A source without 300, 26X or 504 takes nothing from the base record.
  TransferRun bare;
  bare.Options().CipReplace300 = bare.Options().CipReplace26x = true;
  bare.Options().CipReplace008Dates = bare.Options().CipReplace504 = true;
  bare.Load(publishedBare, cipBase);
  bare.Transfer();
  EXPECT_EQ(Lines(bare.base, "264 300 504"),
            (LineList{"264  1$aPlace :$bPublisher,$c[2024]", "300   $ap. cm.",
                      "504   $aIncludes bibliographical references."}));
  // The 008 dates are replaced even from the bare source, because it does hold an 008.
  EXPECT_EQ(bare.base.Get008Value(6, 9), "s2025    ");
  EXPECT_EQ(bare.LibraryCount(Counter::Cip504Replaced), 0);
  EXPECT_EQ(bare.LibraryCount(Counter::Cip300Replaced), 0);

  // Nothing happens when the source is CIP too, or with every box off.
  TransferRun bothCip;
  bothCip.Options().CipReplace504 = true;
  bothCip.Load(cipBase, cipBase);
  bothCip.Transfer();
  EXPECT_FALSE(bothCip.flag);
  TransferRun off;
  off.Load(published, cipBase);
  off.Transfer();
  EXPECT_EQ(Lines(off.base, "300"), (LineList{"300   $ap. cm."}));
  EXPECT_FALSE(off.flag);
}

// A group's call numbers come to a base record that holds none of the
// group. The remove list takes every field of its tags from the base record
// first: for the groups the run transfers, the other record's fields of
// those tags come back even when the base record keeps another tag of the
// group, so that a second run with the same list finds the record as the
// first left it; a group not transferred stays removed, and tags the list
// did not touch keep the group check.
TEST(TransferFields, CallNumbers) {
  const Fields source = WithTitle({{"050", "00$aQL1$b.A1"},
                                   {"060", "00$aWA 100"},
                                   {"070", "0 $aSB1"},
                                   {"082", "04$a598$222"},
                                   {"086", "0 $aI 1.2"},
                                   {"090", "  $aQL2"},
                                   {"092", "  $a598 Q"}});
  const char* const tags = "050 060 070 082 086 090 092";
  struct Case {
    const char* why;
    bool lc, dewey, nlm, nal, sudocs;
    Fields base;
    LineList added;
    const char* removeList = "";
    bool asItWas = false;  // the base record's octets come back as they were
  } cases[] = {
      {"LC into a base with only an 082", true, false, false, false, false, {{"082", "04$a500"}},
       {"050 00$aQL1$b.A1", "090   $aQL2"}},
      {"base with 050 receives no LC number", true, false, false, false, false, {{"050", "00$aQ1"}}, {}},
      {"base with 090 receives no LC number", true, false, false, false, false, {{"090", "  $aQ1"}}, {}},
      {"every group", true, true, true, true, true, {},
       {"050 00$aQL1$b.A1", "060 00$aWA 100", "070 0 $aSB1", "082 04$a598$222", "086 0 $aI 1.2", "090   $aQL2",
        "092   $a598 Q"}},
      {"boxes off", false, false, false, false, false, {}, {}},
      {"the list took the 050, the base keeps its 090: the 050 comes back", true, false, false, false, false,
       {{"050", "00$aQL1$b.A1"}, {"090", "  $aQL2"}}, {"050 00$aQL1$b.A1"}, "050", true},
      {"the other record's 050 takes the place of the one the list took", true, false, false, false, false,
       {{"050", "00$aQ1"}, {"090", "  $aQ1"}}, {"050 00$aQL1$b.A1"}, "050"},
      {"the list took the 090, the base keeps its 050", true, false, false, false, false,
       {{"050", "00$aQ1"}, {"090", "  $aQ9"}}, {"090   $aQL2"}, "090"},
      {"the list took the 082, the base keeps its 092: the 082 comes back", false, true, false, false, false,
       {{"082", "04$a598$222"}, {"092", "  $a598 Q"}}, {"082 04$a598$222"}, "082", true},
      {"a group not transferred stays removed", false, true, false, false, false,
       {{"050", "00$aQL1$b.A1"}, {"082", "04$a598$222"}, {"090", "  $aQL2"}}, {}, "050"},
      {"a tag the list did not touch keeps the group check", true, true, false, false, false,
       {{"050", "00$aQ1"}, {"082", "04$a500"}, {"092", "  $a500 X"}}, {"082 04$a598$222"}, "082"},
      {"the list took every tag of the group: all of it comes", true, false, false, false, false,
       {{"050", "00$aQ1"}, {"090", "  $aQ1"}}, {"050 00$aQL1$b.A1", "090   $aQL2"}, "050 090"},
  };
  // The expected tag lines are the ones the deletion left plus the case's added lines, sorted to
  // match the sorted tag-filtered Lines. For example, "LC into a base with only an 082" adds both
  // 050 and 090, because the base holds neither LC tag and its 082 belongs to another group.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().CallNumberLc = c.lc;
    run.Options().CallNumberDewey = c.dewey;
    run.Options().CallNumberNlm = c.nlm;
    run.Options().CallNumberNal = c.nal;
    run.Options().CallNumberSuDocs = c.sudocs;
    run.Options().RemoveTheseExpanded = c.removeList;
    run.Load(source, WithTitle(c.base));
    const std::string loaded = run.base.MarcRecordOut();
    DeleteListedFields(run.base, c.removeList);
    const LineList before = Lines(run.base, tags);
    run.Transfer();
    LineList expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Lines(run.base, tags), expected) << c.why;
    // The save flag is expected exactly when a call number arrived.
    EXPECT_EQ(run.flag, !c.added.empty()) << c.why;
    // The five group field counts together must equal the number of lines added.
    const int fields = run.Count(Counter::Added050090Fields) + run.Count(Counter::Added082092Fields) +
                       run.Count(Counter::Added060090Fields) + run.Count(Counter::Added070Fields) +
                       run.Count(Counter::Added086Fields);
    EXPECT_EQ(fields, static_cast<int>(c.added.size())) << c.why;
    ExpectASecondRunToChangeNothing(run, c.removeList, loaded, c.asItWas, c.why);
  }

  // With LC and NAL on and an empty base, one record gains 050 and 090 (two LC fields) and 070
  // (one field). The field counts go to the library counters too.
  TransferRun counted;
  counted.Options().CallNumberLc = counted.Options().CallNumberNal = true;
  counted.Load(source, WithTitle({}));
  counted.Transfer();
  EXPECT_EQ(counted.Count(Counter::Added050090Records), 1);
  EXPECT_EQ(counted.Count(Counter::Added050090Fields), 2);
  EXPECT_EQ(counted.Count(Counter::Added070Records), 1);
  EXPECT_EQ(counted.Count(Counter::Added070Fields), 1);
  EXPECT_EQ(counted.LibraryCount(Counter::Added070Fields), 1);
  EXPECT_EQ(counted.LibraryCount(Counter::Added050090Fields), 2);
}

TEST(TransferFields, LinkedFieldArrivesWithACopyOfIts880) {
  struct Case {
    const char* why;
    Fields baseLinks;
    LineList linked;  // the lines with $6 afterwards, in record order
  } cases[] = {
      // The record's subfield order puts an 050's $6 last.
      {"running number 0", {}, {"050 00$aQL1$6880-01", "880 00$6050-01/(N$aQL1 vernacular"}},
      // The record's own links keep their numbers: the new one takes the
      // lowest that none holds, though the 050 stands before them.
      {"running number 3",
       {{"100", "1 $6880-01$aA."}, {"245", "10$6880-02$aT."}, {"246", "1 $6880-03$aT."}},
       {"050 00$aQL1$6880-04", "100 1 $6880-01$aA.", "245 10$6880-02$aT.", "246 1 $6880-03$aT.",
        "880 00$6050-04/(N$aQL1 vernacular"}},
      // The gap left by a link that went is the new link's.
      {"running number 3 with a gap",
       {{"100", "1 $6880-01$aA."}, {"245", "10$6880-03$aT."}},
       {"050 00$aQL1$6880-02", "100 1 $6880-01$aA.", "245 10$6880-03$aT.", "880 00$6050-02/(N$aQL1 vernacular"}},
      // After the record's own linked fields it takes the number after theirs.
      {"running number 2, fields before the call number",
       {{"020", "  $6880-01$a0123456789"}, {"041", "0 $6880-02$aeng"}},
       {"020   $6880-01$a0123456789", "041 0 $6880-02$aeng", "050 00$aQL1$6880-03",
        "880 00$6050-03/(N$aQL1 vernacular"}},
  };
  // The source's 050 carries 880-02. In the base, the new link takes the lowest number no link
  // holds: 01 with no links, 04 after 01 to 03, and 02 in the gap between 01 and 03. The base's
  // own links keep their numbers.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().CallNumberLc = true;
    run.Load(WithTitle({{"050", "00$6880-02$aQL1"}, {"880", "00$6050-02/(N$aQL1 vernacular"}}),
             WithTitle(c.baseLinks));
    run.Transfer();
    LineList linked;
    for (const std::string& line : Lines(run.base)) {
      if (line.find("$6") != std::string::npos) linked.push_back(line);
    }
    EXPECT_EQ(linked, c.linked) << c.why;
    // Each case copies exactly one 880 and counts one record.
    EXPECT_EQ(run.Count(Counter::Added880Fields), 1) << c.why;
    EXPECT_EQ(run.Count(Counter::Added880Records), 1) << c.why;
  }

  // Without its 880 in the source record the field arrives without its $6.
  TransferRun run;
  run.Options().CallNumberLc = true;
  run.Load(WithTitle({{"050", "00$6880-02$aQL1"}}), WithTitle({}));
  run.Transfer();
  EXPECT_EQ(Lines(run.base, "050 880"), (LineList{"050 00$aQL1"}));
  EXPECT_EQ(run.Count(Counter::Added880Records), 0);
}

TEST(TransferFields, AddedFieldFindsIts880WhateverFollowsTheNumber) {
  TransferRun run;
  run.Options().OtherFieldsExpanded = "500";
  // The "." after 02 in the 500's $6 does not stop it from finding 880 500-02. It is renumbered to
  // 01 and keeps the "." after the number.
  run.Load(WithTitle({{"500", "  $6880-02.$aNote."}, {"880", "  $6500-02/(N$aVernacular."}}), WithTitle({}));
  run.Transfer();
  EXPECT_EQ(Lines(run.base, "500 880"), (LineList{"500   $6880-01.$aNote.", "880   $6500-01/(N$aVernacular."}));
  EXPECT_EQ(run.Count(Counter::Added880Fields), 1);
}

TEST(CollectSubjectFields, KindsAndCodes) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(testing::MakeRecord({{"001", "1"},
                                              {"600", "17$aName.$2fast"},
                                              {"650", " 0$aBirds."},
                                              {"650", " 7$aBirds.$2fast"},
                                              {"650", " 7$aBirds.$2nalt"},
                                              {"651", " 2$aOhio."},
                                              {"653", "  $aBirds"},
                                              {"655", " 7$aGuides.$2lcgft"}}));
  // A kind is a second-indicator digit with a $2 code. "7 nal" finds nothing though a $2nalt
  // exists, so the code is matched whole. "7 fast" takes both the 600 and the 650 carrying $2fast.
  EXPECT_EQ(testing::Dollars(CollectSubjectFields(record, "0 lcsh", "lcsh")), "650 0$aBirds.");
  EXPECT_EQ(testing::Dollars(CollectSubjectFields(record, "2 mesh", "mesh")), "651 2$aOhio.");
  EXPECT_EQ(testing::Dollars(CollectSubjectFields(record, "7 fast", "fast")),
            "60017$aName.$2fast\n650 7$aBirds.$2fast");
  EXPECT_EQ(testing::Dollars(CollectSubjectFields(record, "7 nal", "nal")), "");
  EXPECT_EQ(testing::Dollars(CollectSubjectFields(record, "7 nalt", "nalt")), "650 7$aBirds.$2nalt");
  EXPECT_EQ(CollectFieldsByTag(record, "650 600"), "") << "only tags beginning with 0";
}

TEST(TransferFields, SubjectHeadingsCountTheirOwnCode) {
  const Fields source = WithTitle({{"650", " 0$aBirds."},
                                   {"650", " 2$aBirds."},
                                   {"650", " 7$aBirds.$2nalt"},
                                   {"650", " 7$aBirds.$2fast"}});
  struct Case {
    const char* kinds;
    Fields base;
    LineList added;
    std::vector<std::pair<Counter, int>> counts;
  } cases[] = {
      {"0 lcsh", {}, {"650  0$aBirds."}, {{Counter::AddedLcshRecords, 1}, {Counter::AddedLcshFields, 1}}},
      {"0 lcsh", {{"650", " 0$aFish."}}, {}, {{Counter::AddedLcshRecords, 0}}},
      {"2 mesh/7 nalt",
       {},
       {"650  2$aBirds.", "650  7$aBirds.$2nalt"},
       {{Counter::AddedMeshRecords, 1},
        {Counter::AddedMeshFields, 1},
        {Counter::AddedOtherSubjectRecords, 1},
        {Counter::AddedOtherSubjectFields, 1},
        {Counter::AddedNalFields, 0},
        {Counter::AddedNalRecords, 0}}},
      {"3 nal", {}, {}, {{Counter::AddedNalRecords, 0}}},
  };
  // The added lines are those present after the transfer but not before. A base that already holds
  // a 650 0 receives no LCSH. The nalt heading counts among the other-subject counts, not the NAL
  // ones.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().SubjectKinds = c.kinds;
    run.state.CatalogueIsBase = true;
    run.Load(source, WithTitle(c.base));
    const LineList before = Lines(run.base, "650");
    run.Transfer();
    LineList after = Lines(run.base, "650");
    LineList added;
    for (const std::string& line : after) {
      if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
    }
    EXPECT_EQ(added, c.added) << c.kinds;
    for (const auto& [counter, value] : c.counts) {
      EXPECT_EQ(run.Count(counter), value) << c.kinds << " counter " << static_cast<int>(counter);
    }
  }
}

// The remove list takes every field of its tags from the base record; for
// the subject kinds the run transfers, the other record's headings of those
// tags come back even when the base record keeps headings of the kind in
// other tags, so that a second run with the same list finds the record as
// the first left it. Headings of a kind not transferred stay removed, and
// tags the list did not touch keep the kind check.
TEST(TransferFields, SubjectTagsTheRemoveListTookComeBackForTheKindsTransferred) {
  const std::pair<std::string, std::string> curie = {"600", "10$aCurie, Marie,$d1867-1934."};
  const std::pair<std::string, std::string> chemistry = {"650", " 0$aChemistry."};
  const std::pair<std::string, std::string> contents = {"505", "0 $aAtoms -- Molecules."};
  struct Case {
    const char* why;
    Fields base;
    Fields source;
    const char* removeList;
    const char* kinds;
    LineList subjects;  // the base record's 6XX lines afterwards, sorted
    int lcshFields;
    bool asItWas = false;  // the base record's octets come back as they were
    LineList inOrder = {};  // when given, the 6XX lines in the record's order
  } cases[] = {
      {"a 600 of the kind kept, the 650 comes back", {curie, chemistry}, {curie, chemistry}, "650", "0 lcsh",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry."}, 1, true},
      {"the second run of a record that took the 600 and the 505 from the other record",
       {contents, curie, chemistry}, {contents, curie, chemistry}, "650 505", "0 lcsh/7 fast",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry."}, 1, true},
      {"the other record's headings of the tag take the place of the base record's",
       {curie, {"650", " 0$aChemistry, Local."}}, {chemistry}, "650", "0 lcsh",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry."}, 1},
      {"a kind not transferred stays removed",
       {curie, chemistry, {"650", " 4$aLocal heading."}}, {chemistry, {"650", " 4$aLocal heading."}}, "650",
       "0 lcsh", {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry."}, 1},
      {"a tag the list did not touch keeps the kind check",
       {{"651", " 0$aFrance."}, chemistry}, {curie, chemistry, {"651", " 0$aParis (France)"}}, "650", "0 lcsh",
       {"650  0$aChemistry.", "651  0$aFrance."}, 1},
      {"no heading of the kind left: all of the kind come",
       {chemistry}, {curie, chemistry}, "650", "0 lcsh",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry."}, 2},
      {"the headings that come back keep their places, a new one of their tag goes after them",
       {curie, chemistry, {"650", " 0$aPhysics."}}, {{"650", " 0$aCataloging."}, chemistry, {"650", " 0$aPhysics."}},
       "650", "0 lcsh",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aCataloging.", "650  0$aChemistry.", "650  0$aPhysics."}, 3,
       false,
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry.", "650  0$aPhysics.", "650  0$aCataloging."}},
      {"a heading of two kinds comes back once",
       {curie, {"650", " 0$aChemistry.$2fast"}}, {{"650", " 0$aChemistry.$2fast"}}, "650", "0 lcsh/7 fast",
       {"600 10$aCurie, Marie,$d1867-1934.", "650  0$aChemistry.$2fast"}, 1, true},
  };
  // The source also holds a 505 and 505 is an other field, so the case that removes "650 505" can
  // get its 505 back.
  for (const Case& c : cases) {
    TransferRun run;
    run.state.CatalogueIsBase = true;
    run.Options().SubjectKinds = c.kinds;
    run.Options().OtherFieldsExpanded = "505";
    run.Options().RemoveTheseExpanded = c.removeList;
    run.Load(WithTitle(c.source), WithTitle(c.base));
    const std::string loaded = run.base.MarcRecordOut();
    DeleteListedFields(run.base, c.removeList);
    run.Transfer();
    // Every case expects the save flag, including those whose record comes back as loaded.
    EXPECT_TRUE(run.flag) << c.why;
    EXPECT_EQ(Lines(run.base, "600 650 651"), c.subjects) << c.why;
    // When given, inOrder checks positions: the headings that come back keep their places, and a
    // new heading of the same tag goes after them.
    if (!c.inOrder.empty()) {
      LineList inOrder;
      for (const std::string& line : Lines(run.base)) {
        if (line[0] == '6') inOrder.push_back(line);
      }
      EXPECT_EQ(inOrder, c.inOrder) << c.why;
    }
    // A heading of two kinds (650 0 with $2fast) comes back once and counts once as LCSH.
    EXPECT_EQ(run.Count(Counter::AddedLcshFields), c.lcshFields) << c.why;
    ExpectASecondRunToChangeNothing(run, c.removeList, loaded, c.asItWas, c.why);
  }
}

TEST(TransferFields, FastHeadingsOfAnOclcBaseGiveWayToTheCatalogues) {
  const Fields catalogue = WithTitle({{"650", " 7$aBirds.$2fast"}, {"650", " 0$aBirds."}});
  const Fields oclc = WithTitle({{"648", " 7$a1900-1999$2fast"}, {"650", " 7$aFowl.$2fast"}, {"650", " 0$aFowl."}});
  struct Case {
    const char* why;
    bool catalogueIsBase;
    const char* kinds;
    LineList fast;
    Fields oclcLinked = {};  // more fields of the OCLC record
    LineList linked880s = {};
  } cases[] = {
      {"OCLC base, FAST transferred", false, "0 lcsh/7 fast",
       {"648  7$a1900-1999$2fast", "650  7$aBirds.$2fast"}},
      {"OCLC base, FAST not among the kinds: kept", false, "0 lcsh",
       {"648  7$a1900-1999$2fast", "650  7$aFowl.$2fast"}},
      {"catalogue base: kept", true, "0 lcsh/7 fast", {"648  7$a1900-1999$2fast", "650  7$aFowl.$2fast"}},
      {"OCLC base: a linked FAST heading goes with its 880", false, "0 lcsh/7 fast",
       {"648  7$a1900-1999$2fast", "650  7$aBirds.$2fast"},
       {{"650", " 7$6880-01$aFowl, wild.$2fast"}, {"880", " 7$6650-01$aVernacular fowl.$2fast"}}, {}},
      {"catalogue base: a linked FAST heading and its 880 kept", true, "0 lcsh/7 fast",
       {"648  7$a1900-1999$2fast", "650  7$6880-01$aFowl, wild.$2fast", "650  7$aFowl.$2fast"},
       {{"650", " 7$6880-01$aFowl, wild.$2fast"}, {"880", " 7$6650-01$aVernacular fowl.$2fast"}},
       {"880  7$6650-01$aVernacular fowl.$2fast"}},
  };
  for (const Case& c : cases) {
    TransferRun run;
    run.state.CatalogueIsBase = c.catalogueIsBase;
    run.Options().SubjectKinds = c.kinds;
    Fields oclcRecord = oclc;
    oclcRecord.insert(oclcRecord.end(), c.oclcLinked.begin(), c.oclcLinked.end());
    // The catalogue fixture is always the source. Only CatalogueIsBase tells the transfer whether
    // the base is the OCLC record or the catalogue's.
    run.Load(catalogue, oclcRecord);
    run.Transfer();
    // Only the case with a catalogue base keeps the linked FAST heading and its 880. When the OCLC
    // base's linked heading goes, its 880 goes with it.
    EXPECT_EQ(Lines(run.base, "880"), c.linked880s) << c.why << ": no 880 outlives its field";
    const std::string once = run.base.MarcRecordOut();
    // Transfers again with the same run, so the FAST replacement must not repeat or undo itself.
    run.Transfer();
    EXPECT_EQ(run.base.MarcRecordOut(), once) << c.why << ": a second transfer changes nothing";
    LineList fast;
    for (const std::string& line : Lines(run.base, "648 650")) {
      if (line.find("$2fast") != std::string::npos) fast.push_back(line);
    }
    EXPECT_EQ(fast, c.fast) << c.why;
    // The FAST list also counts the 648, which offsets the one LCSH 650 that stays. In the first
    // case, 648 plus Birds makes 2, and the 650 lines are Birds plus the LCSH Fowl, also 2.
    EXPECT_EQ(Lines(run.base, "650").size(), c.fast.size()) << c.why << ": the LCSH heading stays";
  }
}

TEST(IsTableOfContentsUrl, Rule) {
  struct Case {
    const char* field;
    bool toc;
  } cases[] = {
      {"41$3Table of contents$uhttp://example.com/x.html", true},
      {"41$3TABLE OF CONTENTS ONLY$uhttp://example.com/x.html", true},
      {"42$uhttp://example.com/x.html$yTable of contents", true},
      {"42$uhttp://example.com/x.html$zTable-of-contents.", true},
      {"42$uhttp://www.loc.gov/catdir/toc/ecip0415/2004004123.html", true},
      {"42$uhttps://catdir.loc.gov/catdir/toc/ecip0415/2004004123.html", true},
      {"42$uhttp://www.loc.gov/catdir/enhancements/fy0601/2004004123-t.html", true},
      {"42$3Publisher description$uhttp://www.loc.gov/catdir/enhancements/fy0601/2004004123-d.html", false},
      {"42$uhttp://www.loc.gov/catdir/enhancements/fy0601/2004004123-b.html", false},
      {"42$uhttp://notloc.gov.example.com/catdir/toc/x.html", false},
      {"40$uhttp://www.example.com/toc/contents-tables.html", false},
      {"40$3Contents$uhttp://www.example.com/x", false},
      {"40$utable of contents", false},
      {"", false},
      {"$", false},
  };
  // A link counts when $3, $y or $z says table of contents in any case or with hyphens, or when $u
  // points into loc.gov's catdir/toc or to an enhancements "-t.html". A host that merely contains
  // loc.gov does not count.
  for (const Case& c : cases) {
    EXPECT_EQ(IsTableOfContentsUrl(testing::Delimiters(c.field)), c.toc) << c.field;
  }
}

TEST(TransferFields, TableOfContentsLinks) {
  const Fields source = WithTitle({{"856", "41$3Table of contents$uhttp://example.com/toc"},
                                   {"856", "40$uhttp://example.com/fulltext"}});
  struct Case {
    const char* why;
    bool on;
    Fields base;
    size_t links;
  } cases[] = {
      {"copied", true, {}, 1},
      {"option off", false, {}, 0},
      {"base has a TOC link", true, {{"856", "42$uhttp://www.loc.gov/catdir/toc/x.html"}}, 1},
      {"base has another link", true, {{"856", "40$uhttp://example.com/other"}}, 2},
  };
  // Only the source's first 856 is a contents link, so at most one arrives. A base that already
  // has a contents link gets none, and a base with another link gets it as a second 856.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().CopyTocUrl = c.on;
    run.Load(source, WithTitle(c.base));
    run.Transfer();
    EXPECT_EQ(Lines(run.base, "856").size(), c.links) << c.why;
    // The save flag is expected exactly when the base ends with more 856s than it started with.
    EXPECT_EQ(run.flag, c.links > c.base.size()) << c.why << ": a link added is saved";
  }
}

TEST(TransferFields, WholeFields) {
  struct Case {
    const char* why;
    const char* tags;
    Fields source;
    Fields base;
    LineList lines;  // of 336 500 505 520 590 880 afterwards
    std::vector<std::pair<Counter, int>> counts;
  } cases[] = {
      {"505 added", "505", {{"505", "0 $aOne -- Two."}}, {}, {"505 0 $aOne -- Two."},
       {{Counter::Added505Records, 1}, {Counter::Added505Fields, 1}}},
      {"505 repeating the base's 500 note not added", "505", {{"505", "0 $aOne."}},
       {{"500", "  $aOne."}, {"500", "  $aTwo."}}, {"500   $aOne.", "500   $aTwo."},
       {{Counter::Redundant505NotAdded, 1}, {Counter::Added505Records, 0}}},
      {"505 with more than the notes added", "505", {{"505", "0 $aOne -- Two -- Three."}},
       {{"500", "  $aOne."}, {"500", "  $aTwo."}},
       {"500   $aOne.", "500   $aTwo.", "505 0 $aOne -- Two -- Three."}, {{Counter::Added505Fields, 1}}},
      {"base 505 repeating its own notes deleted", "505", {{"505", "0 $aOther."}},
       {{"500", "  $aOne."}, {"500", "  $aTwo."}, {"505", "0 $aOne -- Two."}}, {"500   $aOne.", "500   $aTwo."},
       {{Counter::Redundant505Deleted, 1}}},
      {"base 505 repeating its own notes deleted with its 880", "505", {{"505", "0 $aOther."}},
       {{"500", "  $aOne."}, {"500", "  $aTwo."}, {"505", "0 $6880-01$aOne -- Two."}, {"880", "0 $6505-01$aVernacular."}},
       {"500   $aOne.", "500   $aTwo."}, {{Counter::Redundant505Deleted, 1}}},
      {"base 505 of its own kept", "505", {{"505", "0 $aOther."}}, {{"505", "0 $aMine."}}, {"505 0 $aMine."},
       {{Counter::Redundant505Deleted, 0}, {Counter::Added505Fields, 0}}},
      {"520 not added over the base's", "520", {{"520", "  $aSummary."}}, {{"520", "  $aMine."}},
       {"520   $aMine."}, {{Counter::Added520Records, 0}}},
      {"336 only with rdacontent", "336",
       {{"336", "  $atext$btxt$2rdacontent"}, {"336", "  $astill image$bsti"}, {"336", "  $atext$2other"},
        {"336", "  $aspoken word$bspw$2rdacontent"}},
       {}, {"336   $aspoken word$bspw$2rdacontent", "336   $atext$btxt$2rdacontent"},
       {{Counter::Transferred336Records, 1}, {Counter::Transferred336Fields, 2}}},
      {"other tag", "590 520", {{"590", "  $aLocal."}, {"520", "  $aSummary."}}, {},
       {"520   $aSummary.", "590   $aLocal."},
       {{Counter::AddedOtherFieldsRecords, 1}, {Counter::AddedOtherFields, 1}, {Counter::Added520Records, 1}}},
  };
  // Each case names the other-field tags and checks the lines of six tags plus the listed counts.
  // A 505 whose parts all repeat the base's 500 notes is not added. A base 505 that repeats its
  // own notes is deleted along with its 880. Only 336s with $2rdacontent come over.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().OtherFieldsExpanded = c.tags;
    run.Load(WithTitle(c.source), WithTitle(c.base));
    run.Transfer();
    EXPECT_EQ(Lines(run.base, "336 500 505 520 590 880"), c.lines) << c.why;
    for (const auto& [counter, value] : c.counts) {
      EXPECT_EQ(run.Count(counter), value) << c.why << " counter " << static_cast<int>(counter);
    }
  }
}

TEST(TransferFields, OtherFieldsTagsNamedOnce) {
  TransferRun run;
  run.Options().OtherFieldsExpanded = "590";
  // Two transfers run in the same state with the same tag. The counters record 590 once in their
  // tag string but count both records.
  for (int i = 0; i < 2; ++i) {
    run.Load(WithTitle({{"590", "  $aLocal."}}), WithTitle({}));
    run.Transfer();
  }
  // The format counters at index 1 and the library's counters must each list the tag only once.
  EXPECT_EQ(run.state.Counters.FormatCounters[1].OtherFieldsTags, "590");
  EXPECT_EQ(run.state.Counters.LibraryCounters[testing::kLibrary].OtherFieldsTags, "590");
  EXPECT_EQ(run.Count(Counter::AddedOtherFieldsRecords), 2);
}

TEST(TransferFields, NoteCodesIn040) {
  struct Case {
    const char* why;
    const char* tags;
    Fields base;
    LineList lines040;
    int counted;
  } cases[] = {
      {"505 added brings $d XYZ", "505", {{"040", "  $aDLC$cDLC"}}, {"040   $aDLC$cDLC$dXYZ"}, 1},
      {"already there", "505", {{"040", "  $aDLC$dXYZ"}}, {"040   $aDLC$dXYZ"}, 0},
      {"no 040 in the base", "520", {}, {"040   $dXYZ"}, 1},
      {"nothing added, no code", "590", {{"040", "  $aDLC"}}, {"040   $aDLC"}, 0},
  };
  // Note040Copy has blanks around XYZ, and the added $d is XYZ without them. It is added once,
  // when a 505 or 520 arrives. A base with no 040 gets a new 040 holding only the $d, and when no
  // field is added no code is added.
  for (const Case& c : cases) {
    TransferRun run;
    run.Options().OtherFieldsExpanded = c.tags;
    run.Options().Note040Copy = " XYZ ";
    run.Load(WithTitle({{"040", "  $aOCL$dABC$dXYZ"}, {"505", "0 $aOne."}, {"520", "  $aSum."}}),
             WithTitle(c.base));
    run.Transfer();
    EXPECT_EQ(Lines(run.base, "040"), c.lines040) << c.why;
    EXPECT_EQ(run.Count(Counter::Notes505520Caused040d), c.counted) << c.why;
  }
}

TEST(TransferFields, FormatsWithoutNumberAreLeftAlone) {
  // For the two type-and-level values given, the base is left exactly as it was, even with a call
  // number, a 590, a primary number, a 035 and a 019 to act on. The format set to 5 beforehand
  // stays 5 and no save flag is raised.
  for (const char* typeAndLevel : {"cy  a", "cz  a"}) {
    TransferRun run;
    run.Options().OtherFieldsExpanded = "590";
    run.Options().CallNumberLc = true;
    run.format = 5;
    run.Load(WithTitle({{"050", "00$aQ1"}, {"590", "  $aLocal."}}),
             WithTitle({{"035", "  $a(OCoLC)ocm1"}, {"019", "  $a9"}}), typeAndLevel);
    const LineList before = Lines(run.base);
    run.Transfer("12345", "");
    EXPECT_EQ(Lines(run.base), before) << typeAndLevel;
    EXPECT_FALSE(run.flag);
    EXPECT_EQ(run.format, 5);
  }
}

}  // namespace
}  // namespace tamsel
