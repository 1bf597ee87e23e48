#include "run/transfer/oclc_number_transfer.h"

#include <string>
#include <vector>

#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "marc/utli_misc_non_utf8.h"
#include "platform/string_basics.h"
#include "platform/yield_to_events.h"
#include "run/transfer/field_lines.h"
#include "run/transfer/linked_880_copy.h"
#include "run/transfer/transfer_work.h"

namespace tamsel {
namespace {

constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;

// Cancelled-number options.
enum Retention { kIn019Only = 0, kIn035zOnly = 1, kInBoth = 2, kNotAtAll = 3 };

bool KeepsIn019(int retention) { return retention == kIn019Only || retention == kInBoth; }
bool KeepsIn035z(int retention) { return retention == kIn035zOnly || retention == kInBoth; }

// The number in the form written into records; "" when the text holds no
// OCLC number (an empty primary number never empties an 035 $a).
std::string WrittenForm(std::string_view number, const RunOptions& options) {
  const std::string formed =
      UtliMiscNonUtf8::NormalizeOclcNumber(number, options.IncludeLeadingZeroes, options.IncludeOclcPrefix, true);
  if (formed.rfind("(OCoLC)", 0) != 0 || formed.find_first_of("123456789") == std::string::npos) return {};
  return formed;
}

// The $z values the cancelled numbers become: the $a texts of each 019, in
// order.
std::vector<std::string> CancelledAs035z(const std::vector<std::string_view>& lines, const RunOptions& options) {
  std::vector<std::string> values;
  for (const std::string_view line : lines) {
    std::size_t at = 0;
    while ((at = line.find(kDelimiter, at)) != std::string_view::npos) {
      if (at + 1 >= line.size()) break;
      const char code = line[at + 1];
      const std::size_t end = std::min(line.find(kDelimiter, at + 2), line.size());
      if (code == 'a') {
        const std::string_view piece = TrimView(line.substr(at + 2, end - at - 2));
        if (!piece.empty()) {
          const std::string formed = WrittenForm(piece, options);
          values.push_back(formed.empty() ? std::string(piece) : formed);
        }
      }
      at = end;
    }
  }
  return values;
}

bool IsOclcNumberText(std::string_view text) { return LCase(text).find("ocolc") != std::string::npos; }

// The first OCLC 035 takes the primary number, and what follows its $a goes
// unless it already is the wanted $z list; every later OCLC 035 goes.
// Returns the index of the first OCLC 035 (-1 when none); `holdsWantedZ`
// says that it already holds the wanted $z list.
int RewriteOclc035(TransferWork& work, std::string_view primary, const std::vector<std::string>& wantedZ,
                   bool& holdsWantedZ) {
  Utf8MarcRecordClass& base = work.Base;
  holdsWantedZ = false;
  int first = -1;
  for (const int index : FieldsWithTag(base, "035")) {
    YieldToEvents();
    base.SetFldPointer(index);
    if (!base.SfdFindFirst("a") || !IsOclcNumberText(base.SfdText())) continue;
    if (first != -1) {
      DeleteFieldAndLinked880(base);
      work.Changed = true;
      work.Count(Counter::RedundantOclc035Deleted);
      continue;
    }
    if (!primary.empty() && base.SfdText() != primary) {
      base.SetSfdText(primary);
      work.Changed = true;
      work.Count(Counter::OclcNumbersReformatted);
      base.SfdFindFirst("a");
    }
    // A changed subfield may have moved the field.
    first = base.FldPointer();
    const int numberSubfield = base.SfdPointer();
    std::vector<int> after;
    std::vector<std::string> tail;
    bool seen = false;
    for (bool more = base.SfdMoveFirst(); more; more = base.SfdMoveNext()) {
      if (seen) {
        after.push_back(base.SfdPointer());
        tail.push_back(base.SfdCode() == "z" ? base.SfdText() : std::string(1, kDelimiter));
      }
      if (base.SfdPointer() == numberSubfield) seen = true;
    }
    if (!wantedZ.empty() && tail == wantedZ) {
      holdsWantedZ = true;
      continue;
    }
    for (const int subfield : after) {
      base.SetFldPointer(first);
      base.SetSfdPointer(subfield);
      base.SfdDelete();
      work.Changed = true;
      work.Count(Counter::RedundantOclcSubfieldADeleted);
    }
  }
  return first;
}

void Delete019Fields(TransferWork& work) {
  for (const int index : FieldsWithTag(work.Base, "019")) {
    YieldToEvents();
    work.Base.SetFldPointer(index);
    DeleteFieldAndLinked880(work.Base);
    work.Changed = true;
    work.Count(Counter::Deleted019);
  }
}

void Replace019Fields(TransferWork& work, const std::vector<std::string_view>& lines) {
  std::vector<std::string> wanted;
  for (const std::string_view line : lines) wanted.push_back(std::string(line));
  std::vector<std::string> held;
  for (const RecordField& field : work.Base.LiveFields()) {
    if (field.Tag() == "019") held.push_back(field.Text());
  }
  if (held == wanted) return;
  Delete019Fields(work);
  for (const std::string& text : wanted) {
    YieldToEvents();
    AddFieldInPlace(work.Base, "019", "  ", text);
    work.Changed = true;
    work.Count(Counter::Added019);
  }
}

}  // namespace

void TransferOclcNumbers(TransferWork& work, std::string_view primaryOclcNumber,
                         std::string_view collected019Fields) {
  const RunOptions& options = work.State.Settings.Options;
  const int retention = options.CancelledOclcRetention;
  const std::vector<std::string_view> lines = SplitLines(collected019Fields);
  const std::string primary = WrittenForm(primaryOclcNumber, options);
  std::vector<std::string> wantedZ;
  if (KeepsIn035z(retention)) wantedZ = CancelledAs035z(lines, options);
  bool holdsWantedZ = false;
  const int oclc035 = RewriteOclc035(work, primary, wantedZ, holdsWantedZ);

  // Without cancelled numbers from the OCLC record the base record's own 019
  // fields stay, unless the option keeps none in 019.
  if (KeepsIn019(retention)) {
    if (!lines.empty()) Replace019Fields(work, lines);
  } else if (retention == kIn035zOnly || retention == kNotAtAll) {
    Delete019Fields(work);
  }

  if (wantedZ.empty() || holdsWantedZ) return;
  Utf8MarcRecordClass& base = work.Base;
  if (oclc035 == -1) {
    // No OCLC 035 to receive them: a new one, when there is a number for it.
    if (primary.empty()) return;
    std::string text(1, kDelimiter);
    text += 'a';
    text += primary;
    for (const std::string& value : wantedZ) {
      text += kDelimiter;
      text += 'z';
      text += value;
      work.Count(Counter::Added019As035z);
    }
    AddFieldInPlace(base, "035", "  ", text);
    work.Changed = true;
    return;
  }
  base.SetFldPointer(oclc035);
  for (const std::string& value : wantedZ) {
    base.SfdAdd("z", value);
    work.Changed = true;
    work.Count(Counter::Added019As035z);
  }
}

}  // namespace tamsel
