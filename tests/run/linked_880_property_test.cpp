// The 880 links over pairs made from every shared record with 880 fields: the
// record and a reworked copy of it (occurrence numbers moved up, every second
// link taken away, one linked tag missing), each in turn the base record,
// and again with the other half of the links taken away; and last a base
// record that lost every link but kept all its fields (fields of one form,
// such as two 260s differing in case, each find their own).
// After the transfer every link of the base record holds that held before,
// every new one holds, and each 880 of the source record is in the base
// record or named in the "Unmatched fields" report.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/field_text_forms.h"
#include "linkage_check.h"
#include "run/loop/oclc_record_cleanup.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/field_transfer.h"
#include "cathelpers/linkage_subfields.h"
#include "shared_record_texts.h"
#include "transfer_fixture.h"

namespace tamsel {
namespace {

using testing::BrokenLinks;
using testing::Dollars;
using testing::NewOnes;

std::vector<int> LinkedFields(const Utf8MarcRecordClass& record) {
  std::vector<int> indices;
  for (const RecordField& field : record.LiveFields()) {
    if (FirstSubfieldText(field, "6") != nullptr) indices.push_back(field.Index());
  }
  return indices;
}

// Every occurrence number above 0 goes up by `by`; what follows the number
// ("." or a script part) stays.
void MoveNumbersUp(Utf8MarcRecordClass& record, int by) {
  for (const int index : LinkedFields(record)) {
    record.SetFldPointer(index);
    if (!record.SfdFindFirst("6")) continue;
    const std::string text = record.SfdText();
    const std::size_t hyphen = text.find('-');
    if (hyphen == std::string::npos) continue;
    std::size_t start = hyphen + 1;
    while (start < text.size() && text[start] == ' ') ++start;
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const int number = OccurrenceNumber(text.substr(start, end - start));
    if (number == 0) continue;
    record.SetSfdText(text.substr(0, start) + OccurrenceText(number + by) + text.substr(end));
  }
}

// Deletes the 880 fields that name the link.
void Delete880sOf(Utf8MarcRecordClass& record, const LinkId& link) {
  for (const int index : LinkedFields(record)) {
    record.SetFldPointer(index);
    if (record.FldTag() != "880" || !record.SfdFindFirst("6")) continue;
    if (LinkOf("880", record.SfdText()) == link) record.FldDelete();
  }
}

// Reworks the record in place: every occurrence number moves up by 3, every
// second link (the odd or the even ones) loses its $6 and its 880, and the
// fields of one linked tag go with their 880s. Gives that tag ("" when none).
// With kEveryLink every link goes and no field.
constexpr int kEveryLink = 2;
std::string Rework(Utf8MarcRecordClass& record, int parity) {
  MoveNumbersUp(record, 3);
  std::string missingTag;
  std::vector<std::pair<int, LinkId>> regular;
  for (const int index : LinkedFields(record)) {
    record.SetFldPointer(index);
    const std::string tag = record.FldTag();
    if (tag == "880" || !record.SfdFindFirst("6")) continue;
    regular.emplace_back(index, LinkOf(tag, record.SfdText()));
    if (tag[0] != '1' && tag != "245" && parity != kEveryLink) missingTag = tag;
  }
  int seen = 0;
  for (const auto& [index, link] : regular) {
    record.SetFldPointer(index);
    if (link.Tag == missingTag) {
      record.FldDelete();
    } else if (parity == kEveryLink || ++seen % 2 == parity) {
      // A field that held nothing but its $6 stays, empty.
      record.SfdFindFirst("6");
      record.SfdDelete();
    } else {
      continue;
    }
    Delete880sOf(record, link);
  }
  // Without any field of the tag the whole-field step brings them over.
  if (missingTag.empty()) return missingTag;
  for (const int index : FieldsWithTag(record, missingTag)) {
    record.SetFldPointer(index);
    record.FldDelete();
  }
  return missingTag;
}

std::string DisplayEntry(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.FldTag() + " " + FldTextFormatted(record, 0);
}

// The 880 fields of the source record that reached neither the base record
// nor the report (directly or through their regular field's entry).
std::vector<std::string> Lost880s(Utf8MarcRecordClass& source, const Utf8MarcRecordClass& base,
                                  const std::string& report) {
  std::multiset<std::string> held;
  for (const RecordField& field : base.LiveFields()) held.insert(FieldLineWithoutLinkage(field));
  std::vector<std::pair<int, LinkId>> regular;
  std::vector<std::pair<int, std::string>> vernacular;
  for (const RecordField& field : source.LiveFields()) {
    const std::string* subfield6 = FirstSubfieldText(field, "6");
    if (field.Tag() == "880") {
      vernacular.emplace_back(field.Index(), FieldLineWithoutLinkage(field));
    } else if (subfield6 != nullptr) {
      regular.emplace_back(field.Index(), LinkOf(field.Tag(), *subfield6));
    }
  }
  const std::string entries = "\r\n" + report + "\r\n";
  auto reported = [&](int index) {
    return entries.find("\r\n" + DisplayEntry(source, index) + "\r\n") != std::string::npos;
  };
  std::vector<std::string> lost;
  for (const auto& [index, line] : vernacular) {
    if (held.count(line) > 0 || reported(index)) continue;
    source.SetFldPointer(index);
    const LinkId link = source.SfdFindFirst("6") ? LinkOf("880", source.SfdText()) : LinkId{};
    bool byItsField = false;
    for (const auto& [regularIndex, regularLink] : regular) {
      if (link.Number > 0 && regularLink == link && reported(regularIndex)) byItsField = true;
    }
    if (!byItsField) lost.push_back(Dollars(line));
  }
  return lost;
}

TEST(Linked880Property, LinksHoldAndNo880IsLostSilently) {
  int pairs = 0;
  int linksMade = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    if (shared.text.find("880") == std::string::npos) continue;  // no 880 in its directory
    Utf8MarcRecordClass probe;
    probe.SetMarcRecordIn(shared.text);
    if (probe.FldCount() == 0 || !probe.FldFindFirst("880")) continue;
    const std::string original = probe.MarcRecordOut();
    if (original.empty()) continue;
    const struct {
      bool reworkedBase;
      int parity;
    } ways[] = {{true, 0}, {false, 0}, {true, 1}, {false, 1}, {true, kEveryLink}};
    for (const auto& [reworkedBase, parity] : ways) {
      const std::string where = shared.file + " " + std::string(probe.FldFindFirst("001") ? probe.FldText() : "") +
                                (reworkedBase ? ", reworked base " : ", reworked source ") + std::to_string(parity);
      testing::TransferRun run;
      run.source.SetMarcRecordIn(original);
      run.base.SetMarcRecordIn(original);
      const std::string missingTag = Rework(reworkedBase ? run.base : run.source, parity);
      run.Options().OtherFieldsExpanded = missingTag.empty() ? "880" : missingTag + " 880";
      const std::multiset<std::string> brokenBefore = BrokenLinks(run.base);
      const std::size_t linkedBefore = LinkedFields(run.base).size();

      run.Transfer();
      ++pairs;
      linksMade += static_cast<int>(LinkedFields(run.base).size() - linkedBefore);
      for (const std::string& line : NewOnes(BrokenLinks(run.base), brokenBefore)) {
        ADD_FAILURE() << where << ": link does not hold: " << Dollars(line);
      }
      std::string report;
      for (const testing::WrittenResult& result : run.results.results) {
        if (result.category == 5) report += result.text.substr(result.text.find("\r\n") + 2);
      }
      for (const std::string& line : Lost880s(run.source, run.base, report)) {
        ADD_FAILURE() << where << ": 880 neither placed nor reported: " << line;
      }

      // A second transfer finds nothing left to link.
      const std::string once = run.base.MarcRecordOut();
      run.results.results.clear();
      run.Transfer();
      EXPECT_EQ(run.base.MarcRecordOut(), once) << where;
      if (HasFailure()) return;
    }
  }
  EXPECT_GE(pairs, 60) << "every shared record with 880 fields, both ways";
  EXPECT_GT(linksMade, pairs) << "the pairs give the 880 transfer work";
}

// Each linked tag of each shared record with 880 fields on the remove list:
// the run deletes those fields and their 880s from the base record and the
// transfer brings them back from the source record. A second run with the
// same remove list gives the same octets and renumbers nothing, in the order
// of the run's records (fields kept in the order they came in) and in the
// built-in order of bibliographic records.
TEST(Linked880Property, ASecondRunWithTheSameRemoveListChangesNothing) {
  int runs = 0;
  for (const testing::SharedRecordText& shared : testing::SharedRecordFileTexts()) {
    if (shared.text.find("880") == std::string::npos) continue;
    Utf8MarcRecordClass probe;
    probe.SetMarcRecordIn(shared.text);
    if (probe.FldCount() == 0 || !probe.FldFindFirst("880")) continue;
    std::set<std::string> tags;
    for (const RecordField& field : probe.LiveFields()) {
      if (field.Tag() != "880" && FirstSubfieldText(field, "6") != nullptr) tags.insert(field.Tag());
    }
    const std::string original = probe.MarcRecordOut();
    for (const std::string& tag : tags) {
      for (const bool orderRules : {false, true}) {
        const std::string where = shared.file + " " + std::string(probe.FldFindFirst("001") ? probe.FldText() : "") +
                                  ", remove list " + tag + (orderRules ? ", built-in order" : ", the run's order");
        testing::TransferRun run;
        run.Options().OtherFieldsExpanded = tag + " 880";
        if (orderRules) run.base.ClearFldOrder("B");
        run.source.SetMarcRecordIn(original);
        run.base.SetMarcRecordIn(original);
        DeleteListedFields(run.base, tag);
        run.Transfer();
        const std::string once = run.base.MarcRecordOut();
        run.results.results.clear();
        DeleteListedFields(run.base, tag);
        run.Transfer();
        ++runs;
        EXPECT_EQ(run.base.MarcRecordOut(), once) << where;
        for (const testing::WrittenResult& result : run.results.results) {
          EXPECT_NE(result.category, 9) << where << ": renumbered again";
        }
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GE(runs, 120) << "every linked tag of every shared record with 880 fields, in both orders";
}

}  // namespace
}  // namespace tamsel
