// Octet tables of the single-byte variants and their application to texts.
#include "charsets/byte_translation.h"

#include "chardata/marc8_escape.h"
#include "charsets/marc8_field_pieces.h"
#include "charsets/marc8_to_unicode.h"
#include "charsets/named_characters.h"
#include "charsets/windows1252.h"

namespace tamsel {

namespace {

constexpr char kEsc = kMarc8Escape;
constexpr char kDelim = '\x1F';
constexpr std::string_view kVGreek = "\xAF\xBE\xBF";
constexpr std::string_view kVSuperscripts = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
constexpr std::string_view kVSubscripts = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";
constexpr std::string_view kScriptChars = "0123456789+-()";

const char* const kDirectionNames[] = {"M2O", "M2V", "O2M", "O2V", "V2M", "V2O"};

// The "V" octet of a character of a Greek-symbol, superscript or subscript
// piece; 0 when "V" has none. A blank is a blank in every set.
char VariantOctet(char designator, char c) {
  if (c == ' ') return ' ';
  if (designator == 'g') {
    if (c >= 'a' && c <= 'c') return kVGreek[static_cast<std::size_t>(c - 'a')];
    return 0;
  }
  std::size_t at = kScriptChars.find(c);
  if (at == std::string_view::npos) return 0;
  return designator == 'b' ? kVSubscripts[at] : kVSuperscripts[at];
}

}  // namespace

void ByteTranslation::Clear() {
  flags_.fill(false);
  for (auto& r : replacements_) r.clear();
}

void ByteTranslation::Mark(unsigned char octet, std::string replacement) {
  flags_[octet] = true;
  replacements_[octet] = std::move(replacement);
}

void ByteTranslation::SetUpLatin1ToMarc8() {
  direction_ = "L2M";
  Clear();
}

void ByteTranslation::SetUpTranslation(int& Translation) {
  if (Translation < 0 || Translation > 5) return;
  if (direction_ == kDirectionNames[Translation]) return;
  direction_ = kDirectionNames[Translation];
  Clear();
  const std::string esc(1, kEsc);
  auto vToM = [&] {
    Mark(0x90, "\xC0");
    Mark(0xA0, "\xC1");
    for (unsigned char o = 0x92; o <= 0x96; ++o) Mark(o, std::string(1, static_cast<char>(0xC2 + (o - 0x92))));
    for (std::size_t i = 0; i < 3; ++i)
      Mark(static_cast<unsigned char>(kVGreek[i]), esc + "g" + static_cast<char>('a' + i) + esc + "s");
    for (std::size_t i = 0; i < kScriptChars.size(); ++i) {
      Mark(static_cast<unsigned char>(kVSuperscripts[i]), esc + "p" + kScriptChars[i] + esc + "s");
      Mark(static_cast<unsigned char>(kVSubscripts[i]), esc + "b" + kScriptChars[i] + esc + "s");
    }
  };
  auto specialsToV = [&] {
    Mark(0xC0, "\x90");
    for (unsigned char o = 0xC2; o <= 0xC6; ++o) Mark(o, std::string(1, static_cast<char>(0x92 + (o - 0xC2))));
  };
  switch (Translation) {
    case kM2O:
      Mark(0xC1, "\xBE");
      break;
    case kO2M:
      Mark(0xBE, NamedCharacterForOutput(NamedCharacter::kLScript, characterSetOut));
      break;
    case kM2V:
      specialsToV();
      Mark(0xC1, "\xA0");
      break;
    case kO2V:
      specialsToV();
      Mark(0xBE, "\xA0");
      break;
    case kV2M:
      vToM();
      break;
    case kV2O:
      vToM();
      Mark(0xA0, "\xBE");
      break;
    default:
      break;
  }
}

void ByteTranslation::ApplyOctets(std::string_view text, std::string& out, bool& changed) const {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c != 0 && flags_[c]) {
      out += replacements_[c];
      changed = true;
    } else {
      out.push_back(ch);
    }
  }
}

void ByteTranslation::TranslateTextWithTable(std::string& text, bool& changed) const {
  if (direction_ == "L2M") {
    std::string out = MsoftAscii2Marc(text, false, characterSetOut);
    if (out != text) {
      changed = true;
      text = std::move(out);
    }
    return;
  }
  const bool toV = direction_ == "M2V" || direction_ == "O2V";
  if (!toV && direction_ != "V2M" && direction_ != "V2O" && direction_ != "M2O" && direction_ != "O2M") return;
  std::string out;
  out.reserve(text.size() + 8);
  bool any = false;
  const std::string_view t = text;
  if (FindMarc8Escape(t) == std::string_view::npos) {
    ApplyOctets(t, out, any);
  } else {
    TranslatePieces(t, toV, out, any);
  }
  if (any) {
    changed = true;
    text = std::move(out);
  }
}

// The sets hold where the field translation reads them. Only octets read in
// Latin go through the table: those from 80 up where G1 is extended Latin
// (the octets below 80 have no entries). Text in another set keeps its
// octets. Towards "V", the Greek-symbol, superscript and subscript pieces
// become "V" octets and lose their escapes; every other escape stays,
// except one back to Basic Latin that a reader of the result no longer
// needs.
void ByteTranslation::TranslatePieces(std::string_view t, bool toV, std::string& out, bool& any) const {
  static const std::string kDefault = "s";
  std::string outG0 = kDefault, outG1 = kDefault;  // as a reader of the result has them
  bool afterEscape = false;                        // the result ends in an escape sequence
  auto writeSequence = [&](std::string_view sequence) {
    const std::string_view designation = sequence.substr(1);
    if (toV) {
      const Marc8SetChange change = ReadMarc8SetChange(designation);
      const bool g0Only = change.g0 && !change.g1;
      if (g0Only && (change.code == "g" || change.code == "b" || change.code == "p")) return;
      if (g0Only && change.code == kDefault && outG0 == kDefault && Marc8ExtendedLatinFrom80(outG1)) return;
    }
    out += sequence;
    ApplyMarc8Designation(designation, outG0, outG1);
    afterEscape = true;
  };
  std::size_t copied = 0;
  for (Marc8FieldPieces pieces(t);; pieces.Next()) {
    const std::string& g0 = pieces.G0();
    const std::string& g1 = pieces.G1();
    if (pieces.Offset() > copied) writeSequence(t.substr(copied, pieces.Offset() - copied));
    const std::string_view p = pieces.Piece();
    const bool latinFrom80 = Marc8ExtendedLatinFrom80(g1);
    const char script = toV && (g0 == "g" || g0 == "b" || g0 == "p") ? g0[0] : 0;
    if (script != 0) any = true;  // a script piece changes, even an empty one
    for (std::size_t i = 0; i < p.size(); ++i) {
      const char ch = p[i];
      const auto c = static_cast<unsigned char>(ch);
      if (c == static_cast<unsigned char>(kDelim)) {
        // A reader of the result starts the subfield in the default sets,
        // unless an escape sequence stands right before the delimiter.
        if (!afterEscape) outG0 = outG1 = kDefault;
        out.push_back(ch);
        if (i + 1 < p.size()) out.push_back(p[++i]);  // the code
      } else if (c >= 0x80 && latinFrom80 && flags_[c]) {
        const std::string& replacement = replacements_[c];
        out += replacement;
        any = true;
        // A replacement that names other sets ends in Basic Latin: the
        // piece's own sets are named again for the text after it, unless a
        // delimiter (which starts in the default sets) or nothing follows.
        const std::size_t next = pieces.Offset() + i + 1;
        if (replacement.find(kEsc) != std::string::npos && g0 != kDefault && next < t.size() && t[next] != kDelim) {
          std::string r0 = kDefault, r1 = kDefault;
          NameMarc8Sets(r0, r1, g0, g1, out);
        }
      } else if (script != 0 && c < 0x80) {
        if (const char v = VariantOctet(script, ch)) out.push_back(v);
      } else {
        out.push_back(ch);
      }
      afterEscape = false;
    }
    copied = pieces.Offset() + p.size();
    if (pieces.Last()) break;
  }
  if (copied < t.size()) writeSequence(t.substr(copied));  // an escape sequence that ends the text
}

void ByteTranslation::Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged) const {
  TranslateTextWithTable(sPiece, bChanged);
}

void ByteTranslation::Translate880FieldWithTable(std::string& text, bool& changed) const {
  const std::size_t first = FindMarc8Escape(text);
  if (first == std::string::npos) {
    TranslateTextWithTable(text, changed);
    return;
  }
  bool pieceChanged = false;
  std::string result = text.substr(0, first);
  Translate880FieldTranslateThePiece(result, pieceChanged);
  for (std::size_t at = first; at < text.size();) {
    std::size_t next = FindMarc8Escape(text, at + 1);
    if (next == std::string::npos) next = text.size();
    const char designator = text[at + 1];
    // Latin after ESC ( B is Latin like the rest.
    const bool latinB = designator == '(' && text[at + 2] == 'B';
    const std::size_t pieceStart = at + 2 + (latinB ? 1 : 0);
    std::string piece = text.substr(pieceStart, next - pieceStart);
    if (latinB || designator == 'p' || designator == 's' || designator == 'g' || designator == 'b')
      Translate880FieldTranslateThePiece(piece, pieceChanged);
    result += text.substr(at, pieceStart - at);
    result += piece;
    at = next;
  }
  if (result != text) {
    changed = true;
    text = std::move(result);
  }
}

std::string ScriptDesignatorList(std::string_view codes, std::string_view separator) {
  std::string out;
  std::size_t at = 0;
  while (at <= codes.size() && !codes.empty()) {
    std::size_t blank = codes.find(' ', at);
    if (blank == std::string_view::npos) blank = codes.size();
    const std::string_view token = codes.substr(at, blank - at);
    at = blank + 1;
    if (std::string_view("1234sgbp").find(token) != std::string_view::npos) {
      // Latin and the sets reached by one-character escapes need none.
    } else if (std::string_view("56789").find(token) != std::string_view::npos) {
      static constexpr const char* kDesignators[] = {"(2", "(N", "(3", "(S", "$1"};
      out += separator;
      out += kDesignators[token[0] - '5'];
    } else if (token.size() == 2) {
      out += separator;
      out += token;
    }
    if (blank == codes.size()) break;
  }
  return out;
}

void ReplaceEveryOccurrence(std::string& text, std::string_view find, std::string_view replacement, bool& changed) {
  if (find.empty() || replacement.find(find) != std::string_view::npos) return;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find)) {
    text.replace(at, find.size(), replacement);
    changed = true;
  }
}

}  // namespace tamsel
