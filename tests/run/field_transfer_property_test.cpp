// The field transfer over pairs made from the shared records (a record and a
// changed copy of it, each in turn the base record), under many option sets:
// no field of the base record disappears unless an option or a rule names
// it, and a second transfer from the same source changes nothing.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "run/transfer/field_lines.h"
#include "run/transfer/field_transfer.h"
#include "shared_record_texts.h"
#include "transfer_fixture.h"

namespace tamsel {
namespace {

using testing::Delimiters;

// The copy: some fields dropped, others added or changed, so that every step
// of the transfer finds work.
std::string ChangedCopy(const std::string& recordText, bool cip) {
  // Parses the record text into the MARC record so that its fields can be walked, deleted and
  // added to.
  Utf8MarcRecordClass record;
  record.SetMarcRecordIn(recordText);
  int seen = 0;
  // The field indices are collected into a vector before any field is deleted, so FldDelete runs
  // outside the walk over LiveFields.
  for (const int index : [&] {
         std::vector<int> indices;
         for (const RecordField& field : record.LiveFields()) indices.push_back(field.Index());
         return indices;
       }()) {
    record.SetFldPointer(index);
    const std::string tag = record.FldTag();
    // Tags below "010" in string order and the 245 are never deleted. Of the remaining fields,
    // every fourth one seen goes, so the base gets fields back that it lacks.
    if (tag < "010" || tag == "245") continue;
    if (++seen % 4 == 0) record.FldDelete();
  }
  const std::pair<const char*, const char*> added[] = {
      {"019", "  $a777$a888"},
      {"050", "00$aQA76$b.X1"},
      {"082", "04$a005.1$223"},
      {"504", "  $aIncludes index."},
      {"505", "0 $aOne -- Two."},
      {"520", "  $aA summary."},
      {"336", "  $atext$btxt$2rdacontent"},
      {"337", "  $aunmediated$bn"},
      {"650", " 0$aTesting."},
      {"650", " 7$aTesting.$2fast"},
      {"650", " 7$aTesting.$2nalt"},
      {"700", "1 $6880-09$aName, A."},
      {"880", "1 $6700-09/(N$aVernacular name."},
      {"880", "  $6500-00/(N$aVernacular note."},
      {"856", "41$3Table of contents$uhttp://www.loc.gov/catdir/toc/x.html"},
      {"590", "  $aLocal note."},
  };
  // The first two characters of each text are the indicators. The rest, after its $ signs go
  // through Delimiters, becomes the field's data.
  for (const auto& [tag, text] : added) record.FldAdd(tag, std::string(text, 2), Delimiters(text + 2));
  // With cip, the copy's 300 takes the "p. cm." form that IsCipRecord accepts, so the CIP
  // replacements have a record to act on.
  if (record.FldFindFirst("300")) {
    record.SetFldText(Delimiters(cip ? "$ap. cm." : "$a100 p. ;$c20 cm."));
  } else {
    record.FldAdd("300", "  ", Delimiters(cip ? "$ap. cm." : "$a100 p. ;$c20 cm."));
  }
  // The 040 gets a $d XYZ, which is the code RandomOptions may place in Note040Copy.
  if (record.FldFindFirst("040")) {
    record.SfdAdd("d", "XYZ");
  } else {
    record.FldAdd("040", "  ", Delimiters("$aOCL$dXYZ"));
  }
  return record.MarcRecordOut();
}

struct Options {
  RunOptions run;
  DirectionOptionSet direction;
  bool catalogueIsBase = false;
};

// Each flag is the low bit of one draw. Retention takes one of 0 to 3, the values the 019 tests
// name. Subject kinds are joined with '/' and other-field tags with blanks, in the same forms the
// step-by-step tests use.
Options RandomOptions(std::mt19937& random) {
  auto flip = [&] { return (random() & 1) != 0; };
  Options o;
  o.run.CancelledOclcRetention = static_cast<int>(random() % 4);
  o.run.IncludeOclcPrefix = flip();
  o.run.IncludeLeadingZeroes = flip();
  DirectionOptionSet& d = o.direction;
  d.CallNumberLc = flip();
  d.CallNumberDewey = flip();
  d.CallNumberNlm = flip();
  d.CallNumberNal = flip();
  d.CallNumberSuDocs = flip();
  d.CopyTocUrl = flip();
  d.CipReplace300 = flip();
  d.CipReplace26x = flip();
  d.CipReplace008Dates = flip();
  d.CipReplace504 = flip();
  const char* kinds[] = {"0 lcsh", "2 mesh", "1 lcac", "3 nal", "7 fast", "7 nalt"};
  for (const char* kind : kinds) {
    if (!flip()) continue;
    if (!d.SubjectKinds.empty()) d.SubjectKinds += '/';
    d.SubjectKinds += kind;
  }
  const char* tags[] = {"880", "505", "520", "336", "337", "338", "590", "700", "500"};
  for (const char* tag : tags) {
    if (!flip()) continue;
    if (!d.OtherFieldsExpanded.empty()) d.OtherFieldsExpanded += ' ';
    d.OtherFieldsExpanded += tag;
  }
  d.Note040Copy = flip() ? " XYZ " : "";
  o.catalogueIsBase = flip();
  return o;
}

// True when an option or a rule of the transfer may take the field away or
// change it (apart from its $6 links, which are left out of the comparison).
bool MayChange(const std::string& line, const Options& o) {
  // The 035, 019 and 040 are rewritten by the OCLC-number and $d steps whatever the options are,
  // so their lines are never counted as lost.
  const std::string tag = line.substr(0, 3);
  if (tag == "035" || tag == "019" || tag == "040") return true;
  const DirectionOptionSet& d = o.direction;
  if (d.CipReplace300 && tag == "300") return true;
  if (d.CipReplace26x && (tag == "260" || tag == "264")) return true;
  if (d.CipReplace008Dates && tag == "008") return true;
  if (d.CipReplace504 && tag == "504") return true;
  // A 505 may be deleted as repeating the base's own notes, but only when 505 is among the other
  // fields.
  if (tag == "505" && InBlankList(d.OtherFieldsExpanded, "505")) return true;
  // FAST headings of an OCLC base give way to the source's when FAST is transferred. The line is
  // matched on the delimiter byte followed by 2fast.
  const bool fastTransferred = d.SubjectKinds.find("7 fast") != std::string::npos && !o.catalogueIsBase;
  return fastTransferred && tag[0] == '6' && line.find("\x1F" "2fast") != std::string::npos;
}

// A multiset, because a record can hold the same line twice. The lines are taken without $6, so
// renumbered links do not count as changes.
std::multiset<std::string> UnlinkedLines(const Utf8MarcRecordClass& record) {
  std::multiset<std::string> lines;
  for (const RecordField& field : record.LiveFields()) lines.insert(FieldLineWithoutLinkage(field));
  return lines;
}

// Joins the texts of the 019 fields with newlines. That is the collected-019 form TransferFields
// takes, as in "$a777$a888\n$a999".
std::string Collected019(const Utf8MarcRecordClass& record) {
  std::string text;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != "019") continue;
    if (!text.empty()) text += '\n';
    text += field.Text();
  }
  return text;
}

TEST(TransferFieldsProperty, KeepsUnnamedFieldsAndIsIdempotent) {
  std::mt19937 random(20240613);
  int transfers = 0;
  int changedBases = 0;
  const auto& records = testing::SharedRecordTexts();
  // The long file's records are much alike: every third of them is enough.
  for (std::size_t r = 0; r < records.size(); r += records.size() > 300 && r > 40 && r < 400 ? 3 : 1) {
    Utf8MarcRecordClass probe;
    probe.SetMarcRecordIn(records[r]);
    // Records that give no fields or no output octets are skipped.
    if (probe.FldCount() == 0 || probe.MarcRecordOut().empty()) continue;
    const std::string original = probe.MarcRecordOut();
    // The copy of every third record gets a CIP-form 300.
    const std::string changed = ChangedCopy(original, r % 3 == 0);
    // In orientation 0 the changed copy is the source and the original is the base; orientation 1
    // swaps them.
    for (int orientation = 0; orientation < 2; ++orientation) {
      const Options options = RandomOptions(random);
      testing::TransferRun run;
      run.state.Settings.Options = options.run;
      run.state.TransferOptions = options.direction;
      run.state.CatalogueIsBase = options.catalogueIsBase;
      run.source.SetMarcRecordIn(orientation == 0 ? changed : original);
      run.base.SetMarcRecordIn(orientation == 0 ? original : changed);
      // The 019s are collected from the source before the transfer, as the run does.
      const std::string collected = Collected019(run.source);
      const std::multiset<std::string> before = UnlinkedLines(run.base);

      TransferFields(run.state, run.results, run.source, run.base, "12345", collected, run.flag, run.format);
      ++transfers;
      if (run.flag) ++changedBases;
      const std::multiset<std::string> after = UnlinkedLines(run.base);
      // Each base line that neither an option nor a rule may change must appear at least as often
      // afterwards as it did before.
      for (const std::string& line : before) {
        if (MayChange(line, options)) continue;
        EXPECT_GE(after.count(line), before.count(line))
            << "record " << r << " orientation " << orientation << ": lost " << testing::Dollars(line);
      }

      const std::string once = run.base.MarcRecordOut();
      bool again = false;
      int format = 0;
      // The second transfer gets the same source, collected 019s and state. It must raise no save
      // flag and must leave the octets as the first transfer left them.
      TransferFields(run.state, run.results, run.source, run.base, "12345", collected, again, format);
      EXPECT_FALSE(again) << "record " << r << " orientation " << orientation;
      EXPECT_EQ(run.base.MarcRecordOut(), once) << "record " << r << " orientation " << orientation;
      // Stops at the first failing pair, so one fault does not flood the output.
      if (HasFailure()) return;
    }
  }
  // These two checks guard against a vacuous pass: enough pairs were transferred, and more than
  // half of them changed the base.
  EXPECT_GT(transfers, 200);
  EXPECT_GT(changedBases, transfers / 2) << "the pairs give the transfer work";
}

}  // namespace
}  // namespace tamsel
