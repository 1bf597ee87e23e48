#include "run/components/access_point_changes.h"

#include <algorithm>

#include "chardata/marc8_escape.h"
#include "charsets/marc8_field_pieces.h"
#include "marc/iso2709_structure.h"
#include "marc/iso2709_writer.h"
#include "platform/hex_digits.h"
#include "platform/string_basics.h"

namespace tamsel {

namespace {

constexpr char kDelimiter = iso2709::kDelimiter;

enum class HeadingKind { kPersonal, kCorporate, kMeeting, kUniformTitle, kTopical, kGenre, kOther };

HeadingKind KindOf(std::string_view tag) {
  if (tag == "240" || tag == "243") return HeadingKind::kUniformTitle;
  if (tag == "650") return HeadingKind::kTopical;
  if (tag == "655") return HeadingKind::kGenre;
  const std::string_view type = tag.substr(1);
  if (type == "00") return HeadingKind::kPersonal;
  if (type == "10") return HeadingKind::kCorporate;
  if (type == "11") return HeadingKind::kMeeting;
  if (type == "30") return HeadingKind::kUniformTitle;
  return HeadingKind::kOther;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool OnlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
bool OnlyPunctuation(std::string_view text) { return text.find_first_not_of(" .,;:") == std::string_view::npos; }

bool SameLetters(std::string_view text, std::size_t at, std::string_view wanted) {
  if (at + wanted.size() > text.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (LCaseChar(text[at + i]) != LCaseChar(wanted[i])) return false;
  }
  return true;
}

// Whether `wanted` (given in lower case) stands anywhere in `text`, in any
// case.
bool ContainsLetters(std::string_view text, std::string_view wanted) {
  for (std::size_t at = 0; at + wanted.size() <= text.size(); ++at) {
    if (SameLetters(text, at, wanted)) return true;
  }
  return false;
}

// `replacement` (given in lower case) in the case of `source`: all capitals,
// a capital first letter, or as given.
std::string InCaseOf(std::string_view source, std::string_view replacement) {
  int letters = 0;
  int capitals = 0;
  char first = 0;
  for (char c : source) {
    if (!IsLetter(c)) continue;
    if (first == 0) first = c;
    ++letters;
    if (IsUpper(c)) ++capitals;
  }
  std::string out(replacement);
  if (letters > 1 && capitals == letters) {
    for (char& c : out) c = UCaseChar(c);
  } else if (IsUpper(first) && !out.empty()) {
    out[0] = UCaseChar(out[0]);
  }
  return out;
}

struct Subfield {
  char Code = 0;
  std::string Text;
  bool Removed = false;
  // Read wholly in Basic and extended Latin: the rules may look at its
  // letters. Only MARC-8 text may be in another set.
  bool Latin = true;
  // Octets from 80 up are read in extended Latin, so an alif written into
  // the text is one. Only MARC-8 text may have another set there.
  bool UpperHalfLatin = true;
  // MARC-8 text read wholly in Latin that holds escapes: Text is it without
  // them, as the field translation writes it; Raw the octets as read, kept
  // while the rules leave Text as it was (Read); Tail the escapes that end
  // it, which name the sets of the next subfield and stay at its end.
  std::string Raw;
  std::string Read;
  std::string Tail;
};

struct FieldParts {
  std::string Indicators;
  std::string Lead;  // anything between the indicators and the first delimiter
  std::vector<Subfield> Subfields;
};

FieldParts Split(std::string_view data) {
  FieldParts parts;
  parts.Indicators = std::string(data.substr(0, 2));
  std::string_view rest = data.substr(2);
  std::size_t at = rest.find(kDelimiter);
  parts.Lead = std::string(rest.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t next = rest.find(kDelimiter, at + 1);
    const std::string_view piece = rest.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    Subfield sf;
    if (!piece.empty()) {
      sf.Code = piece[0];
      sf.Text = std::string(piece.substr(1));
    }
    parts.Subfields.push_back(std::move(sf));
    at = next;
  }
  return parts;
}

std::string Join(const FieldParts& parts) {
  std::string out = parts.Indicators + parts.Lead;
  for (const Subfield& sf : parts.Subfields) {
    if (sf.Removed) continue;
    out.push_back(kDelimiter);
    if (sf.Code != 0) out.push_back(sf.Code);
    if (!sf.Raw.empty() && sf.Text == sf.Read) {
      out.append(sf.Raw);
    } else {
      out.append(sf.Text);
      out.append(sf.Tail);
    }
  }
  return out;
}

// The code of the next subfield with a letter code after `index`; 0 when
// none follows (the subfield ends the heading).
char NextLetterCode(const FieldParts& parts, std::size_t index) {
  for (std::size_t i = index + 1; i < parts.Subfields.size(); ++i) {
    if (!parts.Subfields[i].Removed && IsLetter(parts.Subfields[i].Code)) return parts.Subfields[i].Code;
  }
  return 0;
}

// Whether an abbreviation's full stop at the end of a subfield also stood
// for the punctuation there, so that its expansion keeps one: not before a
// subject subdivision or a relator, nor at the end of 240/243, which take no
// final full stop of their own.
bool StopStaysAfterExpansion(std::string_view tag, HeadingKind kind, char next) {
  if (next == 0) return tag != "240" && tag != "243";
  if (next == 'v' || next == 'x' || next == 'y' || next == 'z') return false;
  if (kind == HeadingKind::kMeeting) return next != 'j';
  return next != 'e';
}

enum class CaseRule { kFollowSource, kAsGiven };

// Replaces each `abbreviation` (ending in its full stop) that starts a word
// by `expansion`. When nothing but blanks follows, the stop is kept after
// the expansion when `keepFinalStop`; a stop in the middle of the text only
// marked the abbreviation and goes. A number or a "ca." keyed straight after
// the stop ("fl.1850", "fl.ca. 1850") gets the blank it lacked.
bool ExpandAbbreviation(std::string& text, std::string_view abbreviation, std::string_view expansion,
                        bool keepFinalStop, CaseRule rule = CaseRule::kFollowSource) {
  bool changed = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if ((at > 0 && IsLetter(text[at - 1])) || !SameLetters(text, at, abbreviation)) {
      ++at;
      continue;
    }
    const std::size_t end = at + abbreviation.size();
    const bool glued = end < text.size() && (IsDigit(text[end]) || SameLetters(text, end, "ca."));
    if (end < text.size() && IsLetter(text[end]) && !glued) {
      ++at;
      continue;
    }
    std::string replacement = rule == CaseRule::kFollowSource
                                  ? InCaseOf(std::string_view(text).substr(at, abbreviation.size()), expansion)
                                  : std::string(expansion);
    if (keepFinalStop && OnlyBlanks(std::string_view(text).substr(end))) replacement.push_back('.');
    if (glued) replacement.push_back(' ');
    text.replace(at, abbreviation.size(), replacement);
    at += replacement.size();
    changed = true;
  }
  return changed;
}

// Whether what follows a date word's full stop may follow it directly: a
// blank, a digit or a "ca." keyed without its blank ("b.ca. 1920").
bool FollowsDateWord(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  return text[at] == ' ' || IsDigit(text[at]) || SameLetters(text, at, "ca.");
}

// "b." or "d." opening a date, followed as FollowsDateWord says: its length
// with the blanks after it, or 0.
std::size_t DatePrefix(std::string_view text, std::size_t at, char letter) {
  if (at + 1 >= text.size() || LCaseChar(text[at]) != letter || text[at + 1] != '.') return 0;
  std::size_t end = at + 2;
  if (!FollowsDateWord(text, end)) return 0;
  while (end < text.size() && text[end] == ' ') ++end;
  return end - at;
}

// One year and nothing after it but blanks, a full stop or a comma: "1920",
// "ca. 1920?", "45 B.C.". What follows "b." or "d." must read so; anything
// else ("d. 1955-", "b. 1920 or 1921", "b. 1920;") is no date form the rules
// know.
bool SingleYear(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return false;
  if (SameLetters(text, at, "ca.")) {
    at += 3;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  const std::size_t digits = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == digits) return false;
  if (at < text.size() && text[at] == '?') ++at;
  const std::size_t era = text.find_first_not_of(' ', at);
  if (era != std::string_view::npos && SameLetters(text, era, "B.C.")) at = era + 4;
  return text.find_first_not_of(" .,", at) == std::string_view::npos;
}

// A $d whose last mark is none a date or the field's punctuation puts there
// (";" or ":" say) is left as it is: no rule knows where that mark belongs.
bool EndsInForeignMark(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return false;
  const char c = text[last];
  return !(IsLetter(c) || IsDigit(c) || c == '.' || c == ',' || c == '-' || c == '?');
}

// A changed $d ends as an open one does, without a blank keyed before its
// final stop or comma ("d. 1890 ." -1890.); a stop after one that ends
// "B.C." goes with the blank.
void DropBlanksBeforeFinalMark(std::string& text) {
  const std::size_t mark = text.find_last_not_of(' ');
  if (mark == std::string::npos || (text[mark] != '.' && text[mark] != ',')) return;
  const std::size_t kept = mark == 0 ? std::string::npos : text.find_last_not_of(' ', mark - 1);
  if (kept == std::string::npos || kept + 1 == mark) return;
  const bool secondStop = text[mark] == '.' && text[kept] == '.';
  text.erase(kept + 1, mark - kept - (secondStop ? 0 : 1));
}

// $d of a personal name: "b. 1920" 1920-, "d. 1990" -1990, "fl." active,
// "ca." approximately, "cent." century, these three in lower case wherever
// they stand. A birth or death date that is more than one year is left as
// it is.
bool ChangeDates(std::string& text, bool keepFinalStop) {
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string::npos || EndsInForeignMark(text)) return false;
  bool changed = false;
  bool open = false;
  const std::size_t born = DatePrefix(text, lead, 'b');
  const std::size_t died = born == 0 ? DatePrefix(text, lead, 'd') : 0;
  if (born + died > 0 && !SingleYear(std::string_view(text).substr(lead + born + died))) return false;
  if (born > 0) {
    text.erase(lead, born);
    open = true;
    changed = true;
  } else if (died > 0) {
    text.replace(lead, died, "-");
    changed = true;
  }
  // An open date ends with its hyphen, without a stop or comma after it.
  const bool keep = keepFinalStop && !open;
  changed = ExpandAbbreviation(text, "fl.", "active", keep, CaseRule::kAsGiven) | changed;
  changed = ExpandAbbreviation(text, "ca.", "approximately", keep, CaseRule::kAsGiven) | changed;
  changed = ExpandAbbreviation(text, "cent.", "century", keep, CaseRule::kAsGiven) | changed;
  if (open) {
    const auto dropBlanksAndCommas = [&text] {
      while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    };
    dropBlanksAndCommas();
    const std::size_t n = text.size();
    // A full stop that only ended the field goes, with a blank keyed before
    // it; one of "B.C." stays.
    if (n > 0 && text[n - 1] == '.' && !(n >= 3 && IsLetter(text[n - 2]) && text[n - 3] == '.')) {
      text.pop_back();
      dropBlanksAndCommas();
    }
    if (text.empty() || text.back() != '-') text.push_back('-');
  } else if (changed) {
    DropBlanksBeforeFinalMark(text);
  }
  return changed;
}

// "Koran" as the whole title (with its punctuation): "Qurʼan".
bool ChangeKoran(std::string& text, bool marc8) {
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string::npos || !SameLetters(text, lead, "koran")) return false;
  if (!OnlyPunctuation(std::string_view(text).substr(lead + 5))) return false;
  // U+02BC, the alif of MARC-8.
  const std::string_view apostrophe = marc8 ? "\xAE" : "\xCA\xBC";
  const std::string capitals = InCaseOf(std::string_view(text).substr(lead, 5), "qur an");
  std::string title = capitals.substr(0, 3);
  title.append(apostrophe);
  title.append(capitals.substr(4));
  text.replace(lead, 5, title);
  return true;
}

// "Bible. O.T. Genesis" "Bible. Genesis"; "Bible. O.T." alone "Bible. Old
// Testament" (N.T. likewise).
bool ChangeBible(std::string_view tag, HeadingKind kind, FieldParts& parts) {
  bool bible = false;
  for (const Subfield& sf : parts.Subfields) {
    // A relationship ($i) or a control subfield ($3, $6, $8) may come first.
    if (!IsLetter(sf.Code) || sf.Code == 'i') continue;
    bible = sf.Code == 'a' && sf.Latin && sf.Text.compare(0, 5, "Bible") == 0 && (sf.Text.size() == 5 || !IsLetter(sf.Text[5]));
    break;
  }
  if (!bible) return false;
  // RDA enters neither testament's apocryphal books under "Bible": such a
  // heading has no form the rules can give it and keeps its own.
  for (const Subfield& sf : parts.Subfields) {
    if (sf.Code == 'p' && ContainsLetters(sf.Text, "apocryphal books")) return false;
  }
  bool changed = false;
  for (std::size_t i = 0; i < parts.Subfields.size(); ++i) {
    Subfield& sf = parts.Subfields[i];
    if (sf.Removed || !sf.Latin || sf.Code != 'p') continue;
    const std::size_t lead = sf.Text.find_first_not_of(' ');
    if (lead == std::string::npos) continue;
    const std::string_view text = std::string_view(sf.Text).substr(lead);
    std::string_view testament;
    if (text.compare(0, 3, "O.T") == 0) testament = "Old Testament";
    if (text.compare(0, 3, "N.T") == 0) testament = "New Testament";
    if (testament.empty() || !OnlyPunctuation(text.substr(3))) continue;
    const char next = NextLetterCode(parts, i);
    if (next == 'p') {
      sf.Removed = true;
    } else if (text.size() > 3 && text[3] == '.') {
      // The abbreviation is copied: the text it came from is rewritten.
      ExpandAbbreviation(sf.Text, std::string(text.substr(0, 4)), testament, StopStaysAfterExpansion(tag, kind, next),
                         CaseRule::kAsGiven);
    } else {
      sf.Text.replace(lead, 3, testament);
    }
    changed = true;
  }
  return changed;
}

// "violoncello(s)" and "violoncellist(s)" as words: "cello(s)", "cellist(s)".
bool ChangeVioloncello(std::string& text) {
  bool changed = false;
  std::size_t at = 0;
  while (at + 10 <= text.size()) {
    if ((at > 0 && IsLetter(text[at - 1])) || !SameLetters(text, at, "violoncell")) {
      ++at;
      continue;
    }
    std::size_t end = at + 10;
    if (SameLetters(text, end, "ist")) {
      end += 3;
    } else if (SameLetters(text, end, "o")) {
      end += 1;
    } else {
      at = end;
      continue;
    }
    if (end < text.size() && LCaseChar(text[end]) == 's') ++end;
    if (end < text.size() && IsLetter(text[end])) {
      at = end;
      continue;
    }
    const std::string cell = InCaseOf(std::string_view(text).substr(at, 10), "cell");
    text.replace(at, 10, cell);
    at += cell.size();
    changed = true;
  }
  return changed;
}

// A subject heading is changed only when its thesaurus takes the LC/NACO
// forms of names and titles: second indicator 0 (LCSH), 1 (children's), 4
// (source not given) or 5 (Canadian, English), or 7 with $2 fast (or lcgft
// for a genre term). A heading of another language's list keeps its form.
bool LcFormsThesaurus(std::string_view tag, const FieldParts& parts) {
  const char thesaurus = parts.Indicators.size() == 2 ? parts.Indicators[1] : ' ';
  if (thesaurus == '0' || thesaurus == '1' || thesaurus == '4' || thesaurus == '5') return true;
  if (thesaurus != '7') return false;
  for (const Subfield& sf : parts.Subfields) {
    if (sf.Removed || sf.Code != '2') continue;
    const std::string_view source = TrimView(sf.Text);
    return (source.size() == 4 && SameLetters(source, 0, "fast")) ||
           (tag == "655" && source.size() == 5 && SameLetters(source, 0, "lcgft"));
  }
  return false;
}

// Preferred titles, alone or after a name, whose medium of performance ($m)
// takes RDA's "cello".
bool HasPreferredTitleMedium(std::string_view tag) {
  if (tag == "130" || tag == "240" || tag == "243") return true;
  if (tag[0] != '6' && tag[0] != '7' && tag[0] != '8') return false;
  const std::string_view type = tag.substr(1);
  return type == "00" || type == "10" || type == "11" || type == "30";
}

// The escapes of a Latin subfield taken out of its text (see Subfield).
// An escape that starts no sequence is an octet of the text, and no letter:
// the subfield is then not read in Latin.
void TakeOutEscapes(Subfield& sf) {
  if (sf.Text.find(kMarc8Escape) == std::string::npos) return;
  std::string text;
  std::string tail;
  const std::string_view raw = sf.Text;
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t esc = FindMarc8Escape(raw, at);
    const std::size_t end = esc == std::string_view::npos ? raw.size() : esc;
    if (end > at) {
      text.append(raw.substr(at, end - at));
      tail.clear();
    }
    if (esc == std::string_view::npos) break;
    const std::size_t length = 1 + Marc8DesignationLength(raw, esc);
    tail.append(raw.substr(esc, length));
    at = esc + length;
  }
  if (text.find(kMarc8Escape) != std::string::npos) {
    sf.Latin = false;
    return;
  }
  sf.Raw = std::move(sf.Text);
  sf.Read = text;
  sf.Text = std::move(text);
  sf.Tail = std::move(tail);
}

// MARC-8: a subfield in another set may hold other letters in the octets of
// ASCII ones. The sets hold where the field translation reads them, which
// makes the UTF-8 record that is written: a subfield is read in Latin when
// its octets below 80 are read in Basic Latin and those from 80 up, if any,
// in extended Latin, whatever escapes it holds (one back to Latin at its
// end, say), which the rules then do not see. `text` is the field's data
// after the indicators, from which the parts were split.
void MarkLatinSubfields(std::string_view text, FieldParts& parts) {
  std::vector<std::size_t> delimiters;
  for (std::size_t at = text.find(kDelimiter); at != std::string_view::npos; at = text.find(kDelimiter, at + 1))
    delimiters.push_back(at);
  for (Marc8FieldPieces pieces(text);; pieces.Next()) {
    const bool low = Marc8BasicLatinBelow80(pieces.G0());
    const bool high = Marc8ExtendedLatinFrom80(pieces.G1());
    const std::size_t end = pieces.Offset() + pieces.Piece().size();
    for (std::size_t at = pieces.Offset(); !(low && high) && at < end; ++at) {
      // The subfield the octet is in; the delimiter and code are the same in
      // every set, and the text before the first delimiter is no subfield.
      const auto after = std::upper_bound(delimiters.begin(), delimiters.end(), at);
      if (after == delimiters.begin()) continue;
      const std::size_t delimiter = *(after - 1);
      if (at <= delimiter + 1) continue;
      Subfield& sf = parts.Subfields[static_cast<std::size_t>(after - delimiters.begin() - 1)];
      if (!high) sf.UpperHalfLatin = false;
      if (static_cast<unsigned char>(text[at]) < 0x80 ? !low : !high) sf.Latin = false;
    }
    if (pieces.Last()) break;
  }
  for (Subfield& sf : parts.Subfields) {
    if (sf.Latin) TakeOutEscapes(sf);
  }
}

bool EditableText(const Subfield& sf) { return !sf.Removed && sf.Latin && IsLetter(sf.Code); }

}  // namespace

bool IsAccessFieldTag(std::string_view tag) {
  if (tag.size() != 3 || !IsDigit(tag[0]) || !IsDigit(tag[1]) || !IsDigit(tag[2])) return false;
  if (tag == "100" || tag == "110" || tag == "111" || tag == "130" || tag == "240" || tag == "243") return true;
  if (tag[0] == '6') return true;
  if (tag[0] == '7') return tag <= "758";
  return tag == "800" || tag == "810" || tag == "811" || tag == "830";
}

bool ChangeAccessField(std::string_view tag, std::string& data, const AccessPointRules& rules, bool marc8) {
  if (!IsAccessFieldTag(tag) || data.size() < 2) return false;
  const HeadingKind kind = KindOf(tag);
  FieldParts parts = Split(data);
  if (tag[0] == '6' && !LcFormsThesaurus(tag, parts)) return false;
  if (marc8) MarkLatinSubfields(std::string_view(data).substr(2), parts);
  const bool titleMedium = HasPreferredTitleMedium(tag);
  bool changed = false;
  if (kind == HeadingKind::kUniformTitle) changed = ChangeBible(tag, kind, parts);
  const bool cello = (kind == HeadingKind::kGenre && rules.Violoncello655) ||
                     (kind == HeadingKind::kTopical && rules.Violoncello650);
  for (std::size_t i = 0; i < parts.Subfields.size(); ++i) {
    Subfield& sf = parts.Subfields[i];
    if (!EditableText(sf)) continue;
    const bool keepStop = StopStaysAfterExpansion(tag, kind, NextLetterCode(parts, i));
    switch (kind) {
      case HeadingKind::kPersonal:
        if (sf.Code == 'd') changed = ChangeDates(sf.Text, keepStop) || changed;
        break;
      case HeadingKind::kCorporate:
        if (sf.Code == 'a' || sf.Code == 'b') {
          changed = ExpandAbbreviation(sf.Text, "Dept.", "department", keepStop) || changed;
        }
        break;
      case HeadingKind::kMeeting:
        if (sf.Code == 'a' || sf.Code == 'e' || sf.Code == 'q') {
          changed = ExpandAbbreviation(sf.Text, "Dept.", "department", keepStop) || changed;
        }
        break;
      case HeadingKind::kUniformTitle:
        if (sf.Code == 'a' && sf.UpperHalfLatin) changed = ChangeKoran(sf.Text, marc8) || changed;
        break;
      default:
        break;
    }
    if (sf.Code == 'o' && kind != HeadingKind::kTopical && kind != HeadingKind::kGenre) {
      changed = ExpandAbbreviation(sf.Text, "arr.", "arranged", keepStop) || changed;
    }
    if (cello || (titleMedium && sf.Code == 'm')) changed = ChangeVioloncello(sf.Text) || changed;
  }
  if (changed) data = Join(parts);
  return changed;
}

AccessPointOutcome ChangeAccessFields(std::string_view record, const AccessPointRules& rules) {
  AccessPointOutcome outcome;
  const std::string structure = iso2709::StructureError(record);
  if (!structure.empty()) {
    outcome.LeftAlone = structure;
    return outcome;
  }
  const std::size_t length = static_cast<std::size_t>(iso2709::NumberOf(record.substr(0, 5)));
  const std::size_t base = static_cast<std::size_t>(iso2709::NumberOf(record.substr(12, 5)));
  record = record.substr(0, length);
  const bool marc8 = record[9] != 'a';

  struct Entry {
    std::string_view Tag;
    std::string_view Body;  // without its terminator
  };
  std::vector<Entry> entries;
  // The directory runs from the leader to the terminator at base - 1.
  for (std::size_t d = iso2709::kLeaderLength; d < base - 1; d += iso2709::kEntryLength) {
    if (d + iso2709::kEntryLength > base - 1) {
      outcome.LeftAlone = "Directory entry cut short";
      return outcome;
    }
    const std::string_view entry = record.substr(d, iso2709::kEntryLength);
    for (char c : entry.substr(3)) {
      if (!IsDigit(c)) {
        outcome.LeftAlone = "Directory entry with a non-numeric length or start";
        return outcome;
      }
    }
    const std::size_t size = static_cast<std::size_t>(iso2709::NumberOf(entry.substr(3, 4)));
    const std::size_t start = base + static_cast<std::size_t>(iso2709::NumberOf(entry.substr(7, 5)));
    if (size == 0 || start + size > length - 1) {
      outcome.LeftAlone = "Field " + std::string(entry.substr(0, 3)) + " lies outside the record's data";
      return outcome;
    }
    std::string_view body = record.substr(start, size);
    if (body.back() == iso2709::kEndOfField) body.remove_suffix(1);
    entries.push_back({entry.substr(0, 3), body});
    if (entry.substr(0, 3) == "001" && outcome.ControlNumber.empty()) outcome.ControlNumber = std::string(body);
  }

  std::vector<std::string> changed(entries.size());
  std::vector<bool> isChanged(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!IsAccessFieldTag(entries[i].Tag)) continue;
    std::string data(entries[i].Body);
    if (!ChangeAccessField(entries[i].Tag, data, rules, marc8)) continue;
    outcome.Changes.push_back({std::string(entries[i].Tag), std::string(entries[i].Body), data});
    changed[i] = std::move(data);
    isChanged[i] = true;
  }
  if (outcome.Changes.empty()) return outcome;

  iso2709::RecordWriter writer;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    writer.AddField(entries[i].Tag, "", isChanged[i] ? std::string_view(changed[i]) : entries[i].Body);
  }
  outcome.Record = writer.Finish(record.substr(0, iso2709::kLeaderLength));
  if (outcome.Record.empty()) {
    outcome.LeftAlone = writer.Error();
    outcome.Changes.clear();
  }
  return outcome;
}

namespace {

void AppendVisible(std::string& out, std::string_view text, bool delimiterAsDollar) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto octet = static_cast<unsigned char>(text[i]);
    if (delimiterAsDollar && text[i] == kDelimiter) {
      out.push_back('$');
    } else if (octet < 0x20 || octet == 0x7F) {
      out.append("\\x");
      AppendHexOctets(out, text.substr(i, 1));
    } else if (octet == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // C1 controls, NEL among them.
      out.append("\\u00");
      AppendHexOctets(out, text.substr(++i, 1));
    } else if (octet == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out.append(text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
}

}  // namespace

std::string FieldDataForLog(std::string_view data) {
  std::string out;
  AppendVisible(out, data, true);
  return out;
}

std::string VisibleForLog(std::string_view text) {
  std::string out;
  AppendVisible(out, text, false);
  return out;
}

}  // namespace tamsel
