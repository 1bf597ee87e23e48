/*
 * Decides which record of a matched OCLC and catalogue pair becomes the base. Each selection rule
 * in turn compares the two and either picks the OCLC record, picks the catalogue record or passes
 * to the next rule. When the OCLC record wins, by a rule or by default, the two objects are
 * reloaded swapped and the new base takes the catalogue identity. The format's counter for the
 * deciding rule is raised, and a rule decision also writes a result line. Field and subfield
 * lookups move each record's cursor, so they change what later Fld and Sfd calls act on.
 */
#include "run/loop/base_record_choice.h"

#include <string>

#include "marc/field_placement.h"
#include "marc/utf8_marc_record.h"
#include "platform/yield_to_events.h"
#include "run/state/report_elements.h"
#include "run/reports/report_outputs.h"

namespace tamsel {
namespace {

// kPass lets the next rule decide; kOclc and kCatalogue end the rule loop.
enum class Decision { kPass, kOclc, kCatalogue };

// The rank of a value in a rule's codes (0-based position), npos when it is
// not listed. An empty value (no 008, a short leader) is not listed either.
std::size_t Rank(std::string_view value, std::string_view codes) {
  if (value.empty()) return std::string_view::npos;
  // The rank is the character position of the value within codes: with codes "I7", "I" ranks 0 and
  // "7" ranks 1, and the lower position is preferred.
  return codes.find(value);
}

// Decides only between two listed values: a value the cataloguer did not
// list says nothing about which record is better, so the rule passes.
Decision ByRank(std::string_view oclcValue, std::string_view catalogueValue, std::string_view codes) {
  if (oclcValue == catalogueValue) return Decision::kPass;
  const std::size_t oclc = Rank(oclcValue, codes);
  const std::size_t catalogue = Rank(catalogueValue, codes);
  if (oclc == std::string_view::npos || catalogue == std::string_view::npos) return Decision::kPass;
  // Only a better-ranked OCLC value decides. A better-ranked catalogue value still passes, so the
  // rank rules never pick the catalogue record.
  return oclc < catalogue ? Decision::kOclc : Decision::kPass;
}

// Calls visit on each blank-separated token, skipping the empty pieces left by doubled or edge
// blanks, and stops as soon as visit returns true.
template <typename Visit>
void ForEachToken(std::string_view codes, Visit visit) {
  std::size_t start = 0;
  while (start < codes.size()) {
    std::size_t end = codes.find(' ', start);
    if (end == std::string_view::npos) end = codes.size();
    if (end > start && visit(codes.substr(start, end - start))) return;
    start = end + 1;
  }
}

Decision TagRule(Utf8MarcRecordClass& oclc, Utf8MarcRecordClass& catalogue, std::string_view codes) {
  Decision decision = Decision::kPass;
  ForEachToken(codes, [&](std::string_view tag) {
    // A listed tag that the OCLC record has and the catalogue record lacks decides for OCLC, and
    // the first such tag stops the scan.
    if (oclc.FldFindFirst(tag) && !catalogue.FldFindFirst(tag)) decision = Decision::kOclc;
    return decision != Decision::kPass;
  });
  return decision;
}

Decision Rule880(Utf8MarcRecordClass& oclc, Utf8MarcRecordClass& catalogue, std::string_view codes) {
  // The rule applies only when the OCLC record has an 880 and the catalogue record has none; with
  // no codes, that alone is enough.
  if (catalogue.FldFindFirst("880") || !oclc.FldFindFirst("880")) return Decision::kPass;
  if (codes.empty()) return Decision::kOclc;
  for (bool more = oclc.FldFindFirst("880"); more; more = oclc.FldFindNext("880")) {
    YieldToEvents();
    // The first three characters of each OCLC 880's first $6 (the linked tag) are searched
    // anywhere in codes: "245-01/(N" checks "245".
    if (oclc.SfdFindFirst("6") && codes.find(oclc.SfdNorm().substr(0, 3)) != std::string_view::npos) {
      return Decision::kOclc;
    }
    YieldToEvents();
  }
  return Decision::kPass;
}

bool HasHeadings(Utf8MarcRecordClass& record, char indicator, std::string_view source, bool withSource) {
  // Walks every field. A 6XX with the given second indicator matches; when withSource is set, its
  // first $2 must also equal source exactly.
  for (bool more = record.FldMoveFirst(); more; more = record.FldMoveNext()) {
    const std::string tag = record.FldTag();
    if (tag.empty() || tag[0] != '6') continue;
    const std::string indicators = record.FldInd();
    if (indicators.size() < 2 || indicators[1] != indicator) continue;
    if (!withSource) return true;
    if (record.SfdFindFirst("2") && record.SfdText() == source) return true;
  }
  return false;
}

Decision SubjectRule(Utf8MarcRecordClass& oclc, Utf8MarcRecordClass& catalogue, std::string_view codes) {
  Decision decision = Decision::kPass;
  ForEachToken(codes, [&](std::string_view token) {
    // Each token is a second indicator, followed for indicator 7 by a $2 source. "7lcsh" asks for
    // 6XX fields with indicator 7 and $2 "lcsh", while "0" asks for indicator 0 in any source.
    const char indicator = token[0];
    const bool withSource = indicator == '7';
    const std::string_view source = token.substr(1);
    if (HasHeadings(oclc, indicator, source, withSource) && !HasHeadings(catalogue, indicator, source, withSource)) {
      decision = Decision::kOclc;
    }
    return decision != Decision::kPass;
  });
  return decision;
}

Decision Evaluate(const SelectionRule& rule, Utf8MarcRecordClass& oclc, Utf8MarcRecordClass& catalogue) {
  switch (rule.Kind) {
    case kRuleSource:
      // Source compares one character at 008 position 39; encoding level compares one character at
      // leader position 17.
      return ByRank(oclc.Get008Value(39, 1), catalogue.Get008Value(39, 1), rule.Codes);
    case kRuleEncodingLevel:
      return ByRank(oclc.GetLeaderValue(17, 1), catalogue.GetLeaderValue(17, 1), rule.Codes);
    case kRuleTag:
      return TagRule(oclc, catalogue, rule.Codes);
    case kRule880:
      return Rule880(oclc, catalogue, rule.Codes);
    case kRuleRda: {
      const bool oclcRda = oclc.RdaRecord();
      const bool catalogueRda = catalogue.RdaRecord();
      // This is the only rule that can choose the catalogue record: when only the catalogue record
      // is RDA, it returns kCatalogue.
      if (oclcRda == catalogueRda) return Decision::kPass;
      return oclcRda ? Decision::kOclc : Decision::kCatalogue;
    }
    case kRuleSubject:
      return SubjectRule(oclc, catalogue, rule.Codes);
    default:
      return Decision::kPass;
  }
}

// Kind 0, meaning no rule decided, and any unknown kind fall to the default counter.
Counter KindCounter(int kind) {
  switch (kind) {
    case kRuleSource: return Counter::BaseBySourceRule;
    case kRuleEncodingLevel: return Counter::BaseByEncodingLevelRule;
    case kRuleTag: return Counter::BaseByTagRule;
    case kRule880: return Counter::BaseBy880Rule;
    case kRuleRda: return Counter::BaseByRdaRule;
    case kRuleSubject: return Counter::BaseBySubjectRule;
    default: return Counter::BaseByDefault;
  }
}

// The OCLC record, now the base record, takes the catalogue record's identity.
void TakeCatalogueIdentity(Utf8MarcRecordClass& base, Utf8MarcRecordClass& source, std::string_view number) {
  // The 001 becomes the catalogue record number and is added when the base has none.
  if (base.FldFindFirst("001")) {
    base.SetFldText(number);
  } else {
    AddFieldInPlace(base, "001", "", number);
  }
  if (base.FldFindFirst("003")) base.FldDelete();
  if (base.FldFindFirst("005")) {
    // Here source is the reloaded catalogue record. Its 005 stamp replaces the base's, and the
    // base's 005 is dropped when the catalogue record has none. A base without a 005 gets none.
    if (source.FldFindFirst("005")) {
      const std::string stamp = source.FldText();
      // SetFldText writes to the field the base's last find selected, so the 005 is found again
      // right before the write.
      base.FldFindFirst("005");
      base.SetFldText(stamp);
    } else {
      base.FldDelete();
    }
  }
}

}  // namespace

int ChooseBaseRecord(int formatIndex, Utf8MarcRecordClass& oclcRecord, Utf8MarcRecordClass& baseRecord,
                     std::string_view oclcRecordText, std::string_view catalogueRecordText,
                     std::string_view catalogueRecordNumber, RunState& state, ResultWriter& results) {
  // Both objects start from the records as read: an earlier match of the
  // same OCLC record may have left the catalogue record in `oclcRecord`.
  oclcRecord.SetMarcRecordIn(oclcRecordText);
  baseRecord.SetMarcRecordIn(catalogueRecordText);
  int decidingKind = 0;
  // Rules are evaluated in settings order, and the first one that does not pass ends the loop;
  // kCatalogue returns at once with nothing counted or written.
  for (const SelectionRule& rule : state.Settings.SelectionRules) {
    const Decision decision = Evaluate(rule, oclcRecord, baseRecord);
    if (decision == Decision::kCatalogue) return kCatalogueBaseRow;
    if (decision == Decision::kOclc) {
      decidingKind = rule.Kind;
      break;
    }
  }
  // When no rule decided and DefaultZerudidBase is set, the catalogue record stays the base,
  // uncounted. Otherwise the OCLC record wins by default, counted under BaseByDefault with no
  // result line.
  if (decidingKind == 0 && state.Settings.Options.DefaultZerudidBase) return kCatalogueBaseRow;

  // formatIndex indexes FormatCounters without a check, so it must lie within the format rows.
  RunCounterRow& row = state.Counters.FormatCounters[static_cast<std::size_t>(formatIndex)];
  ++row[KindCounter(decidingKind)];
  // Reloading the texts swapped leaves oclcRecord holding the catalogue record as source and
  // baseRecord the OCLC record. It also discards any cursor position or change left by rule
  // evaluation.
  oclcRecord.SetMarcRecordIn(catalogueRecordText);
  baseRecord.SetMarcRecordIn(oclcRecordText);
  TakeCatalogueIdentity(baseRecord, oclcRecord, catalogueRecordNumber);
  if (decidingKind != 0) {
    // The label comes from RuleKindTable, indexed by the deciding rule's kind.
    results.WriteResult(formatIndex, kOclcRecordPreferred,
                        "OCLC record used as base because of rule " +
                            std::string(RuleKindTable()[static_cast<std::size_t>(decidingKind)].Label),
                        "");
  }
  return kOclcBaseRow;
}

}  // namespace tamsel
