// Windows-1252 display text. Both walks run from the end of the text to its
// start and change it in place, so that a change never moves the octets
// still to be visited and converted text is never converted again.
#include "encodings/windows1252_display.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chardata/marc8_escape.h"
#include "chardata/utf8_append.h"
#include "chardata/utf8_char.h"
#include "chardata/utf8_sequence.h"
#include "charsets/field_translator.h"
#include "charsets/marc8_field_pieces.h"
#include "charsets/marc8_to_unicode.h"
#include "charsets/windows1252.h"
#include "charsets/windows_code_pages.h"
#include "encodings/windows1252_display_tables.h"
#include "marc/utf8_marc_record.h"

namespace tamsel {

namespace {

using namespace msoft_display;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The delimiter at p (0-based) shown as " |" code " ".
void ShowDelimiter(std::string& t, std::size_t p) {
  t[p] = '|';
  if (p + 2 < t.size()) {
    if (t[p + 2] != ' ') t.insert(p + 2, 1, ' ');
  } else {
    t.push_back(' ');
  }
  if (p > 0 && t[p - 1] != ' ') t.insert(p, 1, ' ');
}

// The code page 1252 octet of a well-formed UTF-8 character, or 0.
unsigned char Windows1252OctetOfCharacter(std::string_view ch) {
  if (Utf8WellFormedLength(ch, 0) != ch.size()) return 0;
  return Windows1252OctetOf(Utf8Decode(ch));
}

// A character other than ASCII as UTF-8 text shows it in the flavour's
// column (`windows1252Column` for flavours 1 and 9), when its mark does not
// make a 1252 letter with the letter before, written in code page 1252:
// the other column's texts are ASCII and characters of Latin-1.
std::string ShownIn1252(std::string_view ch, bool windows1252Column, std::string_view unmatched) {
  if (const auto named = NamedDisplay(ch, windows1252Column))
    return windows1252Column ? std::string(*named) : Utf8ToWindows1252(*named);
  if (const unsigned char octet = Windows1252OctetOfCharacter(ch)) return std::string(1, static_cast<char>(octet));
  return std::string(unmatched);
}

// 8-bit text whose escapes name other sets, made ready for the walk: the
// sets hold where the field translation reads them; octets read in the
// Latin sets stay as they are, each character of another set is read as
// the field translation reads it and becomes one stand-in octet, shown as
// UTF-8 text shows that character; the escape sequences go. An escape that
// names no set is no character: it is unmatched.
struct OtherSets {
  std::string text;
  std::vector<std::pair<std::size_t, std::string>> shown;  // stand-ins by position
};

constexpr char kStandIn = '\x1B';

OtherSets ReadOtherSets(std::string_view t, CharacterSet set, bool windows1252Column, std::string_view unmatched) {
  OtherSets out;
  out.text.reserve(t.size());
  auto standIn = [&out](std::string shown) {
    out.shown.emplace_back(out.text.size(), std::move(shown));
    out.text.push_back(kStandIn);
  };
  FieldTextTranslator translator;
  translator.characterSetIn = set;
  std::string utf8;
  for (Marc8FieldPieces pieces(t);; pieces.Next()) {
    const std::string_view piece = pieces.Piece();
    if (Marc8BasicLatinBelow80(pieces.G0()) && Marc8ExtendedLatinFrom80(pieces.G1())) {
      for (char c : piece) {
        if (c == kStandIn)
          standIn(std::string(unmatched));
        else
          out.text.push_back(c);
      }
    } else {
      for (std::size_t from = 0; from < piece.size();) {
        const std::size_t esc = std::min(piece.find(kStandIn, from), piece.size());
        utf8.assign(piece.substr(from, esc - from));
        bool changed = false, error = false;
        translator.TranslateMarc2Utf8Text(pieces.G0(), pieces.G1(), "", utf8, changed, error);
        for (std::size_t i = 0; i < utf8.size();) {
          const std::size_t n = std::max<std::size_t>(1, Utf8CharOctetsPresent(utf8, i));
          const std::string_view ch = std::string_view(utf8).substr(i, n);
          i += n;
          if (static_cast<unsigned char>(ch[0]) < 0x80)
            out.text.push_back(ch[0]);
          else
            standIn(ShownIn1252(ch, windows1252Column, unmatched));
        }
        if (esc < piece.size()) standIn(std::string(unmatched));
        from = esc + 1;
      }
    }
    if (pieces.Last()) break;
  }
  return out;
}

// 8-bit text in the record's set. In MARC-8 proper (not "O" or "V") 0xC0 to
// 0xC8 are MARC-8's own signs. Characters of other sets show in the
// flavour's column, as the record held in UTF-8 shows them; in MARC-8
// proper so do those of extended Latin outside flavours 1 and 9 (the soft
// sign is a plain apostrophe there, the ligatures spelled).
void EightBit(std::string& t, int flavor, std::string_view unmatched, CharacterSet set) {
  const bool marc8Specials = set == CharacterSet::kMarc8;
  const bool latinInUtf8Column = marc8Specials && flavor != 1 && flavor != 9;
  std::string latin;  // one character of extended Latin, in UTF-8
  OtherSets other;
  if (t.find(kMarc8Escape) != std::string::npos) {
    other = ReadOtherSets(t, set, flavor == 1 || flavor == 9, unmatched);
    t = std::move(other.text);
  }
  std::size_t next = other.shown.size();  // stand-ins still to come, from the end
  std::size_t standInAt = std::string::npos;
  for (std::size_t p = t.size(); p-- > 0;) {
    if (next > 0 && other.shown[next - 1].first == p) {
      --next;
      t.replace(p, 1, other.shown[next].second);
      standInAt = p;
      continue;
    }
    const auto c = static_cast<unsigned char>(t[p]);
    if (c == 0x1F) {
      ShowDelimiter(t, p);
      continue;
    }
    if (c < 0x80) continue;
    const int mark = MarkOfOctet(c);
    if (mark >= 0) {
      // A mark before a character of another set makes no 1252 letter.
      const bool letterAfter = p + 1 < t.size() && p + 1 != standInAt && IsAsciiLetter(t[p + 1]);
      const unsigned char composed = letterAfter ? Combined(mark, t[p + 1]) : 0;
      if (composed != 0)
        t.replace(p, 2, 1, static_cast<char>(composed));
      else
        t.replace(p, 1, unmatched);
      continue;
    }
    const auto display = OctetDisplay(c, marc8Specials);
    if (latinInUtf8Column && display) {
      // Only where the octet shows in flavours 1 and 9 as the character
      // MARC-8 reads in it: the codes of the single-byte variants keep
      // their own display.
      if (const char32_t cp = Marc8OctetToCodePoint(Marc8Set::kLatin, c, false)) {
        latin.clear();
        AppendUtf8(latin, cp);
        if (ShownIn1252(latin, true, unmatched) == *display) {
          t.replace(p, 1, ShownIn1252(latin, false, unmatched));
          continue;
        }
      }
    }
    t.replace(p, 1, display ? *display : unmatched);
  }
}

// The octets of the character that starts at q: as many as its lead octet
// announces when they are all there, else the lead octet alone.
std::size_t CharacterOctets(const std::string& t, std::size_t q) {
  const int want = Utf8CharClass::Utf8LeadOctets(static_cast<unsigned char>(t[q]));
  int n = 1;
  while (n < want && q + n < t.size() && (static_cast<unsigned char>(t[q + n]) & 0xC0) == 0x80) ++n;
  return n == want ? static_cast<std::size_t>(n) : 1;
}

void Utf8Text(std::string& t, int flavor, std::string_view unmatched) {
  const bool windows1252 = flavor == 1 || flavor == 9;
  long p = static_cast<long>(t.size());  // 1-based position of the octet to look at
  while (p >= 1) {
    const auto q = static_cast<std::size_t>(Utf8CharClass::Utf8CharFindFirstOctet(t, static_cast<int>(p)) - 1);
    const auto lead = static_cast<unsigned char>(t[q]);
    p = static_cast<long>(q);  // the octet before this character, 1-based
    if (lead == 0x1F) {
      ShowDelimiter(t, q);
      continue;
    }
    if (lead < 0x80) continue;
    const std::size_t n = CharacterOctets(t, q);
    const std::string_view ch = std::string_view(t).substr(q, n);
    if (const auto named = NamedDisplay(ch, windows1252)) {
      t.replace(q, n, *named);
      continue;
    }
    // A loaded record holds its letters decomposed: a letter and its mark
    // are one character of code page 1252, shown as the MARC-8 record shows
    // it (S with caron keeps its caron in the UTF-8 flavours too).
    // A subfield code is no letter a mark can take.
    const int mark = MarkOfCharacter(ch);
    if (mark >= 0 && q > 0 && IsAsciiLetter(t[q - 1]) && !(q >= 2 && t[q - 2] == '\x1F')) {
      if (const unsigned char composed = Combined(mark, t[q - 1])) {
        std::string letter;
        if (windows1252)
          letter.assign(1, static_cast<char>(composed));
        else
          AppendUtf8(letter, Windows1252CodePointOf(composed));
        t.replace(q - 1, n + 1, letter);
        p = static_cast<long>(q) - 1;
        continue;
      }
    }
    // Any other character that code page 1252 holds is its own octet there;
    // the UTF-8 flavours keep it as it stands.
    if (const unsigned char octet = Windows1252OctetOfCharacter(ch)) {
      if (windows1252) t.replace(q, n, 1, static_cast<char>(octet));
      continue;
    }
    t.replace(q, n, unmatched);
  }
}

}  // namespace

std::string Marc2MsoftAscii(const Utf8MarcRecordClass& record, std::string_view sIn, int sFlavor) {
  std::string t(sIn);
  const std::string_view unmatched =
      sFlavor == 2 || sFlavor == 9 ? std::string_view(&kUnmatchedMarker, 1) : std::string_view();
  if (record.Utf8Output())
    Utf8Text(t, sFlavor, unmatched);
  else
    EightBit(t, sFlavor, unmatched, record.OutputSet());
  return t;
}

}  // namespace tamsel
