/*
 * Turns fields into lines (tag, two indicator characters, text) and answers read-only questions
 * about a record's live fields in record order. The linkage-free forms let fields of two records
 * be compared when their $6 links differ, SplitFieldLine and SplitLines take lines apart again,
 * and Content880 gives 880s a form that compares by what they say.
 */
#include "run/transfer/field_lines.h"

#include <algorithm>

#include "marc/utf8_marc_record.h"

namespace tamsel {

std::string FieldLine(const RecordField& field) {
  std::string line = field.Tag();
  // Indicators are padded with blanks and cut to two, so "1" becomes "1 " and the text always
  // starts at the sixth character, where SplitFieldLine looks for it.
  line += field.IsControl() ? std::string("  ") : (field.Indicators() + "  ").substr(0, 2);
  line += field.Text();
  return line;
}

std::string FieldLineWithoutLinkage(const RecordField& field) {
  if (field.IsControl()) return FieldLine(field);
  std::string line = field.Tag();
  line += (field.Indicators() + "  ").substr(0, 2);
  for (const RecordSubfield& subfield : field.Subfields()) {
    // Every $6 is dropped here, not just the first as in Content880.
    if (subfield.Code() == "6") continue;
    line += Utf8MarcRecordClass::kDelimiter;
    line += subfield.Code();
    line += subfield.Text();
  }
  return line;
}

// Keeps what comes before the first delimiter and drops each piece from a delimiter to the next
// whose code is 6. With $ as the delimiter, "24510$6880-01$aTitle" becomes "24510$aTitle".
std::string LineWithoutLinkage(std::string_view line) {
  constexpr char kDelimiter = Utf8MarcRecordClass::kDelimiter;
  std::size_t at = line.find(kDelimiter);
  std::string out(line.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t next = line.find(kDelimiter, at + 1);
    const std::string_view subfield = line.substr(at, next == std::string_view::npos ? next : next - at);
    // A bare delimiter at the end, with no code after it, is kept.
    if (subfield.size() < 2 || subfield[1] != '6') out += subfield;
    at = next;
  }
  return out;
}

FieldLineParts SplitFieldLine(std::string_view line) {
  FieldLineParts parts;
  // Short lines give short or empty parts rather than failing: "24" has tag "24" and no indicators
  // or text.
  parts.Tag = line.substr(0, std::min<std::size_t>(3, line.size()));
  if (line.size() > 3) parts.Indicators = line.substr(3, std::min<std::size_t>(2, line.size() - 3));
  if (line.size() > 5) parts.Text = line.substr(5);
  return parts;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The `<=` lets the text after the last line feed count as a line. For "a\r\n\nb\n" the result
  // is "a" and "b": the carriage return is stripped and empty lines are dropped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

const std::string* FirstSubfieldText(const RecordField& field, std::string_view code) {
  for (const RecordSubfield& subfield : field.Subfields()) {
    if (subfield.Code() == code) return &subfield.Text();
  }
  return nullptr;
}

std::string Content880(const RecordField& field, std::string_view leaveOut) {
  std::string content;
  bool skipped = false;
  for (const RecordSubfield& subfield : field.Subfields()) {
    // Only the first $6 is set aside; any later $6 counts as content.
    if (!skipped && subfield.Code() == "6") {
      skipped = true;
      continue;
    }
    // Each character of leaveOut is a code to drop, so "ch" drops $c and $h; a subfield with an
    // empty code is never dropped.
    if (!subfield.Code().empty() && leaveOut.find(subfield.Code()) != std::string_view::npos) continue;
    content += subfield.Code();
    content += subfield.NormNaco();
    // The delimiter closes each entry, so $a "ab" and $a "a" $b "" give different contents.
    content += Utf8MarcRecordClass::kDelimiter;
  }
  return content;
}

std::vector<std::string> Contents880(const Utf8MarcRecordClass& record) {
  std::vector<std::string> contents;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == "880") contents.push_back(Content880(field));
  }
  return contents;
}

bool HoldsContent(const std::vector<std::string>& contents, const std::string& content) {
  return std::find(contents.begin(), contents.end(), content) != contents.end();
}

std::vector<std::string> LinesWithTag(const Utf8MarcRecordClass& record, std::string_view tag) {
  std::vector<std::string> lines;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == tag) lines.push_back(FieldLine(field));
  }
  return lines;
}

std::vector<int> FieldsWithTag(const Utf8MarcRecordClass& record, std::string_view tag) {
  std::vector<int> indices;
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == tag) indices.push_back(field.Index());
  }
  return indices;
}

bool HasField(const Utf8MarcRecordClass& record, std::string_view tag) {
  for (const RecordField& field : record.LiveFields()) {
    if (field.Tag() == tag) return true;
  }
  return false;
}

bool InBlankList(std::string_view list, std::string_view entry) {
  // Doubled or edge blanks make empty pieces, such as the first piece of " 050 090 ", and this
  // check keeps an empty entry from matching them.
  if (entry.empty()) return false;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == entry) return true;
    start = end + 1;
  }
  return false;
}

// The vectors are taken by value so sorting leaves the callers' copies alone; duplicates count, so
// {"a","a"} and {"a"} differ.
bool SameLines(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

}  // namespace tamsel
