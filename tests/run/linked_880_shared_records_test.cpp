// 880 links of two real records whose regular fields carry text after the
// occurrence number (500 $6880-21. and $6880-06. in Pride and prejudice
// records 318 and 357, counting from 1): renumbering keeps each link, the
// 880 transfer finds their 880s, and an 880 that names a tag the record
// lacks is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linkage_check.h"
#include "run/transfer/field_lines.h"
#include "cathelpers/linkage_subfields.h"
#include "shared_record_texts.h"
#include "transfer_fixture.h"

namespace tamsel {
namespace {

using testing::BrokenLinks;
using testing::Lines;
using testing::NewOnes;

// Record `number` (from 1) of the shared file.
std::string SharedRecord(const std::string& file, std::size_t number) {
  return number == 0 ? std::string() : testing::SharedRecordOf(file, number - 1);
}

struct RealRecord {
  std::size_t number;
  const char* dottedLink;  // the 500 $6 with text after the number
  const char* note;        // the vernacular text of that 500's 880
};

const RealRecord kRecords[] = {
    {318, "880-22.", "\xE8\xAD\xAF\xE8\x87\xAA: Pride and prejudice."},
    {357, "880-06.", "\xE8\xAD\xAF\xE8\x87\xAA: Sense and sensibility."},
};

bool HasLineContaining(const Utf8MarcRecordClass& record, std::string_view prefix, std::string_view text) {
  const std::vector<std::string> lines = Lines(record);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos;
  });
}

// The number of the link the 880 holding `text` names, when a regular field
// of its tag names it back.
int LinkNumberOf880With(const Utf8MarcRecordClass& record, std::string_view text) {
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() != "880" || subfield6 == nullptr || field.Text().find(text) == std::string::npos) continue;
    const LinkId link = LinkOf("880", *subfield6);
    for (const RecordField& regular : record.LiveFields()) {
      const std::string* regular6 = FirstSubfieldText(regular, "6");
      if (regular.Tag() != "880" && regular6 != nullptr && LinkOf(regular.Tag(), *regular6) == link) {
        return link.Number;
      }
    }
  }
  return 0;
}

TEST(Linked880SharedRecords, RenumberingKeepsLinksWithTextAfterTheNumber) {
  for (const RealRecord& real : kRecords) {
    const std::string text = SharedRecord("pride-and-prejudice-fixed.mrc", real.number);
    ASSERT_NE(text.find(real.dottedLink), std::string::npos) << real.number;
    testing::TransferRun run;
    run.source.SetMarcRecordIn(testing::MakeRecord({{"001", "1"}, {"245", "10$aOther."}}));
    run.base.SetMarcRecordIn(text);
    // Without link 01 the lowest number is above 1, which starts the
    // renumbering.
    std::vector<int> first;
    for (const RecordField& field : run.base.LiveFields()) {
      const std::string* subfield6 = FirstSubfieldText(field, "6");
      if (subfield6 != nullptr && OccurrenceNumber(SplitLinkage(*subfield6).Key) == 1) first.push_back(field.Index());
    }
    ASSERT_EQ(first.size(), 2u) << real.number;
    for (const int index : first) {
      run.base.SetFldPointer(index);
      run.base.FldDelete();
    }
    const auto brokenBefore = BrokenLinks(run.base);
    ASSERT_GT(LinkNumberOf880With(run.base, real.note), 1) << real.number;

    run.Transfer();
    ASSERT_EQ(run.results.results.size(), 1u) << real.number;
    EXPECT_EQ(run.results.results[0].text, "880 fields resequenced");
    EXPECT_GT(LinkNumberOf880With(run.base, real.note), 0) << real.number << ": the 500 and its 880 lost each other";
    EXPECT_TRUE(NewOnes(BrokenLinks(run.base), brokenBefore).empty()) << real.number;
  }
}

// The $6 texts of the record's fields with the tag, in record order.
std::vector<std::string> Subfield6Texts(const Utf8MarcRecordClass& record, std::string_view tag) {
  std::vector<std::string> texts;
  for (const RecordField& field : record.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == tag && subfield6 != nullptr) texts.push_back(*subfield6);
  }
  return texts;
}

// Record 318: "500 $6880-21." answers "880 $6998-21/$1" (the 880 names a tag
// the record lacks) and "500 $6880-22." answers "880 $6500-22/$1". Renumbered,
// each pair keeps one number, and every octet after the number stays.
TEST(Linked880SharedRecords, RenumberingKeepsWhatFollowsTheNumberAndAPairWhoseTagDiffers) {
  const std::string text = SharedRecord("pride-and-prejudice-fixed.mrc", 318);
  testing::TransferRun run;
  run.source.SetMarcRecordIn(testing::MakeRecord({{"001", "1"}, {"245", "10$aOther."}}));
  run.base.SetMarcRecordIn(text);
  ASSERT_EQ(Subfield6Texts(run.base, "500"), (std::vector<std::string>{"880-21.", "880-22."}));
  // Link 01 gone, the numbering starts again.
  for (const RecordField& field : run.base.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (subfield6 != nullptr && OccurrenceNumber(SplitLinkage(*subfield6).Key) == 1) {
      run.base.SetFldPointer(field.Index());
      run.base.FldDelete();
    }
  }
  run.Transfer();
  const std::vector<std::string> notes = Subfield6Texts(run.base, "500");
  ASSERT_EQ(notes.size(), 2u);
  std::vector<std::string> vernacular = Subfield6Texts(run.base, "880");
  std::sort(vernacular.begin(), vernacular.end());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::string number = notes[i].substr(4, 2);
    EXPECT_EQ(notes[i], "880-" + number + ".") << "the full stop stays";
    const std::string tag = i == 0 ? "998" : "500";
    EXPECT_TRUE(std::binary_search(vernacular.begin(), vernacular.end(), tag + "-" + number + "/$1"))
        << notes[i] << ": its 880 has another number";
  }
  EXPECT_NE(notes[0], notes[1]);
  // The same numbers through a second transfer.
  const std::string once = run.base.MarcRecordOut();
  run.results.results.clear();
  run.Transfer();
  EXPECT_EQ(run.base.MarcRecordOut(), once);
  EXPECT_TRUE(run.results.results.empty());
}

TEST(Linked880SharedRecords, TransferFindsThe880OfADottedLink) {
  for (const RealRecord& real : kRecords) {
    const std::string text = SharedRecord("pride-and-prejudice-fixed.mrc", real.number);
    testing::TransferRun run;
    run.Options().OtherFieldsExpanded = "880";
    run.source.SetMarcRecordIn(text);
    run.base.SetMarcRecordIn(text);
    // The base record as it would be without its vernacular fields.
    std::vector<std::pair<int, std::string>> linked;
    for (const RecordField& field : run.base.LiveFields()) {
      if (FirstSubfieldText(field, "6") != nullptr) linked.emplace_back(field.Index(), field.Tag());
    }
    for (const auto& [index, tag] : linked) {
      run.base.SetFldPointer(index);
      if (tag == "880") {
        run.base.FldDelete();
      } else {
        run.base.SfdFindFirst("6");
        run.base.SfdDelete();
      }
    }
    ASSERT_FALSE(HasLineContaining(run.base, "880", real.note));

    run.Transfer();
    EXPECT_GT(LinkNumberOf880With(run.base, real.note), 0) << real.number;
    EXPECT_TRUE(BrokenLinks(run.base).empty()) << real.number;
  }
}

// Record 318's 500 $6880-21. has an 880 whose $6 says 998-21: the 880
// answers the 500, and the 500's entry among the unmatched fields speaks for
// it, as for any linked field; an 880 that answers no field comes over as
// one without a field (occurrence 00), the tag it named kept.
TEST(Linked880SharedRecords, An880NamingAnotherTagGoesWithItsField) {
  const std::string text = SharedRecord("pride-and-prejudice-fixed.mrc", 318);
  testing::TransferRun run;
  run.Options().OtherFieldsExpanded = "880";
  run.source.SetMarcRecordIn(text);
  run.base.SetMarcRecordIn(testing::MakeRecord({{"001", "1"}, {"245", "10$aOther."}}));
  run.Transfer();
  ASSERT_EQ(run.results.results.size(), 1u);
  const testing::WrittenResult& result = run.results.results[0];
  EXPECT_EQ(result.category, 5);
  EXPECT_NE(result.text.find("\r\n500 |6 880-21.\r\n"), std::string::npos) << result.text;
  EXPECT_EQ(result.text.find("998-21"), std::string::npos) << result.text;

  // Without the 500, the 880 answers nothing: it is kept, and a second
  // transfer finds it there.
  run.source.SetMarcRecordIn(text);
  for (const RecordField& field : run.source.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "500" && subfield6 != nullptr && *subfield6 == "880-21.") {
      run.source.SetFldPointer(field.Index());
      run.source.FldDelete();
      break;
    }
  }
  run.base.SetMarcRecordIn(testing::MakeRecord({{"001", "1"}, {"245", "10$aOther."}}));
  run.results.results.clear();
  run.Transfer();
  for (const testing::WrittenResult& written : run.results.results) {
    EXPECT_EQ(written.text.find("998-21"), std::string::npos) << written.text;
  }
  const std::string statement = "\xE5\xAD\xAB\xE8\x87\xB4\xE7\xA6\xAE\xE8\xAD\xAF.";  // 孫致禮譯.
  std::vector<std::string> kept;
  for (const RecordField& field : run.base.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "880" && subfield6 != nullptr && field.Text().find(statement) != std::string::npos) {
      kept.push_back(*subfield6);
    }
  }
  EXPECT_EQ(kept, std::vector<std::string>{"998-00/$1"});
  const std::string once = run.base.MarcRecordOut();
  run.Transfer();
  EXPECT_EQ(run.base.MarcRecordOut(), once);
}

}  // namespace
}  // namespace tamsel
