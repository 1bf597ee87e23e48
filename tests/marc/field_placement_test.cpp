// Where a field that a program adds comes to stand: in records read without
// order rules, which keep their fields in the order they came in, where its
// tag belongs; in a record whose order rules place fields, where the rules
// put it.
#include "marc/field_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marc/utf8_marc_record.h"
#include "test_records.h"

namespace tamsel {
namespace {

using testing::Fields;
using LineList = std::vector<std::string>;

// One row of the placement table: a starting record, the field to add, and the tag list expected
// afterwards, written in the form that Tags produces.
struct Case {
  const char* why;
  Fields base;
  std::pair<std::string, std::string> added;  // tag; indicators and text (a control field's text alone)
  LineList tags;                              // the record's fields afterwards (Tags)
  const char* deleted = "";                   // a tag whose fields go before the field is added
  bool orderRules = false;                    // the built-in order of bibliographic records
};

// Tag per field, the current one marked with "*"; an 880 as "880/" and the
// tag its $6 names.
LineList Tags(const Utf8MarcRecordClass& record, int current) {
  // With current set to -1, as the later tests pass it, no tag gets the "*".
  LineList tags;
  // Fields deleted earlier in a case do not appear in the expected lists, so only the live fields
  // are walked.
  for (const RecordField& field : record.LiveFields()) {
    std::string tag = field.Tag();
    // The three characters from position 2 of an 880's text are what the expected lists read as
    // the tag its $6 names, as in "880/245"; this holds only while $6 is the field's first
    // subfield.
    if (tag == "880") tag += "/" + field.Text().substr(2, 3);
    // Index() is compared with the FldPointer value read after the add, so the "*" follows the
    // current field wherever the order puts it.
    if (field.Index() == current) tag += "*";
    tags.push_back(tag);
  }
  return tags;
}

// Each row builds its record afresh, may delete the fields of one tag, makes the last field
// current, adds one field and compares the whole tag list. In the third row, 906 stands before
// 010, but 300 is the last field whose tag is not above 505, so the 505 lands between 300 and 700
// rather than before the 906.
TEST(AddFieldInPlace, WhereTheFieldStands) {
  // In the rows with a deleted tag, the old 650 leaves its place between 245 and 700, and the new
  // 650 takes that place even where a 906 stands before the 245. In the 008 row, the record
  // already has an 008, so nothing is added, and the 650 at the end keeps the "*".
  const Case cases[] = {
      {"before the first field with a higher tag",
       {{"001", "1"}, {"245", "10$aT."}, {"300", "  $a1 v."}, {"700", "1 $aA."}, {"999", "  $aL."}},
       {"650", " 0$aNew."},
       {"001", "245", "300", "650*", "700", "999"}},
      {"after the fields of its own tag",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$aA."}, {"650", " 0$aB."}, {"651", " 0$aC."}},
       {"650", " 7$aNew.$2fast"},
       {"001", "245", "650", "650", "650*", "651"}},
      {"after the last field whose tag is not higher, though a higher tag stands earlier",
       {{"001", "1"},
        {"008", "990115s1999    nyu"},
        {"035", "  $a(OCoLC)1"},
        {"906", "  $a7"},
        {"010", "  $a  99000001"},
        {"020", "  $a0000000000"},
        {"100", "1 $aA."},
        {"245", "10$aT."},
        {"300", "  $a1 v."},
        {"700", "1 $aB."}},
       {"505", "0 $aOne -- Two."},
       {"001", "008", "035", "906", "010", "020", "100", "245", "300", "505*", "700"}},
      {"a 33X field among the fields of a record in tag order",
       {{"001", "1"},
        {"245", "10$aT."},
        {"300", "  $a1 v."},
        {"500", "  $aN."},
        {"650", " 0$aS."},
        {"856", "40$uhttp://x.org"},
        {"999", "  $aL."}},
       {"336", "  $atext$btxt$2rdacontent"},
       {"001", "245", "300", "336*", "500", "650", "856", "999"}},
      {"lower tags that stand after higher ones draw it after them",
       {{"001", "1"},
        {"245", "10$6880-01$aT."},
        {"300", "  $a1 v."},
        {"700", "1 $aA."},
        {"999", "  $aL."},
        {"880", "10$6245-01$aT."},
        {"336", "  $atext$2rdacontent"},
        {"337", "  $aunmediated$2rdamedia"}},
       {"650", " 0$aNew."},
       {"001", "245", "300", "700", "999", "880/245", "336", "337", "650*"}},
      {"no field with a tag that is not higher: first",
       {{"008", "990115s1999    nyu"}, {"245", "10$aT."}},
       {"001", "1"},
       {"001*", "008", "245"}},
      {"no higher tag: last",
       {{"001", "1"}, {"245", "10$aT."}, {"300", "  $a1 v."}},
       {"650", " 0$aNew."},
       {"001", "245", "300", "650*"}},
      {"a field that went leaves its place to the one that comes back",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$aOld."}, {"700", "1 $aA."}},
       {"650", " 0$aNew."},
       {"001", "245", "650*", "700"},
       "650"},
      {"a field that went leaves its place to the one that comes back, though a higher tag stands earlier",
       {{"001", "1"}, {"906", "  $a7"}, {"245", "10$aT."}, {"650", " 0$aOld."}, {"700", "1 $aA."}},
       {"650", " 0$aNew."},
       {"001", "906", "245", "650*", "700"},
       "650"},
      {"after the last field of its own tag, though a higher tag stands before the next",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$aA."}, {"600", "10$aB."}, {"700", "1 $aC."}},
       {"650", " 0$aNew."},
       {"001", "245", "650", "650*", "600", "700"}},
      {"after the fields of its own tag, though a higher tag stands earlier",
       {{"001", "1"}, {"906", "  $a7"}, {"245", "10$aT."}, {"650", " 0$aA."}, {"700", "1 $aA."}},
       {"650", " 7$aNew.$2fast"},
       {"001", "906", "245", "650", "650*", "700"}},
      {"an 880 among the 880 fields, by the tag it names",
       {{"001", "1"},
        {"245", "10$6880-01$aT."},
        {"650", " 0$6880-02$aS."},
        {"700", "1 $6880-03$aA."},
        {"880", "10$6245-01$aT."},
        {"880", "1 $6700-03$aA."},
        {"999", "  $aL."}},
       {"880", " 0$6650-02$aS."},
       {"001", "245", "650", "700", "880/245", "880/650*", "880/700", "999"}},
      {"an 880 naming the highest tag: after the last 880",
       {{"001", "1"},
        {"245", "10$6880-01$aT."},
        {"830", " 0$6880-02$aS."},
        {"880", "10$6245-01$aT."},
        {"994", "  $aL."},
        {"336", "  $atext$2rdacontent"}},
       {"880", " 0$6830-02$aS."},
       {"001", "245", "830", "880/245", "880/830*", "994", "336"}},
      {"an 880 naming a lower tag than every 880: before the first 880",
       {{"001", "1"},
        {"245", "10$6880-01$aT."},
        {"650", " 0$6880-02$aS."},
        {"700", "1 $6880-03$aA."},
        {"880", " 0$6650-02$aS."},
        {"880", "1 $6700-03$aA."},
        {"999", "  $aL."}},
       {"880", "10$6245-01$aT."},
       {"001", "245", "650", "700", "880/245*", "880/650", "880/700", "999"}},
      {"the record's first 880 where tag 880 belongs",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$6880-01$aS."}, {"999", "  $aL."}},
       {"880", " 0$6650-01$aS."},
       {"001", "245", "650", "880/650*", "999"}},
      {"a second 008 adds nothing, and nothing moves",
       {{"001", "1"}, {"008", "990115s1999    nyu"}, {"245", "10$aT."}, {"999", "  $aL."}, {"650", " 0$aS."}},
       {"008", "990115s2000    nyu"},
       {"001", "008", "245", "999", "650*"}},
      {"order rules that hold 650 and 651 equal: after them, as the rules place it",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$aA."}, {"651", " 0$aB."}, {"650", " 7$aC.$2fast"}},
       {"650", " 0$aNew."},
       {"001", "245", "650", "651", "650*", "650"},
       "",
       true},
      {"order rules that pair 880 fields: with its field",
       {{"001", "1"}, {"245", "10$aT."}, {"650", " 0$6880-01$aS."}, {"700", "1 $aA."}},
       {"880", " 0$6650-01$aS."},
       {"001", "245", "650", "880/650*", "700"},
       "",
       true},
  };
  for (const Case& c : cases) {
    // A fresh record per row keeps deletions and order rules from one row out of the next.
    Utf8MarcRecordClass record;
    // Only rows that set orderRules call ClearFldOrder("B"), and the call comes before the record
    // text is loaded; every other row is read without order rules.
    if (c.orderRules) record.ClearFldOrder("B");
    record.SetMarcRecordIn(testing::MakeRecord(c.base));
    // An ASSERT inside the loop ends the whole test, so a fixture that loads no fields stops at
    // once instead of giving a string of tag mismatches.
    ASSERT_GT(record.FldCount(), 0) << c.why;
    // An empty deleted string deletes nothing, since only its first character is tested. Otherwise
    // FldFindFirst and FldFindNext walk the fields of that tag, and each one found is deleted.
    if (*c.deleted != '\0') {
      for (bool more = record.FldFindFirst(c.deleted); more; more = record.FldFindNext(c.deleted)) record.FldDelete();
    }
    // The last field current: it is not what moves when nothing is added.
    record.FldMoveLast();
    // Taken after the deletions and before the add: an added field is expected to be current, with
    // an index equal to this count, whatever place it takes in the order.
    const int count = record.FldCount();
    const auto& [tag, line] = c.added;
    // A tag that starts with "00" is a control field: its text goes in whole, with empty
    // indicators. Any other tag splits its line into two indicator characters and a text whose "$"
    // signs testing::Delimiters turns into subfield delimiters.
    if (tag.rfind("00", 0) == 0) {
      AddFieldInPlace(record, tag, "", line);
    } else {
      AddFieldInPlace(record, tag, line.substr(0, 2), testing::Delimiters(line.substr(2)));
    }
    const int current = record.FldPointer();
    // The index check runs only when the count grew; in the second-008 row nothing is added, and
    // the last field, made current before the add, stays current.
    if (record.FldCount() > count) {
      EXPECT_EQ(current, count) << c.why << ": the added field is current";
    }
    EXPECT_EQ(Tags(record, current), c.tags) << c.why;
  }
}

// Fields of several tags (and their 880s) that the remove list took away
// and the transfer brings back one by one come back in the order they
// stood, not sorted by tag, in a record whose fields are not in tag order.
TEST(AddFieldInPlace, FieldsTakenAwayComeBackWhereTheyStood) {
  // 906 stands before 245, and a 651 stands between two 650s, so sorting by tag would give a
  // different order from the one the fields came in.
  const Fields base = {{"001", "1"},
                       {"906", "  $a7"},
                       {"245", "10$aT."},
                       {"650", " 0$aA."},
                       {"651", " 0$6880-01$aB."},
                       {"650", " 0$6880-02$aC."},
                       {"700", "1 $aD."},
                       {"880", " 0$6651-01$aB."},
                       {"880", " 0$6650-02$aC."},
                       {"955", "  $aL."}};
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(testing::MakeRecord(base));
  ASSERT_GT(record.FldCount(), 0);
  // Passing -1 marks no field, so the list can be compared with the one taken after the fields
  // come back.
  const LineList before = Tags(record, -1);
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    // A single pass deletes every 6XX field and every 880, which leaves 001, 906, 245, 700 and
    // 955.
    if (record.FldTag()[0] == '6' || record.FldTag() == "880") record.FldDelete();
  }
  // Starting at 3 skips 001, 906 and 245, which were never deleted; inside the loop, 700 and 955
  // are skipped as well. The 650, 651, 650 and both 880s are added back in the order they first
  // stood.
  for (std::size_t i = 3; i < base.size(); ++i) {
    const auto& [tag, line] = base[i];
    if (tag[0] == '6' || tag == "880") {
      AddFieldInPlace(record, tag, line.substr(0, 2), testing::Delimiters(line.substr(2)));
    }
  }
  // An exact match means the 651 returned between the two 650s and each 880 returned after the
  // 700, not at a place sorted by tag.
  EXPECT_EQ(Tags(record, -1), before);
}

// New headings that come in before the fields the remove list took away
// come back stand where their tags belong among them: before the 650s that
// come back, after the 505 that comes back later.
TEST(AddFieldInPlace, NewFieldsStandAmongTheFieldsThatComeBack) {
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(testing::MakeRecord({{"001", "1"},
                                              {"245", "10$aT."},
                                              {"300", "  $a1 v."},
                                              {"505", "0 $aOne -- Two."},
                                              {"650", " 0$aA."},
                                              {"650", " 0$aB."},
                                              {"700", "1 $aC."}}));
  ASSERT_GT(record.FldCount(), 0);
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    // Both 650s and the 505 go, so only 001, 245, 300 and 700 remain when the incoming fields
    // start to arrive.
    if (record.FldTag() == "505" || record.FldTag() == "650") record.FldDelete();
  }
  const Fields incoming = {{"600", "10$aCurie, Marie,$d1867-1934."},
                           {"630", "00$aBible."},
                           {"650", " 0$aA."},
                           {"650", " 0$aB."},
                           {"651", " 0$aParis (France)"},
                           {"505", "0 $aOne -- Two."}};
  for (const auto& [tag, line] : incoming) {
    AddFieldInPlace(record, tag, line.substr(0, 2), testing::Delimiters(line.substr(2)));
  }
  // The 505 comes in last yet returns to its old place after 300. The new 600 and 630, which come
  // in first, stand before the returning 650s, and the 651 stands after them.
  EXPECT_EQ(Tags(record, -1), (LineList{"001", "245", "300", "505", "600", "630", "650", "650", "651", "700"}));
}

// Headings that a remove list took away keep their places when they come
// back, and a new heading of their tag comes after them, whether it comes in
// before them, between them or after them.
TEST(AddFieldInPlace, NewHeadingsComeAfterThoseThatComeBack) {
  const Fields base = {{"001", "1"},
                       {"245", "10$aT."},
                       {"505", "0 $aOne -- Two."},
                       {"650", " 0$aChemistry."},
                       {"650", " 0$aPhysics."},
                       {"700", "1 $aA."}};
  const std::pair<std::string, std::string> cataloging = {"650", " 0$aCataloging."};
  const std::pair<std::string, std::string> chemistry = {"650", " 0$aChemistry."};
  const std::pair<std::string, std::string> physics = {"650", " 0$aPhysics."};
  const std::pair<std::string, std::string> fast = {"650", " 7$aLibrary science.$2fast"};
  struct HeadingsCase {
    const char* why;
    Fields incoming;
    LineList headings;  // the 650s afterwards, by their $a
  } cases[] = {
      {"a new heading that comes in first", {cataloging, chemistry, physics},
       {"Chemistry.", "Physics.", "Cataloging."}},
      {"a new heading that comes in between", {chemistry, cataloging, physics},
       {"Chemistry.", "Physics.", "Cataloging."}},
      {"a new heading that comes in last", {chemistry, physics, cataloging},
       {"Chemistry.", "Physics.", "Cataloging."}},
      {"two new headings keep their order", {fast, cataloging, chemistry, physics},
       {"Chemistry.", "Physics.", "Library science.", "Cataloging."}},
      {"a heading that does not come back leaves its place", {cataloging, physics}, {"Physics.", "Cataloging."}},
  };
  for (const HeadingsCase& c : cases) {
    Utf8MarcRecordClass record;
    record.SetMarcRecordIn(testing::MakeRecord(base));
    ASSERT_GT(record.FldCount(), 0);
    // Every 650 goes before each row adds its headings back, so the rows differ only in the order
    // of arrival.
    for (bool more = record.FldFindFirst("650"); more; more = record.FldFindNext("650")) record.FldDelete();
    for (const auto& [tag, line] : c.incoming) {
      AddFieldInPlace(record, tag, line.substr(0, 2), testing::Delimiters(line.substr(2)));
    }
    LineList headings;
    for (const RecordField& field : record.LiveFields()) {
      // The first subfield's text is the heading's $a, which is how the expected lists name each
      // 650.
      if (field.Tag() == "650") headings.push_back((*field.Subfields().begin()).Text());
    }
    EXPECT_EQ(headings, c.headings) << c.why;
    // Between the 505 and the 700, where the 650s stood.
    LineList tags = {"001", "245", "505"};
    // One "650" per expected heading: in the last row Chemistry never returns, so two 650s stand
    // between 505 and 700.
    tags.insert(tags.end(), c.headings.size(), "650");
    tags.push_back("700");
    EXPECT_EQ(Tags(record, -1), tags) << c.why;
  }
}

}  // namespace
}  // namespace tamsel
