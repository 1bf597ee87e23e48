// Series treatment policies of a series authority record, read through the
// record's read-only walk so that neither cursor moves.
#include "cathelpers/series_policies.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cathelpers/text_tests.h"
#include "platform/string_basics.h"

namespace tamsel {

namespace {

using cathelpers_text::IsWordOf;
using cathelpers_text::StartsWith;

// What a policy field offers: its index, its value and its $5 texts.
struct PolicyField {
  int index = kNoPolicyField;
  std::string first;     // text of the first live subfield
  std::string value;     // the first subfield, or for 642 its first $a
  std::vector<std::string> sources;  // the $5s after the subfield that gave the value
};

// The fields with the tag in record order. For 642 the value is the first
// $a ("" without one, the $5s then read after the first subfield).
std::vector<PolicyField> PolicyFields(const Utf8MarcRecordClass& record, std::string_view tag) {
  const bool numbering = tag == "642";
  std::vector<PolicyField> out;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() != tag) continue;
    PolicyField p;
    p.index = field.Index();
    std::vector<std::pair<std::string, std::string>> subfields;
    for (const RecordSubfield& sf : field.Subfields()) subfields.emplace_back(sf.Code(), sf.Text());
    std::size_t from = 0;
    if (!subfields.empty()) {
      p.first = subfields[0].second;
      p.value = p.first;
      from = 1;
      if (numbering) {
        p.value.clear();
        for (std::size_t i = 0; i < subfields.size(); ++i) {
          if (subfields[i].first == "a") {
            p.value = subfields[i].second;
            from = i + 1;
            break;
          }
        }
      }
    }
    for (std::size_t i = from; i < subfields.size(); ++i) {
      if (subfields[i].first == "5") p.sources.push_back(subfields[i].second);
    }
    out.push_back(std::move(p));
  }
  return out;
}

// A series record: 008/12 "a", "b", "c", "z" or absent, and an 010.
bool SeriesGate(const Utf8MarcRecordClass& record) {
  const std::string kind = record.Get008Value(12, 1);
  if (!kind.empty() && std::string_view("abcz").find(kind) == std::string_view::npos) return false;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "010") return true;
  }
  return false;
}

// The institution code of a $5: cut before its first "-" (or, where asked,
// before its first "/" when it has no "-"), trimmed.
std::string Code(std::string_view subfield5, bool alsoAtSlash) {
  std::size_t cut = subfield5.find('-');
  if (cut == std::string_view::npos && alsoAtSlash) cut = subfield5.find('/');
  return Trim(subfield5.substr(0, cut));
}

bool IsNucCode(const Utf8MarcRecordClass& record, std::string_view code) {
  return !code.empty() && code.find(' ') == std::string_view::npos && IsWordOf(code, " " + record.Nuc() + " ");
}

std::string FirstNucCode(const Utf8MarcRecordClass& record) {
  const std::string& nuc = record.Nuc();
  return nuc.substr(0, nuc.find(' '));
}

std::string FirstOctet(const std::string& text) { return text.substr(0, 1); }

struct Decision {
  int index;
  std::string value;
};

// The first field, in record order, with a $5 that passes the test; its
// value (for 642 whole, else its first octet).
std::optional<Decision> FirstMatch(const Utf8MarcRecordClass& record, std::string_view tag,
                                   const std::function<bool(const std::string&)>& matches) {
  for (const PolicyField& field : PolicyFields(record, tag)) {
    for (const std::string& source : field.sources) {
      if (matches(source)) return Decision{field.index, tag == "642" ? field.value : FirstOctet(field.value)};
    }
  }
  return std::nullopt;
}

std::optional<Decision> PrefixMatch(const Utf8MarcRecordClass& record, std::string_view tag,
                                    std::string_view prefix) {
  return FirstMatch(record, tag, [prefix](const std::string& s) { return StartsWith(s, prefix); });
}

// The decision's value, with its field; "" and the pointer unchanged
// without one.
std::string Answer(const std::optional<Decision>& decision, int& lReturnFieldPointer) {
  if (!decision) return {};
  lReturnFieldPointer = decision->index;
  return decision->value;
}

std::string DlcAnswer(const Utf8MarcRecordClass& record, std::string_view tag, int& lReturnFieldPointer) {
  if (!SeriesGate(record)) return {};
  return Answer(PrefixMatch(record, tag, "DLC"), lReturnFieldPointer);
}

std::string LocalAnswer(const Utf8MarcRecordClass& record, std::string_view tag, int& lReturnFieldPointer) {
  return Answer(FirstMatch(record, tag, [&record](const std::string& s) { return IsLocalSubfield5(record, s); }),
                lReturnFieldPointer);
}

}  // namespace

bool IsLocalSubfield5(const Utf8MarcRecordClass& record, std::string_view subfield5) {
  return IsNucCode(record, Code(subfield5, false));
}

std::string SeriesAnalysisPolicyDpcc(const Utf8MarcRecordClass&, int& lReturnFieldPointer) {
  lReturnFieldPointer = kNoPolicyField;
  return {};
}

std::string SeriesClassificationPolicyDpcc(const Utf8MarcRecordClass&, int& lReturnFieldPointer) {
  lReturnFieldPointer = kNoPolicyField;
  return {};
}

std::string SeriesTracingPolicyDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  if (!SeriesGate(record)) return {};
  if (auto decision = PrefixMatch(record, "645", "DPCC")) return Answer(decision, lReturnFieldPointer);
  if (record.Get008Value(12, 1) == "c") {
    lReturnFieldPointer = kNoPolicyField;
    return "n";
  }
  // Another institution's decision to trace.
  for (const PolicyField& field : PolicyFields(record, "645")) {
    if (FirstOctet(field.first) != "t") continue;
    for (const std::string& source : field.sources) {
      const std::string code = Code(Trim(source), true);
      if (code.empty() || IsNucCode(record, code)) continue;
      lReturnFieldPointer = field.index;
      return field.first;
    }
  }
  lReturnFieldPointer = kNoPolicyField;
  return {};
}

std::string SeriesNumberingPatternDpcc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  if (!SeriesGate(record)) return {};
  if (auto decision = PrefixMatch(record, "642", "DPCC")) return Answer(decision, lReturnFieldPointer);
  // Another institution's example, neither the library's nor LC's; the
  // value is now the first subfield, whatever its code.
  for (const PolicyField& field : PolicyFields(record, "642")) {
    for (const std::string& source : field.sources) {
      const std::string trimmed = Trim(source);
      if (StartsWith(trimmed, "DLC")) continue;
      const std::string code = Code(trimmed, true);
      if (code.empty() || IsNucCode(record, code)) continue;
      lReturnFieldPointer = field.index;
      return field.first;
    }
  }
  lReturnFieldPointer = kNoPolicyField;
  return {};
}

std::string SeriesAnalysisPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return DlcAnswer(record, "644", lReturnFieldPointer);
}

std::string SeriesClassificationPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return DlcAnswer(record, "646", lReturnFieldPointer);
}

std::string SeriesTracingPolicyDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return DlcAnswer(record, "645", lReturnFieldPointer);
}

std::string SeriesNumberingPatternDlc(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return DlcAnswer(record, "642", lReturnFieldPointer);
}

std::string SeriesAnalysisPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return LocalAnswer(record, "644", lReturnFieldPointer);
}

std::string SeriesClassificationPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return LocalAnswer(record, "646", lReturnFieldPointer);
}

std::string SeriesNumberingPatternLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  return LocalAnswer(record, "642", lReturnFieldPointer);
}

std::string SeriesTracingPolicyLocal(const Utf8MarcRecordClass& record, int& lReturnFieldPointer) {
  const std::string firstCode = FirstNucCode(record);
  const PolicyField* candidate = nullptr;
  const std::vector<PolicyField> fields = PolicyFields(record, "645");
  for (const PolicyField& field : fields) {
    for (const std::string& source : field.sources) {
      if (!IsLocalSubfield5(record, source)) continue;
      if (Code(source, false) == firstCode) {
        lReturnFieldPointer = field.index;
        return FirstOctet(field.value);
      }
      if (candidate == nullptr) candidate = &field;
    }
  }
  if (candidate == nullptr) return {};
  lReturnFieldPointer = candidate->index;
  return FirstOctet(candidate->value);
}

}  // namespace tamsel
