// Octet tables of the single-byte variants and their application to texts.
#include "charsets/byte_translation.h"

#include "chardata/marc8_escape.h"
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
// piece; 0 when "V" has none.
char VariantOctet(char designator, char c) {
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

bool ByteTranslation::Piecewise() const {
  return direction_ == "M2V" || direction_ == "O2V" || direction_ == "M2O" || direction_ == "O2M";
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
  if (direction_ == "V2M" || direction_ == "V2O") {
    bool any = false;
    std::string out;
    out.reserve(text.size() + 8);
    ApplyOctets(text, out, any);
    if (any) {
      changed = true;
      text = std::move(out);
    }
    return;
  }
  if (!Piecewise()) return;
  // Piece by piece: Latin text goes through the table; Greek-symbol,
  // superscript and subscript pieces become "V" octets (for "V" output);
  // pieces in other sets keep their escapes and octets.
  const bool toV = direction_ == "M2V" || direction_ == "O2V";
  std::string out;
  out.reserve(text.size() + 8);
  bool any = false;
  bool inOtherSet = false;  // a kept escape to another set is in force
  std::string_view rest = text;
  while (true) {
    // An escape that starts no known sequence is an octet of the piece it
    // stands in, kept as it is.
    const std::size_t esc = FindMarc8Escape(rest);
    if (esc == std::string_view::npos) break;
    ApplyOctets(rest.substr(0, esc), out, any);
    const std::string_view designator = rest.substr(esc + 1, Marc8DesignationLength(rest, esc));
    std::string_view after = rest.substr(esc + 1 + designator.size());
    std::size_t pieceEnd = FindMarc8Escape(after);
    if (pieceEnd == std::string_view::npos) pieceEnd = after.size();
    std::string_view piece = after.substr(0, pieceEnd);
    const std::size_t delim = piece.find(kDelim);
    // A delimiter ends the piece; what follows it is read as Latin again.
    if (delim != std::string_view::npos) piece = piece.substr(0, delim);
    const bool latin = designator == "s" || designator == "(B";
    const bool script = designator == "g" || designator == "b" || designator == "p";
    if (latin) {
      if (inOtherSet || !toV) {
        out += kEsc;
        out += designator;
      }
      inOtherSet = false;
      ApplyOctets(piece, out, any);
    } else if (script && toV) {
      for (char c : piece)
        if (char v = VariantOctet(designator[0], c)) out.push_back(v);
      any = true;
    } else {
      out += kEsc;
      out += designator;
      out += piece;
      inOtherSet = !script;
    }
    rest = after.substr(piece.size());
    if (delim != std::string_view::npos) inOtherSet = false;
  }
  ApplyOctets(rest, out, any);
  if (any) {
    changed = true;
    text = std::move(out);
  }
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
