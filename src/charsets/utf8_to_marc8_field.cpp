// UTF-8 field text to MARC-8: escapes where the set changes, marks in front
// of their base, references for characters MARC-8 lacks, and for 880 fields
// the script codes and the fewest escapes around punctuation.
#include <algorithm>
#include <vector>

#include "charsets/byte_translation.h"
#include "charsets/field_translator.h"
#include "charsets/utf8_octets.h"
#include "charsets/utf8_to_marc8.h"

namespace tamsel {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kDelim = '\x1F';

// The result of a subfield is built from its end: pieces are appended
// reversed and the whole is turned round once at the end.
struct ReversedText {
  std::string r;
  void PutInFront(std::string_view s) { r.append(s.rbegin(), s.rend()); }
  void PutInFront(char c) { r.push_back(c); }
  std::string Take() {
    std::reverse(r.begin(), r.end());
    return std::move(r);
  }
};

// Extended Cyrillic and extended Arabic are written in G1 with their own
// octets (80 and above) after ESC ) Q or ESC ) 4, as the code tables place
// them; every other set is named into G0.
bool IsG1Set(char setCode) { return setCode == ':' || setCode == ';'; }

// The G1 set that this program's reader takes along with a G0 escape (it
// brings the extended set of basic Cyrillic and Arabic, extended Latin for
// the others), while other readers keep G1 as it was.
char G1BroughtBy(char g0SetCode) {
  return g0SetCode == '6' ? ':' : g0SetCode == '7' ? ';' : 'E';
}

bool HasUpperHalfOctet(std::string_view octets) {
  for (char o : octets)
    if (static_cast<unsigned char>(o) >= 0x80) return true;
  return false;
}

// One piece of a subfield's MARC-8 text in one set, before escapes.
struct SetRun {
  char code;
  std::size_t length;
};

// Writes the runs with the escapes that make every reader see each octet in
// its set: a G0 escape where the G0 set changes, ESC ) Q or ESC ) 4 before
// extended Cyrillic or Arabic octets, and ESC ) E where extended Latin is
// needed in G1 again and after the last extended Cyrillic or Arabic octet,
// so that the subfield ends with extended Latin in G1.
void WriteWithEscapes(std::string_view octets, const std::vector<SetRun>& runs, std::string& text) {
  std::size_t lastG1Run = runs.size();
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (IsG1Set(runs[i].code)) lastG1Run = i;
  char g0 = '1';
  char g1 = 'E';      // for a reader that keeps G1 across G0 escapes
  char g1Here = 'E';  // for this program's reader
  auto designate = [&text](char setCode) {
    text += kEsc;
    text += TranslateUtf82MarcShortCodeToLong(std::string_view(&setCode, 1));
  };
  auto designateG1 = [&](char setCode) {
    if (setCode == 'E')
      text += "\x1B)E";
    else
      designate(setCode);
    g1 = g1Here = setCode;
  };
  std::size_t at = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const SetRun& run = runs[i];
    const std::string_view o = octets.substr(at, run.length);
    at += run.length;
    if (IsG1Set(run.code)) {
      if (g0 == '9') {
        // East Asian G0 reads every octet, G1 ones too, three at a time.
        designate('1');
        g0 = '1';
        g1Here = 'E';
      }
      if (g1 != run.code || g1Here != run.code) designateG1(run.code);
    } else {
      if (run.code != g0) {
        designate(run.code);
        g0 = run.code;
        g1Here = G1BroughtBy(run.code);
      }
      if (run.code != '9' && (g1 != 'E' || g1Here != 'E') && HasUpperHalfOctet(o)) designateG1('E');
    }
    text += o;
    if (i == lastG1Run && g1 != 'E') designateG1('E');
  }
}

// Position of the last escape that names a G0 set (the G1 escapes are
// closed by the writer itself), or npos.
std::size_t LastG0Escape(std::string_view text) {
  for (std::size_t c = text.rfind(kEsc); c != std::string_view::npos; c = c == 0 ? std::string_view::npos : text.rfind(kEsc, c - 1))
    if (c + 1 >= text.size() || text[c + 1] != ')') return c;
  return std::string_view::npos;
}

// Reference for a character without MARC-8 form: its code point in
// lower-case hexadecimal, four digits at least (one reference also for a
// character beyond the Basic Multilingual Plane).
std::string Reference(std::string_view ch) {
  char32_t cp = utf8::DecodeChar(ch);
  if (ch.size() == 1) cp = static_cast<unsigned char>(ch[0]);
  std::string reference = "&#x";
  AppendHexNumber(reference, cp, 4, true);
  reference += ';';
  return reference;
}

// Basic Latin (escape excluded) in which every subfield has text: the
// translation would give it back as it is.
bool IsPlainAsciiWithoutEmptySubfields(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x1F || c > 0x7E) return false;
    if (c == 0x1F && ((i + 1 < text.size() && text[i + 1] == kDelim) || (i + 2 < text.size() && text[i + 2] == kDelim)))
      return false;
  }
  return true;
}

bool IsMarc8MarkOctets(std::string_view m) {
  return m.empty() || (m.size() == 1 && IsMarc8CombiningOctet(static_cast<unsigned char>(m[0])));
}

bool ContainsCode(const std::string& list, char code) {
  const char framed[3] = {' ', code, ' '};
  return list.find(std::string_view(framed, 3)) != std::string::npos;
}

void ClassifyRunCharacters(std::string_view text, bool& punctuation, bool& digits, bool& other) {
  punctuation = digits = other = false;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c <= 0x2F)
      punctuation = true;
    else if (c >= 0x30 && c <= 0x3F)
      digits = true;
    else
      other = true;
  }
}

struct Run {
  std::string code;  // two characters after the escape
  std::string text;
};

std::size_t FirstDigit(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] >= '0' && t[i] <= '9') return i;
  return std::string_view::npos;
}

std::size_t LastDigit(std::string_view t) {
  for (std::size_t i = t.size(); i-- > 0;)
    if (t[i] >= '0' && t[i] <= '9') return i;
  return std::string_view::npos;
}

// Removes the escapes around short Basic Latin runs of punctuation and
// digits inside Hebrew, Cyrillic and Arabic text of an 880 subfield.
void MinimizeEscapesIn880Subfield(std::string& text) {
  if (text.find(kEsc) == std::string::npos) return;
  if (text.find("\x1B(3") == std::string::npos && text.find("\x1B(N") == std::string::npos &&
      text.find("\x1B(2") == std::string::npos)
    return;
  const std::size_t first = text.find(kEsc);
  std::string out = text.substr(0, first);
  std::vector<Run> runs;
  for (std::size_t at = first; at < text.size();) {
    std::size_t next = text.find(kEsc, at + 1);
    if (next == std::string::npos) next = text.size();
    std::size_t codeEnd = std::min(at + 3, next);
    runs.push_back({text.substr(at + 1, codeEnd - at - 1), text.substr(codeEnd, next - codeEnd)});
    at = next;
  }
  std::string previous;  // code of the last run written with its escape
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    const bool last = i + 1 == runs.size();
    const std::string* nextCode = last ? nullptr : &runs[i + 1].code;
    bool candidate = run.code == "(B" && (last || (!previous.empty() && *nextCode == previous));
    enum { kKeep, kMerge, kSplit } how = kKeep;
    if (candidate) {
      bool punct = false, digits = false, other = false;
      ClassifyRunCharacters(run.text, punct, digits, other);
      // Punctuation that the script set reads as its own characters (the
      // Hebrew maqaf, geresh and gershayim; the Arabic comma, semicolon,
      // question mark, percent and asterisk) stays Latin.
      if ((previous == "(2" && run.text.find_first_of("\"'-") != std::string::npos) ||
          (previous == "(3" && run.text.find_first_of("%*,;?") != std::string::npos))
        other = true;
      if (!other) {
        if (previous == "(2" || previous == "(N") {
          how = run.text.empty() ? kKeep : kMerge;
        } else if (previous == "(3") {
          if (run.text == "," || run.text == ";" || run.text == "?" || run.text == "%" || !punct)
            how = kKeep;
          else if (!digits)
            how = kMerge;
          else
            how = FirstDigit(run.text) != std::string_view::npos ? kSplit : kMerge;
        }
      }
    }
    switch (how) {
      case kKeep:
        out += kEsc;
        out += run.code;
        out += run.text;
        // A G1 escape leaves the script of G0 as it was.
        if (run.code.empty() || run.code[0] != ')') previous = run.code;
        break;
      case kMerge:
        out += run.text;
        if (last) {
          out += "\x1B(B";
        } else {
          out += runs[i + 1].text;
          ++i;
        }
        break;
      case kSplit: {
        const std::size_t d = FirstDigit(run.text);
        out += run.text.substr(0, d);
        out += "\x1B(B";
        if (last) {
          out += run.text.substr(d);
        } else {
          const std::size_t e = LastDigit(run.text);
          out += run.text.substr(d, e - d + 1);
          runs[i + 1].text.insert(0, run.text.substr(e + 1));
          previous = "(B";
        }
        break;
      }
    }
  }
  text = std::move(out);
}

}  // namespace

void FieldTextTranslator::TranslateUtf82MarcOneSubfield(std::string_view sTag, std::string_view piece,
                                                        std::string& result, bool& changed, bool& error,
                                                        std::string& setCodes, std::string& scriptList) {
  const bool is880 = sTag == "880";
  ReversedText out;
  out.r.reserve(piece.size() + 16);
  // The set of each piece of the result, from its end; escapes are put in
  // when it is written out from its start.
  std::vector<SetRun> runs;
  std::string m;
  // Greek, Hebrew and Arabic marks waiting for their base, in the order met
  // walking backwards, each with its set code; written in front of the
  // base, nearest to it.
  struct ScriptMark {
    char octet;
    char code;
  };
  std::vector<ScriptMark> scriptMarks;
  auto putInFront = [&](std::string_view octets, char code) {
    out.PutInFront(octets);
    if (!runs.empty() && runs.back().code == code)
      runs.back().length += octets.size();
    else
      runs.push_back({code, octets.size()});
  };
  auto putMarksInFront = [&]() {
    for (const ScriptMark& s : scriptMarks) putInFront(std::string_view(&s.octet, 1), s.code);
    scriptMarks.clear();
    if (!marks_.Empty()) putInFront(marks_.Flush(true), '1');
  };
  std::size_t p = piece.size();
  while (p > 0) {
    // The character that covers position p: back over continuation octets.
    std::size_t start = p - 1;
    while (start > 0 && (static_cast<unsigned char>(piece[start]) & 0xC0) == 0x80) --start;
    std::size_t len = std::min(utf8::LeadLength(static_cast<unsigned char>(piece[start])), p - start);
    if (start + len < p) {
      // Stray continuation octets that no lead octet covers: each is kept
      // visible as a reference instead of being lost.
      for (std::size_t s = p; s-- > start + len;) {
        putInFront(Reference(piece.substr(s, 1)), '1');
        changed = error = true;
      }
    }
    if (start == 1 && piece[0] == kDelim && (!marks_.Empty() || !scriptMarks.empty())) {
      // Marks with no base in the subfield stay in its data, right after the
      // code: the delimiter and code are never written in another form.
      putMarksInFront();
    }
    const std::string_view ch = piece.substr(start, len);
    p = start;
    char code = '1';
    // An escape in the text would begin an escape sequence in MARC-8 and
    // take the text after it along: MARC-8 holds it only as a reference.
    if (ch == "\x1B" || !Utf8CharacterToMarc8(characterSetOut, ch, m, code)) {
      // A reference is Basic Latin text; the marks after the character in
      // UTF-8 go in front of its reference.
      error = changed = true;
      putInFront(Reference(ch), '1');
      putMarksInFront();
      continue;
    }
    if (m != ch) changed = true;
    if (code == '1' && IsMarc8MarkOctets(m)) {
      marks_.Collect(m, MarkClassList::kMarc8);
      continue;
    }
    if (m.size() == 1 && IsMarc8ScriptMark(code, static_cast<unsigned char>(m[0]))) {
      scriptMarks.push_back({m[0], code});
      continue;
    }
    if (is880) {
      if (!ContainsCode(setCodes, code)) {
        setCodes += ' ';
        setCodes += code;
        setCodes += ' ';
      }
      scriptList.insert(0, std::string{' ', code, ' '});
    }
    putInFront(m, code);
    putMarksInFront();
  }
  putMarksInFront();
  const std::string octets = out.Take();
  std::reverse(runs.begin(), runs.end());
  std::string text;
  text.reserve(octets.size() + 16);
  WriteWithEscapes(octets, runs, text);

  const std::size_t c = LastG0Escape(text);
  if (c != std::string::npos) {
    const std::string_view after = std::string_view(text).substr(c + 1);
    if (is880) {
      if (after.substr(0, 2) != "(B") text += "\x1B(B";
    } else if (text.find("\x1B$") == std::string::npos && text.find("\x1B(") == std::string::npos) {
      if (after.substr(0, 1) != "s") text += "\x1Bs";
    } else if (after.substr(0, 2) != "(B") {
      text += "\x1B(B";
    }
  }
  result = std::move(text);
}

void FieldTextTranslator::TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag,
                                                     std::string& sText, bool& bChanged, bool& bError) {
  marks_.Clear();
  if (sTag != "880" && IsPlainAsciiWithoutEmptySubfields(sText)) return;  // nothing would change
  std::string result;
  result.reserve(sText.size() + 16);
  std::string scriptList;
  std::string subfield;
  std::string_view rest = sText;
  while (!rest.empty()) {
    std::string_view prefix;
    while (!rest.empty() && rest[0] == kDelim) {
      // A subfield without text followed by another subfield is left out.
      prefix = rest.substr(0, std::min<std::size_t>(2, rest.size()));
      rest.remove_prefix(prefix.size());
    }
    std::size_t next = rest.find(kDelim);
    if (next == std::string_view::npos) next = rest.size();
    std::string piece;
    piece.reserve(prefix.size() + next);
    piece.append(prefix);
    piece.append(rest.substr(0, next));
    rest.remove_prefix(next);
    TranslateUtf82MarcOneSubfield(sTag, piece, subfield, bChanged, bError, sMarc8CharacterSetCodes, scriptList);
    if (sTag == "880") MinimizeEscapesIn880Subfield(subfield);
    result += subfield;
  }

  // Script identification in $6 of an 880 field.
  const std::string designators = ScriptDesignatorList(scriptList, "/");
  const std::size_t six = result.find("\x1F" "6");
  if (!designators.empty() && six != std::string::npos) {
    std::string script = designators.substr(1);
    script = script.substr(0, script.find('/'));
    script = (script == "(3" || script == "(2") ? "/" + script + "/r" : "/" + script;
    const std::size_t textStart = six + 2;
    std::size_t textEnd = result.find(kDelim, textStart);
    if (textEnd == std::string::npos) textEnd = result.size();
    std::string linkage = result.substr(textStart, textEnd - textStart);
    linkage = linkage.substr(0, linkage.find('/'));
    result = result.substr(0, textStart) + linkage + script + result.substr(textEnd);
  }
  sText = std::move(result);
}

}  // namespace tamsel
