// Every character that Unicode assigns in the Basic Multilingual Plane, one
// to a subfield, along the road of a run's record: a UTF-8 record loaded
// (and so decomposed), written, loaded again, and written in MARC-8, which
// this program and a reader built only on the code tables read back. A
// character changes only by its documented substitute, no subfield changes
// its code or goes missing, and nothing crosses a delimiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "charsets/combining_marks.h"
#include "charsets/decomposition.h"
#include "charsets/utf8_octets.h"
#include "charsets/utf8_to_marc8.h"
#include "iso2709_fields.h"
#include "lc_marc8_reader.h"
#include "marc/iso2709_writer.h"
#include "marc/utf8_marc_record.h"
#include "test_octets.h"

namespace tamsel {
namespace {

using testing::RawRecord;
using testing::SplitRecords;
using testing::ToHex;

// What the scan needs of UnicodeData.txt: the code points of the plane it
// lists, its ranges included, without the surrogates (no UTF-8 form) and the
// delimiter and terminators (structure, never text); and, for canonical
// equivalence, the combining classes and canonical decompositions.
struct UnicodeData {
  std::vector<char32_t> assigned;
  std::unordered_map<char32_t, int> combiningClass;
  std::unordered_map<char32_t, std::u32string> decomposition;
};

UnicodeData ReadUnicodeData() {
  std::ifstream in(std::string(TAMSEL_SHARED_DATA) + "/unicode/UnicodeData.txt");
  UnicodeData data;
  std::string line;
  char32_t rangeFirst = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string part; std::getline(fields, part, ';');) f.push_back(part);
    if (f.size() < 6) continue;
    const char32_t cp = static_cast<char32_t>(std::stoul(f[0], nullptr, 16));
    if (cp > 0xFFFF) break;
    if (f[3] != "0") data.combiningClass[cp] = std::stoi(f[3]);
    if (!f[5].empty() && f[5][0] != '<') {
      std::u32string& d = data.decomposition[cp];
      std::stringstream parts(f[5]);
      for (std::string hex; parts >> hex;) d.push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
    }
    if (f[1].find(", First>") != std::string::npos) {
      rangeFirst = cp;
      continue;
    }
    const char32_t first = f[1].find(", Last>") != std::string::npos ? rangeFirst : cp;
    for (char32_t c = first; c <= cp && f[2] != "Cs"; ++c)
      if (c != 0x1D && c != 0x1E && c != 0x1F) data.assigned.push_back(c);
  }
  return data;
}

// Normalization form D of a UTF-8 text (the Hangul syllables left whole,
// which no substitute touches).
std::u32string Nfd(const UnicodeData& data, const std::string& text) {
  std::u32string out;
  auto decompose = [&](auto&& self, char32_t cp) -> void {
    const auto d = data.decomposition.find(cp);
    if (d == data.decomposition.end()) {
      out.push_back(cp);
      return;
    }
    for (char32_t c : d->second) self(self, c);
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view ch = utf8::CharAt(text, at);
    at += ch.size();
    decompose(decompose, ch.size() == 1 ? static_cast<unsigned char>(ch[0]) : utf8::DecodeChar(ch));
  }
  auto cls = [&](char32_t cp) {
    const auto c = data.combiningClass.find(cp);
    return c == data.combiningClass.end() ? 0 : c->second;
  };
  for (std::size_t i = 0; i < out.size();) {
    std::size_t j = i;
    while (j < out.size() && cls(out[j]) > 0) ++j;
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j),
                     [&](char32_t a, char32_t b) { return cls(a) < cls(b); });
    i = j > i ? j : i + 1;
  }
  return out;
}

// The characters whose documented substitute is not canonically the same
// character: each is one that MARC-8 cannot hold. The record core holds the
// right half ring as the alif, and the decomposition gives the listed
// private-use characters as standard ones.
bool MayBecomeAnotherCharacter(char32_t cp) {
  static constexpr char32_t kListed[] = {
      0x0096, 0x0097, 0x0099, 0x00A0, 0x00AD, 0x00BC, 0x00BD, 0x00BE, 0x0132, 0x0133, 0x013F, 0x0140,
      0x0149, 0x02BE, 0x1E06, 0x1E07, 0x1E0E, 0x1E0F, 0x1E34, 0x1E35, 0x1E3A, 0x1E3B, 0x1E48, 0x1E49,
      0x1E5E, 0x1E5F, 0x1E6E, 0x1E6F, 0x1E94, 0x1E95, 0x1E96, 0x1E9A, 0x2010, 0x2011, 0x2012, 0x2013,
      0x2014, 0x2015, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x201F, 0x2026, 0x2122};
  return std::find(std::begin(kListed), std::end(kListed), cp) != std::end(kListed) ||
         (cp >= 0xE000 && cp <= 0xF8FF);
}

struct Scanned {
  char32_t cp;
  char code;
  std::string text;      // as keyed
  std::string expected;  // as the UTF-8 record holds it
  std::string back;      // as this program reads its MARC-8 form back
  std::string lc;        // as the code tables read that form
};

// What the decomposition after input may make of one character that ends
// its subfield: a double mark stays as keyed, with no letter after it to
// take a right half; anything else becomes what its table row says.
std::string Substitute(const std::string& ch) {
  if (ch == "\xCD\xA0" || ch == "\xCD\xA1") return ch;
  if (ch == "\xCA\xBE") return "\xCA\xBC";  // a record holds the right half ring as the alif
  std::string out;
  SubstituteUtf8Char(ch, out);
  return out;
}

// The characters that MARC-8 lacks are written as numeric references, which
// this program reads back as the character (a control character excepted)
// and the code tables leave as they are; the marks of such a character stand
// in front of its reference, where the code tables give them to the "&".
// The directional marks have no MARC-8 form and go. The code tables read the
// first halves of the ligature and the double tilde as the double marks.
std::string Marc8Form(const std::string& text, bool codeTables) {
  std::string out, marc8;
  std::size_t reference = std::string::npos;  // where the last reference's marks go
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view ch = utf8::CharAt(text, at);
    at += ch.size();
    char set = '1';
    const char32_t cp = ch.size() == 1 ? static_cast<unsigned char>(ch[0]) : utf8::DecodeChar(ch);
    // The escape is written as a reference too, never as itself.
    const bool held = cp != 0x1B && Utf8CharacterToMarc8(CharacterSet::kMarc8, ch, marc8, set);
    const bool mark = held && set == '1' && marc8.size() == 1 && IsMarc8CombiningOctet(static_cast<unsigned char>(marc8[0]));
    if (held && marc8.empty()) continue;
    if (mark && codeTables && reference != std::string::npos) {
      const std::string_view read = cp == 0xFE20 ? "\xCD\xA1" : cp == 0xFE22 ? "\xCD\xA0" : ch;
      out.insert(reference, read);
      reference += read.size();
      continue;
    }
    reference = std::string::npos;
    if (held || (!codeTables && cp >= 0x20)) {
      out += codeTables && cp == 0xFE20 ? "\xCD\xA1" : codeTables && cp == 0xFE22 ? "\xCD\xA0" : std::string(ch);
    } else {
      char digits[16];
      std::snprintf(digits, sizeof digits, "&#x%04x;", static_cast<unsigned>(cp));
      reference = out.size() + 1;
      out += digits;
    }
  }
  return out;
}

// A subfield's text loses its blanks at both ends.
std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::vector<Scanned> Layout(const std::vector<char32_t>& cps) {
  static constexpr std::string_view kCodes = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<Scanned> all;
  for (const char32_t cp : cps) {
    const std::string ch = utf8::FromCodePoint(cp);
    const std::string substitute = Substitute(ch);
    // Alone in its subfield, where a mark has no base and a double mark
    // ends the subfield; not where that leaves the subfield without text
    // (a blank, a character whose substitute is nothing, or one that MARC-8
    // leaves out), which is not written.
    if (!Trimmed(substitute).empty() && !Marc8Form(Trimmed(substitute), false).empty())
      all.push_back({cp, 0, ch, Trimmed(substitute), {}, {}});
    // After a letter.
    all.push_back({cp, 0, "x" + ch, Trimmed("x" + substitute), {}, {}});
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i].code = kCodes[i % kCodes.size()];
    all[i].back = Marc8Form(all[i].expected, false);
    all[i].lc = Marc8Form(all[i].expected, true);
  }
  return all;
}

constexpr std::size_t kSubfieldsPerField = 300;
constexpr std::size_t kFieldsPerRecord = 20;

std::string BuildRecord(const std::vector<Scanned>& all, std::size_t from, std::size_t to) {
  iso2709::RecordWriter writer;
  writer.AddField("001", "", "scan" + std::to_string(from));
  writer.AddField("008", "", "990115s1999    xx            000 0 und d");
  for (std::size_t f = from; f < to; f += kSubfieldsPerField) {
    std::string text;
    for (std::size_t i = f; i < std::min(to, f + kSubfieldsPerField); ++i) {
      text += '\x1F';
      text += all[i].code;
      text += all[i].text;
    }
    EXPECT_TRUE(writer.AddField("500", "  ", text)) << writer.Error();
  }
  const std::string record = writer.Finish("00000nam a2200000 a 4500");
  EXPECT_FALSE(record.empty()) << writer.Error();
  return record;
}

struct Subfield {
  char code;
  std::string text;
};

// The subfields of each 500 field of a written record, read as they stand
// or, for a MARC-8 record, by the reader built on the code tables.
std::vector<std::vector<Subfield>> SubfieldsOf(const std::string& iso, bool codeTables = false) {
  std::vector<std::vector<Subfield>> fields;
  for (const RawRecord& r : SplitRecords(iso)) {
    for (const auto& f : r.fields) {
      if (f.tag != "500") continue;
      const std::string text = codeTables ? testing::ReadMarc8WithLcTables(f.text) : f.text;
      std::vector<Subfield>& out = fields.emplace_back();
      for (std::size_t at = text.find('\x1F'); at != std::string::npos;) {
        const std::size_t next = text.find('\x1F', at + 1);
        const std::string piece = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        out.push_back({piece.empty() ? '\0' : piece[0], piece.empty() ? "" : piece.substr(1)});
        at = next;
      }
    }
  }
  return fields;
}

// The text with each run of marks in the order of their classes (the order
// kept within a class): MARC-8 writes them so, and a canonically equivalent
// text reads the same.
std::string CanonicalOrder(const std::string& text) {
  std::vector<std::pair<int, std::string_view>> marks;
  std::string out;
  auto flush = [&] {
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : marks) out += m.second;
    marks.clear();
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view ch = utf8::CharAt(text, at);
    at += ch.size();
    const int markClass = Utf8MarkClass(ch);
    if (markClass > 0) {
      marks.emplace_back(markClass, ch);
      continue;
    }
    flush();
    out += ch;
  }
  flush();
  return out;
}

std::string Named(const Scanned& s) {
  char cp[16];
  std::snprintf(cp, sizeof cp, "U+%04X", static_cast<unsigned>(s.cp));
  return std::string(cp) + " keyed " + ToHex(s.text);
}

// Compares the fields read with the subfields scanned into them [from, to):
// their codes one for one and, unless `want` is null, their texts (in
// canonical order where MARC-8 stood between). A few faults are shown.
void Compare(const std::vector<Scanned>& scanned, std::size_t from, std::size_t to,
             const std::vector<std::vector<Subfield>>& fields, std::string Scanned::*want, const char* road,
             int& shown) {
  const std::size_t fieldCount = (to - from + kSubfieldsPerField - 1) / kSubfieldsPerField;
  ASSERT_EQ(fields.size(), fieldCount) << road;
  for (std::size_t k = 0; k < fieldCount; ++k) {
    const std::size_t first = from + k * kSubfieldsPerField;
    const std::size_t count = std::min(to, first + kSubfieldsPerField) - first;
    const std::vector<Subfield>& read = fields[k];
    std::size_t i = 0;
    while (i < std::min(count, read.size()) && read[i].code == scanned[first + i].code) ++i;
    if (i < count || read.size() != count) {
      // Where the subfields part, at that character or the one before.
      if (++shown <= 40)
        ADD_FAILURE() << road << ": " << read.size() << " subfields for " << count << ", parted at "
                      << Named(scanned[first + std::min(i, count - 1)]) << " after "
                      << Named(scanned[first + (i > 0 ? i - 1 : 0)]);
      continue;
    }
    if (want == nullptr) continue;
    const bool canonical = want != &Scanned::expected;
    for (i = 0; i < count; ++i) {
      const Scanned& s = scanned[first + i];
      if (read[i].text == s.*want || (canonical && CanonicalOrder(read[i].text) == CanonicalOrder(s.*want)))
        continue;
      if (++shown <= 40)
        ADD_FAILURE() << road << ": " << Named(s) << " gave $" << read[i].code << " " << ToHex(read[i].text)
                      << ", wanted " << ToHex(s.*want);
    }
  }
}

void Prepare(Utf8MarcRecordClass& r) {
  r.SetTestSubfieldOrder(false);
  r.SetRemoveDuplicative035Fields(false);
}

TEST(EveryBmpCharacter, KeepsItsSubfieldThroughLoadWriteAndMarc8) {
  const UnicodeData data = ReadUnicodeData();
  ASSERT_GT(data.assigned.size(), 60000u) << "UnicodeData.txt not read";
  const std::vector<Scanned> all = Layout(data.assigned);
  int shown = 0;
  // What the decomposition may give: the character itself, a canonically
  // equivalent text, or a documented substitute.
  for (const Scanned& s : all) {
    if (Trimmed(s.text) == s.expected || MayBecomeAnotherCharacter(s.cp) ||
        Nfd(data, s.text) == Nfd(data, s.expected))
      continue;
    if (++shown <= 40) ADD_FAILURE() << Named(s) << " becomes " << ToHex(s.expected) << ", another character";
  }
  const std::size_t perRecord = kSubfieldsPerField * kFieldsPerRecord;
  for (std::size_t from = 0; from < all.size(); from += perRecord) {
    const std::size_t to = std::min(all.size(), from + perRecord);
    const std::string keyed = BuildRecord(all, from, to);
    ASSERT_FALSE(keyed.empty());

    Utf8MarcRecordClass record;
    Prepare(record);
    record.SetMarcRecordIn(keyed);
    const std::string utf8 = record.MarcRecordOut();
    Compare(all, from, to, SubfieldsOf(utf8), &Scanned::expected, "UTF-8", shown);

    // The record read again is what was written: nothing is decomposed twice.
    Utf8MarcRecordClass again;
    Prepare(again);
    again.SetMarcRecordIn(utf8);
    EXPECT_FALSE(again.CharactersDecomposed());
    EXPECT_EQ(again.MarcRecordOut(), utf8);

    record.SetCharacterSetOut("M");
    const std::string marc8 = record.MarcRecordOut();
    ASSERT_FALSE(marc8.empty()) << record.MarcRecordOutError();
    Compare(all, from, to, SubfieldsOf(marc8), nullptr, "MARC-8", shown);
    Compare(all, from, to, SubfieldsOf(marc8, true), &Scanned::lc, "MARC-8 code tables", shown);

    Utf8MarcRecordClass back;
    Prepare(back);
    back.SetMarcRecordIn(marc8);
    Compare(all, from, to, SubfieldsOf(back.MarcRecordOut()), &Scanned::back, "MARC-8 read back", shown);
  }
  EXPECT_LE(shown, 40) << shown << " faults in all";
}

}  // namespace
}  // namespace tamsel
